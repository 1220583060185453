#include "EditorRig.h"
#include "editor/SyntheticMouse.h"

#include <cmath>
#include <limits>

namespace
{
using Events = std::vector<HostEvent>;

// Values no 0.01 grid holds, so that a parameter that snapped would show.
constexpr float offGrid = 0.523456f;
}  // namespace

using EditorParameters = OpenEditor;

// ---- RvUICallback: the controls' edits reach the host parameters ----

TEST_F (EditorParameters, aSliderDragIsOneGestureOfNotifiedChangesOnItsParameter)
{
    rig.parameter (3).setValue (offGrid);
    rig.tick();
    auto& morph = rig.control (3);
    SyntheticMouse mouse (morph);
    mouse.press ({ 25, 70 });
    mouse.drag ({ 25, 40 });
    const float first = morph.getValue();
    mouse.drag ({ 25, 50 });
    const float second = morph.getValue();
    mouse.release ({ 25, 50 });

    ASSERT_GT (first, offGrid);
    EXPECT_EQ (rig.host.events, (Events{ began (3), changed (3, first), changed (3, second), ended (3) }));
    EXPECT_EQ (rig.parameter (3).getValue(), second);
}

TEST_F (EditorParameters, aPadDragOpensAndClosesBothGesturesAndReportsNoiseBeforeGrain)
{
    auto& pad = rig.control (5);
    SyntheticMouse mouse (pad);
    mouse.press ({ 70, 80 });
    mouse.drag ({ 80, 70 });
    mouse.release ({ 80, 70 });

    const float noise = pad.getValueForParameter (5);
    const float grain = pad.getValueForParameter (6);
    EXPECT_EQ (rig.host.events,
               (Events{ began (5), began (6), changed (5, noise), changed (6, grain), ended (5), ended (6) }));
    EXPECT_EQ (rig.parameter (5).getValue(), noise);
    EXPECT_EQ (rig.parameter (6).getValue(), grain);
}

TEST_F (EditorParameters, aSwitchOrRadioClickIsOneWholeGestureAndAWheelStepHasNone)
{
    // Volume vel mod starts on (1): a click turns it off.
    ASSERT_EQ (rig.parameter (14).getValue(), 1.0f);
    SyntheticMouse switchMouse (rig.control (14));
    switchMouse.press ({ 55, 15 });
    switchMouse.release ({ 55, 15 });
    EXPECT_EQ (rig.host.events, (Events{ began (14), changed (14, 0.0f), ended (14) }));
    EXPECT_EQ (rig.parameter (14).getValue(), 0.0f);

    // "Wave B" item " L " (the sixth) is the value 1.
    rig.host.events.clear();
    auto& waveB = dynamic_cast<RvRadioButtons&> (rig.control (2));
    const auto& last = waveB.getItems().back();
    const juce::Point<float> onL (static_cast<float> (last.x + last.width / 2), static_cast<float> (last.y + 5));
    SyntheticMouse radioMouse (waveB);
    radioMouse.press (onL);
    radioMouse.release (onL);
    EXPECT_EQ (rig.host.events, (Events{ began (2), changed (2, 1.0f), ended (2) }));

    rig.host.events.clear();
    rig.parameter (7).setValue (0.5f);
    rig.tick();
    SyntheticMouse knobMouse (rig.control (7));
    knobMouse.wheel (0.0f, 0.1f);
    ASSERT_EQ (rig.host.events.size(), 1u);
    EXPECT_EQ (rig.host.events[0].kind, HostEvent::Kind::change);
    EXPECT_EQ (rig.host.events[0].index, 7);
    EXPECT_EQ (rig.parameter (7).getValue(), rig.control (7).getValue());
}

TEST_F (EditorParameters, aDoubleClickRestoresTheParametersDefaultOutsideAnyGesture)
{
    const float hiCutDefault = rig.parameter (7).getDefaultValue();
    rig.parameter (7).setValue (hiCutDefault > 0.5f ? 0.1f : 0.9f);
    rig.tick();
    SyntheticMouse mouse (rig.control (7));
    mouse.doubleClick ({ 34, 34 });

    ASSERT_FALSE (rig.host.events.empty());
    EXPECT_EQ (rig.host.events.back(), changed (7, hiCutDefault));
    EXPECT_EQ (rig.parameter (7).getValue(), hiCutDefault);
    // The presses before it open and close their gestures; the reset itself comes after the last end.
    int open = 0;
    for (const auto& e : rig.host.events)
        open += e.kind == HostEvent::Kind::begin ? 1 : e.kind == HostEvent::Kind::end ? -1 : 0;
    EXPECT_EQ (open, 0);
}

