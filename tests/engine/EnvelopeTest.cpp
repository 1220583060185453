#include "Envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The level arithmetic: a 64-bit step added to the widened 32-bit level, rounded back.
float addStep (float level, double step)
{
    return static_cast<float> (static_cast<double> (level) + step);
}

struct EnvelopeFixture : ::testing::Test
{
    // attack, decay, sustain, release
    float times[4] = { 0.0001f, 0.1f, 1.0f, 0.0001f };
    Envelope envelope;

    void start (float sampleRate = 44100.0f)
    {
        envelope.prepare (times, sampleRate);
        envelope.trigger();
    }

    // Calls next() while the stage stays as it is; returns how many calls returned in that stage.
    int runThrough (EnvelopeStage stage, int limit = 1 << 22)
    {
        int calls = 0;
        while (calls < limit)
        {
            envelope.next();
            if (envelope.getStage() != stage)
                break;
            ++calls;
        }
        return calls;
    }
};
}  // namespace

TEST_F (EnvelopeFixture, AnAttackOfNSamplesEndsOneStepShortOfOne)
{
    times[0] = 1.0f;  // 1 s: 44100 samples
    start();
    ASSERT_EQ (envelope.getAttackLength(), 44100);

    float expected = 0.0f;
    float level = 0.0f;
    for (int n = 1; n < 44100; ++n)
    {
        expected = addStep (expected, 1.0 / 44100.0);
        level = envelope.next();
        ASSERT_EQ (envelope.getStage(), EnvelopeStage::attack) << n;
        ASSERT_EQ (level, expected) << n;
    }
    EXPECT_EQ (level, 0.99945825f);

    // The 44100th call already returns the first decay sample; with sustain 1 the decay is flat.
    EXPECT_EQ (envelope.next(), 0.99945825f);
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::decay);
}

struct SegmentCase
{
    float sampleRate;
    float timeValue;
    int samples;  // floor(sqrt(timeValue) x sampleRate)
};

class EnvelopeSegmentLength : public EnvelopeFixture, public ::testing::WithParamInterface<SegmentCase>
{
};

TEST_P (EnvelopeSegmentLength, EachSegmentOfNSamplesSpendsNMinusOneCallsInItsStage)
{
    const SegmentCase c = GetParam();
    times[0] = c.timeValue;
    times[1] = c.timeValue;
    times[2] = 0.25f;
    times[3] = c.timeValue;
    start (c.sampleRate);

    EXPECT_EQ (envelope.getAttackLength(), c.samples);
    EXPECT_EQ (envelope.getDecayLength(), c.samples);
    EXPECT_EQ (envelope.getReleaseLength(), c.samples);

    EXPECT_EQ (runThrough (EnvelopeStage::attack), c.samples - 1);
    // The call that ended the attack returned the first decay sample.
    ASSERT_EQ (envelope.getStage(), EnvelopeStage::decay);
    EXPECT_EQ (1 + runThrough (EnvelopeStage::decay), c.samples - 1);
    ASSERT_EQ (envelope.getStage(), EnvelopeStage::sustain);

    envelope.release();
    EXPECT_EQ (runThrough (EnvelopeStage::release), c.samples - 1);
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::idle);
}

INSTANTIATE_TEST_SUITE_P (SampleRates, EnvelopeSegmentLength,
                          ::testing::Values (SegmentCase{ 44100.0f, 0.1f, 13945 },
                                             SegmentCase{ 44100.0f, 0.0001f, 441 },
                                             SegmentCase{ 48000.0f, 0.0001f, 480 },
                                             SegmentCase{ 48000.0f, 0.1f, 15178 }, SegmentCase{ 22050.0f, 0.1f, 6972 },
                                             SegmentCase{ 96000.0f, 1.0f, 96000 },
                                             SegmentCase{ 44100.0f, 4.0f, 88200 }));

