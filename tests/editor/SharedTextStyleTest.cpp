/*
 * Checks the text style that the controls share: how long its one instance lives, which font and
 * pencil band a size gets, where a text lands, and how large a rendered text image becomes. Most
 * tests hold the instance through a SharedTextStyleScope, draw or render a text, and then measure
 * the painted pixels or read the state that the call left on the painter or the graphics. The
 * expected figures follow from the display scale, so a test that depends on one sets it before
 * drawing. Joins and releases must balance, because the lifetime test starts by requiring that no
 * instance exists.
 */
#include "DisplayScale.h"
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "SharedTextStyle.h"
#include "SharedTextStyleScope.h"
#include "Snapshot.h"

namespace
{
using SharedTextStyleTest = DisplayScaleTest;

juce::Image canvas (int w, int h)
{
    // The image is cleared to transparent, so whatever a probe finds painted later was put there
    // by the text alone.
    return juce::Image (juce::Image::ARGB, w, h, true);
}

// The painted extent of drawText's result for one text.
juce::Rectangle<int> drawnArea (SharedTextStyle& style, const juce::String& text, float size, juce::Rectangle<int> area,
                                bool vertical, int canvasSize = 200)
{
    // A text that ran past the canvas would be clipped and measured too small, so the areas passed
    // in have to leave room within 200 by 200 pixels.
    auto image = canvas (canvasSize, canvasSize);
    juce::Graphics g (image);
    style.drawText (g, text, size, area, juce::Justification::centred, getDisplayScale(), 0.9f, 0.5f, vertical);
    return paintedArea (image);
}
}  // namespace

TEST_F (SharedTextStyleTest, theSharedInstanceLivesFromTheFirstJoinToTheLastRelease)
{
    // An assertion that stops the test: an instance left over from elsewhere would make the counts
    // of 1 and 2 below wrong and would keep its own fonts.
    ASSERT_EQ (SharedTextStyle::getInstance(), nullptr);
    const auto slab = embeddedFont ("Enyo_otf"), comic = embeddedFont ("Pistara_otf");
    const auto fill = embeddedImage ("filltexture_png"), paper = embeddedImage ("papper_png");

    auto* first = SharedTextStyle::getOrCreate (slab, comic, fill);
    EXPECT_EQ (SharedTextStyle::getInstance(), first);
    EXPECT_EQ (SharedTextStyle::getReferenceCount(), 1);

    // A second editor joins: the first one's fonts and texture stay.
    EXPECT_EQ (SharedTextStyle::getOrCreate (comic, slab, paper), first);
    EXPECT_EQ (SharedTextStyle::getReferenceCount(), 2);
    // Size 20 lies above the border of 16 and size 10 below it, so the two lines read back the
    // first and the second font argument. The typefaces are compared by pointer, which shows that
    // the second join, with the fonts swapped, replaced neither.
    EXPECT_EQ (first->getFontForSize (20).getTypefacePtr(), slab.getTypefacePtr());
    EXPECT_EQ (first->getFontForSize (10).getTypefacePtr(), comic.getTypefacePtr());
    EXPECT_EQ (first->getFillTexture(), fill);

    // The count goes from 2 to 1 here and the instance stays; only the next release, from 1 to 0,
    // ends it.
    SharedTextStyle::release();
    EXPECT_EQ (SharedTextStyle::getInstance(), first);
    SharedTextStyle::release();
    EXPECT_EQ (SharedTextStyle::getInstance(), nullptr);
    EXPECT_EQ (SharedTextStyle::getReferenceCount(), 0);

    // After the count has reached zero the arguments count again. The new instance is told apart
    // by its swapped font and its other texture, not by its address, which an allocator may hand
    // out a second time.
    auto* second = SharedTextStyle::getOrCreate (comic, slab, paper);
    EXPECT_EQ (second->getFontForSize (20).getTypefacePtr(), comic.getTypefacePtr());
    EXPECT_EQ (second->getFillTexture(), paper);
    SharedTextStyle::release();
    EXPECT_EQ (SharedTextStyle::getInstance(), nullptr);
}

