#pragma once

#include "MidiFile.h"
#include "VstHost.h"

#include <cstdint>
#include <vector>

/** Places timed MIDI messages at exact sample positions and hands them out block by block, each
    with its offset inside its block. */
class MidiScheduler
{
public:
    /** Positions are the times in samples rounded to the nearest frame; events must be in time order. */
    MidiScheduler (const std::vector<MidiFileEvent>& events, double sampleRate);

    /** The messages whose positions fall in [startFrame, startFrame + numFrames), in order, with
        deltaFrames = position - startFrame. */
    std::vector<VstHost::MidiMessage> block (int64_t startFrame, int32_t numFrames) const;

    /** The frame count that covers every event and a file of the given duration. */
    int64_t framesToCover (double durationSeconds) const;

    const std::vector<int64_t>& positions() const noexcept { return samplePositions; }

private:
    std::vector<int64_t> samplePositions;
    std::vector<std::vector<uint8_t>> messages;
    double rate;
};
