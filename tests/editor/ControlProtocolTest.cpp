/*
 * Drives faders, a two-axis pad and item choosers with synthetic mouse events, then checks the
 * values they hold, their repaints and the exact sequence of calls their owner records. Each
 * fixture joins a recording owner, one control and a mouse aimed at it, so a test reads as input
 * followed by the expected call list. Continuous controls bracket a drag with begin and end calls
 * and report every step between them, while wheel steps and double-click resets are bare value
 * reports. Choosers stay silent until the release, then send begin, value and end together.
 */
#include "RecordingCallback.h"
#include "SyntheticMouse.h"
#include "TestControls.h"

#include <gtest/gtest.h>

namespace
{
using Calls = std::vector<CallbackCall>;

struct Fader
{
    explicit Fader (float start, int height = 143)
    {
        // The start value must be in the owner before setup, because the control takes its first
        // value from there.
        owner.parameterValues[7] = start;
        control.setup (&owner, 7);
        control.setSize (51, height);
    }

    // Declaration order matters: the mouse is built from the control, so the control must already
    // exist, and the owner outlives the control that points to it.
    RecordingCallback owner;
    TestFader control;
    SyntheticMouse mouse{ control };
};

struct Pad
{
    Pad()
    {
        // Both axes start in the middle. The sides set below differ, 200 by 100, so a movement
        // divided by the wrong side gives a wrong value.
        owner.parameterValues = { { 5, 0.5f }, { 6, 0.5f } };
        control.setup (&owner, 5, 6);
        control.setSize (200, 100);
    }

    RecordingCallback owner;
    TestPad control;
    SyntheticMouse mouse{ control };
};

// Three items of 30 pixels each, for parameter 2.
struct Chooser
{
    explicit Chooser (float start)
    {
        owner.parameterValues[2] = start;
        control.setup (&owner, 2);
        control.setSize (90, 20);
        // Cleared last, so that repaints caused by setup and sizing don't count and a test sees
        // only those from its own input.
        repaints.count = 0;
    }

    RecordingCallback owner;
    TestChooser control{ 3 };
    // Needs the control to be constructed already, so it has to stay declared below it.
    RepaintCounter& repaints = RepaintCounter::attachTo (control);
    SyntheticMouse mouse{ control };
};
}  // namespace

TEST (ControlBase, aNewControlServesNoParameterAndHoldsZeroUntilItsSetup)
{
    EComponent plain;
    TestFader fader;
    TestChooser chooser (3);
    // The list type is spelled out because the three pointers have different types and a bare
    // braced list could not deduce a common one.
    for (const EComponent* control : std::initializer_list<const EComponent*>{ &plain, &fader, &chooser })
    {
        EXPECT_EQ (control->getParameterIndex(), -1);
        EXPECT_EQ (control->getValue(), 0.0f);
    }
}

TEST (ControlBase, pushedValuesAreStoredUnclampedAndRepaintedWithoutAnyReport)
{
    Fader fader (0.3f);
    auto& repaints = RepaintCounter::attachTo (fader.control);

    // The index plays no part in a control with a single value: -1, 0 and 14 store and read back
    // the same value as its own index 7.
    for (int index : { -1, 0, 7, 14 })
    {
        fader.control.setValueForParameter (index, 1.7f);
        EXPECT_EQ (fader.control.getValue(), 1.7f);
        EXPECT_EQ (fader.control.getValueForParameter (index), 1.7f);
    }
    fader.control.setValueForParameter (3, -0.25f);
    EXPECT_EQ (fader.control.getValueForParameter (9), -0.25f);
    // Four pushes in the loop and one after it. Three of them repeat the value 1.7 and still
    // repaint, so equal values are not filtered out.
    EXPECT_EQ (repaints.count, 5);

    // With false as the second argument the value is stored without a repaint; without that
    // argument setValue repaints.
    fader.control.setValue (0.4f, false);
    EXPECT_EQ (repaints.count, 5);
    fader.control.setValue (0.6f);
    EXPECT_EQ (repaints.count, 6);
    EXPECT_EQ (fader.control.getValue(), 0.6f);

    EXPECT_TRUE (fader.owner.calls.empty());
}