TEST_F (EnvelopeFixture, TheDecayFallsFromTheLastAttackLevelByOneMinusTheSustainLevelOverItsLength)
{
    times[2] = 0.25f;  // level 0.5
    start();
    runThrough (EnvelopeStage::attack);

    // The attack's end by hand: 440 steps of 1/441.
    float level = 0.0f;
    for (int n = 1; n < 441; ++n)
        level = addStep (level, 1.0 / 441.0);

    const double step = -static_cast<double> (1.0f - 0.5f) * (1.0 / 13945.0);
    level = addStep (level, step);
    ASSERT_EQ (envelope.getLevel(), level);  // the first decay sample came with the attack's last call
    for (int n = 2; n < 13945; ++n)
    {
        level = addStep (level, step);
        ASSERT_EQ (envelope.next(), level) << n;
        ASSERT_EQ (envelope.getStage(), EnvelopeStage::decay) << n;
    }
    // It starts below 1, so it ends short of the sustain level; 13944 roundings add up to a few 1e-4.
    EXPECT_NEAR (level, 440.0 / 441.0 - 0.5 * 13944.0 / 13945.0, 1.0e-3);

    // Sustain holds the level where the decay left it.
    EXPECT_EQ (envelope.next(), level);
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::sustain);
    EXPECT_EQ (envelope.next(), level);
}

TEST_F (EnvelopeFixture, AReleaseOfRSamplesFallsByLOverRThenReturnsExactlyZero)
{
    start();
    runThrough (EnvelopeStage::attack);
    runThrough (EnvelopeStage::decay);
    const float startLevel = envelope.getLevel();
    ASSERT_GT (startLevel, 0.99f);

    envelope.release();
    const double step = static_cast<double> (-(1.0f / 441.0f * startLevel));
    float level = startLevel;
    for (int n = 1; n < 441; ++n)
    {
        level = addStep (level, step);
        ASSERT_EQ (envelope.next(), level) << n;
        ASSERT_EQ (envelope.getStage(), EnvelopeStage::release) << n;
    }
    EXPECT_NEAR (level, startLevel / 441.0f, 1.0e-5f);

    EXPECT_EQ (envelope.next(), 0.0f);
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::idle);
    EXPECT_EQ (envelope.getLevel(), 0.0f);
}

TEST_F (EnvelopeFixture, AReleaseDuringTheAttackFallsFromThePartialLevel)
{
    start();
    for (int n = 0; n < 100; ++n)
        envelope.next();
    const float partial = envelope.getLevel();
    EXPECT_NEAR (partial, 100.0f / 441.0f, 1.0e-5f);

    envelope.release();
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::release);
    EXPECT_EQ (envelope.next(), addStep (partial, static_cast<double> (-(1.0f / 441.0f * partial))));
}

TEST_F (EnvelopeFixture, AReleaseWhileIdleOrReleasingChangesNothing)
{
    envelope.prepare (times, 44100.0f);
    envelope.release();
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::idle);
    EXPECT_EQ (envelope.next(), 0.0f);

    envelope.trigger();
    for (int n = 0; n < 200; ++n)
        envelope.next();
    envelope.release();
    const float first = envelope.next();
    const float second = envelope.next();
    envelope.release();  // must not restart the release from the lower level
    const float third = envelope.next();
    EXPECT_FLOAT_EQ (first - second, second - third);
}

TEST_F (EnvelopeFixture, ATriggerOnASoundingEnvelopeRestartsTheAttackFromZero)
{
    start();
    for (int n = 0; n < 300; ++n)
        envelope.next();
    ASSERT_GT (envelope.getLevel(), 0.5f);

    envelope.trigger();
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::attack);
    EXPECT_EQ (envelope.next(), addStep (0.0f, 1.0 / 441.0));
}

TEST_F (EnvelopeFixture, IdleReturnsTheLevelUnchangedAndNeverLeavesIdle)
{
    envelope.prepare (times, 44100.0f);
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ (envelope.next(), 0.0f);
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::idle);

    envelope.trigger();
    envelope.release();
    runThrough (EnvelopeStage::release);
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ (envelope.next(), 0.0f);
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::idle);
}

TEST_F (EnvelopeFixture, TimeValuesBelowTheMinimumAreRaisedAndWrittenBackButTheSustainIsNot)
{
    times[0] = 0.0f;
    times[1] = -3.0f;
    times[2] = 0.01f;
    times[3] = std::numeric_limits<float>::quiet_NaN();
    start();

    EXPECT_EQ (times[0], 0.0001f);
    EXPECT_EQ (times[1], 0.0001f);
    EXPECT_EQ (times[2], 0.01f);
    EXPECT_EQ (times[3], 0.0001f);
    EXPECT_EQ (envelope.getAttackLength(), 441);
    EXPECT_EQ (envelope.getDecayLength(), 441);
    EXPECT_EQ (envelope.getReleaseLength(), 441);
}

