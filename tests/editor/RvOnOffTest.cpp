/*
 * Exercises an on/off switch from three sides: mouse clicks, values set by the host, and the
 * pixels it paints. A recording owner supplies the start value and logs the begin, value and end
 * calls that a click should send, while host values must stay out of that log. Painting is checked
 * in layers: the cached background holds the title and the box's edge, and the cross is found as
 * what paint adds to it. Opacities are compared as ratios to an unpressed switch that is on.
 */
#include "ControlCanvas.h"
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "RecordingCallback.h"
#include "RvOnOff.h"
#include "Snapshot.h"
#include "SyntheticMouse.h"

namespace
{
using RvOnOffTest = DisplayScaleTest;
using Calls = std::vector<CallbackCall>;

/** A switch as the editor makes it, at the size the editor gives it. */
struct EditorSwitch
{
    // The start value goes into the owner before setup, because setup takes the switch's value
    // from there.
    explicit EditorSwitch (float start)
    {
        owner.parameterValues[14] = start;
        control.setup (&owner, "VEL MOD", 14);
        control.setBounds (0, 0, 70, 30);
    }

    // Declared first and so destroyed last: the control is given a pointer to the owner, and the
    // mouse is bound to the control.
    RecordingCallback owner;
    RvOnOff control;
    SyntheticMouse mouse{ control };
};

// One arm of the cross, away from where the two cross: its strength follows the painter's opacity.
const juce::Rectangle<int> crossArm (49, 9, 4, 4);
// Where the title stands.
const juce::Rectangle<int> titleBand (0, 8, 40, 14);
}  // namespace

TEST_F (RvOnOffTest, aClickSetsTheOtherValueAsOneWholeGesture)
{
    struct Case
    {
        float start;
        juce::Point<float> press, release;
        float expected;  // -1: no change
    };
    // Each case presses inside and varies the release point. Coordinates lose their fraction
    // before the hit test, so 69.9 becomes 69 and is inside a width of 70. The new value is the
    // opposite of the on state, not a mirrored number: 0.7 goes to 0, not 0.3.
    const Case cases[] = {
        { 0.7f, { 55, 15 }, { 55, 15 }, 0 },      // above 0.5 is on
        { 0.5f, { 55, 15 }, { 55, 15 }, 1 },      // 0.5 itself is off
        { 0.0f, { 5, 5 }, { 69.9f, 29.9f }, 1 },  // anywhere inside, truncated
        { 1.0f, { 5, 5 }, { 0, 0 }, 0 },          // the top-left corner is inside
        { 1.0f, { 5, 5 }, { 70, 15 }, -1 },       // x = width is outside
        { 0.0f, { 5, 5 }, { 20, 30 }, -1 },       // y = height is outside
        { 0.0f, { 5, 5 }, { -0.5f, 10 }, 1 },     // truncated toward zero: x 0
        { 0.0f, { 5, 5 }, { -1.0f, 10 }, -1 },
    };
    for (const auto& c : cases)
    {
        EditorSwitch s (c.start);
        auto& repaints = RepaintCounter::attachTo (s.control);
        s.mouse.press (c.press);
        EXPECT_TRUE (s.control.isPressed());
        // One repaint for the press and one for the release, wherever it lands, because the
        // pressed look must vanish even when nothing changes. The drag in between adds none.
        EXPECT_EQ (repaints.count, 1);
        s.mouse.drag (c.release);
        s.mouse.release (c.release);
        EXPECT_FALSE (s.control.isPressed());
        EXPECT_EQ (repaints.count, 2) << "a release always repaints";
        if (c.expected < 0)
        {
            // An empty log also proves that the press opens no gesture: a begin call sent early
            // would be left here without its end.
            EXPECT_TRUE (s.owner.calls.empty()) << c.start << " released at " << c.release.toString();
            EXPECT_EQ (s.control.getValue(), c.start);
        }
        else
        {
            const EComponent* self = &s.control;
            EXPECT_EQ (s.owner.calls,
                       (Calls{ beginCall (self, 14), valueCall (self, 14, c.expected), endCall (self, 14) }))
                << c.start << " released at " << c.release.toString();
            EXPECT_EQ (s.control.getValue(), c.expected);
        }
    }

    // Never set up, so there is no owner to report to. It starts off, which is why one click gives
    // 1.
    RvOnOff alone;
    alone.setSize (70, 30);
    SyntheticMouse mouse (alone);
    mouse.press ({ 10, 10 });
    mouse.release ({ 10, 10 });
    EXPECT_EQ (alone.getValue(), 1.0f) << "without an owner a click still flips the value";
}

