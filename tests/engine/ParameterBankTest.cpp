/*
 * Checks how a ParameterBank moves its entries from one value to another. An entry keeps a
 * normalized target and current value and the plain values mapped from them. An immediate set
 * moves them all at once, while a ramp request moves the target and leaves the current value to
 * advanceRamps, which adds one step per call until the target is passed. Requests also feed two
 * index lists: the changed list can be taken or cleared, while ramp-list membership outlasts the
 * ramp. A random test at the end compares the bank with a direct restatement of the ramp
 * algorithm.
 */
#include "ParameterBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{

ParameterInfo floatInfo (ParameterCurve curve, float defaultValue, float minimum, float maximum)
{
    return { "test", curve, defaultValue, ParameterValue::fromFloat (minimum), ParameterValue::fromFloat (maximum) };
}

// The range is stored as integers here, and the tests read the plain value of such an entry
// through its i member, not f.
ParameterInfo integerInfo (float defaultValue, int32_t minimum, int32_t maximum)
{
    return { "steps", ParameterCurve::integer, defaultValue, ParameterValue::fromInt (minimum),
             ParameterValue::fromInt (maximum) };
}

/** A one-entry linear 0..1 bank at `rate`, starting at `from`. */
struct LinearBank : ParameterBank
{
    // The base must be built with its single slot before define can fill it. The entry then rests
    // at the starting value with no ramp open.
    LinearBank (float rate, float from) : ParameterBank (1, rate)
    {
        define (0, floatInfo (ParameterCurve::linear, from, 0.0f, 1.0f));
    }
};

// The three flags start in their passing state and are never set back within a trace, so one bad
// value on the way is enough to fail the test.
struct RampTrace
{
    // Stays -1 when the limit runs out before the ramp ends.
    int advancesToTarget = -1;  // the advance whose clamp ended the ramp
    bool overshot = false;
    bool monotonic = true;
    bool finite = true;
};

/** Advances until the ramp ends (at most `limit` times) and watches every value on the way. */
RampTrace traceRamp (ParameterBank& bank, int index, float from, float to, int limit)
{
    RampTrace trace;
    float previous = from;
    for (int n = 1; n <= limit; ++n)
    {
        bank.advanceRamps();
        const float value = bank.entry (index).current;
        trace.finite = trace.finite && std::isfinite (value) && std::isfinite (bank.plain (index).f);
        // With equal start and target neither direction applies, so such a trace keeps both flags
        // as they started.
        if ((to > from && value > to) || (to < from && value < to))
            trace.overshot = true;
        // Equal neighbours are allowed, because a step can be too small to change a float.
        if ((to > from && value < previous) || (to < from && value > previous))
            trace.monotonic = false;
        previous = value;
        // Read after the value checks, so the clamped value of the final advance is checked too.
        if (bank.entry (index).rampActive == 0)
        {
            trace.advancesToTarget = n;
            break;
        }
    }
    return trace;
}

/** The advance at which a float accumulation of `step` from `from` first passes `to`, as the ramp adds it. */
int advancesUntilPast (float from, float to, float step)
{
    float value = from;
    for (int n = 1; n < 1000000; ++n)
    {
        value += step;
        // The comparison is strict, as in the ramp: landing exactly on the target does not count,
        // and one more addition is needed. A step of 0 never passes and ends in -1.
        if ((step > 0.0f && value > to) || (step < 0.0f && value < to))
            return n;
    }
    return -1;
}

}  // namespace

TEST (ParameterBank, DefiningAnEntryPutsItAtItsDefaultWithoutRampOnNeitherList)
{
    ParameterBank bank (2, 48000.0f);
    // The default 0.25 on a range of 2 to 6 gives the plain value 2 + 4 * 0.25 = 3. Entry 0 is
    // left undefined and still counts in the size.
    bank.define (1, floatInfo (ParameterCurve::linear, 0.25f, 2.0f, 6.0f));
    const SmoothedParameter& e = bank.entry (1);
    EXPECT_EQ (0.25f, e.target);
    EXPECT_EQ (0.25f, e.current);
    EXPECT_EQ (3.0f, e.plainTarget.f);
    EXPECT_EQ (3.0f, e.plainCurrent.f);
    EXPECT_EQ (0u, e.rampActive);
    EXPECT_EQ (0u, bank.changed().count);
    EXPECT_EQ (0u, bank.ramping().count);
    EXPECT_EQ (2u, bank.size());
    EXPECT_EQ (48000.0f, bank.getSampleRate());
}