TEST_F (EnvelopeFixture, ASustainOfZeroGoesIdleWhenTheDecayEnds)
{
    times[1] = 0.0001f;
    times[2] = 0.0f;
    start();
    runThrough (EnvelopeStage::attack);
    runThrough (EnvelopeStage::decay);
    // The call that leaves the decay finds a sustain level of 0 and ends the note.
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::idle);
    EXPECT_EQ (envelope.next(), envelope.getLevel());
}

TEST_F (EnvelopeFixture, SegmentsOfZeroSamplesEndAtTheirFirstStepBelowOneHundredHertz)
{
    // At 50 Hz the shortest time maps to 0 samples; the attack is held to one sample so it can end.
    times[1] = 0.0001f;
    start (50.0f);
    EXPECT_EQ (envelope.getAttackLength(), 1);
    EXPECT_EQ (envelope.getDecayLength(), 0);
    EXPECT_EQ (envelope.getReleaseLength(), 0);

    EXPECT_EQ (envelope.next(), 0.0f);
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::sustain);
    envelope.release();
    EXPECT_EQ (envelope.next(), 0.0f);
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::idle);
}

class EnvelopeUnusableRate : public EnvelopeFixture, public ::testing::WithParamInterface<float>
{
};

TEST_P (EnvelopeUnusableRate, GivesTheShortestSegmentsAndFiniteLevels)
{
    times[0] = 1.0f;
    times[1] = 1.0f;
    times[2] = 0.5f;
    times[3] = 1.0f;
    start (GetParam());
    EXPECT_EQ (envelope.getAttackLength(), 1);
    EXPECT_EQ (envelope.getDecayLength(), 0);
    EXPECT_EQ (envelope.getReleaseLength(), 0);

    EXPECT_TRUE (std::isfinite (envelope.next()));
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::sustain);
    envelope.release();
    EXPECT_EQ (envelope.next(), 0.0f);
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::idle);
}

INSTANTIATE_TEST_SUITE_P (Rates, EnvelopeUnusableRate,
                          ::testing::Values (0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity()));

TEST_F (EnvelopeFixture, AHugeRateOrTimeGivesTheLongestRepresentableSegment)
{
    times[0] = 1.0f;
    times[3] = std::numeric_limits<float>::infinity();
    start (1.0e30f);
    EXPECT_EQ (envelope.getAttackLength(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ (envelope.getReleaseLength(), std::numeric_limits<int32_t>::max());
    const float first = envelope.next();
    EXPECT_GT (first, 0.0f);
    EXPECT_TRUE (std::isfinite (first));
}

TEST_F (EnvelopeFixture, DecaySettingsDuringTheDecayWaitButASustainChangeBendsTheRunningDecay)
{
    times[2] = 0.25f;
    start();
    runThrough (EnvelopeStage::attack);
    ASSERT_EQ (envelope.getStage(), EnvelopeStage::decay);

    envelope.setDecay (0.0004f);  // 882 samples, but only from the end of the next attack
    EXPECT_EQ (times[1], 0.0004f);
    EXPECT_EQ (envelope.getDecayLength(), 13945);
    for (int n = 0; n < 200; ++n)
        envelope.next();
    ASSERT_EQ (envelope.getStage(), EnvelopeStage::decay);

    // A new sustain value re-maps the latest decay time and changes the slope at once.
    const float before = envelope.getLevel();
    envelope.setSustain (0.0f);
    EXPECT_EQ (times[2], 0.0f);
    EXPECT_EQ (envelope.getDecayLength(), 882);
    const double bent = static_cast<double> (-(1.0f - 0.0f) / 882.0f);
    float level = addStep (before, bent);
    EXPECT_EQ (envelope.next(), level);

    // 202 decay calls so far; the decay now ends when the counter reaches 882.
    int calls = 0;
    for (envelope.next(); envelope.getStage() == EnvelopeStage::decay; envelope.next())
    {
        level = addStep (level, bent);
        ASSERT_EQ (envelope.getLevel(), level);
        ++calls;
    }
    EXPECT_EQ (calls, 881 - 202);
    // The new sustain level of 0 is still pending, so the old one (0.5) keeps the note in sustain.
    EXPECT_EQ (envelope.getStage(), EnvelopeStage::sustain);
    EXPECT_EQ (envelope.next(), level);
}
