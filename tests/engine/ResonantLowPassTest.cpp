/*
 * Checks the low-pass filter from three sides: how its cutoff follows the targets it is given,
 * whether its samples match a recurrence worked out here, and whether its gain on steady sines
 * agrees with the analytic curve. Every test builds its own filter and drives it through process,
 * which takes the target cutoff along with each input sample. Tests of the cutoff alone feed
 * silence and read getCutoff afterwards. The exact comparisons rely on doing the arithmetic in
 * matching widths and order, while the gain tests allow a small tolerance.
 */
#include "ResonantLowPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <complex>
#include <limits>

namespace
{
constexpr double pi = 3.141592653589793;

// The bilinear 2-pole low-pass 1 / (s^2 + d s + 1) seen at frequency f: with W = tan(pi f / fs) /
// tan(pi fc / fs), |H| = 1 / |1 - W^2 + j d W|.
double analyticGain (double sampleRate, double cutoff, double damping, double frequency)
{
    // The ratio of tangents accounts for the frequency warping of the bilinear transform, so W is
    // 1 at the cutoff for any sample rate. The real part below is then zero and the gain is 1 /
    // damping.
    const double w = std::tan (pi * frequency / sampleRate) / std::tan (pi * cutoff / sampleRate);
    return 1.0 / std::abs (std::complex<double> (1.0 - w * w, damping * w));
}
}  // namespace

TEST (ResonantLowPass, AfterAResetTheFirstTargetIsTakenAtOnceAndLaterOnesGlideByOneHundredth)
{
    ResonantLowPass filter (44100.0);
    float out = 0.0f;
    // Targets are limited to 60 Hz and up, so a negative cutoff cannot be a real one: it means no
    // target has arrived yet.
    EXPECT_LT (filter.getCutoff(), 0.0);

    filter.process (0.0f, 1000.0f, out);
    EXPECT_EQ (filter.getCutoff(), 1000.0);

    // Each call closes one hundredth of the remaining gap: 1000 + 0.01 * 1000 = 1010, then 1010 +
    // 0.01 * 990 = 1019.9, then 1019.9 + 0.01 * 980.1 = 1029.701.
    const double expected[] = { 1010.0, 1019.9, 1029.701 };
    for (double cutoff : expected)
    {
        filter.process (0.0f, 2000.0f, out);
        EXPECT_NEAR (filter.getCutoff(), cutoff, 1.0e-9);
    }

    filter.reset();
    // Without the reset this call would have moved the cutoff by only about 40 Hz.
    filter.process (0.0f, 5000.0f, out);
    EXPECT_EQ (filter.getCutoff(), 5000.0);
}

struct ClampCase
{
    float target;
    double cutoff;
};

class ResonantLowPassClamp : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P (ResonantLowPassClamp, TheTargetIsLimitedTo60To15000Hz)
{
    ResonantLowPass filter (44100.0);
    float out = 0.0f;
    // A new filter takes its first target at once, so one call is enough to read the limited value
    // with no glide mixed in.
    filter.process (0.0f, GetParam().target, out);
    EXPECT_EQ (filter.getCutoff(), GetParam().cutoff);
}

// 15000.001f is stored as 15000.0009765625, the next float above the limit, so even the smallest
// overshoot is covered.
INSTANTIATE_TEST_SUITE_P (Targets, ResonantLowPassClamp,
                          ::testing::Values (ClampCase{ 70000.0f, 15000.0 }, ClampCase{ 15000.0f, 15000.0 },
                                             ClampCase{ 15000.001f, 15000.0 }, ClampCase{ 1000.0f, 1000.0 },
                                             ClampCase{ 60.0f, 60.0 }, ClampCase{ 10.0f, 60.0 },
                                             ClampCase{ -5.0f, 60.0 },
                                             ClampCase{ std::numeric_limits<float>::infinity(), 15000.0 },
                                             ClampCase{ -std::numeric_limits<float>::infinity(), 60.0 }));