TEST_F (RvOnOffTest, theWheelAndDoubleClicksGoPastTheSwitch)
{
    EditorSwitch s (0.0f);
    // The default differs from the current value, so a double click that reset the switch to its
    // default would be seen.
    s.owner.defaults[14] = 1.0f;
    s.mouse.wheel (0, 1);
    s.control.mouseDoubleClick (s.mouse.event ({ 10, 10 }, {}, 2, false));
    EXPECT_TRUE (s.owner.calls.empty());
    EXPECT_EQ (s.control.getValue(), 0.0f);
}

TEST_F (RvOnOffTest, theBackgroundHoldsTheTitleLeftOfTheBoxEdge)
{
    SharedTextStyleScope style;
    struct Case
    {
        float scale;
        int width, height;
        float edgeX, edgeTop, edgeBottom, halfBand;
        juce::Rectangle<int> titleArea;
    };
    // The control is 70 x 30 with a square box of 30 at the right, starting at x 40. The edge line
    // is centred on 42.5 and spans 41.75 to 43.25. At scale 2 the box starts at pixel 80 and the
    // line spans 82.25 to 85.75.
    for (const Case& c : { Case{ 1, 70, 30, 42.5f, 7.5f, 22.5f, 0.75f, { 0, 11, 38, 9 } },
                           Case{ 2, 140, 60, 84, 15, 45, 1.75f, { 0, 22, 76, 18 } } })
    {
        // The scale is set before the switch is built, and the cached image is then expected in
        // physical pixels: 70 x 30 becomes 140 x 60.
        setScale (c.scale);
        EditorSwitch s (0.0f);
        const auto& image = *s.control.getCachedImage();
        ASSERT_EQ (image.getWidth(), c.width);
        ASSERT_EQ (image.getHeight(), c.height);

        // The box's left edge: a short vertical pencil line; nothing else right of the title.
        const int boxLeft = c.width - c.height;
        const auto edge = boundsOf (paintedPixels (image, { boxLeft, 0, c.height, c.height }));
        EXPECT_NEAR (edge.getX(), c.edgeX - c.halfBand, 1.0f) << c.scale;
        EXPECT_NEAR (edge.getRight(), c.edgeX + c.halfBand, 1.0f) << c.scale;
        EXPECT_NEAR (edge.getY(), c.edgeTop, 1.0f) << c.scale;
        EXPECT_NEAR (edge.getBottom(), c.edgeBottom, 1.0f) << c.scale;

        // The title ends at the right of its area, and stands in its band.
        const auto title = boundsOf (paintedPixels (image, { 0, 0, boxLeft, c.height }));
        ASSERT_FALSE (title.isEmpty());
        EXPECT_NEAR (title.getRight(), c.titleArea.getRight(), 2 * c.scale) << c.scale;
        EXPECT_GE (title.getY(), c.titleArea.getY() - 2 * static_cast<int> (c.scale)) << c.scale;
        EXPECT_LE (title.getBottom(), c.titleArea.getBottom() + 2 * static_cast<int> (c.scale)) << c.scale;
    }
}