// Distances of at least a few hundredths over up to a few thousand samples: the float steps
// add up to the distance within one step, so the ramp ends on advance N or N + 1.
struct LargeRamp
{
    float rate;
    int samples;
    float from;
    float to;
};

// Adds nothing to the base class; it gives the suite its name and its parameter type.
class ParameterBankLargeRamp : public ::testing::TestWithParam<LargeRamp>
{
};

TEST_P (ParameterBankLargeRamp, ReachesItsTargetAfterNAdvancesOrOneLaterWithoutOvershoot)
{
    const LargeRamp r = GetParam();
    LinearBank bank (r.rate, r.from);
    // The division runs in double and is narrowed once, so multiplying by the rate again gives the
    // wanted number of samples to within float rounding.
    bank.setRamped (0, r.to, static_cast<float> (static_cast<double> (r.samples) / static_cast<double> (r.rate)));

    // The limit leaves room for a late end, so a ramp that is too long is reported with its real
    // count instead of -1.
    const RampTrace trace = traceRamp (bank, 0, r.from, r.to, 4 * r.samples);
    EXPECT_FALSE (trace.overshot);
    EXPECT_TRUE (trace.monotonic);
    EXPECT_TRUE (trace.finite);
    EXPECT_EQ (r.to, bank.entry (0).current);
    EXPECT_EQ (r.to, bank.plain (0).f);
    // The clamp happens on the advance after the one that reaches or nears the target.
    EXPECT_GE (trace.advancesToTarget, r.samples);
    // The extra advance covers a sum that lands on the target or just short of it. With a step of
    // exactly 1/512 from 0, advance 512 reaches 1.0 without passing it, and only advance 513
    // clamps.
    EXPECT_LE (trace.advancesToTarget, r.samples + 1);
}

// Covers both directions, lengths from a single sample to 4096 and four sample rates.
INSTANTIATE_TEST_SUITE_P (
    Ramps, ParameterBankLargeRamp,
    ::testing::Values (LargeRamp{ 44100.0f, 512, 0.0f, 1.0f }, LargeRamp{ 44100.0f, 512, 1.0f, 0.0f },
                       LargeRamp{ 48000.0f, 64, 0.2f, 0.7f }, LargeRamp{ 96000.0f, 1000, 0.9f, 0.1f },
                       LargeRamp{ 22050.0f, 64, 0.58f, 0.9f }, LargeRamp{ 44100.0f, 1, 0.3f, 0.6f },
                       LargeRamp{ 44100.0f, 4096, 0.15f, 0.85f }));

TEST (ParameterBank, ASmallRampEndsOnItsTargetWhenTheFloatStepsCarryItPastNeverBeyond)
{
    // 0.58 to 0.58004 over 64 samples at 22050 Hz: each step is rounded in single precision, and
    // the accumulated value near 0.58 only passes 0.58004 at the 68th addition.
    const float rate = 22050.0f;
    const float from = 0.58f;
    const float to = 0.58004f;
    const float seconds = static_cast<float> (64.0 / 22050.0);
    LinearBank bank (rate, from);
    bank.setRamped (0, to, seconds);

    // Uses the same float operations as the bank is expected to use, so the step can be compared
    // exactly.
    const float step = (to - from) / (seconds * rate);
    EXPECT_EQ (step, bank.entry (0).step);
    const int expected = advancesUntilPast (from, to, step);
    // Floats near 0.58 are 2^-24 apart, and the distance is about 671 such spacings. A step of
    // about 10.5 spacings is rounded to 10 at each addition, so 67 additions cover 670 and the
    // 68th passes. The fixed number keeps the test on a case that the N or N + 1 rule does not
    // cover.
    EXPECT_EQ (68, expected);

    const RampTrace trace = traceRamp (bank, 0, from, to, 1000);
    EXPECT_EQ (expected, trace.advancesToTarget);
    EXPECT_FALSE (trace.overshot);
    EXPECT_TRUE (trace.monotonic);
    EXPECT_EQ (to, bank.entry (0).current);
}

