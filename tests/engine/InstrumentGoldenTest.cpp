// Golden renders: a fingerprint of every sample of a few fixed phrases, so that work on the
// engine's speed can be shown to change no sample. Set VELN_PRINT_GOLDEN=1 to print new values
// after a deliberate change of the sound.
#include "InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace P = InstrumentParameter;

namespace
{
uint64_t fingerprint (const std::vector<float>& samples)
{
    uint64_t hash = 1469598103934665603ULL;
    for (float s : samples)
    {
        uint32_t bits;
        std::memcpy (&bits, &s, sizeof bits);
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (bits >> (8 * b)) & 0xFFu;
            hash *= 1099511628211ULL;
        }
    }
    return hash;
}

/** Chords, a bend, the pedal and parameter glides over 40 blocks, as the processor drives them. */
std::vector<float> phrase (float sampleRate, std::initializer_list<std::pair<int, float>> settings)
{
    Instrument instrument (sampleRate);
    instrument.set (settings);
    std::vector<float> out;
    const int blockSize = 256;
    for (int block = 0; block < 40; ++block)
    {
        auto& c = *instrument.channel;
        for (int p = 0; p < c.getNumParameters(); ++p)
        {
            float target = c.getParameterTarget (p);
            if (p == P::highcutFrequency || p == P::waveMorph)
                target = 0.5f + 0.45f * std::sin (0.3f * static_cast<float> (block + p));
            c.setParameterRamped (p, target, blockSize / static_cast<double> (sampleRate));
        }
        if (block == 0)
            for (int note : { 48, 55, 60, 64 })
                c.noteOn (0, note, 0.3f + 0.15f * static_cast<float> (note % 5), note - 48, true);
        if (block == 6)
            c.controlChange (0, 64, 1.0f, 10, true);
        if (block == 8)
            for (int note : { 48, 55 })
                c.noteOff (0, note, 0.5f, 3, true);
        if (block == 10)
            c.pitchBend (0, 0.7f, 100, true);
        if (block == 14)
            for (int note = 70; note < 100; ++note)
                c.noteOn (0, note, 0.9f, (note * 7) % blockSize, true);
        if (block == 20)
            c.controlChange (0, 64, 0.0f, 0, true);
        if (block == 24)
            for (int note = 60; note < 100; ++note)
                c.noteOff (0, note, 0.0f, 5, true);
        if (block == 26)
            c.pitchBend (0, -1.0f, 0, true);

        const auto frames = instrument.render (blockSize, blockSize);
        out.insert (out.end(), frames.begin(), frames.end());
    }
    return out;
}

void expectFingerprint (const char* name, const std::vector<float>& samples, uint64_t expected)
{
    const uint64_t actual = fingerprint (samples);
    if (std::getenv ("VELN_PRINT_GOLDEN") != nullptr)
        std::printf ("golden %s: 0x%016llxULL\n", name, static_cast<unsigned long long> (actual));
    EXPECT_EQ (actual, expected) << name;
    EXPECT_TRUE (allFinite (samples)) << name;
}
}  // namespace

TEST (InstrumentGolden, EverySampleOfTheFixedPhrasesIsUnchanged)
{
    expectFingerprint ("defaults", phrase (44100.0f, {}), 0xd70f6f61d71b82f3ULL);
    expectFingerprint ("bright",
                       phrase (48000.0f, { { P::wobble, 1.0f },
                                           { P::noise, 0.6f },
                                           { P::grain, 1.0f },
                                           { P::highcutResonance, 1.0f },
                                           { P::waveA, 0.7f },
                                           { P::waveB, 0.35f },
                                           { P::chorus, 1.0f } }),
                       0xc4dce5bf40b7c9feULL);
    expectFingerprint ("plain",
                       phrase (96000.0f, { { P::wobble, 0.0f },
                                           { P::attackVelMod, 0.0f },
                                           { P::highCutVelMod, 0.0f },
                                           { P::volumeVelMod, 0.0f },
                                           { P::attack, 0.0f },
                                           { P::release, 0.05f } }),
                       0x16b977ae46d158a0ULL);
}
