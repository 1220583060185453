/*
 * Drives one modulated delay line sample by sample and checks its output together with its
 * internal state. The usual order is to build a line, set the depth before a sample is processed,
 * then read the index or phase getters. Inputs are chosen so that the output shows where the line
 * read: a ramp turns it into a delay in samples, and a constant input tells written samples from
 * silence. Phases are compared exactly with a helper that repeats the line's arithmetic, so a
 * change of precision or rounding order on one side alone can fail the tests.
 */
#include "ChorusLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr float modulationRate = 1.2f;

std::unique_ptr<ChorusLine> makeLine (float sampleRate = 44100.0f)
{
    return std::make_unique<ChorusLine> (0.001f, sampleRate, modulationRate);
}

// The sweep's phase arithmetic: 64-bit sum, rounded to 32 bits, single-precision remainder by 2 pi.
double nextPhase (double phase, float sampleRate)
{
    // At 44100 Hz the step is 1.2 / 44100 x 2 pi, about 0.000171 per sample. Results are compared
    // with exact equality, so the order and the width of these operations matter.
    const double sum = static_cast<double> (modulationRate) / static_cast<double> (sampleRate) * pi * 2.0 + phase;
    // The remainder keeps the sign of the sum, so a negative phase stays negative until later
    // steps carry it up past zero.
    return static_cast<double> (std::fmod (static_cast<float> (sum), 6.2831855f));
}
}  // namespace

TEST (ChorusLine, AtDepthZeroTheOutputIsTheInputExactly)
{
    auto line = makeLine();
    line->setPhase (pi);
    // Content from a deep sweep first, so the null test does not rest on a silent buffer.
    for (int n = 0; n < 500; ++n)
    {
        line->setDepth (0.002f);
        line->process (static_cast<float> (n % 17) - 8.0f);
    }
    std::srand (7);
    for (int n = 0; n < 100000; ++n)
    {
        line->setDepth (0.0f);
        const float x = static_cast<float> (std::rand()) / static_cast<float> (RAND_MAX) * 2.0f - 1.0f;
        ASSERT_EQ (line->process (x), x) << n;
    }
}

struct DepthCase
{
    float sampleRate;
    float depth;
    int halfDepth;
};

class ChorusLineDepth : public ::testing::TestWithParam<DepthCase>
{
};

TEST_P (ChorusLineDepth, HalfDepthIsDepthTimesRateOverTwoTruncatedAndHeldInsideTheBuffer)
{
    const DepthCase c = GetParam();
    auto line = makeLine (c.sampleRate);
    line->setDepth (c.depth);
    EXPECT_EQ (line->getHalfDepth(), c.halfDepth);

    // Reads stay inside the buffer (the sanitizer build checks this) and give finite values.
    for (int n = 0; n < 3000; ++n)
    {
        line->setDepth (c.depth);
        ASSERT_TRUE (std::isfinite (line->process (static_cast<float> (n))));
    }
}

// Negative depths and a NaN in either input give 0, while depths too long for the buffer, infinity
// included, stop at the maximum.
INSTANTIATE_TEST_SUITE_P (Depths, ChorusLineDepth,
                          ::testing::Values (DepthCase{ 44100.0f, 0.001f, 22 },  // 22.05 truncated
                                             DepthCase{ 44100.0f, 0.002f, 44 }, DepthCase{ 48000.0f, 0.001f, 24 },
                                             DepthCase{ 96000.0f, 0.002f, 96 }, DepthCase{ 44100.0f, 0.0f, 0 },
                                             DepthCase{ 44100.0f, -0.001f, 0 }, DepthCase{ 44100.0f, -1.0e9f, 0 },
                                             DepthCase{ 44100.0f, 1.0e9f, ChorusLine::maximumHalfDepth },
                                             DepthCase{ 44100.0f, std::numeric_limits<float>::infinity(),
                                                        ChorusLine::maximumHalfDepth },
                                             DepthCase{ 44100.0f, -std::numeric_limits<float>::infinity(), 0 },
                                             DepthCase{ 44100.0f, std::numeric_limits<float>::quiet_NaN(), 0 },
                                             DepthCase{ std::numeric_limits<float>::quiet_NaN(), 0.001f, 0 }));

struct SweepCase
{
    float depth;
    int halfDepth;
    double startPhase;
    // True when the delay shrinks at first: the sine rises from phase 0 and falls from phase pi.
    bool shorterFirst;
};

class ChorusLineSweep : public ::testing::TestWithParam<SweepCase>
{
};