TEST (ParameterBank, RightAfterARampRequestTheTargetIsNewWhileThePlainValueIsStillTheOld)
{
    LinearBank bank (44100.0f, 0.2f);
    bank.setRamped (0, 0.8f, 0.01f);
    EXPECT_EQ (0.8f, bank.target (0));
    EXPECT_EQ (0.8f, bank.entry (0).plainTarget.f);
    EXPECT_EQ (0.2f, bank.plain (0).f);
    // The glide is 441 samples long, so one advance moves the value by about 0.6 / 441 = 0.00136,
    // to roughly 0.2014.
    bank.advanceRamps();
    EXPECT_GT (bank.plain (0).f, 0.2f);
    EXPECT_LT (bank.plain (0).f, 0.8f);
}

TEST (ParameterBank, ARampTowardsTheHeldValueHasStepZeroAndChangesNothing)
{
    LinearBank bank (44100.0f, 0.4f);
    bank.setRamped (0, 0.4f, 0.01f);
    EXPECT_EQ (0.0f, bank.entry (0).step);
    // 1000 advances are more than twice the 441 samples of the request. The ramp still does not
    // end, because the clamp needs a step above or below zero.
    for (int n = 0; n < 1000; ++n)
        bank.advanceRamps();
    EXPECT_EQ (0.4f, bank.plain (0).f);
    EXPECT_EQ (1u, bank.entry (0).rampActive) << "a step of 0 keeps the ramp open without moving";
}

TEST (ParameterBank, AZeroLengthRampThatIsAdvancedLandsOnItsTargetAndStaysFinite)
{
    // Dividing by a length of zero would give a step of plus infinity for 0.9, minus infinity for
    // 0.1 and NaN for 0.5, where the distance is zero as well. An infinite step is caught by the
    // clamp, but a NaN passes neither comparison, so the held value is a case of its own.
    for (const float to : { 0.9f, 0.1f, 0.5f })
    {
        SCOPED_TRACE (to);
        LinearBank bank (44100.0f, 0.5f);
        bank.setRamped (0, to, 0.0f);
        for (int n = 0; n < 3; ++n)
        {
            bank.advanceRamps();
            EXPECT_EQ (to, bank.entry (0).current);
            EXPECT_EQ (to, bank.plain (0).f);
        }
    }
}

TEST (ParameterBank, ANewRequestDuringARampRestartsItFromThePresentValue)
{
    LinearBank bank (1000.0f, 0.0f);
    bank.setRamped (0, 1.0f, 0.1f);  // 100 samples, 0.01 per sample
    for (int n = 0; n < 50; ++n)
        bank.advanceRamps();
    const float present = bank.entry (0).current;
    // Fifty float additions of 0.01 do not sum to exactly 0.5, hence the tolerance. The exact
    // value is kept in `present` for the checks that follow.
    EXPECT_NEAR (0.5f, present, 1e-5f);

    bank.setRamped (0, 0.0f, 0.01f);  // 10 samples back down
    EXPECT_EQ (present, bank.entry (0).current);
    // The new step is measured from the value reached so far, about -0.5 / 10 = -0.05 per sample,
    // and not from the old start or target.
    EXPECT_EQ ((0.0f - present) / (0.01f * 1000.0f), bank.entry (0).step);
    const RampTrace trace = traceRamp (bank, 0, present, 0.0f, 100);
    EXPECT_FALSE (trace.overshot);
    EXPECT_EQ (0.0f, bank.plain (0).f);
    EXPECT_GE (trace.advancesToTarget, 10);
    EXPECT_LE (trace.advancesToTarget, 11);
}