TEST (ContinuousInput, aPressThreeDragsAndAReleaseAreOneGestureOfThreeReports)
{
    Fader fader (0.5f, 100);
    auto& repaints = RepaintCounter::attachTo (fader.control);
    // Recorded calls are compared by the control's base pointer, parameter index and, for value
    // reports, the value.
    const EComponent* self = &fader.control;

    fader.mouse.press ({ 25.0f, 50.0f });
    EXPECT_EQ (fader.owner.calls, (Calls{ beginCall (self, 7) }));
    // A press only opens the gesture; the value stays as it is, so there is nothing to redraw.
    EXPECT_EQ (repaints.count, 0);

    fader.mouse.drag ({ 25.0f, 40.0f });  // up 10 of 100
    fader.mouse.drag ({ 30.0f, 45.0f });  // down 5; the sideways movement plays no part
    fader.mouse.drag ({ 25.0f, 45.4f });  // rounds to the same pixel: no movement, still reported
    fader.mouse.release ({ 25.0f, 45.4f });

    // Movement is measured from the previous event and divided by the height, with up as negative
    // y: 0.5 becomes 0.6 after 10 up, then 0.55 after 5 down. The expected values repeat this
    // arithmetic step by step because they are compared exactly.
    const float afterFirst = 0.5f - (-10.0f / 100.0f);
    const float afterSecond = afterFirst - 5.0f / 100.0f;
    EXPECT_EQ (fader.owner.calls,
               (Calls{ beginCall (self, 7), valueCall (self, 7, afterFirst), valueCall (self, 7, afterSecond),
                       valueCall (self, 7, afterSecond), endCall (self, 7) }));
    EXPECT_EQ (fader.control.getValue(), afterSecond);
    // One repaint per drag, including the one that moved nothing; press and release add none.
    EXPECT_EQ (repaints.count, 3);
}

TEST (ContinuousInput, dragsAreClampedAndAltMakesThemTenTimesFiner)
{
    struct Case
    {
        const char* what;
        float start;
        std::vector<std::pair<float, bool>> dragsTo;  // y, Alt held
        float expected;
    };
    // Equal to the fixture's default height, so a drag over 143 pixels covers the whole range from
    // 0 to 1.
    const float h = 143.0f;
    const std::vector<Case> cases{
        { "up by the whole height from 0", 0.0f, { { 0.0f, false } }, 1.0f },
        { "the same with Alt", 0.0f, { { 0.0f, true } }, 0.0f - (-(143.0f * 0.1f) / h) },
        { "further up at 1", 1.0f, { { 100.0f, false } }, 1.0f },
        { "far down", 0.2f, { { 143.0f + 200.0f, false } }, 0.0f },
        { "10 down, then 10 down with Alt",
          0.5f,
          { { 153.0f, false }, { 163.0f, true } },
          (0.5f - 10.0f / h) - (10.0f * 0.1f) / h },
    };
    // The press is at y 143, the bottom edge. In the last case y 153 gives 0.5 - 10/143, about
    // 0.430, and y 163 with Alt takes off another 1/143, about 0.423: Alt scales only the step
    // during which it is held, not the distance since the press.
    for (const auto& c : cases)
    {
        Fader fader (c.start);
        fader.mouse.press ({ 25.0f, 143.0f });
        for (const auto& [y, alt] : c.dragsTo)
            fader.mouse.drag ({ 25.0f, y }, alt ? SyntheticMouse::alt() : juce::ModifierKeys());
        fader.mouse.release ({ 25.0f, c.dragsTo.back().first });
        EXPECT_EQ (fader.control.getValue(), c.expected) << c.what;
        // The last call is the end of the gesture, so the last value report is the one before it.
        // It must carry the clamped value, the same one the control holds.
        EXPECT_EQ (fader.owner.calls[fader.owner.calls.size() - 2].value, c.expected) << c.what;
    }
}