TEST_P (ChorusLineSweep, TheDelaySwingsSineShapedBetweenZeroAndTwiceTheHalfDepth)
{
    const SweepCase c = GetParam();
    auto line = makeLine();

    // A ramp input makes the output's distance below the newest input the delay in samples.
    float x = 0.0f;
    // The longest delay tested is 88 samples, so 200 ramp samples ensure that the measured reads
    // land on ramp values and not on initial silence.
    for (int n = 0; n < 200; ++n)
    {
        line->setDepth (c.depth);
        line->process (x);
        x += 1.0f;
    }
    // Set after the warm-up, because those 200 calls have already moved the phase.
    line->setPhase (c.startPhase);

    double phase = c.startPhase;
    double minimum = 1.0e9, maximum = -1.0e9;
    double first = 0.0, later = 0.0;
    const int cycle = 36750;  // 44100 / 1.2
    for (int k = 0; k < cycle; ++k)
    {
        line->setDepth (c.depth);
        const double delay = static_cast<double> (x) - static_cast<double> (line->process (x));
        // With a half depth of 22 the delay is 22 at phase 0, 0 at a quarter cycle and 44 at three
        // quarters. The phase used is the one from before this call's advance.
        const double expected = c.halfDepth * (1.0 - static_cast<double> (std::sin (static_cast<float> (phase))));
        // The read point is formed in 32 bits near 400000: 1/32-sample steps.
        ASSERT_NEAR (delay, expected, 0.05) << k;
        phase = nextPhase (phase, 44100.0f);
        ASSERT_EQ (line->getPhase(), phase) << k;
        if (k == 0)
            first = delay;
        // After 100 samples the phase has moved by about 0.017, which changes a half depth of 22
        // by about 0.38 samples, well above the 0.05 tolerance.
        if (k == 100)
            later = delay;
        minimum = std::min (minimum, delay);
        maximum = std::max (maximum, delay);
        x += 1.0f;
    }
    EXPECT_NEAR (first, c.halfDepth, 0.05);
    if (c.shorterFirst)
        EXPECT_LT (later, first);
    else
        EXPECT_GT (later, first);
    EXPECT_NEAR (minimum, 0.0, 0.05);
    EXPECT_NEAR (maximum, 2.0 * c.halfDepth, 0.05);
}

INSTANTIATE_TEST_SUITE_P (LeftAndRight, ChorusLineSweep,
                          ::testing::Values (SweepCase{ 0.001f, 22, 0.0, true }, SweepCase{ 0.001f, 22, pi, false },
                                             SweepCase{ 0.002f, 44, 0.0, true }, SweepCase{ 0.002f, 44, pi, false }));

TEST (ChorusLine, ThePhaseStaysBelowTwoPiAndCompletesACycleIn1Over1Point2Seconds)
{
    auto line = makeLine();
    line->setDepth (0.001f);
    double previous = line->getPhase();
    int wraps = 0;
    int firstWrap = -1;
    for (int n = 0; n < 396900; ++n)
    {
        line->process (0.0f);
        const double phase = line->getPhase();
        ASSERT_GE (phase, 0.0);
        ASSERT_LT (phase, 2.0 * pi);
        // The phase grows within a cycle, so a drop marks a wrap.
        if (phase < previous)
        {
            ++wraps;
            if (firstWrap < 0)
                firstWrap = n + 1;
        }
        previous = phase;
    }
    EXPECT_EQ (wraps, 10);  // 9 s at 1.2 Hz: 10.8 cycles
    // The phase is rounded to 32 bits at each step, and the error adds up over a cycle, hence the
    // margin of 40 samples.
    EXPECT_NEAR (firstWrap, 36750, 40);
}

TEST (ChorusLine, APhaseSetOutsideTheCycleIsBroughtBackByTheSinglePrecisionRemainder)
{
    // The negative starts stay negative after one step. At 1.0e6 neighbouring floats lie 0.0625
    // apart, so the step is lost in rounding and only the remainder acts.
    for (const double start : { -1.0, -7.0, 6.2831855, 7.0, 12.56637, 20.0, 1.0e6 })
    {
        auto line = makeLine();
        line->setDepth (0.001f);
        line->setPhase (start);
        line->process (0.0f);
        EXPECT_EQ (line->getPhase(), nextPhase (start, 44100.0f)) << start;
    }
}

TEST (ChorusLine, AFreshLineReadsSilenceUntilTheWrittenSamplesReachTheReadPoint)
{
    auto line = makeLine();
    // The delay starts at 22 samples and shrinks slowly. On call 21 the newest sample is at index
    // 20 and the read point near -1.9, still before the first written sample.
    for (int n = 1; n <= 21; ++n)
    {
        line->setDepth (0.001f);
        ASSERT_EQ (line->process (1.0f), 0.0f) << n;
    }
    for (int n = 22; n <= 40; ++n)
    {
        line->setDepth (0.001f);
        line->process (1.0f);
    }
    line->setDepth (0.001f);
    EXPECT_EQ (line->process (1.0f), 1.0f);
}

TEST (ChorusLine, ASampleRateChangeRestartsTheWriteIndexAndKeepsTheBuffer)
{
    auto line = makeLine();
    // Fills the whole buffer with ones, so that a later output of 1 for an input of 0 can only
    // come from an old sample.
    for (int n = 0; n < ChorusLine::length; ++n)
    {
        line->setDepth (0.001f);
        line->process (1.0f);
    }

    line->setSampleRate (48000.0f);
    EXPECT_EQ (line->getWriteIndex(), 0);
    EXPECT_EQ (line->getHalfDepth(), 24);  // from the base depth of 0.001 s
    EXPECT_EQ (line->getReadIndex(), ChorusLine::length - 24);

    // The first reads land behind index 0, on samples written before the change.
    line->setDepth (0.001f);
    EXPECT_EQ (line->process (0.0f), 1.0f);
    EXPECT_EQ (line->getWriteIndex(), 1);
}

TEST (ChorusLine, AZeroOrNonFiniteSampleRateHoldsTheSweepInsteadOfPoisoningIt)
{
    // A rate of 0 makes the phase step infinite, and 1.0e-40 makes it too large for 32 bits; the
    // remainder of an infinity would be NaN and stay in the phase for good. An infinite rate gives
    // a step of 0.
    for (float rate :
         { 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e-40f })
    {
        auto line = makeLine();
        line->setSampleRate (rate);
        for (int n = 0; n < 100; ++n)
        {
            line->setDepth (0.001f);
            ASSERT_TRUE (std::isfinite (line->process (0.5f))) << rate;
        }
        EXPECT_EQ (line->getPhase(), 0.0) << rate;
    }
}
