/*
 * Drives one oscillator at a time over a 256-entry table and compares its phase and samples with
 * values worked out beforehand or by a separate loop. Each tick first advances the phase by
 * frequency times 256 over the sample rate, then wraps it into 0 up to but not including 256, and
 * reads the table there, so even the first sample is one step past the start. The ramp table
 * reveals the place of a read, and the sine table serves the checks of rounding and pitch.
 */
#include "WavetableOscillator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
using Table = std::array<float, 256>;

// T[i] = i + 1: an interpolated read shows where it was taken.
Table rampTable()
{
    Table t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<size_t> (i)] = static_cast<float> (i + 1);
    return t;
}

Table sineTable()
{
    Table t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<size_t> (i)] = static_cast<float> (std::sin (2.0 * 3.141592653589793 * i / 256.0));
    return t;
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

struct WrapCase
{
    double frequency;  // at a rate of 256 Hz one tick advances the phase by exactly this
    double phase;      // after the tick
    float sample;      // read from the ramp table
};

class WavetableOscillatorWrap : public ::testing::TestWithParam<WrapCase>
{
};
}  // namespace

TEST_P (WavetableOscillatorWrap, OneTickBringsThePhaseIntoTheTableAndReadsThere)
{
    const WrapCase c = GetParam();
    const Table table = rampTable();
    WavetableOscillator osc (256.0);

    const float sample = osc.tick (table.data(), c.frequency);
    EXPECT_EQ (osc.getPhase(), c.phase);
    EXPECT_EQ (sample, c.sample);
}

INSTANTIATE_TEST_SUITE_P (
    Phases, WavetableOscillatorWrap,
    ::testing::Values (WrapCase{ 0.0, 0.0, 1.0f },             // frequency 0 stays on T[0]
                       WrapCase{ 256.0, 0.0, 1.0f },           // exactly one cycle: T[0], never past the table
                       WrapCase{ 256.5, 0.5, 1.5f },           // halfway between T[0] and T[1]
                       WrapCase{ 255.5, 255.5, 128.5f },       // halfway between T[255] and T[0]
                       WrapCase{ 1000.25, 232.25, 233.25f },   // several cycles in one sample
                       WrapCase{ 1000000.25, 64.25, 65.25f },  // thousands of cycles: the remainder, exactly
                       WrapCase{ -100.0, 156.0, 157.0f },      // a negative frequency runs backwards
                       WrapCase{ -0.25, 255.75, 64.75f },
                       WrapCase{ -1.0e-20, 0.0, 1.0f },  // would round up to 256 itself
                       WrapCase{ 1.0e300, 0.0, 1.0f },   // a multiple of 256
                       WrapCase{ -1.0e300, 0.0, 1.0f }, WrapCase{ notANumber, 0.0, 1.0f },
                       WrapCase{ infinity, 0.0, 1.0f }, WrapCase{ -infinity, 0.0, 1.0f }));

TEST (WavetableOscillator, A440HzToneAt44100HzAdvances256Times440Over44100TableSamples)
{
    const Table table = rampTable();
    WavetableOscillator osc (44100.0);
    // The brackets matter: the comparison is bit-exact, and 440.0 * 256.0 / 44100.0 could round
    // differently from a factor of table samples per Hz worked out first.
    const double increment = 440.0 * (256.0 / 44100.0);

    osc.tick (table.data(), 440.0);
    EXPECT_EQ (osc.getPhase(), increment);
    EXPECT_NEAR (osc.getPhase(), 2.5541950113378685, 1.0e-15);

    osc.tick (table.data(), 440.0);
    EXPECT_EQ (osc.getPhase(), increment + increment);
}

TEST (WavetableOscillator, AFrequencyOfZeroHoldsThePhaseAndRepeatsTheSample)
{
    const Table table = rampTable();
    WavetableOscillator osc (44100.0);
    // This moves the phase to about 7.17 first, so that holding it can be told from resetting it
    // to 0.
    osc.tick (table.data(), 1234.5);
    const double phase = osc.getPhase();
    const float held = osc.tick (table.data(), 0.0);
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (osc.tick (table.data(), 0.0), held);
    EXPECT_EQ (osc.getPhase(), phase);
}

TEST (WavetableOscillator, SamplesInterpolateInSinglePrecisionFromTheDoublePhase)
{
    const Table table = sineTable();
    WavetableOscillator osc (44100.0);
    const double increment = 256.0 / 44100.0;

    double phase = 0.0;
    for (int n = 0; n < 5000; ++n)
    {
        const double frequency = 440.0 + 0.37 * n;  // a sweep, so the fraction visits many values
        phase = phase + frequency * increment;
        while (phase >= 256.0)
            phase -= 256.0;
        const int i = static_cast<int> (phase);
        // The whole part is subtracted in double and only the rest becomes a float. Narrowing the
        // phase itself first would round it to steps of 2^-16 near the table's end and change the
        // fraction.
        const float frac = static_cast<float> (phase - static_cast<double> (static_cast<float> (i)));
        // The modulo makes entry 255 blend with entry 0, so the cycle closes without a 257th
        // entry.
        const float expected =
            (1.0f - frac) * table[static_cast<size_t> (i)] + frac * table[static_cast<size_t> ((i + 1) % 256)];
        ASSERT_EQ (osc.tick (table.data(), frequency), expected) << n;
    }
}

TEST (WavetableOscillator, ASampleRateChangeKeepsThePhaseAndChangesTheAdvance)
{
    const Table table = rampTable();
    WavetableOscillator osc (256.0);
    osc.tick (table.data(), 10.0);
    ASSERT_EQ (osc.getPhase(), 10.0);

    // At 256 Hz a 10 Hz tick advances the phase by 10, at 512 Hz by 5, hence 10 + 5 = 15 after the
    // next tick.
    osc.setSampleRate (512.0);
    EXPECT_EQ (osc.getPhase(), 10.0);
    osc.tick (table.data(), 10.0);
    EXPECT_EQ (osc.getPhase(), 15.0);
}

class WavetableOscillatorPitch : public ::testing::TestWithParam<double>
{
};

TEST_P (WavetableOscillatorPitch, ASineTableSoundsAtTheRequestedFrequency)
{
    const double rate = GetParam();
    const Table table = sineTable();
    WavetableOscillator osc (rate);

    // Rising zero crossings over ten seconds.
    const int samples = static_cast<int> (rate) * 10;
    int crossings = 0;
    float previous = osc.tick (table.data(), 440.0);
    for (int n = 1; n < samples; ++n)
    {
        const float s = osc.tick (table.data(), 440.0);
        // Strictly below, then at or above zero: a sample of exactly 0 counts one rise, not two.
        if (previous < 0.0f && s >= 0.0f)
            ++crossings;
        previous = s;
    }
    // 440 cycles a second for ten seconds give 4400 rises. One either way is allowed because the
    // run begins and ends close to a crossing.
    EXPECT_NEAR (crossings, 4400, 1);
}

INSTANTIATE_TEST_SUITE_P (SampleRates, WavetableOscillatorPitch, ::testing::Values (44100.0, 48000.0, 96000.0));
