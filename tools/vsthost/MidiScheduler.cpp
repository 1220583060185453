#include "MidiScheduler.h"

#include <algorithm>
#include <cmath>

MidiScheduler::MidiScheduler (const std::vector<MidiFileEvent>& events, double sampleRate) : rate (sampleRate)
{
    samplePositions.reserve (events.size());
    messages.reserve (events.size());
    for (const MidiFileEvent& event : events)
    {
        // Rounding keeps a time that is meant to be a whole frame (such as 0.5 s at 44100 Hz,
        // computed through the tempo map) on that frame.
        const int64_t position = std::max<int64_t> (0, std::llround (event.seconds * sampleRate));
        // Never before an earlier event, so that file order survives rounding.
        samplePositions.push_back (samplePositions.empty() ? position : std::max (position, samplePositions.back()));
        messages.push_back (event.bytes);
    }
}

std::vector<VstHost::MidiMessage> MidiScheduler::block (int64_t startFrame, int32_t numFrames) const
{
    std::vector<VstHost::MidiMessage> result;
    if (numFrames <= 0)
        return result;
    const auto first = std::lower_bound (samplePositions.begin(), samplePositions.end(), startFrame);
    const auto last = std::lower_bound (first, samplePositions.end(), startFrame + numFrames);
    for (auto it = first; it != last; ++it)
    {
        const auto index = static_cast<size_t> (it - samplePositions.begin());
        result.push_back ({ static_cast<int32_t> (*it - startFrame), messages[index] });
    }
    return result;
}

int64_t MidiScheduler::framesToCover (double durationSeconds) const
{
    int64_t frames = std::max<int64_t> (0, static_cast<int64_t> (std::ceil (durationSeconds * rate)));
    if (!samplePositions.empty())
        frames = std::max (frames, samplePositions.back() + 1);
    return frames;
}
