// The steps that voices share: where advance wraps phases and grain positions in arithmetic alone,
// or with the rare exact wrap far out, the result is the exact wrap, lane by lane, one lane or four
// at once.

// Packs of four are passed between the steps here, always inlined (see LaneMath.h).
#pragma GCC diagnostic ignored "-Wpsabi"

#include "VoiceSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double grainLength = static_cast<double> (GrainPlayer::length);

/** The wrap as the position's definition states it: subtract the length while at or above it,
    then add it while below 0. Only for positions a short loop reaches. */
double subtractedWrap (double p, double size)
{
    while (p >= size)
        p -= size;
    while (p < 0.0)
        p += size;
    return p;
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

struct Lane
{
    double phase;      // both oscillators start here
    double advance;    // table samples per sample (the frequency, at an increment of 1 per Hz)
    double position;   // grain
    double grainStep;  // source samples per host sample
    double rate;       // host rate, Hz: the read-ahead is 90 s of it
};

// Phases that stay, pass the table's end once, twice, far beyond it, go negative or are not
// finite; grain positions that stay, wrap once, many times, beyond the short wrap, go negative.
const Lane lanes[] = {
    { 10.0, 0.5, 100.0, 1.0, 44100.0 },
    { 255.5, 0.75, grainLength - 0.25, 0.5, 48000.0 },
    { 200.0, 400.0, 3.0 * grainLength + 7.0, 1.0, 96000.0 },
    { 3.0, 9000.0, 40.0 * grainLength, 1.0, 8000.0 },
    { 3.0, -5.0, 5.0, -10.0, 384000.0 },
    { 0.0, notANumber, 0.0, notANumber, 44100.0 },
    { 1.0, inf, 1.0e300, 1.0, 22050.0 },
    { 0.0, 256.0, grainLength - 1.0, 1.0, 1.0e9 },
    { 128.0, 128.0, grainLength - 0.5, 0.5, 44100.0 },  // lands on 256 exactly, and on the length
    { 5.0, 1.0, 5.0, -21.948674738744653, 44100.0 },    // negative, its read-ahead near and off by a rounding
    { 0.0, 0.0, 0.0, 0.0, 48000.0 },
    { 250.0, 6.0, 2.0 * grainLength, 0.0, 96000.0 },
};

/** Lanes with the cases above from lane `first` on; everything else (the sines among it) 0. */
std::unique_ptr<VoiceLanes> lanesFrom (int first)
{
    auto v = std::make_unique<VoiceLanes>();
    for (int l = 0; l < 4; ++l)
    {
        const Lane& c = lanes[first + l];
        v->noteFrequency[l] = static_cast<float> (c.advance);
        v->oscillatorIncrement[l] = 1.0;
        v->bPhase[l] = c.phase;
        v->aPhase[l] = c.phase;
        v->grainPosition[l] = c.position;
        v->grainStep[l] = c.grainStep;
        v->grainRate[l] = c.rate;
    }
    return v;
}

constexpr int frames = 3;

/** Each frame's inputs: the pitch as it is, vibrato and wobble at rest. */
std::vector<InstrumentFrame> still()
{
    InstrumentFrame in{};
    in.pitchFactor = 1.0f;
    return std::vector<InstrumentFrame> (frames, in);
}

/** The phases and positions after each frame must be the exact wraps of the sums, frame by frame,
    and so must the table and grain positions the frames read. */
void expectExactWraps (const VoiceLanes& v, int first)
{
    for (int l = 0; l < 4; ++l)
    {
        const Lane& c = lanes[first + l];
        double phase = c.phase;
        double position = c.position;
        for (int n = 0; n < frames; ++n)
        {
            phase = WavetableOscillator::wrap (phase + static_cast<double> (static_cast<float> (c.advance)) * 1.0);
            position = GrainPlayer::wrap (position + c.grainStep);
            const double ahead = GrainPlayer::wrap (c.rate * 90.0 + position);
            EXPECT_EQ (v.bIndex[n][l], static_cast<int32_t> (phase)) << first + l << " frame " << n;
            EXPECT_EQ (v.aIndex[n][l], static_cast<int32_t> (phase)) << first + l << " frame " << n;
            EXPECT_EQ (v.bFraction[n][l], WavetableOscillator::fraction (phase)) << first + l << " frame " << n;
            EXPECT_EQ (v.grainIndex[n][l], static_cast<int32_t> (position)) << first + l << " frame " << n;
            EXPECT_EQ (v.aheadIndex[n][l], static_cast<int32_t> (ahead)) << first + l << " frame " << n;
        }
        EXPECT_TRUE (sameBits (v.bPhase[l], phase)) << first + l << ": " << v.bPhase[l];
        EXPECT_TRUE (sameBits (v.aPhase[l], phase)) << first + l << ": " << v.aPhase[l];
        EXPECT_TRUE (sameBits (v.grainPosition[l], position)) << first + l << ": " << v.grainPosition[l];
    }
}
}  // namespace

TEST (VoiceSteps, AdvanceWrapsPhasesAndGrainPositionsExactlyOneLaneOrFourAtOnce)
{
    const std::vector<InstrumentFrame> in = still();
    for (int first = 0; first + 4 <= static_cast<int> (std::size (lanes)); first += 4)
    {
        auto four = lanesFrom (first);
        VoiceSteps::advance<4> (*four, 0, frames, in.data());
        expectExactWraps (*four, first);

        auto one = lanesFrom (first);
        for (int l = 0; l < 4; ++l)
            VoiceSteps::advance<1> (*one, l, frames, in.data());
        expectExactWraps (*one, first);
    }
}

TEST (GrainPlayer, TheShortWrapAgreesWithSubtractingTheLengthOneOrFourAtOnce)
{
    const double positions[] = { grainLength,
                                 grainLength + 0.5,
                                 2.0 * grainLength - std::ldexp (1.0, -30),
                                 2.0 * grainLength,
                                 5.0 * grainLength + 1234.5678,
                                 31.0 * grainLength + 0.125,
                                 GrainPlayer::loopLimit - std::ldexp (1.0, -27),
                                 3969000.0 + 786431.75 };
    for (const double p : positions)
        EXPECT_TRUE (sameBits (GrainPlayer::wrapNear (p), subtractedWrap (p, grainLength))) << p;

    // Outside its range the short wrap hands the position back unchanged, for the long one.
    for (const double p : { 0.0, 17.5, GrainPlayer::loopLimit, 1.0e12, -1.0, -grainLength, notANumber })
    {
        const double back = GrainPlayer::wrapNear (p);
        EXPECT_TRUE (sameBits (back, p) || (std::isnan (back) && std::isnan (p))) << p;
    }

    using Four = LaneMath::Pack<4>;
    const Four::D packed{ positions[1], positions[4], -3.0, positions[7] };
    const Four::D wrapped = GrainPlayer::wrapNear<Four> (packed);
    EXPECT_TRUE (sameBits (wrapped[0], subtractedWrap (positions[1], grainLength)));
    EXPECT_TRUE (sameBits (wrapped[1], subtractedWrap (positions[4], grainLength)));
    EXPECT_TRUE (sameBits (wrapped[2], -3.0));
    EXPECT_TRUE (sameBits (wrapped[3], subtractedWrap (positions[7], grainLength)));
}
