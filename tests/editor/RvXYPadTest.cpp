#include "ControlCanvas.h"
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "RecordingCallback.h"
#include "RvXYPad.h"
#include "Snapshot.h"

namespace
{
using RvXYPadTest = DisplayScaleTest;

/** A pad as the editor makes it (no title, "Noise" across, "Grain" up), at a size. */
struct EditorPad
{
    EditorPad (float x, float y, int width = 143, int height = 153, const char* title = "")
    {
        owner.parameterValues = { { 5, x }, { 6, y } };
        pad.setup (&owner, title, "Noise", "Grain");
        pad.setBounds (0, 0, width, height);
    }

    RecordingCallback owner;
    RvXYPad pad;
};
}  // namespace

TEST_F (RvXYPadTest, theAreaStartsBelowTheTitleBandAndKeepsTheMarginsElsewhere)
{
    SharedTextStyleScope style;
    struct Case
    {
        float scale;
        int width, height;
        const char* title;
        float top;
    };
    // The band is 5 image pixels without a title, else a tenth of the image's height: 16 for 160.
    for (const Case& c : { Case{ 1, 143, 153, "", 10 }, Case{ 2, 143, 153, "", 7.5f }, Case{ 1, 200, 160, "Pad", 21 },
                           Case{ 2, 200, 160, "Pad", 21 } })
    {
        setScale (c.scale);
        EditorPad p (0.5f, 0.5f, c.width, c.height, c.title);
        const auto area = p.pad.getArea();
        EXPECT_EQ (area.getY(), c.top) << c.title << " at " << c.scale;
        EXPECT_EQ (area.getX(), 15.0f);
        EXPECT_EQ (area.getRight(), static_cast<float> (c.width) - 15.0f);
        EXPECT_EQ (area.getBottom(), static_cast<float> (c.height) - 15.0f);
        EXPECT_EQ (p.pad.getBackgroundImage()->getWidth(), static_cast<int> (static_cast<float> (c.width) * c.scale));
        EXPECT_EQ (p.pad.getHandleImage()->getWidth(), static_cast<int> (30 * c.scale));
    }
}

TEST_F (RvXYPadTest, theHandleTravelsInsideTheAreaWithYUpwards)
{
    struct Case
    {
        float x, y;
        juce::Point<int> centre;
    };
    // 143 x 153, no title: the area is (15, 10, 113, 128); the centre runs 3 pixels inside it.
    for (const Case& c : { Case{ 0, 0, { 18, 135 } }, Case{ 1, 1, { 125, 13 } }, Case{ 0, 1, { 18, 13 } },
                           Case{ 0.5f, 0.5f, { 71, 74 } }, Case{ 1.5f, -1, { 178, 257 } } })
    {
        EditorPad p (c.x, c.y);
        EXPECT_EQ (p.pad.getHandleCentre(), c.centre) << c.x << ", " << c.y;
    }
}

TEST_F (RvXYPadTest, theAxesCrossWhereTheHandleSitsForZeroAndTheHandleIsACircleOnTheCrossHair)
{
    SharedTextStyleScope style;
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        EditorPad p (0.0f, 0.0f);
        const auto& background = *p.pad.getBackgroundImage();
        const auto at = [scale] (float logical) { return static_cast<int> (logical * scale); };
        // The x axis runs along the bottom at y = 153 - 18, the y axis down the left at x = 18, each
        // across the whole pad; the axis names lie outside them.
        for (float x : { 30.0f, 70.0f, 120.0f })
            EXPECT_FALSE (paintedPixels (background, { at (x), at (135) - 1, 1, 2 }).empty()) << x;
        for (float y : { 20.0f, 70.0f, 120.0f })
            EXPECT_FALSE (paintedPixels (background, { at (18) - 1, at (y), 2, 1 }).empty()) << y;
        EXPECT_FALSE (paintedPixels (background, { at (15), at (140), at (113), at (13) }).empty()) << "Noise";
        EXPECT_FALSE (paintedPixels (background, { 0, at (10), at (14), at (130) }).empty()) << "Grain";

        // The handle around (18, 135): a ring of radius 10, empty inside off the cross-hair.
        const auto image = paintAlone (p.pad);
        const auto drawn = changedPixels (image, background);
        const juce::Point<float> centre (18.0f, 135.0f);
        for (const auto& offset : { juce::Point<float> (7, 7), { -7, 7 }, { 7, -7 }, { -7, -7 } })
        {
            const auto onRing = ((centre + offset) * scale).toInt();
            EXPECT_NE (image.getPixelAt (onRing.x, onRing.y), background.getPixelAt (onRing.x, onRing.y))
                << scale << " " << offset.toString();
            const auto inside = ((centre + offset * 0.65f) * scale).toInt();
            EXPECT_EQ (image.getPixelAt (inside.x, inside.y), background.getPixelAt (inside.x, inside.y))
                << scale << " " << offset.toString();
        }
        // Everything the values add lies on the cross-hair through the centre or on the handle.
        for (const auto& pixel : drawn)
        {
            const auto logical = (pixel.toFloat() + juce::Point<float> (0.5f, 0.5f)) / scale;
            const bool onLines = std::abs (logical.x - centre.x) < 3.5f || std::abs (logical.y - centre.y) < 3.5f;
            const bool onHandle = centre.getDistanceFrom (logical) < 14.0f;
            ASSERT_TRUE (onLines || onHandle) << logical.toString() << " at " << scale;
        }
    }
}

// A guard of the look (VELN_UPDATE_SNAPSHOTS=1 rewrites it): the editor's pad with the handle off-centre.
TEST_F (RvXYPadTest, thePadLooksAsItDidAtScalesOneAndTwo)
{
    SharedTextStyleScope style;
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        EditorPad p (0.3f, 0.65f);
        const auto image = paintOnPaper (143, 153, { &p.pad });
        EXPECT_EQ (compareWithSnapshot (image, scale > 1 ? "xypad_2x" : "xypad"), "");
    }
}
