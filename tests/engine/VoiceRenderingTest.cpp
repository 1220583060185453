// Every way of rendering the voices gives the same samples, bit for bit: each voice through its
// own renderVoice, and all voices together in their lanes with SSE2 and, where the processor has
// them, AVX2 and AVX2 with the vector sines; frame by frame (renderFrame) and a block's frames
// together (renderFrames).
#include "InstrumentTestSupport.h"
#include "VectorSine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace P = InstrumentParameter;

namespace
{
const VoiceRendering everyRendering[] = { VoiceRendering::eachVoice, VoiceRendering::lanesSse2,
                                          VoiceRendering::lanesAvx2, VoiceRendering::lanesAvx2Fma };

const char* nameOf (VoiceRendering rendering)
{
    switch (rendering)
    {
        case VoiceRendering::eachVoice:
            return "each voice";
        case VoiceRendering::lanesSse2:
            return "lanes with SSE2";
        case VoiceRendering::lanesAvx2:
            return "lanes with AVX2";
        case VoiceRendering::lanesAvx2Fma:
            return "lanes with AVX2 and the vector sines";
    }
    return "?";
}

struct Phrase
{
    const char* name;
    float sampleRate;
    int blockSize;
    std::initializer_list<std::pair<int, float>> settings;
};

/**
    Notes coming and going in every order, so that voices finish while others sound and change
    lanes all the time, more notes than voices (stealing), the pedal, bends, glides of every
    parameter the voices read and a sample-rate change while notes sound, as the processor drives them.
*/
std::vector<float> render (VoiceRendering rendering, bool framesTogether, const Phrase& phrase)
{
    Instrument instrument (phrase.sampleRate);
    auto& c = *instrument.channel;
    EXPECT_TRUE (c.setVoiceRendering (rendering));
    instrument.set (phrase.settings);

    std::vector<float> out;
    std::vector<int> held;
    uint32_t random = 12345;
    const auto next = [&random] (uint32_t n)
    {
        random = random * 1664525u + 1013904223u;
        return (random >> 8) % n;
    };
    for (int block = 0; block < 160; ++block)
    {
        double rate = c.getSampleRate();
        if (block == 90)
        {
            rate = rate > 30000.0 ? rate * 0.5 : rate * 2.0;
            c.setSampleRate (rate);
        }
        for (int p = 0; p < c.getNumParameters(); ++p)
        {
            float target = c.getParameterTarget (p);
            if (p == P::highcutFrequency || p == P::waveMorph || p == P::noise || p == P::grain || p == P::wobble)
                target = 0.5f + 0.5f * std::sin (0.21f * static_cast<float> (block * (p + 1)));
            c.setParameterRamped (p, target, phrase.blockSize / rate);
        }
        const auto time = [&] { return static_cast<int> (next (static_cast<uint32_t> (phrase.blockSize))); };
        // About as many keys go up as go down; now and then more than 32 are down.
        const size_t most = block % 40 < 30 ? 12 : 40;
        for (int k = static_cast<int> (next (4)); k > 0 && held.size() < most; --k)
        {
            const int note = 24 + static_cast<int> (next (104));
            c.noteOn (0, note, 0.05f + static_cast<float> (next (95)) / 100.0f, time(), true);
            held.push_back (note);
        }
        for (int k = static_cast<int> (next (3)); k > 0 && !held.empty(); --k)
        {
            const size_t i = next (static_cast<uint32_t> (held.size()));
            c.noteOff (0, held[i], 0.5f, time(), true);
            held.erase (held.begin() + static_cast<long> (i));
        }
        if (block % 23 == 5)
            c.controlChange (0, 64, block % 46 == 5 ? 1.0f : 0.0f, time(), true);
        if (block % 11 == 2)
            c.pitchBend (0, static_cast<float> (next (201)) / 100.0f - 1.0f, time(), true);
        if (block == 140)
        {
            for (int note : held)
                c.noteOff (0, note, 0.0f, time(), true);
            held.clear();
        }

        if (framesTogether)
        {
            std::vector<float> left (static_cast<size_t> (phrase.blockSize));
            std::vector<float> right (left.size());
            c.beginBlock (0);
            c.renderFrames (0, phrase.blockSize, left.data(), right.data());
            for (size_t i = 0; i < left.size(); ++i)
            {
                out.push_back (left[i]);
                out.push_back (right[i]);
            }
        }
        else
        {
            const auto frames = instrument.render (phrase.blockSize, phrase.blockSize);
            out.insert (out.end(), frames.begin(), frames.end());
        }
    }
    return out;
}

/** The first frame at which two renders differ in any bit, or -1. */
long firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return static_cast<long> (i / 2);
    return -1;
}
}  // namespace

TEST (VoiceRendering, EveryWayOfRenderingTheVoicesAndTheFramesGivesTheSameSamplesBitForBit)
{
    // Low and high rates reach the exact wraps that the lanes leave to a slower step: phases that
    // pass a table more than once per sample at 8 kHz, the grain read-ahead far round at 384 kHz.
    const Phrase phrases[] = {
        { "defaults at 44.1 kHz", 44100.0f, 512, {} },
        { "bright at 48 kHz",
          48000.0f,
          64,
          { { P::wobble, 1.0f }, { P::highcutResonance, 1.0f }, { P::waveA, 0.7f }, { P::release, 0.1f } } },
        { "plain at 96 kHz",
          96000.0f,
          100,
          { { P::attackVelMod, 0.0f }, { P::highCutVelMod, 0.0f }, { P::volumeVelMod, 0.0f }, { P::attack, 0.0f } } },
        { "high notes at 8 kHz", 8000.0f, 33, { { P::release, 0.05f }, { P::attack, 0.1f } } },
        { "384 kHz", 384000.0f, 256, { { P::waveB, 1.0f }, { P::release, 0.03f } } },
    };
    for (const Phrase& phrase : phrases)
    {
        const std::vector<float> reference = render (VoiceRendering::eachVoice, false, phrase);
        ASSERT_TRUE (allFinite (reference)) << phrase.name;
        for (const VoiceRendering rendering : everyRendering)
        {
            if (!isAvailable (rendering))
                continue;
            for (const bool together : { false, true })
                EXPECT_EQ (firstDifference (reference, render (rendering, together, phrase)), -1)
                    << phrase.name << ", " << nameOf (rendering)
                    << (together ? ", a block's frames together" : ", frame by frame") << " against each voice";
        }
    }
}

TEST (VoiceRendering, TheFastestWayIsAvailableAndAWayTheProcessorLacksIsRefused)
{
    EXPECT_TRUE (isAvailable (VoiceRendering::eachVoice));
    EXPECT_TRUE (isAvailable (VoiceRendering::lanesSse2));
    EXPECT_TRUE (isAvailable (fastestVoiceRendering()));
    EXPECT_EQ (isAvailable (VoiceRendering::lanesAvx2Fma), VectorSine::isAvailable() && VectorSine::libraryMatch());

    Instrument instrument;
    EXPECT_EQ (instrument.channel->getVoiceRendering(), fastestVoiceRendering());
    for (const VoiceRendering rendering : everyRendering)
        if (!isAvailable (rendering))
        {
            EXPECT_FALSE (instrument.channel->setVoiceRendering (rendering)) << nameOf (rendering);
            EXPECT_EQ (instrument.channel->getVoiceRendering(), fastestVoiceRendering());
        }
}