TEST (ResonantLowPass, OutputsFollowTheDirectFormWithThe32BitOutputFedBack)
{
    ResonantLowPass filter (44100.0);
    filter.setDamping (0.5);
    const double d = 0.5;
    // The coefficients can stay fixed for the whole run because the first 1000 Hz target is taken
    // at once and the later ones equal it. They pass a constant input unchanged: the forward ones
    // sum to 4 * a0, and so does 1 + b1 + b2.
    const double c = 1.0 / std::tan (1000.0 * pi / 44100.0);
    const double a0 = 1.0 / (d * c + 1.0 + c * c);
    const double a1 = 2.0 * a0;
    const double b1 = (1.0 - c * c) * 2.0 * a0;
    const double b2 = (1.0 - d * c + c * c) * a0;

    const float inputs[] = { 1.0f, -0.25f, 0.75f, 0.0f, 0.3f };
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (float input : inputs)
    {
        const double x = static_cast<double> (input);
        // The sum is formed in double and rounded to float once. Reordering the terms could change
        // the last bit and break the equality check.
        const float expected = static_cast<float> (x * a0 + a1 * x1 + a0 * x2 - b1 * y1 - b2 * y2);
        float out = 0.0f;
        filter.process (input, 1000.0f, out);
        ASSERT_EQ (out, expected);
        x2 = x1;
        x1 = x;
        y2 = y1;
        // The rounded output goes back into the memory, not the double sum; keeping the double
        // would let the two sides drift apart in the low bits.
        y1 = static_cast<double> (expected);
    }
}

TEST (ResonantLowPass, WithClearedMemoryTheFirstOutputIsTheInputTimesA0)
{
    ResonantLowPass filter (44100.0);
    // 0.1f widened to double is slightly more than 0.1, and the exact comparison below needs that
    // same value.
    const double d = static_cast<double> (0.1f);  // the damping at construction
    const double c = 1.0 / std::tan (1000.0 * pi / 44100.0);
    const double a0 = 1.0 / (d * c + 1.0 + c * c);
    float out = 0.0f;
    filter.process (0.8f, 1000.0f, out);
    EXPECT_EQ (out, static_cast<float> (static_cast<double> (0.8f) * a0));
}

struct ResponseCase
{
    double sampleRate;
    float cutoff;
    float damping;
    double frequency;  // a whole number of cycles fits in 0.5 s
};

class ResonantLowPassResponse : public ::testing::TestWithParam<ResponseCase>
{
};

