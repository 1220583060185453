// Golden renders: fingerprints of every sample of a few fixed phrases, so that work on the engine's
// speed can be shown to change no sample, and a change can be found: besides one fingerprint of the
// whole phrase (recorded before that work began), each channel has one per block of 256 frames.
// Set VELN_PRINT_GOLDEN=1 to print new values after a deliberate change of the sound.
#include "InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace P = InstrumentParameter;

namespace
{
constexpr int blockSize = 256;
// Together 10240 frames, about 0.23 s at 44100 Hz. The recorded values depend on both numbers, so
// changing either calls for new ones.
constexpr int blockCount = 40;

using BlockFingerprints = std::array<uint32_t, blockCount>;

// A phrase's setup and the result it must give. The whole fingerprint decides whether the test
// passes; the block fingerprints only tell where a failure starts.
struct GoldenPhrase
{
    const char* name;
    float sampleRate;
    std::vector<std::pair<int, float>> settings;
    uint64_t whole;  // every sample, interleaved
    BlockFingerprints left;
    BlockFingerprints right;
};

/** FNV-1a over the bytes of the samples' bits. */
template <typename Hash>
void addBits (Hash& hash, float sample, Hash prime)
{
    // Hashes the bit pattern rather than the value, so even 0.0 against -0.0, which compare equal,
    // counts as a change.
    uint32_t bits;
    std::memcpy (&bits, &sample, sizeof bits);
    // Shifting takes the bytes lowest first, whatever the byte order of the machine. The product
    // wraps at the width of Hash, so the same code serves the 32-bit and the 64-bit fingerprints.
    for (int b = 0; b < 4; ++b)
    {
        hash ^= (bits >> (8 * b)) & 0xFFu;
        hash *= prime;
    }
}

uint64_t fingerprint (const std::vector<float>& samples)
{
    uint64_t hash = 1469598103934665603ULL;
    for (float s : samples)
        addBits (hash, s, uint64_t{ 1099511628211ULL });
    return hash;
}

/** One fingerprint per block of one channel of interleaved frames. */
BlockFingerprints blockFingerprints (const std::vector<float>& frames, size_t channel)
{
    BlockFingerprints prints{};
    for (size_t block = 0; block < prints.size(); ++block)
    {
        // Starts afresh in each block, so a fingerprint depends on that block's samples alone and
        // an early difference does not spread to later blocks through the hash.
        uint32_t hash = 2166136261u;
        // Here i counts frames, and a sample sits at i * 2 + channel: frame 256 on the right is
        // frames[513]. The second condition stops at the end of a short render, where blocks
        // without samples keep the bare starting value.
        for (size_t i = block * blockSize; i < (block + 1) * blockSize && i * 2 < frames.size(); ++i)
            addBits (hash, frames[i * 2 + channel], uint32_t{ 16777619u });
        prints[block] = hash;
    }
    return prints;
}

/** Chords, a bend, the pedal and parameter glides over 40 blocks, as the processor drives them;
    each block frame by frame, or its frames together. */
std::vector<float> phrase (float sampleRate, const std::vector<std::pair<int, float>>& settings, bool framesTogether)
{
    // A new instrument per call, so voices, chorus and glides left over from one phrase cannot
    // reach the next.
    Instrument instrument (sampleRate);
    for (const auto& s : settings)
        instrument.channel->setParameterImmediate (s.first, s.second);
    std::vector<float> out;
    for (int block = 0; block < blockCount; ++block)
    {
        auto& c = *instrument.channel;
        // Sets a ramp on every parameter in each block, lasting exactly the block (256 / 44100 s
        // is about 5.8 ms). Most go to the target they already have; only highcutFrequency and
        // waveMorph are moved, along sines between 0.05 and 0.95.
        for (int p = 0; p < c.getNumParameters(); ++p)
        {
            float target = c.getParameterTarget (p);
            if (p == P::highcutFrequency || p == P::waveMorph)
                target = 0.5f + 0.45f * std::sin (0.3f * static_cast<float> (block + p));
            c.setParameterRamped (p, target, blockSize / static_cast<double> (sampleRate));
        }
        // The velocities come from note % 5: 48 gets 0.75, 55 and 60 get 0.3, and 64 gets 0.9. The
        // notes start at frames 0, 7, 12 and 16, so the chord is spread within the block.
        if (block == 0)
            for (int note : { 48, 55, 60, 64 })
                c.noteOn (0, note, 0.3f + 0.15f * static_cast<float> (note % 5), note - 48, true);
        if (block == 6)
            c.controlChange (0, 64, 1.0f, 10, true);
        // The pedal went down in block 6, so these two notes are now held by it and no longer by
        // their keys.
        if (block == 8)
            for (int note : { 48, 55 })
                c.noteOff (0, note, 0.5f, 3, true);
        if (block == 10)
            c.pitchBend (0, 0.7f, 100, true);
        // Thirty notes on top of the four from block 0 ask for 34 voices, two more than the
        // channel has, so this brings in voice stealing. The offsets wrap at the block size, which
        // puts note 73 at frame 255 and note 74 at frame 6: the calls are not in time order.
        if (block == 14)
            for (int note = 70; note < 100; ++note)
                c.noteOn (0, note, 0.9f, (note * 7) % blockSize, true);
        if (block == 20)
            c.controlChange (0, 64, 0.0f, 0, true);
        // Also sends note-offs for keys that were never struck, such as 61 and 65 to 69.
        if (block == 24)
            for (int note = 60; note < 100; ++note)
                c.noteOff (0, note, 0.0f, 5, true);
        // Bends fully down two blocks after the keys were released, so the jump in pitch falls on
        // the release tails.
        if (block == 26)
            c.pitchBend (0, -1.0f, 0, true);

        // Renders a single block per pass, because the offsets above count from the start of the
        // block that this call begins. Both ways are held to the same golden values, which also
        // shows them equal to each other.
        const auto frames =
            framesTogether ? instrument.renderBlocks (blockSize, blockSize) : instrument.render (blockSize, blockSize);
        out.insert (out.end(), frames.begin(), frames.end());
    }
    return out;
}

void printGolden (const GoldenPhrase& golden, const std::vector<float>& samples)
{
    // Prints in the form of C++ literals, ready to paste into the table in the test. The cast
    // makes the argument fit %llx whichever type uint64_t is.
    std::printf ("golden %s: 0x%016llxULL\n", golden.name, static_cast<unsigned long long> (fingerprint (samples)));
    for (size_t channel = 0; channel < 2; ++channel)
    {
        std::printf ("  %s: {", channel == 0 ? "left" : "right");
        for (uint32_t print : blockFingerprints (samples, channel))
            std::printf (" 0x%08xu,", print);
        std::printf (" }\n");
    }
}

/** Where a render first departs from its golden fingerprints: the channel and the block's frames. */
std::string firstDifference (const GoldenPhrase& golden, const std::vector<float>& samples)
{
    std::string where;
    // Blocks are the outer loop, so the earliest block is found first, and the left channel is
    // named when both differ in it. Block 3 is reported as frames 768 to 1023.
    for (size_t block = 0; block < blockCount && where.empty(); ++block)
        for (size_t channel = 0; channel < 2 && where.empty(); ++channel)
            if (blockFingerprints (samples, channel)[block] != (channel == 0 ? golden.left : golden.right)[block])
                where = std::string (channel == 0 ? "the left" : "the right") + " channel differs first in frames " +
                        std::to_string (block * blockSize) + " to " + std::to_string ((block + 1) * blockSize - 1) +
                        " (block " + std::to_string (block) + ")";
    // Reached when the stored whole value does not belong to the stored block values, for instance
    // if only one of them was updated, or when a changed block happens to keep its 32-bit hash.
    return where.empty() ? "every block matches, but the whole fingerprint does not" : where;
}
}  // namespace