TEST (ContinuousInput, theDragRateScalesTheMovementBeforeAlt)
{
    Fader fader (0.0f, 100);
    fader.control.dragRate = 0.3f;
    fader.mouse.press ({ 10.0f, 100.0f });
    fader.mouse.drag ({ 10.0f, 0.0f });
    // 100 pixels up at rate 0.3 count as 30, so the value becomes 0.3. The next 100 with Alt count
    // as 3 and give 0.33. The order of the multiplications is kept because float rounding depends
    // on it.
    const float afterFirst = 0.0f - (-100.0f * 0.3f) / 100.0f;
    EXPECT_EQ (fader.control.getValue(), afterFirst);
    fader.mouse.drag ({ 10.0f, -100.0f }, SyntheticMouse::alt());
    EXPECT_EQ (fader.control.getValue(), afterFirst - ((-100.0f * 0.3f) * 0.1f) / 100.0f);
}

TEST (ContinuousInput, wheelStepsAreClampedReportedAndMakeNoGesture)
{
    struct Case
    {
        float start, deltaX, deltaY;
        bool alt;
        std::vector<float> reports;  // one wheel event per report
    };
    // A vertical delta of 1 is worth 0.2, or 0.02 with Alt. From 0.95 a delta of 0.5 would give
    // 1.05 and is clamped to 1; the second event can't move the value any further but is still
    // reported. A purely horizontal delta leaves the value at 0.5 and is reported too.
    for (const Case& c : { Case{ 0.95f, 0.0f, 0.5f, false, { 1.0f, 1.0f } }, Case{ 0.95f, 0.0f, 0.5f, true, { 0.96f } },
                           Case{ 0.5f, 0.0f, 1.0f, false, { 0.7f } }, Case{ 0.5f, 0.0f, 1.0f, true, { 0.52f } },
                           Case{ 0.1f, 0.0f, -1.0f, false, { 0.0f } }, Case{ 0.5f, 3.0f, 0.0f, false, { 0.5f } } })
    {
        Fader fader (c.start);
        Calls expected;
        for (float report : c.reports)
        {
            fader.mouse.wheel (c.deltaX, c.deltaY, c.alt ? SyntheticMouse::alt() : juce::ModifierKeys());
            expected.push_back (valueCall (&fader.control, 7, report));
        }
        // The whole list is compared, so a begin or end call around a wheel step would fail here.
        EXPECT_EQ (fader.owner.calls, expected) << c.start << " " << c.deltaY << " alt " << c.alt;
        EXPECT_EQ (fader.control.getValue(), c.reports.back());
    }
}

TEST (ContinuousInput, aDoubleClickReportsTheDefaultOnceUnclampedWithoutAGestureOfItsOwn)
{
    Fader fader (0.2f);
    fader.owner.defaults[7] = 1.25f;
    // Calling the handler directly leaves out the presses and releases around it, which shows that
    // the reset itself sends just one value report. The default lies above 1 to show that it isn't
    // clamped.
    fader.control.mouseDoubleClick (fader.mouse.event ({ 20.0f, 20.0f }, {}, 2, false));
    EXPECT_EQ (fader.owner.calls, (Calls{ valueCall (&fader.control, 7, 1.25f) }));
    EXPECT_EQ (fader.control.getValue(), 1.25f);

    // As JUCE delivers it: the second press's gesture has ended when the reset is reported, which
    // happens even when the value already is the default.
    fader.owner.calls.clear();
    fader.mouse.doubleClick ({ 20.0f, 20.0f });
    const EComponent* self = &fader.control;
    EXPECT_EQ (fader.owner.calls, (Calls{ beginCall (self, 7), endCall (self, 7), beginCall (self, 7),
                                          endCall (self, 7), valueCall (self, 7, 1.25f) }));
}

TEST (ContinuousInput, withoutACallbackTheValueStillMovesAndNothingIsCalled)
{
    TestFader fader;
    fader.setSize (51, 100);
    SyntheticMouse mouse (fader);
    mouse.press ({ 10.0f, 50.0f });
    mouse.drag ({ 10.0f, 30.0f });
    mouse.release ({ 10.0f, 30.0f });
    // Without setup the value starts at 0; 20 pixels up out of 100 give 0.2, and the wheel step
    // below adds another 0.2.
    EXPECT_FLOAT_EQ (fader.getValue(), 0.2f);
    mouse.wheel (0.0f, 1.0f);
    EXPECT_FLOAT_EQ (fader.getValue(), 0.4f);
    mouse.doubleClick ({ 10.0f, 30.0f });  // no owner, so no default to go back to
    EXPECT_FLOAT_EQ (fader.getValue(), 0.4f);
}

