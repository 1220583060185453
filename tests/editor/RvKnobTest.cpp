#include "ControlCanvas.h"
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "RecordingCallback.h"
#include "RvKnob.h"
#include "Snapshot.h"

namespace
{
using RvKnobTest = DisplayScaleTest;

constexpr double degrees = 3.14159265358979323846 / 180.0;

/** A knob as the editor makes it, at the size the editor gives it. */
struct EditorKnob
{
    EditorKnob (int side, float start, const char* title = "Hi-cut")
    {
        owner.parameterValues[7] = start;
        knob.setup (&owner, 7, title);
        knob.setBounds (0, 0, side, side);
    }

    RecordingCallback owner;
    RvKnob knob;
};

/** The screen direction of a vector in degrees: 0 to the right, 90 straight up, 180 to the left,
    -90 straight down. */
double screenAngle (juce::Point<float> v)
{
    return std::atan2 (-static_cast<double> (v.y), static_cast<double> (v.x)) / degrees;
}

/** The distances from a centre of the painted pixels further out than a radius. */
std::vector<float> distancesBeyond (const juce::Image& image, juce::Point<float> centre, float radius)
{
    std::vector<float> distances;
    for (const auto& p : paintedPixels (image, image.getBounds()))
    {
        const float d = centre.getDistanceFrom (p.toFloat() + juce::Point<float> (0.5f, 0.5f));
        if (d > radius)
            distances.push_back (d);
    }
    return distances;
}
}  // namespace

TEST_F (RvKnobTest, thePointerPointsAlongTheSweepWithTheGapAtTheBottom)
{
    struct Case
    {
        float value;
        double direction;  // screen degrees
    };
    // 0 at the lower left, 45 degrees below the horizontal; 0.5 straight up; 1 at the lower right.
    const Case cases[] = { { 0, -135 }, { 0.25f, 157.5 }, { 0.5f, 90 }, { 0.75f, 22.5 }, { 1, -45 } };
    struct Size
    {
        int side;
        float inner, outer;
    };
    for (const Size& size : { Size{ 68, 24, 34 }, Size{ 143, 61.5f, 71.5f } })
        for (const Case& c : cases)
        {
            EditorKnob k (size.side, c.value);
            const auto pointer = k.knob.getPointer();
            const float c0 = static_cast<float> (size.side) * 0.5f;
            const juce::Point<float> centre (c0, c0 + 0.5f);
            EXPECT_NEAR (centre.getDistanceFrom (pointer.getStart()), size.inner, 1e-4f) << size.side;
            EXPECT_NEAR (centre.getDistanceFrom (pointer.getEnd()), size.outer, 1e-4f) << size.side;
            EXPECT_NEAR (screenAngle (pointer.getStart() - centre), c.direction, 1e-4) << c.value;
            EXPECT_NEAR (screenAngle (pointer.getEnd() - centre), c.direction, 1e-4) << c.value;
        }
    EXPECT_FLOAT_EQ (RvKnob::angleForValue (0.0f), 7.0f * 3.14159265f / 4.0f);
    EXPECT_FLOAT_EQ (RvKnob::angleForValue (1.0f), 3.14159265f / 4.0f);
}