TEST (InstrumentGolden, EverySampleOfTheFixedPhrasesIsUnchanged)
{
    // Events are placed in frames, not seconds, so the same performance lasts about 0.23 s at
    // 44100 Hz but 0.11 s at 96000 Hz. The settings go on top of the engine's defaults, so a
    // changed default also alters these values.
    const GoldenPhrase phrases[] = {
        { "defaults",
          44100.0f,
          {},
          0xd70f6f61d71b82f3ULL,
          { 0xb6456a7au, 0x6614d4b5u, 0xbb6db398u, 0xb9020663u, 0x9253f54du, 0x04033944u, 0xd2a7002bu, 0x79e04175u,
            0xb526d7c6u, 0x8a9adf9eu, 0x4f16a14eu, 0x444dd06du, 0x237f5a09u, 0xe7e4a721u, 0xa8ae9f62u, 0x2422d192u,
            0xd52b3d29u, 0xd87ecd82u, 0xa01685aeu, 0x4353faccu, 0x992fb867u, 0x57af95eeu, 0x85554fbdu, 0x73d126c7u,
            0x74ce317cu, 0x3b7e19a0u, 0xc539db87u, 0x9e5c7132u, 0xc7b88d2bu, 0x8c0380feu, 0xa1d9e9dcu, 0xb4bb1870u,
            0xfcdb3f4du, 0xdc9a69c4u, 0x9d0dbac0u, 0xaa535d4eu, 0x504eb3aau, 0x7a858210u, 0x3e7f52acu, 0x8e5f50e4u },
          { 0xcb50c816u, 0xfea5bd84u, 0x668acfdbu, 0x1f9c2a54u, 0x8ff3b064u, 0xf8bb3aecu, 0x792a5894u, 0xd8a65d90u,
            0x57cd29b9u, 0x13aca7d0u, 0x082d3906u, 0xb382da5eu, 0xf6f3ff1fu, 0x36dbd398u, 0x96f6d84fu, 0xaf7feab4u,
            0xd7e2fe35u, 0x8f16ad40u, 0x786d7946u, 0x6a86d23bu, 0xf4114a02u, 0xd07ee6d3u, 0x7234e2a1u, 0xf3b631a2u,
            0x2f4d31c8u, 0x36a260c6u, 0x3ff9f7a4u, 0xca27b9d6u, 0x83ad9bdcu, 0x39bbb2feu, 0x67944db8u, 0xed4d03e2u,
            0x3ebc5b22u, 0x1708a9f2u, 0xbf15311bu, 0xf59576cfu, 0xaee2bc48u, 0x1723fe73u, 0x70d84d35u, 0xe28a0a0fu } },
        { "bright",
          48000.0f,
          { { P::wobble, 1.0f },
            { P::noise, 0.6f },
            { P::grain, 1.0f },
            { P::highcutResonance, 1.0f },
            { P::waveA, 0.7f },
            { P::waveB, 0.35f },
            { P::chorus, 1.0f } },
          0xc4dce5bf40b7c9feULL,
          { 0x98de0b14u, 0x42cb774bu, 0x9217c3e1u, 0x1579e187u, 0x343432d1u, 0x7f10121fu, 0xa95b722eu, 0xcb267784u,
            0x8bdd12efu, 0x4606d1d9u, 0x6b856920u, 0x7631d582u, 0x742b9823u, 0x99a90339u, 0xe0edc752u, 0xd45aff50u,
            0xaed04e18u, 0x320871a4u, 0x66c5eb8au, 0xe25e97b0u, 0x6c309d09u, 0x387eb01cu, 0xd7b0c472u, 0xa77d8381u,
            0xdc1a13abu, 0xc459ddffu, 0x33e3b5bdu, 0x7514df31u, 0x79c41133u, 0xf0316ea4u, 0x9e631883u, 0x74a03588u,
            0xbb549f19u, 0x0a30e1e0u, 0xa24e0825u, 0x97d06f6du, 0x15317ce7u, 0xb7f79cafu, 0x0d716300u, 0xf4b0b9f0u },
          { 0xcd23646du, 0xf3fa4e51u, 0x8f2d21f5u, 0x251aa9a6u, 0x71b9a1d7u, 0xcab53ccbu, 0xf336ebfbu, 0x2620a264u,
            0x2cdcec9bu, 0x0122b74du, 0x349b2614u, 0x1b99fcdcu, 0x72e41bcdu, 0xfceb9d7eu, 0x0e3efccbu, 0x70e171c6u,
            0xd5728e51u, 0x2d3693c1u, 0x53f31b0cu, 0xf97adb10u, 0xd3b96a35u, 0xd511dc00u, 0x9d64080bu, 0xb4860094u,
            0xadd7ce18u, 0xb9b3a681u, 0x1719b23au, 0x3530cf2au, 0x4cfc8b6au, 0x97fb2648u, 0x12178f58u, 0x693e111eu,
            0x1c43ce03u, 0xe2e4f778u, 0x8c8b40a1u, 0x82e6cb9bu, 0x2171ce47u, 0x6f660da8u, 0x65b7769fu, 0xc1466c5fu } },
        { "plain",
          96000.0f,
          { { P::wobble, 0.0f },
            { P::attackVelMod, 0.0f },
            { P::highCutVelMod, 0.0f },
            { P::volumeVelMod, 0.0f },
            { P::attack, 0.0f },
            { P::release, 0.05f } },
          0x16b977ae46d158a0ULL,
          { 0x154968cbu, 0x662686c8u, 0x941ae90cu, 0x5cb8b705u, 0xc5fa0494u, 0x1bbb8943u, 0x60733d9au, 0xe48075c5u,
            0xb525c948u, 0xbfa07d4bu, 0xfcc9ea9du, 0x1a4e54a8u, 0x3d4e5e6au, 0x96e4eaedu, 0xf3211c91u, 0x54a6c0fcu,
            0xb53747f5u, 0x6e3fc1aeu, 0xee6b3912u, 0x845e088eu, 0xa1253bffu, 0xbe55031du, 0xb9c93c19u, 0xc26d61d8u,
            0x0e99d262u, 0x3d41aff6u, 0xa5ea799fu, 0x95104146u, 0x221e7353u, 0xe28b8519u, 0x7773c618u, 0x935b2451u,
            0x567f0516u, 0xd43f19a8u, 0x8763ed4fu, 0xaf2ef321u, 0xf34c54b3u, 0x034c6b1cu, 0xf87a55f1u, 0x231ac5deu },
          { 0xcaa25ab0u, 0x56951bd0u, 0x40b8d000u, 0x411e4517u, 0xc00478c4u, 0xaa3162cdu, 0xbb49c652u, 0x9a7cd655u,
            0xa42a188cu, 0x28eeb7fbu, 0x48619e51u, 0xa7408833u, 0x889ffb69u, 0x0b3d4464u, 0x848394c6u, 0xf57a38dbu,
            0x8191530du, 0x97588f3fu, 0x43f0c7e3u, 0x828f8af4u, 0x1f51a1b5u, 0x22e60c61u, 0x2ae106eau, 0x7b4e9aadu,
            0xbe123400u, 0x97d8ef3fu, 0x7618b5dau, 0x705cc700u, 0x895a4ea1u, 0x23dcb7fcu, 0x5560cbc9u, 0xebe81eecu,
            0xec9f4c4bu, 0x6dcdfcecu, 0x1a52970bu, 0xa2eaf4ceu, 0xc361bcf3u, 0x00e4f936u, 0x7abab240u, 0xef0bf72bu } },
    };

    for (const GoldenPhrase& golden : phrases)
        for (const bool together : { false, true })
        {
            const auto samples = phrase (golden.sampleRate, golden.settings, together);
            // Prints on the first of the two passes only, so each phrase appears once. The checks
            // still run, and after a change of sound they fail until the new values are pasted in.
            if (std::getenv ("VELN_PRINT_GOLDEN") != nullptr && !together)
                printGolden (golden, samples);
            // Compares inside EXPECT_TRUE, as two unequal hashes would say nothing useful. The
            // message, with its search for the first differing block, is only built when the check
            // fails.
            EXPECT_TRUE (fingerprint (samples) == golden.whole)
                << "phrase \"" << golden.name << "\"" << (together ? " (frames together)" : "") << ": "
                << firstDifference (golden, samples);
            // Guards the recording itself: values printed from a render with NaN or infinity in it
            // would otherwise match from then on.
            EXPECT_TRUE (allFinite (samples)) << golden.name;
        }
}