TEST (TwoAxisInput, everyStepIsMadeForTheXIndexAndThenForTheYIndex)
{
    Pad pad;
    const EComponent* self = &pad.control;
    pad.mouse.press ({ 100.0f, 50.0f });
    pad.mouse.drag ({ 110.0f, 60.0f });                         // right 10 of 200, down 10 of 100
    pad.mouse.drag ({ 120.0f, 60.0f }, SyntheticMouse::alt());  // right 10, finer
    pad.mouse.release ({ 120.0f, 60.0f });

    // x grows to the right and is divided by the width, y grows upwards and is divided by the
    // height: 0.55 and 0.4. The second drag adds 1/200 to x, giving 0.555, and y is reported again
    // unchanged.
    const float x1 = 0.5f + 10.0f / 200.0f;
    const float y1 = 0.5f - 10.0f / 100.0f;
    const float x2 = x1 + (10.0f * 0.1f) / 200.0f;
    EXPECT_EQ (pad.owner.calls,
               (Calls{ beginCall (self, 5), beginCall (self, 6), valueCall (self, 5, x1), valueCall (self, 6, y1),
                       valueCall (self, 5, x2), valueCall (self, 6, y1), endCall (self, 5), endCall (self, 6) }));
    EXPECT_EQ (pad.control.getValueForParameter (5), x2);
    EXPECT_EQ (pad.control.getValueForParameter (6), y1);
    // The base's single value and index are not the pad's.
    EXPECT_EQ (pad.control.getValue(), 0.0f);
    EXPECT_EQ (pad.control.getParameterIndex(), -1);
}

TEST (TwoAxisInput, bothAxesAreClampedAndReportedEvenWhenOnlyOneMoves)
{
    Pad pad;
    pad.mouse.press ({ 100.0f, 50.0f });
    pad.mouse.drag ({ 300.0f, 50.0f });
    const EComponent* self = &pad.control;
    // 200 pixels to the right on a width of 200 would bring x to 1.5, so it is clamped to 1.
    EXPECT_EQ (pad.owner.calls, (Calls{ beginCall (self, 5), beginCall (self, 6), valueCall (self, 5, 1.0f),
                                        valueCall (self, 6, 0.5f) }));
}

TEST (TwoAxisInput, theWheelMovesYWithTheVerticalDeltaAndXAgainstTheHorizontalOne)
{
    Pad pad;
    pad.mouse.wheel (0.0f, 0.5f);
    // The step is computed in double and rounded to float once, at the end. The expectation does
    // the same, since a pure float sum could differ in the last bit.
    EXPECT_EQ (pad.control.yValue, static_cast<float> (static_cast<double> (0.5f) + 0.5 * 0.2));
    pad.mouse.wheel (0.0f, 0.5f, SyntheticMouse::alt());
    EXPECT_EQ (pad.control.yValue, static_cast<float> (static_cast<double> (0.6f) + 0.5 * 0.02));
    pad.mouse.wheel (1.0f, 0.0f);
    EXPECT_EQ (pad.control.xValue, static_cast<float> (static_cast<double> (0.5f) - 1.0 * 0.2));
    // Three wheel events with two reports each. Entries 4 and 5 belong to the last one, where x
    // falls from 0.5 to 0.3 and y is reported although it did not move.
    ASSERT_EQ (pad.owner.calls.size(), 6u);
    EXPECT_EQ (pad.owner.calls[4], valueCall (&pad.control, 5, pad.control.xValue));
    EXPECT_EQ (pad.owner.calls[5], valueCall (&pad.control, 6, pad.control.yValue));
}

TEST (TwoAxisInput, aDoubleClickResetsBothAxesAndReportsThemWithoutAGesture)
{
    Pad pad;
    pad.owner.defaults = { { 5, 0.0f }, { 6, 0.9f } };
    pad.control.mouseDoubleClick (pad.mouse.event ({ 10.0f, 10.0f }, {}, 2, false));
    EXPECT_EQ (pad.owner.calls, (Calls{ valueCall (&pad.control, 5, 0.0f), valueCall (&pad.control, 6, 0.9f) }));
}