TEST_F (SharedTextStyleTest, sizesBelowSixteenTakeTheNarrowedSmallFontAndBothFontsTakeTheKerning)
{
    SharedTextStyleScope style;
    const auto smallTypeface = embeddedFont ("Pistara_otf").getTypefacePtr()->getName();
    EXPECT_EQ (style->getFontForSize (15).getTypefaceName(), smallTypeface);
    EXPECT_EQ (style->getFontForSize (15).getHorizontalScale(), 0.8f);
    // 16 itself already belongs to the large font, which keeps its full width.
    EXPECT_NE (style->getFontForSize (16).getTypefaceName(), smallTypeface);
    EXPECT_EQ (style->getFontForSize (16).getHorizontalScale(), 1.0f);

    // The result is dropped on purpose: asking for 25 twice must still give 1 / 25 = 0.04, so the
    // kerning is set anew and does not add up. The call for size 3 in between must not leak into
    // the next one either.
    style->getFontForSize (25);
    EXPECT_EQ (style->getFontForSize (25).getExtraKerningFactor(), 0.04f);
    EXPECT_EQ (style->getFontForSize (3).getExtraKerningFactor(), 1.0f / 3);
    EXPECT_EQ (style->getFontForSize (25).getExtraKerningFactor(), 0.04f);
    EXPECT_EQ (style->getFontForSize (10).getExtraKerningFactor(), 0.1f);
    EXPECT_EQ (style->getFontForSize (16).getExtraKerningFactor(), 1.0f / 16);
}

TEST_F (SharedTextStyleTest, drawTextChoosesTheFontForTheSizeOverTheRenderScaleAndLeavesItOnTheGraphics)
{
    SharedTextStyleScope style;
    const auto smallTypeface = embeddedFont ("Pistara_otf").getTypefacePtr()->getName();
    struct Case
    {
        float size, renderScale;
        bool small;
    };
    // The choice goes by size / renderScale: 31 / 2 = 15.5 is small and 32 / 2 = 16 is not. 15.9
    // stays small, so the quotient is not rounded up to 16.
    for (const Case& c : { Case{ 31, 2, true }, Case{ 32, 2, false }, Case{ 15.9f, 1, true }, Case{ 16, 1, false } })
    {
        auto image = canvas (100, 40);
        juce::Graphics g (image);
        style->drawText (g, "Reso", c.size, { 0, 0, 100, 40 }, juce::Justification::centred, c.renderScale, 0.9f, 0.5f,
                         false);
        EXPECT_EQ (g.getCurrentFont().getTypefaceName() == smallTypeface, c.small) << c.size;
        // The scale only takes part in choosing the font; the height stays the size as passed, 31
        // and not 15.5.
        EXPECT_EQ (g.getCurrentFont().getHeight(), c.size);
    }
}

TEST_F (SharedTextStyleTest, thePencilThicknessGoesBySizeAndScale)
{
    SharedTextStyleScope style;
    struct Case
    {
        float size, factor;
    };
    for (float scale : { 1.0f, 2.0f })
    {
        // The style already exists when the scale changes, so the thickness has to come from the
        // scale at the time of the call and not from the time of creation.
        setScale (scale);
        // The band is scale * factor - 0.5, and the factor steps up at exactly 20 and 35. Size 20
        // gives 2.5 at scale 1 and 5.5 at scale 2; the steps lie at the same sizes for both
        // scales.
        for (const Case& c : { Case{ 10, 2 }, Case{ 19.99f, 2 }, Case{ 20, 3 }, Case{ 34.99f, 3 }, Case{ 35, 4 } })
        {
            auto image = canvas (200, 60);
            juce::Graphics g (image);
            style->drawText (g, "Attack", c.size, { 0, 0, 200, 60 }, juce::Justification::centred, scale, 0.8f, 0.5f,
                             false);
            EXPECT_EQ (style->getPainter().getThickness(), scale * c.factor - 0.5f) << c.size << " at " << scale;
            EXPECT_EQ (style->getPainter().opacity, 0.8f / scale);
            // An opacity other than the 0.8 above shows that this call sets the painter itself: at
            // scale 2 it becomes 0.6 / 2 = 0.3, where drawText left 0.4.
            style->renderTextToImage ("Attack", c.size, 0.6f, -1, -1);
            EXPECT_EQ (style->getPainter().getThickness(), scale * c.factor - 0.5f) << c.size << " at " << scale;
            EXPECT_EQ (style->getPainter().opacity, 0.6f / scale);
            // Rendering leaves no strokes behind in the shared painter, where a later text would
            // find them.
            EXPECT_TRUE (style->getPainter().strokes.empty());
        }
    }
}

TEST_F (SharedTextStyleTest, aHorizontalTextStaysInItsAreaAndAnEmptyOneDrawsNothing)
{
    SharedTextStyleScope style;
    const juce::Rectangle<int> area (60, 50, 80, 20);
    const auto drawn = drawnArea (*style, "Chorus", 14, area, false);
    EXPECT_FALSE (drawn.isEmpty());
    // One pixel of slack, since the pencil strokes stand across the outline and reach a little
    // beyond it.
    EXPECT_TRUE (area.expanded (1).contains (drawn)) << drawn.toString();
    // Centred: as much room on the left as on the right.
    EXPECT_NEAR (drawn.getX() - area.getX(), area.getRight() - drawn.getRight(), 2);
    EXPECT_TRUE (drawnArea (*style, "", 14, area, false).isEmpty());
}

