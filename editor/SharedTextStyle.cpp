/*
 * Turns text into glyph outlines, fills them with the tiled texture and traces them in pencil,
 * either straight into a graphics or into a new image. Both routes pick a font by size, set up the
 * shared painter, build a path, move it to its final place, then fill it and draw the strokes on
 * top. One counted instance holds the fonts, texture and painter, so getOrCreate must come before
 * any use.
 */
#include "SharedTextStyle.h"

#include "DisplayScale.h"

#include <algorithm>

SharedTextStyle* SharedTextStyle::instance = nullptr;
int SharedTextStyle::referenceCount = 0;

SharedTextStyle* SharedTextStyle::getOrCreate (juce::Font largeFont, juce::Font smallFont, juce::Image fillTexture)
{
    ++referenceCount;
    if (instance == nullptr)
        instance = new SharedTextStyle (std::move (largeFont), std::move (smallFont), std::move (fillTexture));
    return instance;
}

void SharedTextStyle::release()
{
    // Must pair with an earlier getOrCreate, or the count no longer tells when the last user has
    // gone.
    --referenceCount;
    if (referenceCount == 0)
    {
        delete instance;
        // Cleared so that getInstance reports null and the next getOrCreate builds a new instance.
        instance = nullptr;
    }
}

SharedTextStyle* SharedTextStyle::getInstance() noexcept
{
    return instance;
}

int SharedTextStyle::getReferenceCount() noexcept
{
    return referenceCount;
}

SharedTextStyle::SharedTextStyle (juce::Font large, juce::Font small, juce::Image texture)
    : largeFont (std::move (large)), smallFont (std::move (small)), fillTexture (std::move (texture))
{
    smallFont.setHorizontalScale (0.8f);
    painter = std::make_unique<PencilPainter> (4.0f, "pencil");
}

SharedTextStyle::~SharedTextStyle()
{
    painter.reset();
}

juce::Font& SharedTextStyle::getFontForSize (int size)
{
    // JUCE multiplies this factor by the font height, so 1 / size adds about one unit per glyph:
    // at size 12 it is 0.083, and 0.083 x 12 = 1. A size of 0 would divide by zero.
    const float kerning = 1.0f / static_cast<float> (size);
    smallFont.setExtraKerningFactor (kerning);
    largeFont.setExtraKerningFactor (kerning);
    return size < smallFontLimit ? smallFont : largeFont;
}

float SharedTextStyle::strokeThicknessFor (float fontSize, float scale) noexcept
{
    // At display scale 2, sizes 19, 20 and 35 give 4, 6 and 8.
    if (fontSize < 20.0f)
        return scale * 2.0f;
    if (fontSize < 35.0f)
        return scale * 3.0f;
    return scale * 4.0f;
}

void SharedTextStyle::queueOutline (const juce::Path& path)
{
    // 0.1 rather than JUCE's 0.6: the strokes follow the curves closely at small sizes.
    juce::PathFlatteningIterator segment (path, {}, 0.1f);
    while (segment.next())
        painter->strokes.push_back (painter->makeStroke (segment.x1, segment.y1, segment.x2, segment.y2, -1.0f));
}

