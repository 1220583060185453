/*
 * Runs three kinds of control through shared, table-driven tests. A Rig gives the parameter
 * indexes and a factory; Controlled puts start values into a recording owner, builds the control
 * on it and attaches a synthetic mouse. The tests then move that mouse or push values, and compare
 * what the control holds and the ordered calls its owner received. The start values have to be in
 * the owner before the factory runs, because setup reads them from there.
 */
#include "RecordingCallback.h"
#include "RvKnob.h"
#include "RvSlider.h"
#include "RvXYPad.h"
#include "SyntheticMouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The slider, the knob and the XY pad on the shared continuous protocol, each at the sizes the
// editor gives it: what each one's drag, wheel and reset do, and the calls its owner sees.
namespace
{
using Calls = std::vector<CallbackCall>;

// The order of indexes is also the order in which the tests expect begins, values and ends to be
// reported.
struct Rig
{
    const char* name;
    std::vector<int> indexes;  // x before y on the pad
    std::function<std::unique_ptr<EComponent> (RecordingCallback&)> make;
};

std::unique_ptr<EComponent> slider (RecordingCallback& owner)
{
    auto control = std::make_unique<RvSlider>();
    control->setup (&owner, "MORPH", 3);
    control->setSize (51, 143);
    return control;
}

std::unique_ptr<EComponent> knob (RecordingCallback& owner, int side)
{
    auto control = std::make_unique<RvKnob>();
    control->setup (&owner, 7, "Hi-cut");
    control->setSize (side, side);
    return control;
}

std::unique_ptr<EComponent> pad (RecordingCallback& owner, int width, int height)
{
    auto control = std::make_unique<RvXYPad>();
    // No index is passed here, unlike for the slider and the knob; the pad rigs expect it to serve
    // 5 for x and 6 for y.
    control->setup (&owner, "", "Noise", "Grain");
    control->setSize (width, height);
    return control;
}

const Rig sliderRig{ "slider 51 x 143", { 3 }, slider };
const Rig smallKnobRig{ "knob 68", { 7 }, [] (RecordingCallback& o) { return knob (o, 68); } };
const Rig largeKnobRig{ "knob 143", { 7 }, [] (RecordingCallback& o) { return knob (o, 143); } };
const Rig padRig{ "pad 143 x 153", { 5, 6 }, [] (RecordingCallback& o) { return pad (o, 143, 153); } };
// Its sides give round steps: 10 of 200 is 0.05 and 16 of 160 is 0.1. It serves the drag table and
// is left out of allRigs.
const Rig widePadRig{ "pad 200 x 160", { 5, 6 }, [] (RecordingCallback& o) { return pad (o, 200, 160); } };
const Rig* const allRigs[] = { &sliderRig, &smallKnobRig, &largeKnobRig, &padRig };

/** A control set up and sized, with its owner and a mouse on it. */
struct Controlled
{
    // start needs at least one value per index. Further ones are ignored, so a pair of values also
    // suits the slider and the knob.
    Controlled (const Rig& rig, std::vector<float> start)
    {
        for (size_t i = 0; i < rig.indexes.size(); ++i)
            owner.parameterValues[rig.indexes[i]] = start[i];
        control = rig.make (owner);
        mouse = std::make_unique<SyntheticMouse> (*control);
        indexes = rig.indexes;
    }

    std::vector<float> values() const
    {
        std::vector<float> v;
        for (int index : indexes)
            v.push_back (control->getValueForParameter (index));
        return v;
    }

    juce::Point<float> centre() const { return control->getLocalBounds().getCentre().toFloat(); }

    // Members are destroyed in reverse order: the mouse goes before the control it acts on, and
    // the control before the owner it was given.
    RecordingCallback owner;
    std::unique_ptr<EComponent> control;
    std::unique_ptr<SyntheticMouse> mouse;
    std::vector<int> indexes;
};

// Cuts a list written for the pad's two axes down to what a control with one parameter holds.
std::vector<float> firstOf (const std::vector<float>& values, size_t count)
{
    return { values.begin(), values.begin() + static_cast<std::ptrdiff_t> (count) };
}

// A step relative to the last mouse position. y grows downwards, so a negative dy raises a value.
struct Move
{
    float dx, dy;
    bool alt = false;
};
}  // namespace