TEST_F (RvOnOffTest, theCrossIsStrongWhenOnFaintWhenOffAndAllIsHalfAsStrongWhilePressed)
{
    SharedTextStyleScope style;
    struct Case
    {
        float value;
        bool pressed;
        float cross, background;
    };
    // The cross runs from (50, 10) to (60, 20) and from (50, 20) to (60, 10).
    EditorSwitch reference (1.0f);
    const auto full = paintAlone (reference.control);
    // The cached image holds no cross, so the pixels that differ from it are the cross alone. The
    // 2.25 allows for the stroke reaching past the end points of its lines.
    const auto crossArea = boundsOf (changedPixels (full, *reference.control.getCachedImage()));
    EXPECT_NEAR (crossArea.getX(), 50 - 2.25f, 1.0f);
    EXPECT_NEAR (crossArea.getRight(), 60 + 2.25f, 1.0f);
    EXPECT_NEAR (crossArea.getY(), 10 - 2.25f, 1.0f);
    EXPECT_NEAR (crossArea.getBottom(), 20 + 2.25f, 1.0f);

    // Strengths are divided by those of this reference, so the unevenness of the stroke and the
    // glyphs' own coverage drop out and only the opacity is left.
    const float onArm = static_cast<float> (maximumAlphaIn (full, crossArm));
    const float titleAlone = static_cast<float> (maximumAlphaIn (full, titleBand));
    // Expected arm ratios are 0.2 / 0.95 = 0.21 when off and 0.45 / 0.95 = 0.47 when on and
    // pressed. The faint cross stays at 0.2 while pressed; there only the title drops to half.
    for (const Case& c : { Case{ 0.7f, false, 0.95f, 1 }, Case{ 0.5f, false, 0.2f, 1 }, Case{ 0.0f, true, 0.2f, 0.5f },
                           Case{ 1.0f, true, 0.45f, 0.5f } })
    {
        EditorSwitch s (c.value);
        if (c.pressed)
            s.mouse.press ({ 55, 15 });
        const auto image = paintAlone (s.control);
        EXPECT_NEAR (static_cast<float> (maximumAlphaIn (image, crossArm)) / onArm, c.cross / 0.95f, 0.03f)
            << c.value << (c.pressed ? " pressed" : "");
        EXPECT_NEAR (static_cast<float> (maximumAlphaIn (image, titleBand)) / titleAlone, c.background, 0.03f)
            << c.value << (c.pressed ? " pressed" : "");
    }
}

TEST_F (RvOnOffTest, aHostValueShowsByTheSameRuleWithoutAReport)
{
    SharedTextStyleScope style;
    EditorSwitch s (0.0f);
    const float off = static_cast<float> (maximumAlphaIn (paintAlone (s.control), crossArm));
    s.control.setValueForParameter (14, 0.51f);
    EXPECT_TRUE (s.control.isOn());
    // On against off is 0.95 / 0.2 = 4.75, so a factor of 4 leaves some room for rounding of faint
    // alphas.
    EXPECT_GT (static_cast<float> (maximumAlphaIn (paintAlone (s.control), crossArm)), 4 * off);
    s.control.setValueForParameter (14, 0.5f);
    EXPECT_FALSE (s.control.isOn());
    // Reporting a host value back to its sender could make the two echo each other.
    EXPECT_TRUE (s.owner.calls.empty());
}

// A guard of the look (VELN_UPDATE_SNAPSHOTS=1 rewrites it): a switch on above one that is off.
TEST_F (RvOnOffTest, switchesLookAsTheyDidAtScalesOneAndTwo)
{
    SharedTextStyleScope style;
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        EditorSwitch on (1.0f);
        EditorSwitch off (0.0f);
        // The upper switch is 30 high, so this leaves a gap of 2 and fills the 62 pixel canvas
        // exactly.
        off.control.setTopLeftPosition (0, 32);
        const auto image = paintOnPaper (70, 62, { &on.control, &off.control });
        EXPECT_EQ (compareWithSnapshot (image, scale > 1 ? "switch_2x" : "switch"), "");
    }
}