void SharedTextStyle::drawText (juce::Graphics& g, const juce::String& text, float fontSize, juce::Rectangle<int> area,
                                juce::Justification justification, float renderScale, float opacity,
                                float minimumHorizontalScale, bool vertical)
{
    const float scale = getDisplayScale();
    // A copy, so setHeight leaves the shared font alone. The size is truncated: 30 at a render
    // scale of 2 chooses for 15, the small font, and 32 for 16, the large one.
    auto font = getFontForSize (static_cast<int> (fontSize / renderScale));
    font.setHeight (fontSize);
    g.setFont (font);
    painter->setThickness (strokeThicknessFor (fontSize, scale));
    // Only the pencil is divided by the scale: an opacity of 0.6 at scale 2 gives strokes at 0.3,
    // while the fill below uses 0.66.
    painter->opacity = opacity / scale;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, static_cast<float> (area.getX()), static_cast<float> (area.getY()),
                          static_cast<float> (area.getWidth()), static_cast<float> (area.getHeight()), justification, 1,
                          minimumHorizontalScale);
    juce::Path path;
    glyphs.createPath (path);

    if (vertical)
    {
        // A quarter turn back, (x, y) to (y, -x); then the left edge to x = 2 and the centre to the
        // top of the horizontal layout.
        const auto laidOut = path.getBounds();
        path.applyTransform (juce::AffineTransform::rotation (-1.5707964f));
        const auto turned = path.getBounds();
        path.applyTransform (juce::AffineTransform::translation (2.0f - turned.getX(), laidOut.getY() - turned.getY()));
        // Text laid out 80 wide and 12 high at y = 10 is now 80 high from y = 10; moving it up by
        // 40 makes it span -30 to 50, centred on 10.
        path.applyTransform (juce::AffineTransform::translation (0.0f, -0.5f * path.getBounds().getHeight()));
    }

    // An opacity above 1 acts as 1; JUCE asserts on it, so it is limited here.
    g.setTiledImageFill (fillTexture, 0, 0, std::min (1.1f * opacity, 1.0f));
    g.fillPath (path);
    // The strokes take the path's coordinates as they stand, so it is queued only after the last
    // transform.
    queueOutline (path);
    painter->draw (g);
}

std::unique_ptr<juce::Image> SharedTextStyle::renderTextToImage (const juce::String& text, float fontSize,
                                                                 float opacity, float minimumWidth, float minimumHeight)
{
    const float scale = getDisplayScale();
    auto font = getFontForSize (static_cast<int> (fontSize));
    font.setHeight (scale * fontSize);
    painter->setThickness (strokeThicknessFor (fontSize, scale));
    painter->opacity = opacity / scale;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);

    // The text starts half a band from the top left corner.
    const float band = painter->getThickness();
    const auto bounds = path.getBounds();
    path.applyTransform (juce::AffineTransform::translation (
        static_cast<float> (static_cast<double> (band) / 2.0 - static_cast<double> (bounds.getX())),
        static_cast<float> (static_cast<double> (band) / 2.0 - static_cast<double> (bounds.getY()))));

    const auto rounded = path.getBounds().toNearestInt();
    // Half a band on each side: bounds of 100 x 30 with a band of 6 give 106 x 36.
    int width = static_cast<int> (static_cast<float> (rounded.getWidth()) + band);
    int height = static_cast<int> (static_cast<float> (rounded.getHeight()) + band);
    int offsetX = 0;
    int offsetY = 0;
    // The minimum width is logical, the minimum height in image pixels.
    if (minimumWidth > 1.0f && scale * minimumWidth > static_cast<float> (width))
    {
        // At scale 2 a minimum width of 100 widens an image of 106 to 200, with an offset of 47.
        const double wide = static_cast<double> (scale * minimumWidth);
        offsetX = static_cast<int> ((wide - width) / 2.0);
        width = static_cast<int> (scale * minimumWidth);
    }
    // Not multiplied by the scale: a minimum of 50 over a height of 36 gives an offset of 7.
    if (minimumHeight > 1.0f && minimumHeight > static_cast<float> (height))
    {
        offsetY = static_cast<int> ((static_cast<double> (minimumHeight) - height) / 2.0);
        height = static_cast<int> (minimumHeight);
    }
    // The offsets are divided by the scale, so above scale 1 a widened image holds its text left
    // of centre.
    path.applyTransform (juce::AffineTransform::translation (static_cast<float> (offsetX) / scale,
                                                             static_cast<float> (offsetY) / scale));
    queueOutline (path);

    auto image = std::make_unique<juce::Image> (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (*image);
        g.setFont (font);
        g.setTiledImageFill (fillTexture, 0, 0, std::min (1.1f * opacity, 1.0f));
        g.fillPath (path);
        painter->draw (g);
    }
    return image;
}