TEST (ContinuousControls, setupTakesTheOwnersValuesAndReportsNothing)
{
    RvSlider freshSlider;
    RvKnob freshKnob;
    RvXYPad freshPad;
    EXPECT_EQ (freshSlider.getParameterIndex(), -1);
    EXPECT_EQ (freshKnob.getValue(), 0.0f);
    // Goes through all fifteen indexes, 5 and 6 included, since the pad hasn't been set up.
    for (int index = 0; index < 15; ++index)
        EXPECT_EQ (freshPad.getValueForParameter (index), 0.0f) << "before its setup the pad serves nothing";

    for (const Rig* rig : allRigs)
    {
        Controlled c (*rig, { 0.25f, 0.75f });
        const std::vector<float> expected{ 0.25f, 0.75f };
        EXPECT_EQ (c.values(), firstOf (expected, c.indexes.size())) << rig->name;
        EXPECT_TRUE (c.owner.calls.empty()) << rig->name;
    }
    Controlled knobControl (smallKnobRig, { 0.25f });
    EXPECT_EQ (knobControl.control->getParameterIndex(), 7);
}

TEST (ContinuousControls, dragsMoveEachControlByItsOwnRate)
{
    struct Case
    {
        const char* what;
        const Rig& rig;
        std::vector<float> start;
        std::vector<Move> moves;
        std::vector<float> expected;
    };
    // A slider's full range is its own height, so one pixel of 143 is this much.
    const float sliderStep = 1.0f / 143.0f;
    const std::vector<Move> knobHeightUp{ { 0, -68 } };
    // The knob moves 0.3 per own height, so three heights give 0.9 and four would give 1.2, held
    // at 1. Alt divides a step by ten, for that step alone: the slider's 10 pixels down and 10
    // more with Alt count as 11, so 0.5 - 11 / 143 is about 0.423. The pad divides dx by its width
    // and dy by its height.
    const Case cases[] = {
        { "slider up by its height", sliderRig, { 0.0f }, { { 0, -143 } }, { 1.0f } },
        { "slider up by its height with Alt", sliderRig, { 0.0f }, { { 0, -143, true } }, { 0.1f } },
        { "slider further up at 1", sliderRig, { 1.0f }, { { 0, -20 } }, { 1.0f } },
        { "slider 10 down, then 10 down with Alt",
          sliderRig,
          { 0.5f },
          { { 0, 10 }, { 0, 10, true } },
          { 0.5f - 10 * sliderStep - sliderStep } },
        { "slider sideways", sliderRig, { 0.5f }, { { 30, 0 } }, { 0.5f } },
        { "knob up by its height", smallKnobRig, { 0.0f }, knobHeightUp, { 0.3f } },
        { "knob up by three heights", smallKnobRig, { 0.0f }, { { 0, -68 }, { 0, -68 }, { 0, -68 } }, { 0.9f } },
        { "knob up by four heights",
          smallKnobRig,
          { 0.0f },
          { { 0, -68 }, { 0, -68 }, { 0, -68 }, { 0, -68 } },
          { 1.0f } },
        { "knob up by its height with Alt", smallKnobRig, { 0.0f }, { { 0, -68, true } }, { 0.03f } },
        { "knob down past 0", smallKnobRig, { 0.1f }, { { 0, 68 } }, { 0.0f } },
        { "large knob up by its height", largeKnobRig, { 0.5f }, { { 0, -143 } }, { 0.8f } },
        { "pad 10 right on 200", widePadRig, { 0.5f, 0.5f }, { { 10, 0 } }, { 0.55f, 0.5f } },
        { "pad 10 right on 200 with Alt", widePadRig, { 0.5f, 0.5f }, { { 10, 0, true } }, { 0.505f, 0.5f } },
        { "pad 16 down on 160", widePadRig, { 0.5f, 0.5f }, { { 0, 16 } }, { 0.5f, 0.4f } },
        { "pad up and left past the edges", padRig, { 0.1f, 0.9f }, { { -100, -100 } }, { 0.0f, 1.0f } },
        { "pad right and down past the edges", padRig, { 0.9f, 0.1f }, { { 100, 100 } }, { 1.0f, 0.0f } },
    };
    for (const auto& c : cases)
    {
        Controlled control (c.rig, c.start);
        auto at = control.centre();
        control.mouse->press (at);
        for (const auto& move : c.moves)
        {
            // Events carry absolute positions, so the moves are summed up from the centre where
            // the press was made.
            at += { move.dx, move.dy };
            control.mouse->drag (at, move.alt ? SyntheticMouse::alt() : juce::ModifierKeys());
        }
        control.mouse->release (at);
        const auto values = control.values();
        ASSERT_EQ (values.size(), c.expected.size()) << c.what;
        // Steps add up in floating point, so a small tolerance is allowed here.
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], c.expected[i], 1e-6f) << c.what;
        // The last report of each axis is the value the control holds.
        const auto& calls = control.owner.calls;
        // The calls end with n values and then n gesture ends, so the last values start 2 * n from
        // the back. For the pad's single drag that is 6 - 4 = 2, just after the two begins.
        const size_t n = values.size();
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ (calls[calls.size() - 2 * n + i],
                       valueCall (control.control.get(), control.indexes[i], values[i]))
                << c.what;
    }
}