TEST (ParameterBank, AnImmediateSetCancelsARunningRampAndMarksTheEntryChanged)
{
    LinearBank bank (44100.0f, 0.0f);
    bank.setRamped (0, 1.0f, 0.5f);
    bank.advanceRamps();
    // The ramp request has already marked the entry, so the list is emptied first; the mark found
    // at the end can then only come from the immediate set.
    bank.clearChanged();

    bank.setImmediate (0, 0.25f);
    EXPECT_EQ (0.25f, bank.target (0));
    EXPECT_EQ (0.25f, bank.plain (0).f);
    EXPECT_EQ (0u, bank.entry (0).rampActive);
    EXPECT_EQ (1u, bank.entry (0).inRampList) << "ramp-list membership outlives the cancel";
    // The entry is still on the ramp list, so this shows that advancing leaves a cancelled ramp
    // alone.
    bank.advanceRamps();
    EXPECT_EQ (0.25f, bank.plain (0).f);
    ASSERT_EQ (1u, bank.changed().count);
    EXPECT_EQ (0, bank.changed().indexes[0]);
}

TEST (ParameterBank, ASampleRateChangeInTheMiddleOfARampPutsEveryValueOnItsTarget)
{
    ParameterBank bank (2, 44100.0f);
    bank.define (0, floatInfo (ParameterCurve::linear, 0.0f, 0.0f, 1.0f));
    bank.define (1, floatInfo (ParameterCurve::squared, 1.0f, 0.0f, 2.0f));
    bank.setRamped (0, 1.0f, 1.0f);
    bank.setRamped (1, 0.5f, 1.0f);
    // 100 of 44100 samples leave both entries far from their targets, so the jump below is a real
    // one.
    for (int n = 0; n < 100; ++n)
        bank.advanceRamps();
    bank.clearChanged();

    // A step is an amount per sample, worked out from the rate at the time of the request, so it
    // would no longer fit the requested seconds at another rate.
    bank.setSampleRate (96000.0f);
    EXPECT_EQ (96000.0f, bank.getSampleRate());
    EXPECT_EQ (1.0f, bank.plain (0).f);
    EXPECT_EQ (0.5f, bank.plain (1).f);  // 2 * 0.5 * 0.5
    EXPECT_EQ (0u, bank.entry (0).rampActive);
    EXPECT_EQ (0u, bank.entry (1).rampActive);
    EXPECT_EQ (0u, bank.changed().count) << "the jump sends no change notice";

    // A later ramp uses the new rate: 0.01 s at 96 kHz is 960 samples.
    bank.setRamped (0, 0.0f, 0.01f);
    EXPECT_EQ (-1.0f / (0.01f * 96000.0f), bank.entry (0).step);
}

struct IntegerCase
{
    int32_t minimum;
    int32_t maximum;
    float normalized;
    int32_t plain;
};

TEST (ParameterBank, TheIntegerCurveTruncatesTowardZeroAndNeverRamps)
{
    // The minimum is added before the cut: -3 + 6 * 0.25 = -1.5 gives -1, where cutting 1.5 first
    // would give -2. Inputs above 1 are not limited, so 1.5 on 0..5 is 7.5 and gives 7.
    const IntegerCase cases[] = {
        { 0, 5, 0.0f, 0 },   { 0, 5, 0.5f, 2 },   { 0, 5, 0.99f, 4 },    { 0, 5, 1.0f, 5 }, { -3, 3, 0.25f, -1 },
        { -3, 3, 0.0f, -3 }, { -3, 3, 0.75f, 1 }, { 10, 20, 0.55f, 15 }, { 0, 5, 1.5f, 7 }, { -10, -2, 0.3f, -7 },
    };
    for (const IntegerCase& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.minimum << ".." << c.maximum << " at " << c.normalized);
        ParameterBank bank (1, 44100.0f);
        bank.define (0, integerInfo (0.0f, c.minimum, c.maximum));
        EXPECT_FALSE (bank.canRamp (0));

        // The half second is ignored: the value is in place before any advance.
        bank.setRamped (0, c.normalized, 0.5f);
        EXPECT_EQ (c.plain, bank.plain (0).i) << "set at once";
        EXPECT_EQ (c.plain, bank.entry (0).plainTarget.i);
        EXPECT_EQ (c.normalized, bank.target (0));
        EXPECT_EQ (0u, bank.entry (0).rampActive);
        EXPECT_EQ (0u, bank.ramping().count);
        EXPECT_EQ (0u, bank.changed().count) << "an integer entry's glide request sends no notice";
    }
}

