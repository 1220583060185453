/*
 * Checks how images are chosen, created and drawn at different display scales. Most tests set the
 * desktop's global scale, call one helper and measure the size of its image or the area it paints
 * on a transparent canvas. The canvases carry no scale transform of their own, so the measured
 * areas show just what the helpers do. The last test covers a run without any display.
 */
#include "DisplayScale.h"
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"

namespace
{
using ImageHelpers = DisplayScaleTest;

// Opaque in every pixel, so the painted area found on a canvas is exactly the area the image was
// drawn to.
juce::Image solidImage (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), juce::Colours::black);
    return image;
}
}  // namespace

TEST_F (ImageHelpers, theDisplayScaleIsTheGlobalScaleFactor)
{
    for (float scale : { 0.5f, 1.0f, 1.25f, 1.5f, 2.0f })
    {
        setScale (scale);
        EXPECT_FLOAT_EQ (getDisplayScale(), scale);
    }
}

// Scale 1 itself still gets the 300 pixel image; 1.25 is already enough for the one of double
// width. An unknown name gives a null image rather than a failure.
TEST_F (ImageHelpers, theDoubleDensityImageIsLoadedOnlyAboveScaleOne)
{
    struct Case
    {
        float scale;
        int pencilWidth;
    };
    for (const Case& c : { Case{ 0.5f, 300 }, Case{ 1.0f, 300 }, Case{ 1.25f, 600 }, Case{ 2.0f, 600 } })
    {
        setScale (c.scale);
        EXPECT_EQ (loadImageByName ("pencil").getWidth(), c.pencilWidth) << c.scale;
    }
    EXPECT_TRUE (loadImageByName ("no such image").isNull());
}

TEST_F (ImageHelpers, repeatedLoadsShareOneDecodedImage)
{
    const auto first = loadImageByName ("title_icon");
    const auto second = loadImageByName ("title_icon");
    // Compares the pointers to the shared pixel data, not the pixels, so two equal but separately
    // decoded images would fail.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

TEST_F (ImageHelpers, scaledImagesTruncateTheirSidesAndStartTransparent)
{
    struct Case
    {
        float scale;
        juce::Rectangle<int> area;
        int width, height;
    };
    // Sides are cut, not rounded: 31 * 1.25 = 38.75 gives 38 and 33 * 1.5 = 49.5 gives 49. The
    // area's position, 7 and 9 in the first case, has no effect on the size.
    for (const Case& c : { Case{ 1.25f, { 7, 9, 100, 31 }, 125, 38 }, Case{ 1.0f, { 0, 0, 51, 143 }, 51, 143 },
                           Case{ 2.0f, { 0, 0, 51, 143 }, 102, 286 }, Case{ 1.5f, { 0, 0, 33, 33 }, 49, 49 },
                           Case{ 0.5f, { 0, 0, 9, 9 }, 4, 4 } })
    {
        setScale (c.scale);
        const auto image = createScaledImage (c.area);
        EXPECT_EQ (image->getWidth(), c.width) << c.scale;
        EXPECT_EQ (image->getHeight(), c.height) << c.scale;
        EXPECT_EQ (image->getFormat(), juce::Image::ARGB);
        EXPECT_EQ (paintedArea (*image), juce::Rectangle<int>());
    }
}

TEST_F (ImageHelpers, imagesAreSqueezedAboveScaleOneAndDrawnPixelForPixelOtherwise)
{
    struct Case
    {
        float scale;
        int w, h, x, y;
        juce::Rectangle<int> covered;
    };
    // Above scale 1 the sides are divided by the scale and cut: 300 / 1.5 = 200 and 22 / 1.5 =
    // 14.67, so 14. At 0.5 the image is not enlarged. The position is used as given at every
    // scale.
    for (const Case& c : { Case{ 1.5f, 300, 22, 3, 4, { 3, 4, 200, 14 } }, Case{ 2.0f, 40, 20, 1, 2, { 1, 2, 20, 10 } },
                           Case{ 1.0f, 40, 20, 1, 2, { 1, 2, 40, 20 } }, Case{ 0.5f, 40, 20, 1, 2, { 1, 2, 40, 20 } } })
    {
        setScale (c.scale);
        juce::Image canvas (juce::Image::ARGB, 400, 100, true);
        juce::Graphics g (canvas);
        drawScaledImageAt (g, solidImage (c.w, c.h), c.x, c.y, 1.0f);
        EXPECT_EQ (paintedArea (canvas), c.covered) << c.scale;
    }
}

TEST_F (ImageHelpers, centredImagesTruncateTheirCornerTowardZero)
{
    struct Case
    {
        float scale;
        int size, centre;
        juce::Rectangle<int> covered;  // clipped to the canvas, which starts at 0
    };
    // The corner is the centre minus size / (2 * scale). For size 9 at centre 2 that is -2.5, cut
    // to -2, which leaves 7 visible pixels; rounding down to -3 would leave 6. At scale 0.5 the
    // corner is 5 - 10 = -5 while the image keeps its 10 pixels, so 5 remain.
    for (const Case& c : { Case{ 1.0f, 10, 5, { 0, 0, 10, 10 } }, Case{ 0.5f, 10, 5, { 0, 0, 5, 5 } },
                           Case{ 1.0f, 9, 2, { 0, 0, 7, 7 } }, Case{ 2.0f, 20, 10, { 5, 5, 10, 10 } } })
    {
        setScale (c.scale);
        juce::Image canvas (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (canvas);
        drawScaledImageCentred (g, solidImage (c.size, c.size), c.centre, c.centre, 1.0f);
        EXPECT_EQ (paintedArea (canvas), c.covered) << c.scale << " " << c.size;
    }
}

TEST_F (ImageHelpers, theOpacityIsSetEvenForANullImage)
{
    juce::Image canvas (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (canvas);
    drawScaledImageAt (g, juce::Image(), 0, 0, 0.5f);
    EXPECT_EQ (paintedArea (canvas), juce::Rectangle<int>());
    // The opacity stays on g: an opaque image drawn next lands at half strength.
    g.drawImageAt (solidImage (10, 10), 0, 0);
    EXPECT_NEAR (canvas.getPixelAt (3, 3).getAlpha(), 128, 1);

    juce::Image second (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g2 (second);
    drawScaledImageCentred (g2, juce::Image(), 5, 5, 0.25f);
    g2.drawImageAt (solidImage (10, 10), 0, 0);
    // A quarter of 255 is 63.75, so the tolerance of 1 allows for either rounding.
    EXPECT_NEAR (second.getPixelAt (3, 3).getAlpha(), 64, 1);
}

// Registered a second time to run without any X server (tests/CMakeLists.txt); under Xvfb it skips.
TEST (ImageHelpersWithoutDisplay, theScaleIsOneWhenThereIsNoDisplay)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) != "none")
        GTEST_SKIP() << "runs only with DISPLAY=none";
    EXPECT_EQ (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    // With no primary display to ask, the scale falls back to 1, which in turn selects the 300
    // pixel image below.
    EXPECT_EQ (getDisplayScale(), 1.0f);
    EXPECT_EQ (loadImageByName ("pencil").getWidth(), 300);
}