TEST (ContinuousControls, aPressThreeDragsAndAReleaseAreOneGesturePerParameter)
{
    for (const Rig* rig : allRigs)
    {
        Controlled c (*rig, { 0.5f, 0.5f });
        const EComponent* self = c.control.get();
        Calls expected;
        c.mouse->press ({ 30, 60 });
        for (int index : c.indexes)
            expected.push_back (beginCall (self, index));
        // The third position repeats the second: a drag that moves nothing is still reported.
        for (const juce::Point<float> to : { juce::Point<float> (32, 50), { 29, 58 }, { 29, 58 } })
        {
            c.mouse->drag (to);
            // The value is read back from the control after each drag, since this test is about
            // the order of the calls and the rates have a test of their own.
            for (size_t i = 0; i < c.indexes.size(); ++i)
                expected.push_back (valueCall (self, c.indexes[i], c.values()[i]));
        }
        c.mouse->release ({ 29, 58 });
        for (int index : c.indexes)
            expected.push_back (endCall (self, index));
        EXPECT_EQ (c.owner.calls, expected) << rig->name;
    }
}

TEST (ContinuousControls, wheelStepsAreReportedWithoutAGesture)
{
    struct Case
    {
        const char* what;
        const Rig& rig;
        std::vector<float> start;
        float deltaX, deltaY;
        bool alt;
        std::vector<float> expected;
    };
    // Adds in double and rounds to float once, so the results can be compared exactly. A sum made
    // in float could differ in the last bit.
    const auto plus = [] (float v, double step) { return static_cast<float> (static_cast<double> (v) + step); };
    // A full wheel step is 0.2, or 0.02 with Alt. The first case would reach 0.95 + 0.5 * 0.2 =
    // 1.05 and stops at 1; with Alt it reaches 0.96. The pad's x moves against the sign of the
    // horizontal delta, so 1.0 takes it from 0.5 to 0.3.
    const Case cases[] = {
        { "slider past 1", sliderRig, { 0.95f }, 0, 0.5f, false, { 1.0f } },
        { "slider with Alt", sliderRig, { 0.95f }, 0, 0.5f, true, { plus (0.95f, 0.5 * 0.02) } },
        { "slider down", sliderRig, { 0.5f }, 0, -1.0f, false, { plus (0.5f, -0.2) } },
        { "slider ignores the horizontal delta", sliderRig, { 0.5f }, 1.0f, 0, false, { 0.5f } },
        { "knob a step up", smallKnobRig, { 0.3f }, 0, 1.0f, false, { plus (0.3f, 0.2) } },
        { "knob past 0", largeKnobRig, { 0.1f }, 0, -1.0f, false, { 0.0f } },
        { "pad y with the vertical delta", padRig, { 0.5f, 0.5f }, 0, 0.5f, false, { 0.5f, plus (0.5f, 0.1) } },
        { "pad y with Alt", padRig, { 0.5f, 0.5f }, 0, 0.5f, true, { 0.5f, plus (0.5f, 0.01) } },
        { "pad x against the horizontal delta", padRig, { 0.5f, 0.5f }, 1.0f, 0, false, { plus (0.5f, -0.2), 0.5f } },
        { "pad both past the edges", padRig, { 0.1f, 0.9f }, 1.0f, 1.0f, false, { 0.0f, 1.0f } },
    };
    for (const auto& c : cases)
    {
        Controlled control (c.rig, c.start);
        control.mouse->wheel (c.deltaX, c.deltaY, c.alt ? SyntheticMouse::alt() : juce::ModifierKeys());
        EXPECT_EQ (control.values(), c.expected) << c.what;
        Calls expected;
        // A value is expected for each parameter, moved or not: the slider that ignores a
        // horizontal delta still reports its 0.5, and the pad reports both axes.
        for (size_t i = 0; i < c.expected.size(); ++i)
            expected.push_back (valueCall (control.control.get(), control.indexes[i], c.expected[i]));
        EXPECT_EQ (control.owner.calls, expected) << c.what;
    }
}