TEST (ParameterBank, IntegerNormalizeDividesByTheWholeRange)
{
    ParameterBank bank (1, 44100.0f);
    bank.define (0, integerInfo (0.0f, -3, 5));
    // The range is 5 - (-3) = 8, not the nine possible values, so 1 gives (1 + 3) / 8 = 0.5.
    EXPECT_EQ (0.5f, bank.entry (0).normalize (ParameterValue::fromInt (1)));
    EXPECT_EQ (0.0f, bank.entry (0).normalize (ParameterValue::fromInt (-3)));
    EXPECT_EQ (1.0f, bank.entry (0).normalize (ParameterValue::fromInt (5)));
}

TEST (ParameterBank, TheSquaredCurveMapsTheSquareAndNormalizeTakesTheRoot)
{
    ParameterBank bank (1, 1000.0f);
    bank.define (0, floatInfo (ParameterCurve::squared, 0.5f, 1.0f, 5.0f));
    EXPECT_EQ (2.0f, bank.plain (0).f);  // 1 + 4 * 0.25
    // The inverse is sqrt((2 - 1) / 4) = 0.5.
    EXPECT_EQ (0.5f, bank.entry (0).normalize (ParameterValue::fromFloat (2.0f)));
    EXPECT_EQ (1.0f, bank.entry (0).normalize (ParameterValue::fromFloat (5.0f)));
    EXPECT_TRUE (bank.canRamp (0));

    // Halfway along a glide from 0.5 to 1.0 the value is 0.75 and the plain value 1 + 4 * 0.5625.
    bank.setRamped (0, 1.0f, 0.004f);  // 4 samples of 0.125
    bank.advanceRamps();
    bank.advanceRamps();
    EXPECT_EQ (0.75f, bank.entry (0).current);
    // The glide is linear in the normalized value and the curve is applied afterwards, so halfway
    // gives 3.25 and not 3.5, the middle between 2 and 5.
    EXPECT_EQ (3.25f, bank.plain (0).f);
    EXPECT_EQ (5.0f, bank.entry (0).plainTarget.f);
}

TEST (ParameterBank, ValuesOutsideZeroToOneExtrapolateTheLinearMapping)
{
    ParameterBank bank (1, 44100.0f);
    bank.define (0, floatInfo (ParameterCurve::linear, 0.0f, 1.0f, 3.0f));
    // Nothing is limited to the range: 1 + 2 * 1.5 = 4, and -0.5 below gives 1 - 1 = 0.
    bank.setImmediate (0, 1.5f);
    EXPECT_EQ (4.0f, bank.plain (0).f);
    bank.setImmediate (0, -0.5f);
    EXPECT_EQ (0.0f, bank.plain (0).f);
    EXPECT_EQ (0.25f, bank.entry (0).normalize (ParameterValue::fromFloat (1.5f)));
}

TEST (ParameterBank, TheChangedListHoldsEachIndexOnceInTheOrderOfFirstChange)
{
    ParameterBank bank (4, 44100.0f);
    for (int i = 0; i < 4; ++i)
        bank.define (i, floatInfo (ParameterCurve::linear, 0.0f, 0.0f, 1.0f));

    // Entries 2 and 0 are each requested twice. The second request changes the value but neither
    // adds the index again nor moves it, which leaves the order 2, 0, 3.
    bank.setRamped (2, 0.5f, 0.01f);
    bank.setImmediate (0, 0.5f);
    bank.setRamped (2, 0.7f, 0.01f);
    bank.setRamped (3, 0.1f, 0.01f);
    bank.setImmediate (0, 0.9f);

    const ParameterBank::IndexList taken = bank.takeChanged();
    ASSERT_EQ (3u, taken.count);
    EXPECT_EQ (2, taken.indexes[0]);
    EXPECT_EQ (0, taken.indexes[1]);
    EXPECT_EQ (3, taken.indexes[2]);
    EXPECT_EQ (0u, bank.changed().count);
    // The membership flags must be cleared together with the list, so that entry 3 can be listed
    // again below.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (0u, bank.entry (i).inChangedList);

    // Marking again while the taken list is still being read leaves the taken list intact.
    bank.setImmediate (3, 0.2f);
    EXPECT_EQ (2, taken.indexes[0]);
    ASSERT_EQ (1u, bank.changed().count);
    EXPECT_EQ (3, bank.changed().indexes[0]);

    bank.clearChanged();
    EXPECT_EQ (0u, bank.changed().count);
    EXPECT_EQ (0u, bank.entry (3).inChangedList);
}

