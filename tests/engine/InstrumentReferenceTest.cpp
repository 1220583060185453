// The channel's staged rendering against the voices' own renderVoice, which writes the signal path
// out step by step: every phrase must come out the same, bit for bit, so that any change made for
// speed can be shown to change no sample.
#include "InstrumentChannel.h"
#include "TestChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace P = InstrumentParameter;

namespace
{
/** The instrument with its voices rendered one after another through their own renderVoice. */
class ReferenceChannel final : public InstrumentChannel
{
public:
    using InstrumentChannel::InstrumentChannel;

private:
    void renderVoices (float* frame) noexcept override { SynthBase::Channel::renderVoices (frame); }
};

struct Phrase
{
    const char* name;
    float sampleRate;
    std::vector<int> blockSizes;  // used in turn
    /** Rates set between blocks while notes sound, each at its frame. */
    std::vector<std::pair<int, float>> rateChanges;
};

constexpr int phraseFrames = 30000;

/**
    Queues the events of frames [start, start + size) of a busy performance laid out in frames, so
    that it is the same at every block size: a note every 1500 frames across the keyboard at changing
    velocities, each released 6000 frames later; at frame 8000 a burst of 40 notes that takes every
    voice and steals, released at 20000; a held note struck again and a releasing one struck anew;
    the pedal down and up; a pitch bend that sweeps both ends.
*/
void queuePerformance (InstrumentChannel& c, int start, int size)
{
    for (int t = start; t < start + size; ++t)
    {
        const int at = t - start;
        if (t % 1500 == 0)
            c.noteOn (0, 24 + (t / 1500 * 7) % 72, static_cast<float> (1 + (t / 1500 * 37) % 127) / 127.0f, at, true);
        if (t % 1500 == 0 && t >= 6000)
            c.noteOff (0, 24 + ((t - 6000) / 1500 * 7) % 72, 0.5f, at, true);
        if (t >= 8000 && t < 8040)
            c.noteOn (0, 40 + (t - 8000), 0.3f + 0.0175f * static_cast<float> (t - 8000), at, true);
        if (t == 20000)
            for (int note = 40; note < 80; ++note)
                c.noteOff (0, note, 0.0f, at, true);
        if (t == 9001 || t == 21007)
            c.noteOn (0, 60, 1.0f, at, true);  // held at 9001 (ignored), releasing at 21007
        if (t == 5000 || t == 24000)
            c.controlChange (0, 64, 1.0f, at, true);
        if (t == 14000 || t == 27000)
            c.controlChange (0, 64, 0.0f, at, true);
        if (t % 700 == 350)
            c.pitchBend (0, std::max (-1.0f, std::min (1.0f, 1.2f * std::sin (static_cast<float> (t) * 0.0011f))), at,
                         true);
    }
}

/** Every parameter glides along a sweep of its own over its whole range, each switch crossing 0.5
    now and then; "Main Volume" stays audible. */
void setSweeps (InstrumentChannel& c, int start, int size, double rate)
{
    const double seconds = static_cast<double> (size) / rate;
    const float t = static_cast<float> (static_cast<double> (start + size) / rate);
    for (int p = 0; p < parameterCount; ++p)
    {
        float v = 0.5f + 0.5f * std::sin (t * (2.0f + 1.3f * static_cast<float> (p)) + static_cast<float> (p));
        if (p == P::mainVolume)
            v = 0.4f + 0.6f * v;
        c.setParameterRamped (p, v, seconds);
    }
}

struct Render
{
    std::vector<float> left, right;
    int mostVoices = 0;
};

void renderPhrase (const Phrase& phrase, InstrumentChannel& c, Render& out)
{
    double rate = static_cast<double> (phrase.sampleRate);
    size_t nextChange = 0;
    size_t turn = 0;
    for (int start = 0; start < phraseFrames;)
    {
        if (nextChange < phrase.rateChanges.size() && start >= phrase.rateChanges[nextChange].first)
        {
            rate = static_cast<double> (phrase.rateChanges[nextChange++].second);
            c.setSampleRate (rate);
        }
        const int size = std::min (phrase.blockSizes[turn++ % phrase.blockSizes.size()], phraseFrames - start);
        setSweeps (c, start, size, rate);
        queuePerformance (c, start, size);
        c.beginBlock (0);
        for (int i = 0; i < size; ++i)
        {
            float frame[2] = { 0.0f, 0.0f };
            c.renderFrame (i, frame);
            out.left.push_back (frame[0]);
            out.right.push_back (frame[1]);
        }
        int voices = 0;
        for (auto* v = c.getVoicePool().getActiveHead(); v != nullptr; v = v->getNext())
            ++voices;
        out.mostVoices = std::max (out.mostVoices, voices);
        start += size;
    }
}

/** The first frame whose sample differs in its bits, or the length when none does. */
size_t firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return i;
    return std::min (a.size(), b.size());
}

float peak (const std::vector<float>& samples)
{
    float m = 0.0f;
    for (float s : samples)
        m = std::max (m, std::fabs (s));
    return m;
}
}  // namespace

TEST (InstrumentReference, TheStagedRenderingGivesEverySampleThatTheVoicesOwnRenderVoiceGives)
{
    const std::vector<Phrase> phrases{
        { "44.1 kHz", 44100.0f, { 256, 1, 17, 512, 64, 3, 1024 }, {} },
        { "48 kHz", 48000.0f, { 512 }, {} },
        { "96 kHz", 96000.0f, { 128, 2048, 7 }, {} },
        { "44.1 kHz, then 22.05 and 96 kHz while notes sound",
          44100.0f,
          { 300 },
          { { 12000, 22050.0f }, { 21000, 96000.0f } } },
    };

    for (const Phrase& phrase : phrases)
    {
        SCOPED_TRACE (phrase.name);
        CountingLock stagedLock;
        CountingLock referenceLock;
        auto staged = std::make_unique<InstrumentChannel> (&CountingLock::function, &stagedLock, phrase.sampleRate);
        auto reference =
            std::make_unique<ReferenceChannel> (&CountingLock::function, &referenceLock, phrase.sampleRate);

        Render fromStages;
        Render fromVoices;
        renderPhrase (phrase, *staged, fromStages);
        renderPhrase (phrase, *reference, fromVoices);

        // Or nothing was proven.
        ASSERT_EQ (fromVoices.mostVoices, InstrumentChannel::voiceCount) << "the burst must take every voice";
        ASSERT_GT (peak (fromVoices.left), 0.05f);
        ASSERT_EQ (fromStages.left.size(), static_cast<size_t> (phraseFrames));

        for (const bool left : { true, false })
        {
            const auto& a = left ? fromStages.left : fromStages.right;
            const auto& b = left ? fromVoices.left : fromVoices.right;
            const size_t at = firstDifference (a, b);
            EXPECT_EQ (at, a.size()) << (left ? "left" : "right") << " channel differs first at frame " << at
                                     << ": staged " << (at < a.size() ? a[at] : 0.0f) << ", renderVoice "
                                     << (at < b.size() ? b[at] : 0.0f);
        }
    }
}