TEST_F (RvKnobTest, theBackgroundHoldsTheTitleInTheMiddleAndTheScaleArcNearTheRim)
{
    SharedTextStyleScope style;
    struct Case
    {
        float scale;
        int side, pixels;
        float radius, halfBand;
    };
    // Arc radius side / 2 - 5 logical pixels, 6 thick (less half a pixel): 29 and 66.5; 133 at scale 2.
    for (const Case& c :
         { Case{ 1, 68, 68, 29, 2.75f }, Case{ 1, 143, 143, 66.5f, 2.75f }, Case{ 2, 143, 286, 133, 5.75f } })
    {
        setScale (c.scale);
        EditorKnob k (c.side, 0.5f, "Volume");
        const auto& image = *k.knob.getCachedImage();
        ASSERT_EQ (image.getWidth(), c.pixels);
        ASSERT_EQ (image.getHeight(), c.pixels);
        const float middle = static_cast<float> (c.pixels) * 0.5f;
        const juce::Point<float> centre (middle, middle);

        // Everything well away from the title lies on the arc's band.
        const auto ring = distancesBeyond (image, centre, c.radius * 0.8f);
        ASSERT_FALSE (ring.empty());
        EXPECT_GE (*std::min_element (ring.begin(), ring.end()), c.radius - c.halfBand - 1) << c.side;
        EXPECT_LE (*std::max_element (ring.begin(), ring.end()), c.radius + c.halfBand + 1) << c.side;

        // The arc reaches past both ends of the sweep and leaves the bottom open.
        const auto arc = paintedArea (image);
        EXPECT_NEAR (arc.getY(), middle - c.radius - c.halfBand, 1.5f) << c.side;
        EXPECT_NEAR (arc.getX(), middle - c.radius - c.halfBand, 1.5f) << c.side;
        const float arcEndY = middle + c.radius * std::cos (RvKnob::arcStart);
        EXPECT_NEAR (arc.getBottom(), arcEndY + c.halfBand, 2.0f) << c.side;
        EXPECT_TRUE (
            paintedPixels (image, { static_cast<int> (middle) - 2, static_cast<int> (arcEndY) + 6, 4, c.pixels })
                .empty())
            << "nothing below the middle";

        // The title's line is centred two logical pixels below the centre, inside the arc; its glyphs
        // sit by the font's ascent and descent.
        const auto inside = juce::Rectangle<float> (middle - c.radius * 0.8f, middle - c.radius * 0.8f, c.radius * 1.6f,
                                                    c.radius * 1.6f)
                                .toNearestInt();
        const auto title = boundsOf (paintedPixels (image, inside));
        ASSERT_FALSE (title.isEmpty()) << c.side;
        EXPECT_NEAR (title.getCentreX(), middle, 2 * c.scale) << c.side;
        EXPECT_NEAR (title.getCentreY(), middle + 2 * c.scale, static_cast<float> (c.pixels / 6) * 0.2f) << c.side;
    }
}

TEST_F (RvKnobTest, thePointerIsPaintedWhereItPoints)
{
    SharedTextStyleScope style;
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        for (float value : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            EditorKnob k (68, value);
            juce::Image backgroundOnly (juce::Image::ARGB, k.knob.getCachedImage()->getWidth(),
                                        k.knob.getCachedImage()->getHeight(), true);
            {
                juce::Graphics g (backgroundOnly);
                g.drawImageAt (*k.knob.getCachedImage(), 0, 0);
            }
            const auto pointer = changedPixels (paintAlone (k.knob), backgroundOnly);
            ASSERT_FALSE (pointer.empty()) << value;
            const auto middle = centroidOf (pointer) / scale;
            const juce::Point<float> centre (34.0f, 34.5f);
            EXPECT_NEAR (centre.getDistanceFrom (middle), 29.0f, 1.5f) << value << " at " << scale;
            EXPECT_NEAR (screenAngle (middle - centre), screenAngle (k.knob.getPointer().getEnd() - centre), 3.0)
                << value << " at " << scale;
        }
    }
}

// A guard of the look (VELN_UPDATE_SNAPSHOTS=1 rewrites it): the two sizes of knob on the paper.
TEST_F (RvKnobTest, knobsLookAsTheyDidAtScalesOneAndTwo)
{
    SharedTextStyleScope style;
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        EditorKnob hiCut (68, 0.25f, "Hi-cut");
        EditorKnob volume (143, 0.7f, "Volume");
        hiCut.knob.setTopLeftPosition (0, 37);
        volume.knob.setTopLeftPosition (74, 0);
        const auto image = paintOnPaper (217, 143, { &hiCut.knob, &volume.knob });
        EXPECT_EQ (compareWithSnapshot (image, scale > 1 ? "knob_2x" : "knob"), "");
    }
}