TEST (ParameterBank, TheRampListOnlyGrowsAndHoldsEachIndexOnce)
{
    ParameterBank bank (3, 44100.0f);
    for (int i = 0; i < 3; ++i)
        bank.define (i, floatInfo (ParameterCurve::linear, 0.0f, 0.0f, 1.0f));
    bank.setRamped (1, 0.5f, 0.01f);
    bank.setRamped (1, 0.6f, 0.02f);
    bank.setRamped (0, 0.5f, 0.01f);
    // An immediate set ends the ramp of entry 1 but does not take it off the list.
    bank.setImmediate (1, 0.0f);
    ASSERT_EQ (2u, bank.ramping().count);
    EXPECT_EQ (1, bank.ramping().indexes[0]);
    EXPECT_EQ (0, bank.ramping().indexes[1]);
    // The later of the two requested lengths is kept, even after the immediate set.
    EXPECT_EQ (0.02f, bank.entry (1).rampSeconds);
}

TEST (ParameterBank, SettingAllAtOnceCancelsRampsAndLeavesTheChangedListAlone)
{
    ParameterBank bank (2, 44100.0f);
    bank.define (0, floatInfo (ParameterCurve::linear, 0.0f, 0.0f, 1.0f));
    bank.define (1, floatInfo (ParameterCurve::linear, 0.0f, 0.0f, 10.0f));
    bank.setRamped (0, 1.0f, 1.0f);
    const float values[2] = { 0.3f, 0.6f };
    // The array is read by entry index and needs one value for each entry in the bank.
    bank.setAllImmediate (values);
    EXPECT_EQ (0.3f, bank.plain (0).f);
    EXPECT_EQ (6.0f, bank.plain (1).f);
    EXPECT_EQ (0u, bank.entry (0).rampActive);
    // This single mark was left by the ramp request above; entry 1 changed too and is not listed.
    ASSERT_EQ (1u, bank.changed().count);
    EXPECT_EQ (0, bank.changed().indexes[0]);
}

TEST (ParameterBank, ANewRangeRemapsTheTargetAndTheSmoothedValueFollowsAtTheNextSet)
{
    ParameterBank bank (1, 44100.0f);
    bank.define (0, floatInfo (ParameterCurve::linear, 0.5f, 0.0f, 1.0f));
    bank.setRange (0, ParameterValue::fromFloat (0.0f), ParameterValue::fromFloat (4.0f));
    // The target is remapped at once, 0 + 4 * 0.5 = 2, while the smoothed plain value keeps the
    // old mapping. Setting the same normalized value again is enough to bring it up to date.
    EXPECT_EQ (2.0f, bank.entry (0).plainTarget.f);
    EXPECT_EQ (0.5f, bank.plain (0).f);
    bank.setImmediate (0, 0.5f);
    EXPECT_EQ (2.0f, bank.plain (0).f);
}

TEST (ParameterBank, AdvancingTouchesOnlyEntriesWithAnActiveRamp)
{
    ParameterBank bank (2, 1000.0f);
    bank.define (0, floatInfo (ParameterCurve::linear, 0.0f, 0.0f, 1.0f));
    bank.define (1, floatInfo (ParameterCurve::linear, 0.0f, 0.0f, 1.0f));
    bank.setRamped (0, 1.0f, 0.01f);
    // Stores a length without starting a ramp, so entry 1 must not move. Entry 0 covers its
    // distance in 10 samples and moves by 0.1.
    bank.setRampSeconds (1, 5.0f);
    bank.advanceRamps();
    EXPECT_EQ (0.1f, bank.plain (0).f);
    EXPECT_EQ (0.0f, bank.plain (1).f);
    EXPECT_EQ (5.0f, bank.entry (1).rampSeconds);
}

