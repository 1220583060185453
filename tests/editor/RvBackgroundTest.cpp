/*
 * Drives a background component through its public calls and checks three things: where its parts
 * land, which pixels it paints, and that a click on its logo reaches the callback. Each test first
 * hands setup a picture, a paper image, a reference rectangle and a callback, and most then give
 * the component a size, from which layout, scaled picture and turn follow. Small synthetic images
 * with known colours make a wrong turn, stretch or tile offset visible at single pixels. Only the
 * last test uses the embedded artwork, compared with a stored snapshot.
 */
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "RvBackground.h"
#include "SharedTextStyleScope.h"
#include "Snapshot.h"
#include "SyntheticMouse.h"

namespace
{
using RvBackgroundTest = DisplayScaleTest;

using Rect = juce::Rectangle<int>;

// A picture whose quarters tell where each corner went: red top left, green top right, blue
// bottom left, white bottom right.
juce::Image quarteredPicture()
{
    // Twice as wide as high, so the stretch to 1000 x 320 is uneven. Each quarter is one flat
    // colour, so resampling can blend colours only near the borders between quarters.
    juce::Image picture (juce::Image::ARGB, 200, 100, true);
    juce::Graphics g (picture);
    g.setColour (juce::Colours::red);
    g.fillRect (0, 0, 100, 50);
    g.setColour (juce::Colours::lime);
    g.fillRect (100, 0, 100, 50);
    g.setColour (juce::Colours::blue);
    g.fillRect (0, 50, 100, 50);
    g.setColour (juce::Colours::white);
    g.fillRect (100, 50, 100, 50);
    return picture;
}

// A 3 x 2 paper whose six pixels differ, so that a misplaced tile shows.
juce::Image tinyPaper()
{
    // Red is 10, 50 or 90 by column and green is 20 or 110 by row, so a single pixel tells both
    // its column and its row. All six are opaque.
    juce::Image paper (juce::Image::ARGB, 3, 2, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            paper.setPixelAt (
                x, y,
                juce::Colour (static_cast<juce::uint8> (40 * x + 10), static_cast<juce::uint8> (90 * y + 20), 200));
    return paper;
}

// The background's own drawing, without its title and logo.
juce::Image paintedBackground (RvBackground& background)
{
    // The canvas starts fully transparent, so a pixel that paint leaves out would show up as alpha
    // 0. Calling paint directly skips the child components, which JUCE draws separately.
    juce::Image canvas (juce::Image::ARGB, background.getWidth(), background.getHeight(), true);
    juce::Graphics g (canvas);
    background.paint (g);
    return canvas;
}

// Counts clicks instead of setting a flag, so that a callback fired on both press and release
// would be noticed.
struct CountingCallback : Logo::LogoCallback
{
    void logoClicked() override { ++clicks; }
    int clicks = 0;
};
}  // namespace

TEST_F (RvBackgroundTest, titleLogoAndTheAreasFollowTheWindowsShape)
{
    SharedTextStyleScope style;
    struct Case
    {
        int width, height;
        Rect title, icon, logo, content, secondary;
        bool turned;
    };
    // With s as the shorter side, the icon is a square of s / 5 and the logo is s / 5 wide and s /
    // 25 high, 5 pixels from the right and bottom edges. At 1000 x 320 that gives 64 and 12.8,
    // hence the logo's y of 320 - 5 - 12.8 = 302.2, cut to 302. The secondary area begins 5 pixels
    // below the title. The square window pairs the lying title of the tall layout with the
    // unturned picture of the wide one.
    const Case cases[] = {
        { 1000,
          320,
          { 5, 5, 64, 112 },
          { 0, 0, 64, 64 },
          { 931, 302, 64, 12 },
          { 109, 21, 824, 287 },
          { 5, 122, 56, 193 },
          false },
        { 320,
          1000,
          { 5, 5, 185, 64 },
          { 0, 0, 64, 64 },
          { 251, 982, 64, 12 },
          { 30, 99, 253, 834 },
          { 5, 74, 56, 921 },
          true },
        { 500,
          500,
          { 5, 5, 289, 100 },
          { 0, 0, 100, 100 },
          { 395, 475, 100, 20 },
          { 45, 135, 400, 290 },
          { 5, 110, 85, 385 },
          false },
        { 800,
          600,
          { 5, 5, 120, 211 },
          { 0, 0, 120, 120 },
          { 675, 571, 120, 24 },
          { 165, 36, 540, 540 },
          { 5, 221, 101, 374 },
          false },
    };
    for (const auto& c : cases)
    {
        const auto size = juce::String (c.width) + " x " + juce::String (c.height);
        RvBackground background;
        CountingCallback owner;
        background.setup (quarteredPicture(), tinyPaper(), { 0, 0, 1000, 320 }, &owner);
        background.setSize (c.width, c.height);

        EXPECT_EQ (background.getTitle().getBounds(), c.title) << size;
        EXPECT_EQ (background.getTitle().getIcon().getBounds(), c.icon) << size;
        auto& logo = background.getLogo();
        EXPECT_EQ (logo.getBounds(), c.logo) << size;
        // Layer bounds are relative to the logo, so both start at 0, 0 wherever the logo stands.
        // Their cached images must match in size, or the layer would be drawn cropped or
        // stretched.
        for (auto* layer : { &logo.getNormalLayer(), &logo.getPressedLayer() })
        {
            EXPECT_EQ (layer->getBounds(), Rect (0, 0, c.logo.getWidth(), c.logo.getHeight())) << size;
            EXPECT_EQ (layer->getCachedImage()->getBounds(), layer->getBounds()) << size;
        }
        EXPECT_EQ (background.getContentArea(), c.content) << size;
        EXPECT_EQ (background.getSecondaryArea(), c.secondary) << size;

        const auto& picture = background.getScaledBackground();
        // A turned picture is scaled with its sides swapped: for a 320 x 1000 component it is 1000
        // x 320, and the transform then stands it upright.
        EXPECT_EQ (picture.getWidth(), c.turned ? c.height : c.width) << size;
        EXPECT_EQ (picture.getHeight(), c.turned ? c.width : c.height) << size;
        // The picture covers the component either way.
        const auto covered = juce::Rectangle<float> (0, 0, (float)picture.getWidth(), (float)picture.getHeight())
                                 .transformedBy (background.getImageTransform());
        // A bare rotation about the origin would push the picture outside the component, so the
        // left and top edges are checked as well as the size. The tolerance absorbs the float
        // error of the rotation.
        EXPECT_NEAR (covered.getX(), 0, 1e-3) << size;
        EXPECT_NEAR (covered.getY(), 0, 1e-3) << size;
        EXPECT_NEAR (covered.getWidth(), c.width, 1e-3) << size;
        EXPECT_NEAR (covered.getHeight(), c.height, 1e-3) << size;
    }
}

TEST_F (RvBackgroundTest, thePictureIsStretchedOverTheComponentAndTurnedClockwiseWhenTallerThanWide)
{
    struct Case
    {
        int width, height;
        // The colours at the top left, top right, bottom left and bottom right corners.
        juce::Colour corners[4];
    };
    namespace C = juce::Colours;
    // Clockwise means that the picture's top left goes to the top right: red moves there, lime to
    // the bottom right, white to the bottom left and blue to the top left. A counter-clockwise
    // turn would put lime at the top left instead.
    for (const Case& c : { Case{ 1000, 320, { C::red, C::lime, C::blue, C::white } },
                           Case{ 500, 500, { C::red, C::lime, C::blue, C::white } },
                           Case{ 320, 1000, { C::blue, C::red, C::white, C::lime } } })
    {
        RvBackground background;
        background.setup (quarteredPicture(), tinyPaper(), { 0, 0, 1000, 320 }, nullptr);
        background.setSize (c.width, c.height);
        const auto canvas = paintedBackground (background);
        // Sampling 10 pixels inside each corner stays clear of the blended borders between
        // quarters, so exact colours can be demanded.
        const int r = c.width - 10, b = c.height - 10;
        const juce::Point<int> at[4] = { { 10, 10 }, { r, 10 }, { 10, b }, { r, b } };
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (canvas.getPixelAt (at[i].x, at[i].y), c.corners[i])
                << c.width << " x " << c.height << " corner " << i;
    }
}

TEST_F (RvBackgroundTest, thePaperIsTiledFromTheOriginUnderThePicture)
{
    const auto paper = tinyPaper();
    RvBackground background;
    CountingCallback owner;

    // Without a picture only the paper shows.
    background.setup ({}, paper, { 0, 0, 1000, 320 }, &owner);
    // An empty picture must stay empty both after setup and after resizing; neither step may try
    // to scale it.
    EXPECT_FALSE (background.getScaledBackground().isValid());
    background.setSize (40, 20);
    EXPECT_FALSE (background.getScaledBackground().isValid());
    const auto bare = paintedBackground (background);
    // 40 is no multiple of 3, so the last column shows a cut tile. An assertion is used so that
    // the first wrong pixel ends the test instead of reporting up to 800.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (bare.getPixelAt (x, y), paper.getPixelAt (x % 3, y % 2)) << x << "," << y;

    // A half-transparent picture lies over it.
    juce::Image veil (juce::Image::ARGB, 10, 10, true);
    // One even colour, so stretching 10 x 10 to 41 x 20 cannot alter it and only the blend with
    // the paper is measured.
    veil.clear (veil.getBounds(), juce::Colours::black.withAlpha (0.5f));
    RvBackground veiledBackground;
    veiledBackground.setup (veil, paper, { 0, 0, 1000, 320 }, &owner);
    veiledBackground.setSize (41, 20);
    const auto veiled = paintedBackground (veiledBackground);
    // The points fall on three different paper pixels. At (20, 11) the paper pixel is (2, 1) with
    // red 90, green 110 and blue 200, which half black brings to about 45, 55 and 100; the
    // tolerance of 2 covers rounding in the blend.
    for (const auto& [x, y] : { std::pair{ 0, 0 }, std::pair{ 4, 1 }, std::pair{ 20, 11 } })
    {
        const auto expected = paper.getPixelAt (x % 3, y % 2).overlaidWith (juce::Colours::black.withAlpha (0.5f));
        const auto got = veiled.getPixelAt (x, y);
        EXPECT_NEAR (got.getRed(), expected.getRed(), 2);
        EXPECT_NEAR (got.getGreen(), expected.getGreen(), 2);
        EXPECT_NEAR (got.getBlue(), expected.getBlue(), 2);
        EXPECT_EQ (got.getAlpha(), 255);
    }
}

TEST_F (RvBackgroundTest, setupRescalesThePictureToTheReferenceSizeAndShowsTitleAndLogo)
{
    RvBackground background;
    CountingCallback owner;
    // The offset 30, 40 must not leak into the picture's size: using the right and bottom edges
    // would give 1030 x 360.
    background.setup (quarteredPicture(), tinyPaper(), { 30, 40, 1000, 320 }, &owner);
    EXPECT_EQ (background.getScaledBackground().getBounds(), Rect (0, 0, 1000, 320));
    EXPECT_TRUE (background.getImageTransform().isIdentity());
    ASSERT_EQ (background.getNumChildComponents(), 2);
    // Child order is also drawing order in JUCE, so the logo lies above the title should they ever
    // overlap.
    EXPECT_EQ (background.getChildComponent (0), &background.getTitle());
    EXPECT_EQ (background.getChildComponent (1), &background.getLogo());
    EXPECT_TRUE (background.getTitle().isVisible());
    EXPECT_TRUE (background.getLogo().isVisible());
    EXPECT_TRUE (background.getLogo().getNormalLayer().hasDrawable());

    // The logo tells the callback it was given.
    SyntheticMouse mouse (background.getLogo());
    mouse.press ({ 5, 5 });
    mouse.release ({ 5, 5 });
    EXPECT_EQ (owner.clicks, 1);
}

// The instrument's face as the editor sets it up: a guard of the look, not its truth.
TEST_F (RvBackgroundTest, theFaceLooksAsItDid)
{
    SharedTextStyleScope style;
    RvBackground background;
    CountingCallback owner;
    background.setup (embeddedImage ("lila_png"), embeddedImage ("papper_png"), { 0, 0, 1000, 320 }, &owner);
    background.setSize (1000, 320);

    juce::Image face (juce::Image::ARGB, 1000, 320, true);
    {
        // The graphics context lives in its own block so that it has finished with the image
        // before the comparison reads it.
        juce::Graphics g (face);
        // Unlike paintedBackground, this draws the children too, so title and logo are part of the
        // snapshot.
        background.paintEntireComponent (g, false);
    }
    EXPECT_EQ (compareWithSnapshot (face, "background_1000x320"), "");
}