TEST (ContinuousControls, aDoubleClickReportsTheDefaultsUnclampedWithoutAGestureOfItsOwn)
{
    for (const Rig* rig : allRigs)
    {
        Controlled c (*rig, { 0.5f, 0.5f });
        // 1.25 lies outside 0 to 1, so a reset that clamped would show.
        const std::vector<float> defaults{ 1.25f, 0.2f };
        for (size_t i = 0; i < c.indexes.size(); ++i)
            c.owner.defaults[c.indexes[i]] = defaults[i];
        // Calls the handler directly, without the presses of a real double click, so the recorded
        // calls are those of the reset alone.
        c.control->mouseDoubleClick (c.mouse->event (c.centre(), {}, 2, false));
        Calls expected;
        for (size_t i = 0; i < c.indexes.size(); ++i)
            expected.push_back (valueCall (c.control.get(), c.indexes[i], defaults[i]));
        EXPECT_EQ (c.owner.calls, expected) << rig->name;
        EXPECT_EQ (c.values(), firstOf (defaults, c.indexes.size()));
    }
}

TEST (ContinuousControls, pushedValuesAreStoredUnclampedWithoutAReportAndRepaint)
{
    for (const Rig* rig : { &sliderRig, &smallKnobRig })
    {
        Controlled c (*rig, { 0.5f });
        // Attached after setup and sizing, so the count starts with the pushes below.
        auto& repaints = RepaintCounter::attachTo (*c.control);
        // Written under index 12 and read under 0: a control with a single value ignores the
        // index. 1.7 shows that the value isn't clamped.
        c.control->setValueForParameter (12, 1.7f);
        EXPECT_EQ (c.control->getValueForParameter (0), 1.7f) << rig->name;
        EXPECT_EQ (repaints.count, 1) << rig->name;
        EXPECT_TRUE (c.owner.calls.empty()) << rig->name;
    }

    // The pad writes the value of the index it is given, and nothing for any other, but always repaints.
    Controlled c (padRig, { 0.5f, 0.5f });
    auto& repaints = RepaintCounter::attachTo (*c.control);
    c.control->setValueForParameter (5, 1.7f);
    c.control->setValueForParameter (6, -0.3f);
    // The pad doesn't serve index 4, so both axes keep their values, yet this is the third of the
    // repaints counted below.
    c.control->setValueForParameter (4, 0.9f);
    EXPECT_EQ (c.values(), (std::vector<float>{ 1.7f, -0.3f }));
    EXPECT_EQ (c.control->getValueForParameter (4), 0.0f);
    // getValue() gives 0 although the axes hold 1.7 and -0.3, so the pad's values have to be read
    // by index.
    EXPECT_EQ (c.control->getValue(), 0.0f);
    EXPECT_EQ (repaints.count, 3);
    EXPECT_TRUE (c.owner.calls.empty());
}
