#include "ControlCanvas.h"
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "RecordingCallback.h"
#include "RvSlider.h"
#include "Snapshot.h"

namespace
{
using RvSliderTest = DisplayScaleTest;

/** A slider as the editor makes it, at the size the editor gives it. */
struct EditorSlider
{
    explicit EditorSlider (float start, const char* title = "MORPH")
    {
        owner.parameterValues[3] = start;
        slider.setup (&owner, title, 3);
        slider.setBounds (0, 0, 51, 143);
    }

    RecordingCallback owner;
    RvSlider slider;
};

/** The pixels that the thumb adds to the background, which paint draws one pixel down. */
std::vector<juce::Point<int>> thumbPixels (RvSlider& slider)
{
    juce::Image backgroundOnly (juce::Image::ARGB, slider.getCachedImage()->getWidth(),
                                slider.getCachedImage()->getHeight(), true);
    {
        juce::Graphics g (backgroundOnly);
        g.addTransform (juce::AffineTransform::scale (getDisplayScale()));
        drawScaledImageAt (g, *slider.getCachedImage(), 0, 1, 1.0f);
    }
    return changedPixels (paintAlone (slider), backgroundOnly);
}
}  // namespace

TEST_F (RvSliderTest, theBackgroundHoldsTheTrackAboveTheTitleAtEachScale)
{
    SharedTextStyleScope style;
    struct Case
    {
        float scale;
        int width, height, titleTop, trackEnd;
    };
    for (const Case& c : { Case{ 1, 51, 143, 133, 128 }, Case{ 2, 102, 286, 266, 256 } })
    {
        setScale (c.scale);
        EditorSlider s (0.5f);
        const auto& image = *s.slider.getCachedImage();
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        EXPECT_EQ (s.slider.getTrackLength(), 125.5f) << "logical pixels at every scale";

        // The track: a band 5 logical pixels wide (less half a pixel) down the middle, from the top to
        // 5 logical pixels above the title, and nothing between the two.
        const auto track = paintedArea (image.getClippedImage ({ 0, 0, c.width, c.trackEnd + 1 }));
        const float half = (5.0f * c.scale - 0.5f) * 0.5f;
        const float middle = static_cast<float> (c.width) * 0.5f;
        EXPECT_NEAR (track.getX(), std::floor (middle - half), 1) << c.scale;
        EXPECT_NEAR (track.getRight(), std::ceil (middle + half), 1) << c.scale;
        EXPECT_EQ (track.getY(), 0) << c.scale;
        EXPECT_EQ (track.getBottom(), c.trackEnd) << c.scale;
        const int gap = static_cast<int> (3 * c.scale);
        EXPECT_TRUE (paintedArea (image.getClippedImage ({ 0, c.trackEnd, c.width, gap })).isEmpty()) << c.scale;

        // The title, centred in the band of height width / 5 at the bottom.
        const auto title = paintedArea (image.getClippedImage ({ 0, c.trackEnd, c.width, c.height - c.trackEnd }))
                               .translated (0, c.trackEnd);
        EXPECT_GE (title.getY(), c.titleTop - static_cast<int> (c.scale)) << c.scale;
        EXPECT_NEAR (title.getCentreX(), c.width / 2, 2 * c.scale) << c.scale;
        EXPECT_GT (title.getHeight(), c.height - c.titleTop - 4 * static_cast<int> (c.scale)) << c.scale;
    }
}

TEST_F (RvSliderTest, theThumbCrossesTheTrackAtTheValue)
{
    SharedTextStyleScope style;
    struct Case
    {
        float value, y;
    };
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        for (const Case& c : { Case{ 1, 2.5f }, Case{ 0.5f, 65.25f }, Case{ 0, 128 }, Case{ 0.25f, 96.625f } })
        {
            EditorSlider s (c.value);
            // A band of 16 by 4.5 logical pixels from x 17.5 to 33.5 around y.
            const auto thumb = boundsOf (thumbPixels (s.slider)).toFloat() / scale;
            EXPECT_NEAR (thumb.getX(), 17.5f, 1.0f) << c.value << " at " << scale;
            EXPECT_NEAR (thumb.getRight(), 33.5f, 1.0f) << c.value << " at " << scale;
            EXPECT_NEAR (thumb.getCentreY(), c.y, 0.75f) << c.value << " at " << scale;
            EXPECT_NEAR (thumb.getHeight(), 4.5f, 1.5f) << c.value << " at " << scale;
        }
    }
}

TEST_F (RvSliderTest, aPushedValueMovesTheThumbWithoutAReport)
{
    SharedTextStyleScope style;
    EditorSlider s (0.0f);
    const auto atZero = boundsOf (thumbPixels (s.slider));
    s.slider.setValueForParameter (3, 1.0f);
    const auto atOne = boundsOf (thumbPixels (s.slider));
    EXPECT_NEAR (atZero.getCentreY() - atOne.getCentreY(), 125.5f, 1.0f);
    EXPECT_TRUE (s.owner.calls.empty());
}

TEST_F (RvSliderTest, beforeItsFirstSizeASliderDrawsNothing)
{
    RvSlider slider;
    juce::Image canvas (juce::Image::ARGB, 51, 143, true);
    juce::Graphics g (canvas);
    slider.paint (g);
    EXPECT_TRUE (paintedArea (canvas).isEmpty());
    EXPECT_EQ (slider.getCachedImage(), nullptr);
}

// A guard of the look (VELN_UPDATE_SNAPSHOTS=1 rewrites it): two sliders side by side on the paper,
// as the editor shows them.
TEST_F (RvSliderTest, slidersLookAsTheyDidAtScalesOneAndTwo)
{
    SharedTextStyleScope style;
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        EditorSlider morph (0.3f, "MORPH");
        EditorSlider attack (0.85f, "Attack");
        attack.slider.setTopLeftPosition (57, 0);
        const auto image = paintOnPaper (108, 143, { &morph.slider, &attack.slider });
        EXPECT_EQ (compareWithSnapshot (image, scale > 1 ? "slider_2x" : "slider"), "");
    }
}