TEST_P (ResonantLowPassResponse, ASteadySineComesOutWithTheBilinearTwoPoleGain)
{
    const ResponseCase p = GetParam();
    ResonantLowPass filter (p.sampleRate);
    filter.setDamping (static_cast<double> (p.damping));

    const double w = 2.0 * pi * p.frequency / p.sampleRate;
    // The first second is discarded so that the start-up transient has died away. The half second
    // measured after it holds whole cycles, such as 15 of the 30 Hz sine, which keeps partial
    // cycles from biasing the sums.
    const int settle = static_cast<int> (p.sampleRate);
    const int measure = static_cast<int> (p.sampleRate / 2.0);
    double inPhase = 0.0, quadrature = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        float out = 0.0f;
        filter.process (static_cast<float> (0.5 * std::sin (w * n)), p.cutoff, out);
        if (n >= settle)
        {
            inPhase += static_cast<double> (out) * std::sin (w * n);
            quadrature += static_cast<double> (out) * std::cos (w * n);
        }
    }
    // Correlating with both sine and cosine catches the output whatever its phase shift. Over
    // whole cycles hypot gives amplitude * measure / 2, so this scales back to the amplitude and
    // divides by the input level of 0.5.
    const double gain = 2.0 / measure * std::hypot (inPhase, quadrature) / 0.5;
    const double expected =
        analyticGain (p.sampleRate, static_cast<double> (p.cutoff), static_cast<double> (p.damping), p.frequency);
    // The absolute part matters where little gets through: at 12000 Hz the expected gain is only
    // about 0.0043.
    EXPECT_NEAR (gain, expected, expected * 1.0e-3 + 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P (
    Sines, ResonantLowPassResponse,
    ::testing::Values (ResponseCase{ 48000.0, 1000.0f, 1.4142135f, 250.0 },    // well below: about unity
                       ResponseCase{ 48000.0, 1000.0f, 1.4142135f, 1000.0 },   // at cutoff: 1 / d
                       ResponseCase{ 48000.0, 1000.0f, 1.4142135f, 4000.0 },   // two octaves above
                       ResponseCase{ 48000.0, 1000.0f, 1.4142135f, 12000.0 },  // far above: strongly cut
                       ResponseCase{ 48000.0, 1000.0f, 0.1f, 1000.0 },         // resonant peak: 10 times
                       ResponseCase{ 48000.0, 1000.0f, 0.1f, 250.0 },
                       ResponseCase{ 48000.0, 15000.0f, 0.04f, 3000.0 },  // the most resonant setting
                       ResponseCase{ 96000.0, 500.0f, 3.0f, 500.0 }, ResponseCase{ 96000.0, 500.0f, 3.0f, 8000.0 },
                       ResponseCase{ 44100.0, 60.0f, 1.0f, 30.0 }));

struct TopCase
{
    double sampleRate;
    double topCutoff;
};

class ResonantLowPassLowRate : public ::testing::TestWithParam<TopCase>
{
};

TEST_P (ResonantLowPassLowRate, TheCutoffStaysBelowNyquistAndTheFilterStable)
{
    const TopCase p = GetParam();
    ResonantLowPass filter (44100.0);
    // The rate is changed after construction, so it is the setter that has to bring the limit
    // down.
    filter.setSampleRate (p.sampleRate);
    filter.setDamping (0.04);  // the most resonant setting the voice uses

    float out = 0.0f;
    float peak = 0.0f;
    float tail = 0.0f;
    const int samples = static_cast<int> (p.sampleRate) * 2;
    for (int n = 0; n < samples; ++n)
    {
        // One impulse and then silence leaves the filter ringing on its own, so instability would
        // show as a tail that does not fade.
        filter.process (n == 0 ? 1.0f : 0.0f, 70000.0f, out);
        ASSERT_TRUE (std::isfinite (out)) << n;
        peak = std::max (peak, std::fabs (out));
        if (n >= samples - 1000)
            tail = std::max (tail, std::fabs (out));
    }
    EXPECT_EQ (filter.getCutoff(), p.topCutoff);
    EXPECT_LT (peak, 2.0f);
    EXPECT_LT (tail, 1.0e-6f);  // the impulse response has died away
}

// The top cutoff is the smaller of 15000 and 0.49 times the rate: 32000 gives 15680, so 15000
// holds, while 24000 gives 11760.
INSTANTIATE_TEST_SUITE_P (
    SampleRates, ResonantLowPassLowRate,
    ::testing::Values (TopCase{ 192000.0, 15000.0 }, TopCase{ 44100.0, 15000.0 }, TopCase{ 32000.0, 15000.0 },
                       TopCase{ 24000.0, static_cast<double> (11760.0f) },
                       TopCase{ 22050.0, static_cast<double> (static_cast<float> (22050.0 * 0.49)) },
                       TopCase{ 8000.0, static_cast<double> (3920.0f) }));

TEST (ResonantLowPass, ADropInSampleRateMidGlideStartsTheCutoffBelowTheNewNyquist)
{
    ResonantLowPass filter (44100.0);
    filter.setDamping (0.04);
    float out = 0.0f;
    for (int n = 0; n < 200; ++n)
        filter.process (0.5f, 12000.0f, out);
    // 4000 Hz is half the rate set next, so this makes sure the old cutoff really lies above the
    // new Nyquist frequency.
    ASSERT_GT (filter.getCutoff(), 4000.0);

    filter.setSampleRate (8000.0);
    // The change of rate itself pulls the cutoff down, before another sample is processed: 0.49 *
    // 8000 = 3920.
    EXPECT_EQ (filter.getCutoff(), static_cast<double> (3920.0f));
    for (int n = 0; n < 8000; ++n)
    {
        // Alternating signs make a 4000 Hz input, the fastest this rate can carry. The bound of
        // 100 is loose and is there to catch runaway growth.
        filter.process (n % 2 == 0 ? 0.5f : -0.5f, 12000.0f, out);
        ASSERT_TRUE (std::isfinite (out)) << n;
        ASSERT_LT (std::fabs (out), 100.0f) << n;
    }

    // Raising the rate again keeps the cutoff where it was: it glides up from there.
    filter.setSampleRate (48000.0);
    EXPECT_EQ (filter.getCutoff(), static_cast<double> (3920.0f));
}