TEST (DiscreteInput, aClickOnAnotherItemReportsOneWholeGestureAtTheRelease)
{
    Chooser chooser (0.0f);
    const EComponent* self = &chooser.control;

    // 90 pixels hold three items of 30, so x 75 is item 2. Its value is the index divided by the
    // highest index, 2 / 2 = 1.
    chooser.mouse.press ({ 75.0f, 10.0f });
    EXPECT_EQ (chooser.control.getPressedItem(), 2);
    EXPECT_EQ (chooser.repaints.count, 1);
    EXPECT_TRUE (chooser.owner.calls.empty());

    chooser.mouse.drag ({ 78.0f, 12.0f });
    EXPECT_TRUE (chooser.owner.calls.empty());
    chooser.mouse.release ({ 78.0f, 12.0f });
    EXPECT_EQ (chooser.owner.calls, (Calls{ beginCall (self, 2), valueCall (self, 2, 1.0f), endCall (self, 2) }));
    EXPECT_EQ (chooser.control.getValue(), 1.0f);
    EXPECT_EQ (chooser.control.getPressedItem(), -1);
    // One repaint shows the pressed item and one clears it at the release; the drag within the
    // item needs none.
    EXPECT_EQ (chooser.repaints.count, 2);
}

TEST (DiscreteInput, releasesThatCompleteNoChangeReportNothingButClearThePress)
{
    struct Case
    {
        const char* what;
        float pressX, releaseX;
        int repaints;
    };
    // Item 1 (30..59) is selected.
    for (const Case& c :
         { Case{ "on the selected item", 45.0f, 45.0f, 2 }, Case{ "released on another item", 5.0f, 45.0f, 2 },
           Case{ "released outside", 5.0f, 95.0f, 2 }, Case{ "pressed outside", -3.0f, 5.0f, 0 } })
    {
        Chooser chooser (0.5f);
        chooser.mouse.press ({ c.pressX, 10.0f });
        chooser.mouse.release ({ c.releaseX, 10.0f });
        EXPECT_TRUE (chooser.owner.calls.empty()) << c.what;
        EXPECT_EQ (chooser.control.getValue(), 0.5f) << c.what;
        EXPECT_EQ (chooser.control.getPressedItem(), -1) << c.what;
        EXPECT_EQ (chooser.repaints.count, c.repaints) << c.what;
    }
}

TEST (DiscreteInput, withoutACallbackAClickStillSetsTheValue)
{
    // Two items on 40 pixels are 20 wide each, so x 30 is item 1 and its value is 1 / 1.
    TestChooser chooser (2);
    chooser.setSize (40, 10);
    SyntheticMouse mouse (chooser);
    mouse.press ({ 30.0f, 5.0f });
    mouse.release ({ 30.0f, 5.0f });
    EXPECT_EQ (chooser.getValue(), 1.0f);
}

TEST (DiscreteInput, theWheelGoesToTheParentAndDoubleClicksAreIgnored)
{
    Fader parent (0.5f);
    TestChooser chooser (3);
    RecordingCallback owner;
    // Differs from the chooser's value of 0, so a double click that did reset it would show.
    owner.defaults[2] = 1.0f;
    chooser.setup (&owner, 2);
    chooser.setBounds (0, 0, 51, 20);
    parent.control.addAndMakeVisible (chooser);
    SyntheticMouse mouse (chooser);

    mouse.wheel (0.0f, 1.0f);
    // The parent fader handles the event as its own wheel step, 0.5 + 0.2, while the chooser keeps
    // its value.
    EXPECT_FLOAT_EQ (parent.control.getValue(), 0.7f);
    EXPECT_EQ (chooser.getValue(), 0.0f);
    chooser.mouseDoubleClick (mouse.event ({ 5.0f, 5.0f }, {}, 2, false));
    EXPECT_EQ (chooser.getValue(), 0.0f);
    EXPECT_TRUE (owner.calls.empty());
}