TEST_F (SharedTextStyleTest, aVerticalTextStandsAtTheLeftEdgeCentredOnTheTopOfItsHorizontalLayout)
{
    SharedTextStyleScope style;
    const auto horizontal = drawnArea (*style, "Grain", 12, { 60, 80, 100, 20 }, false);
    const auto near = drawnArea (*style, "Grain", 12, { 0, 80, 100, 20 }, true);
    const auto far = drawnArea (*style, "Grain", 12, { 60, 80, 100, 20 }, true);

    EXPECT_EQ (far, near);  // the area's x plays no part
    // Size 12 has a band of 2 - 0.5 = 1.5, hence the half band of 0.75 below: 2 - 0.75 = 1.25,
    // which falls in pixel column 1.
    EXPECT_GT (far.getHeight(), far.getWidth());
    // The outline's left edge is at x = 2; the strokes reach half a band (0.75) beyond it.
    EXPECT_EQ (far.getX(), 1);
    EXPECT_NEAR (far.getCentreY(), horizontal.getY(), 2);
    // The quarter turn swaps the extents, so the length of the word becomes its height.
    EXPECT_NEAR (far.getHeight(), horizontal.getWidth(), 3);
}

TEST_F (SharedTextStyleTest, aRenderedTextIsItsBoundsPlusOneBandAndHoldsTheTextHalfABandIn)
{
    SharedTextStyleScope style;
    for (float scale : { 1.0f, 1.25f, 2.0f })
    {
        setScale (scale);
        // The spaces around the G have no outline. They shift the glyph but add nothing to the
        // bounds, so this image is as narrow as the letter and its band.
        for (const auto& [text, size] :
             { std::pair{ "SOFT", 10.0f }, std::pair{ " G ", 18.0f }, std::pair{ "Veln", 30.0f } })
        {
            const auto image = style->renderTextToImage (text, size, 0.9f, -1, -1);
            // Read after the render, because that call is what sets the thickness for this size
            // and scale.
            const float band = style->getPainter().getThickness();

            // The same layout as the image's: one line of the font at the image's pixel size.
            auto font = style->getFontForSize (static_cast<int> (size));
            font.setHeight (scale * size);
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, text, 0, 0);
            juce::Path path;
            glyphs.createPath (path);
            const auto bounds = path.getBounds();
            // The outline is moved to start half a band in, then its size is rounded, and the sum
            // with the band is cut to whole pixels: an outline 30.4 wide with a band of 1.5 gives
            // 30 + 1.5 = 31.5, so 31.
            const auto rounded = bounds.translated (band / 2 - bounds.getX(), band / 2 - bounds.getY()).toNearestInt();
            EXPECT_EQ (image->getWidth(), static_cast<int> (static_cast<float> (rounded.getWidth()) + band)) << text;
            EXPECT_EQ (image->getHeight(), static_cast<int> (static_cast<float> (rounded.getHeight()) + band)) << text;

            // Strokes reach the image's edges, but none is cut off.
            const auto drawn = paintedArea (*image);
            EXPECT_LE (drawn.getX(), 1) << text << " at " << scale;
            EXPECT_LE (drawn.getY(), 1) << text << " at " << scale;
            EXPECT_GE (drawn.getRight(), image->getWidth() - 1) << text << " at " << scale;
            EXPECT_GE (drawn.getBottom(), image->getHeight() - 1) << text << " at " << scale;
        }
    }
}

