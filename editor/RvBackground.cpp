/*
 * Paints the paper and the picture behind the editor, and derives from the title and logo the
 * areas left for controls. setup supplies the images and child components; resized then refits the
 * picture, chooses its transform and places title and logo. The area getters read those children's
 * current bounds, so they have to be called after resized.
 */
#include "RvBackground.h"

#include "DisplayScale.h"

#include <algorithm>

namespace
{
juce::Image rescaledPicture (const juce::Image& picture, int width, int height)
{
    // A missing picture or an empty size yields a null image, which paint skips.
    if (!picture.isValid() || width <= 0 || height <= 0)
        return {};
    return picture.rescaled (width, height, juce::Graphics::highResamplingQuality);
}

// The same picture at the same size is the same rescale: the editor's first layout asks for the
// size that setup has just made, and a high-quality rescale of the picture takes milliseconds.
juce::Image rescaledPicture (const juce::Image& picture, int width, int height, juce::Image current)
{
    // Compares the size alone, so current must come from the same picture. setup, which may bring
    // a new picture, therefore calls the overload without this shortcut.
    if (current.isValid() && current.getWidth() == width && current.getHeight() == height)
        return current;
    return rescaledPicture (picture, width, height);
}

// The title's proportions (109 / 192 wide, 177 / 410 tall) as single-precision constants.
const double wideTitleAspect = static_cast<double> (109.0f / 192.0f);
const double tallTitleAspect = static_cast<double> (177.0f / 410.0f);
}  // namespace

RvBackground::RvBackground() = default;

RvBackground::~RvBackground() = default;

void RvBackground::setup (juce::Image background, juce::Image paper, juce::Rectangle<int> reference,
                          Logo::LogoCallback* logoCallback)
{
    imageTransform = juce::AffineTransform::rotation (0.0f);
    backgroundImage = std::move (background);
    paperTexture = std::move (paper);
    scaledBackground = rescaledPicture (backgroundImage, reference.getWidth(), reference.getHeight());

    title.setup (loadImageByName ("title_icon"), "Veln");
    addAndMakeVisible (title);
    logo.setup (logoCallback);
    addAndMakeVisible (logo);
}

void RvBackground::paint (juce::Graphics& g)
{
    if (paperTexture.isValid())
    {
        g.setTiledImageFill (paperTexture, 0, 0, 1.0f);
        g.fillAll();
    }
    if (scaledBackground.isValid())
    {
        // Restores full opacity for the picture after the paper's fill, whichever of the two
        // images is present.
        g.setOpacity (1.0f);
        g.drawImageTransformed (scaledBackground, imageTransform, false);
    }
}

void RvBackground::resized()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto wd = static_cast<double> (w);
    const auto hd = static_cast<double> (h);

    if (h > w)
    {
        // Turned clockwise: the picture's top edge runs down the component's right edge.
        imageTransform = juce::AffineTransform::rotation (1.5707964f).translated (w, 0.0f);
        // Width and height are swapped because the turn exchanges them. The rotation alone would
        // put the picture left of x = 0, and the shift by w brings it back: in a 400 x 600
        // component a 600 x 400 picture has its corner (0, 0) at (400, 0) and (600, 0) at (400,
        // 600).
        scaledBackground = rescaledPicture (backgroundImage, getHeight(), getWidth(), std::move (scaledBackground));
    }
    else
    {
        imageTransform = juce::AffineTransform();
        scaledBackground = rescaledPicture (backgroundImage, getWidth(), getHeight(), std::move (scaledBackground));
    }

    // A height of 600 in landscape gives a title of 120 x 211; a width of 600 in portrait gives
    // 347 x 120. A square component takes the second shape although its picture is not turned.
    if (w > h)
        title.setBounds (5, 5, static_cast<int> (hd * 0.2), static_cast<int> (hd * 0.2 / wideTitleAspect));
    else
        title.setBounds (5, 5, static_cast<int> (wd * 0.25 / tallTitleAspect), static_cast<int> (wd * 0.2));

    // The logo is a fifth of the shorter side wide and a fifth of that high: 120 x 24 for a side
    // of 600. Its layers are sized here too, as the logo does not resize them itself.
    const float m = std::min (w, h);
    const auto logoWidth = static_cast<float> (static_cast<double> (m) * 0.2);
    const float logoHeight = logoWidth * 0.2f;
    const int lw = static_cast<int> (logoWidth);
    const int lh = static_cast<int> (logoHeight);
    logo.setSize (lw, lh);
    logo.getNormalLayer().setSize (lw, lh);
    logo.getPressedLayer().setSize (lw, lh);
    logo.setTopLeftPosition (static_cast<int> (w - 5.0f - logoWidth), static_cast<int> (h - 5.0f - logoHeight));
    logo.repaint();
}

int RvBackground::iconAllowance() const
{
    // An icon 200 wide counts as 100 when it is a vector and as 160 otherwise.
    const float share = title.usesVectorIcon() ? 0.5f : 0.8f;
    return static_cast<int> (static_cast<float> (title.getIcon().getWidth()) * share);
}

juce::Rectangle<int> RvBackground::getContentArea() const
{
    const auto t = title.getBounds();
    const auto l = logo.getBounds();
    const int width = getWidth();
    const int height = getHeight();
    if (width > height)
    {
        // Starts 40 right of the title and ends 30 left of the logo's centre, so the area may
        // reach over the logo's left half horizontally; its bottom lies the logo's height above
        // the component's bottom.
        const int x = t.getRight() + 40;
        const int y = static_cast<int> (t.getHeight() * 0.15 + t.getY());
        const int right = static_cast<int> (l.getWidth() * 0.5 + l.getX() - 30);
        return { x, y, right - x, height - l.getHeight() - y };
    }
    const int y = t.getBottom() + 30;
    const int x = static_cast<int> (iconAllowance() * 0.5 + t.getX());
    const int right = static_cast<int> (l.getWidth() * 0.5 + l.getX());
    // Ends 55 higher than the landscape area would, and at the logo's centre without the 30
    // margin.
    return { x, y, right - x, height - l.getHeight() - y - 55 };
}

juce::Rectangle<int> RvBackground::getSecondaryArea() const
{
    const auto t = title.getBounds();
    const int y = t.getBottom() + 5;
    // Leaves 5 free at the bottom; the width is the icon's share plus the title's own left offset.
    return { 5, y, iconAllowance() + t.getX(), getHeight() - y - 5 };
}