TEST_F (EditorParameters, defaultsAndCurrentValuesAreReadFromTheHostParameters)
{
    for (int i = 0; i < 15; ++i)
        rig.parameter (i).setValue (static_cast<float> ((i * 7) % 15) / 14.0f);
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ (editor.getDefaultValue (i), rig.parameter (i).getDefaultValue()) << i;
        EXPECT_EQ (editor.getParameterValue (i), rig.parameter (i).getValue()) << i;
    }
    EXPECT_TRUE (rig.host.events.empty());
}

// ---- The 16 ms poll: every differing host value goes into its control, and nothing comes back ----

TEST_F (EditorParameters, automationOfMorphReachesTheSliderWithinOneTickAndIsNotEchoed)
{
    auto& morph = rig.control (3);
    auto& repaints = RepaintCounter::attachTo (morph);
    rig.automate (3, 0.25f);
    rig.tick();
    EXPECT_EQ (morph.getValue(), 0.25f);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_TRUE (rig.host.events.empty()) << "a pushed value never goes back to the host";

    // An unchanged parameter leaves its control alone.
    rig.tick();
    EXPECT_EQ (repaints.count, 1);
}

TEST_F (EditorParameters, thePollComparesExactlyAndWritesOnlyWhatDiffers)
{
    // Every parameter moved: every control follows at the next tick.
    for (int i = 0; i < 15; ++i)
        rig.automate (i, 1.0f - static_cast<float> (i) / 16.0f);
    rig.tick();
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (rig.control (i).getValueForParameter (i), 1.0f - static_cast<float> (i) / 16.0f) << i;

    // -0 equals 0 as a float, so a control holding -0 for a parameter at 0 is left as it is: a
    // write would have made it +0.
    for (int i = 0; i < 15; ++i)
    {
        rig.automate (i, 0.0f);
        rig.tick();
        rig.control (i).setValueForParameter (i, -0.0f);
    }
    rig.tick();
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE (std::signbit (rig.control (i).getValueForParameter (i))) << i;

    // The pad is compared once for Noise and once for Grain: a change of one writes that one only.
    rig.automate (5, 0.75f);
    rig.tick();
    EXPECT_EQ (rig.control (5).getValueForParameter (5), 0.75f);
    EXPECT_TRUE (std::signbit (rig.control (6).getValueForParameter (6)));
    rig.automate (5, 0.0f);
    rig.tick();
    rig.control (5).setValueForParameter (5, -0.0f);
    rig.automate (6, 0.25f);
    rig.tick();
    EXPECT_EQ (rig.control (6).getValueForParameter (6), 0.25f);
    EXPECT_TRUE (std::signbit (rig.control (5).getValueForParameter (5)));
    EXPECT_TRUE (rig.host.events.empty());
}

TEST_F (EditorParameters, aNaNIsUnequalToEverythingSoAControlHoldingOneIsRewrittenAtTheNextTick)
{
    // The host parameters themselves never hold a NaN (they keep their value instead), so the
    // comparison's NaN rule shows on the control's side.
    rig.parameter (9).setValue (std::numeric_limits<float>::quiet_NaN());
    ASSERT_FALSE (std::isnan (rig.parameter (9).getValue()));
    auto& attack = rig.control (9);
    auto& repaints = RepaintCounter::attachTo (attack);
    for (int round = 0; round < 3; ++round)
    {
        attack.setValueForParameter (9, std::numeric_limits<float>::quiet_NaN());
        repaints.count = 0;
        rig.tick();
        EXPECT_EQ (attack.getValue(), rig.parameter (9).getValue()) << round;
        EXPECT_EQ (repaints.count, 1) << round;
    }
    EXPECT_TRUE (rig.host.events.empty());
}

TEST_F (EditorParameters, pollsDuringADragLeaveTheControlWhereTheUserPutIt)
{
    rig.automate (4, offGrid);
    rig.tick();
    auto& wobble = rig.control (4);
    auto& repaints = RepaintCounter::attachTo (wobble);
    SyntheticMouse mouse (wobble);
    mouse.press ({ 25, 70 });
    for (int y = 69; y > 40; y -= 3)
    {
        mouse.drag ({ 25, static_cast<float> (y) });
        const float reported = wobble.getValue();
        const int repaintsBefore = repaints.count;
        rig.tick();
        EXPECT_EQ (wobble.getValue(), reported) << y;
        EXPECT_EQ (repaints.count, repaintsBefore) << "the poll found nothing to push at " << y;
    }
    mouse.release ({ 25, 41 });
    ASSERT_GE (rig.host.events.size(), 3u);
    EXPECT_EQ (rig.host.events.front(), began (4));
    EXPECT_EQ (rig.host.events.back(), ended (4));
    for (size_t i = 1; i + 1 < rig.host.events.size(); ++i)
        EXPECT_EQ (rig.host.events[i].kind, HostEvent::Kind::change);
}