TEST_F (SharedTextStyleTest, minimumSizesWidenTheImageAndMoveTheTextByTheOffsetOverTheScale)
{
    SharedTextStyleScope style;
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        const auto natural = style->renderTextToImage ("Wave", 12, 0.9f, -1, -1);
        const auto naturalDrawn = paintedArea (*natural);
        const int w = natural->getWidth(), h = natural->getHeight();

        // A minimum width is logical, a minimum height is in image pixels.
        const float minimumWidth = static_cast<float> (w) / scale + 40;
        const float minimumHeight = static_cast<float> (h) + 30;
        const auto wide = style->renderTextToImage ("Wave", 12, 0.9f, minimumWidth, minimumHeight);
        const int widened = static_cast<int> (scale * minimumWidth);
        EXPECT_EQ (wide->getWidth(), widened) << scale;
        EXPECT_EQ (wide->getHeight(), static_cast<int> (minimumHeight)) << scale;
        // Half of the added room on each side: the height grows by 30 pixels, so the offset is 15.
        // The text moves by the offset over the scale, at scale 2 by 7.5, cut to 7, which the
        // tolerance of 1 below allows for.
        const int offsetX = (widened - w) / 2, offsetY = 15;
        const auto moved = naturalDrawn.translated (static_cast<int> (static_cast<float> (offsetX) / scale),
                                                    static_cast<int> (static_cast<float> (offsetY) / scale));
        EXPECT_NEAR (paintedArea (*wide).getX(), moved.getX(), 1) << scale;
        EXPECT_NEAR (paintedArea (*wide).getY(), moved.getY(), 1) << scale;

        // Minimums that the text already meets, or of 1 and less, change nothing.
        for (const auto& [mw, mh] : { std::pair{ 1.0f, 1.0f }, std::pair{ static_cast<float> (w) / scale - 1, 2.0f } })
        {
            const auto same = style->renderTextToImage ("Wave", 12, 0.9f, mw, mh);
            EXPECT_TRUE (samePixels (*same, *natural)) << scale << " " << mw;
        }
    }
}

TEST_F (SharedTextStyleTest, theFiguresOfAWidenedImageAtScaleTwo)
{
    // A text whose image is 120 pixels wide at scale 2, given a minimum width of 100: 200 pixels,
    // ox 40, the text 20 pixels right of where it would be.
    setScale (2.0f);
    SharedTextStyleScope style;
    float size = 0;
    // The width depends on the font's outlines, so the size is searched for in steps of 0.125, and
    // the loop ends at the first one that gives 120 pixels.
    for (float s = 10; s < 40 && size == 0; s += 0.125f)
        if (style->renderTextToImage ("Volume", s, 0.9f, -1, -1)->getWidth() == 120)
            size = s;
    ASSERT_GT (size, 0.0f) << "no size gives a 120-pixel image";
    const auto natural = style->renderTextToImage ("Volume", size, 0.9f, -1, -1);
    const auto wide = style->renderTextToImage ("Volume", size, 0.9f, 100, -1);
    EXPECT_EQ (wide->getWidth(), 200);
    EXPECT_EQ (wide->getHeight(), natural->getHeight());
    EXPECT_NEAR (paintedArea (*wide).getX() - paintedArea (*natural).getX(), 20, 1);
}

TEST_F (SharedTextStyleTest, anEmptyTextRendersATransparentImageOfOneBand)
{
    SharedTextStyleScope style;
    struct Case
    {
        float scale, size;
        int side;
    };
    // With no outline the side is the band cut to whole pixels: 1.5 gives 1, 2.5 gives 2, 3.5
    // gives 3 and 7.5 gives 7.
    for (const Case& c : { Case{ 1, 12, 1 }, Case{ 1, 25, 2 }, Case{ 2, 12, 3 }, Case{ 2, 40, 7 } })
    {
        setScale (c.scale);
        const auto image = style->renderTextToImage ("", c.size, 0.9f, -1, -1);
        EXPECT_EQ (image->getWidth(), c.side) << c.scale << " " << c.size;
        EXPECT_EQ (image->getHeight(), c.side) << c.scale << " " << c.size;
        EXPECT_TRUE (paintedArea (*image).isEmpty());
    }
}

// A guard of the look, not its truth (VELN_UPDATE_SNAPSHOTS=1 rewrites it): the sizes the controls
// use, from a switch's title to the volume knob's.
TEST_F (SharedTextStyleTest, textsLookAsTheyDid)
{
    SharedTextStyleScope style;
    auto image = canvas (150, 84);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xfff4eedf));
    // Sizes 9 and 11 take the small font, 16 and 23 the large one, and 23 also the next thicker
    // band. The four areas do not overlap, so a change in one text stays in its own row.
    style->drawText (g, "VEL MOD", 9, { 0, 2, 150, 12 }, juce::Justification::centred, 1, 0.75f, 0.5f, false);
    style->drawText (g, "Attack", 11, { 0, 16, 150, 14 }, juce::Justification::centred, 1, 0.9f, 0.5f, false);
    style->drawText (g, "Highcut", 16, { 0, 32, 150, 20 }, juce::Justification::centred, 1, 0.8f, 0.5f, false);
    style->drawText (g, "Volume", 23, { 0, 54, 150, 30 }, juce::Justification::centred, 1, 0.7f, 0.5f, false);
    EXPECT_EQ (compareWithSnapshot (image, "text_style"), "");
}