namespace
{
/** One advance of one entry exactly as the ramp algorithm states it, on a copy. */
SmoothedParameter advancedCopy (SmoothedParameter e)
{
    if (e.rampActive == 0)
        return e;
    e.current += e.step;
    if ((e.step > 0.0f && e.current > e.target) || (e.step < 0.0f && e.current < e.target))
    {
        e.current = e.target;
        e.step = 0.0f;
        e.rampActive = 0;
    }
    // Runs after the clamp, so the plain value matches the final current value. It also runs for a
    // step of 0, so an open ramp that does not move still picks up a range changed in the
    // meantime.
    e.updatePlainCurrent();
    return e;
}

// Comparing bytes tells 0.0 from -0.0, which == does not, and accepts two NaNs with equal bits.
// Both zeros are among the values used below.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}
}  // namespace

// The bank skips ramps that cannot move; whatever happened before, an advance must still give
// exactly what advancing every entry on the ramp list gives.
TEST (ParameterBank, EveryAdvanceMatchesTheRampAlgorithmWhateverChangedTheEntriesBefore)
{
    ParameterBank bank (4, 44100.0f);
    bank.define (0, floatInfo (ParameterCurve::linear, 0.5f, 0.0f, 1.0f));
    bank.define (1, floatInfo (ParameterCurve::squared, 0.2f, 0.0f, 3.0f));
    bank.define (2, floatInfo (ParameterCurve::linear, 0.0f, 0.03f, 3.0f));
    bank.define (3, integerInfo (0.4f, 0, 5));

    // The C++ standard fixes the sequence of mt19937 for a given seed, and the plain remainder
    // avoids library-dependent distributions, so a failing step number can be reproduced.
    std::mt19937 random (1234);
    const auto pick = [&random] (int n) { return static_cast<int> (random() % static_cast<uint32_t> (n)); };
    const float values[] = { 0.0f, -0.0f, 0.25f, 0.5f, 1.0f, 0.7f };
    for (int step = 0; step < 4000; ++step)
    {
        const int index = pick (4);
        const float value = values[pick (6)];
        // Cases 0 to 6 change something; the other six of the 13 outcomes only advance, which lets
        // ramps run on.
        switch (pick (13))
        {
            case 0:
                // Lengths run from 1 to 20 ms, about 44 to 882 samples at 44100 Hz, so many ramps
                // are still open when the next change arrives.
                bank.setRamped (index, value, 0.001f * static_cast<float> (1 + pick (20)));
                break;
            case 1:  // the processor's usual request: glide to the value already held
                bank.setRamped (index, bank.target (index), 0.0116f);
                break;
            case 2:
                bank.setImmediate (index, value);
                break;
            case 3:
                bank.setRange (index, ParameterValue::fromFloat (0.0f), ParameterValue::fromFloat (value + 1.0f));
                break;
            case 4:
                bank.setSampleRate (pick (2) == 0 ? 48000.0f : 44100.0f);
                break;
            case 5:
                bank.enableRamp (index, 0.002f * static_cast<float> (1 + pick (3)));
                break;
            case 6:
                bank.setNormalized (index, value, pick (2) == 0);
                break;
            default:
                break;  // advances only
        }
        // Counts down to and including 0, so each step makes 1 to 40 advances.
        for (int n = pick (40); n >= 0; --n)
        {
            // The expectation is taken before the bank advances. Entries on the ramp list go
            // through the reference copy, and the others must come out unchanged.
            std::vector<SmoothedParameter> expected;
            for (int i = 0; i < 4; ++i)
                expected.push_back (bank.entry (i).inRampList != 0 ? advancedCopy (bank.entry (i)) : bank.entry (i));
            bank.advanceRamps();
            for (int i = 0; i < 4; ++i)
            {
                const SmoothedParameter& e = bank.entry (i);
                ASSERT_TRUE (sameBits (e.current, expected[static_cast<size_t> (i)].current)) << step << " " << i;
                ASSERT_TRUE (sameBits (e.step, expected[static_cast<size_t> (i)].step)) << step << " " << i;
                ASSERT_EQ (e.rampActive, expected[static_cast<size_t> (i)].rampActive) << step << " " << i;
                // The plain value is compared through its integer member for all four entries, the
                // float ones included.
                ASSERT_EQ (e.plainCurrent.i, expected[static_cast<size_t> (i)].plainCurrent.i) << step << " " << i;
            }
        }
    }
}
