/*
 * Checks where a Title puts its icon and text, and how it renders the text, at display scales 1
 * and 2. Each test sets a title up, resizes it, then compares its stored text image with one
 * rendered directly through the shared text style, so no font measurements are written into the
 * tests. Painting goes to an offscreen canvas whose non-transparent pixels show where the text
 * landed.
 */
#include "DisplayScale.h"
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "SharedTextStyleScope.h"
#include "Title.h"

namespace
{
using TitleTest = DisplayScaleTest;

juce::Image paintedText (Title& title)
{
    // The canvas starts transparent and reaches 300 x 100 beyond the title, so text that runs past
    // the title's own bounds is still captured.
    juce::Image canvas (juce::Image::ARGB, title.getWidth() + 300, title.getHeight() + 100, true);
    juce::Graphics g (canvas);
    title.paint (g);  // its own drawing only: the icon is a child
    return canvas;
}
}  // namespace

TEST_F (TitleTest, setupShowsTheIconAtItsPixelSizeTimesTheScaleUntilTheFirstResize)
{
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        const auto icon = loadImageByName ("title_icon");
        Title title;
        title.setup (icon, "Veln");
        // The cast truncates, and the side follows the scale: at 2 the icon covers twice its pixel
        // width in the title's coordinates.
        const int side = static_cast<int> (static_cast<float> (icon.getWidth()) * scale);
        EXPECT_EQ (title.getIcon().getBounds(), juce::Rectangle<int> (0, 0, side, side)) << scale;
        ASSERT_EQ (title.getNumChildComponents(), 1) << "the vector icon is never shown";
        const auto* shown = dynamic_cast<juce::ImageComponent*> (title.getChildComponent (0));
        ASSERT_NE (shown, nullptr);
        EXPECT_TRUE (shown->isVisible());
        EXPECT_EQ (shown->getImage(), icon);
        EXPECT_EQ (shown->getImagePlacement(), juce::RectanglePlacement (juce::RectanglePlacement::centred));
        EXPECT_FALSE (title.usesVectorIcon());
        EXPECT_EQ (title.getTitleImage(), nullptr);
        EXPECT_EQ (maximumAlpha (paintedText (title)), 0) << "nothing before the first resize";
    }
}

TEST_F (TitleTest, theTextIsSizedAndPlacedByTheTitlesShape)
{
    SharedTextStyleScope style;
    struct Case
    {
        // The text size is 0.4 of the shorter side for the tall shape (64 * 0.4 = 25.6) and 0.6
        // for the others (64 * 0.6 = 38.4). Beside the icon, x is the icon's width plus 5: 64 + 5
        // = 69.
        const char* what;
        int width, height;
        float textSize;
        int textX;
        bool centredVertically;  // else at y = icon height + 5
    };
    // 64 x 112 is the title in the 1000 x 320 window; a square one counts as wide.
    for (const Case& c : { Case{ "tall", 64, 112, 25.6f, 14, false }, Case{ "wide", 185, 64, 38.4f, 69, true },
                           Case{ "square", 100, 100, 60.0f, 105, true } })
    {
        Title title;
        title.setup (loadImageByName ("title_icon"), "Veln");
        title.setBounds (5, 5, c.width, c.height);

        const int m = std::min (c.width, c.height);
        EXPECT_EQ (title.getIcon().getBounds(), juce::Rectangle<int> (0, 0, m, m)) << c.what;

        const auto expected = style->renderTextToImage ("Veln", c.textSize, 0.6f, -1.0f, -1.0f);
        ASSERT_NE (title.getTitleImage(), nullptr);
        EXPECT_TRUE (samePixels (*title.getTitleImage(), *expected)) << c.what;

        // Centring truncates the half pixel: a 41 pixel high image in a height of 64 gives 32 -
        // 20.5 = 11.5, so y is 11.
        const int y = c.centredVertically ? static_cast<int> (c.height * 0.5 - expected->getHeight() * 0.5) : m + 5;
        EXPECT_EQ (title.getTextPosition(), juce::Point<int> (c.textX, y)) << c.what;

        // The text is painted there, clear of the icon.
        const auto painted = paintedText (title);
        const auto area = paintedArea (painted);
        EXPECT_TRUE (juce::Rectangle<int> (c.textX, y, expected->getWidth(), expected->getHeight()).contains (area))
            << c.what << " " << area.toString();
        // Containment alone would accept a few stray pixels, so the painted part must also span
        // more than half the image.
        EXPECT_GT (area.getWidth(), expected->getWidth() / 2) << c.what;
        EXPECT_FALSE (area.intersects (title.getIcon().getBounds())) << c.what;
    }
}

TEST_F (TitleTest, eachResizeRendersTheTextAnewAtTheScale)
{
    SharedTextStyleScope style;
    Title title;
    title.setup (loadImageByName ("title_icon"), "Veln");
    title.setSize (64, 112);
    // Kept as a number because the next resize replaces the image.
    const int tallWidth = title.getTitleImage()->getWidth();
    title.setSize (185, 64);
    EXPECT_GT (title.getTitleImage()->getWidth(), tallWidth);

    setScale (2.0f);
    title.setSize (64, 112);
    // The logical size is still 25.6, but this must be rendered after setScale to come out at the
    // doubled scale. The width bound of 1.5 leaves room for rounding below the expected factor of
    // about 2.
    const auto expected = style->renderTextToImage ("Veln", 25.6f, 0.6f, -1.0f, -1.0f);
    EXPECT_TRUE (samePixels (*title.getTitleImage(), *expected));
    EXPECT_GT (expected->getWidth(), tallWidth * 3 / 2) << "device pixels";
    // Still below the icon, in logical units.
    EXPECT_EQ (title.getTextPosition(), juce::Point<int> (14, 69));
}
