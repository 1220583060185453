/*
 * Renders a layer of artwork into a cached image and paints that image back, so paint itself never
 * parses or traces anything. A size change leads from resized through rebuildCache to
 * renderDrawing, which works in the image's own pixels and either fits the SVG drawing or hands
 * over to drawByHand. Opacity and stroke thickness are read while rendering, so a change to them
 * shows only after the next rebuildCache.
 */
#include "SVGComponent.h"

#include "DisplayScale.h"
#include "EmbeddedResources.h"

SVGComponent::SVGComponent() : painter (std::make_unique<PencilPainter> (5.0f, "pencil"))
{
    outlinePath.setUsingNonZeroWinding (true);
}

SVGComponent::~SVGComponent() = default;

void SVGComponent::loadLogo (float newOpacity)
{
    pencilOutline = false;
    updateStrokeThickness();
    opacity = newOpacity;
    painter->opacity = newOpacity;
    handDrawn = false;

    const auto svgText = juce::String::fromUTF8 (EmbeddedResources::dorvane_svg, EmbeddedResources::dorvane_svgSize);
    juce::XmlDocument document (svgText);
    // Dropped before parsing: text that is not valid XML leaves no drawing, and renderDrawing then
    // draws nothing.
    drawable.reset();
    if (const auto element = document.getDocumentElement())
        drawable = juce::Drawable::createFromSVG (*element);

    // Comes last, as the size change runs resized, which renders with the opacity and drawing set
    // above.
    setSize (160, 32);
}

void SVGComponent::paint (juce::Graphics& g)
{
    if (cachedImage != nullptr)
        drawScaledImageAt (g, *cachedImage, 0, 0, 1.0f);
}

void SVGComponent::resized()
{
    rebuildCache();
}

void SVGComponent::rebuildCache()
{
    cachedImage.reset();
    // renderDrawing takes its area from this image, so the image must be in place first.
    cachedImage = createScaledImage (getBounds());
    {
        juce::Graphics g (*cachedImage);
        renderDrawing (g);
    }
    repaint();
}

void SVGComponent::updateStrokeThickness()
{
    strokeThickness = static_cast<int> (getDisplayScale() * 3.0f);
    painter->setThickness (static_cast<float> (strokeThickness));
}

void SVGComponent::renderDrawing (juce::Graphics& g)
{
    if (cachedImage == nullptr)
        return;
    const auto area = cachedImage->getBounds().toFloat();
    if (handDrawn)
    {
        drawByHand (g, area);
        return;
    }
    if (drawable == nullptr)
        return;
    if (!area.isEmpty())
        drawable->setTransformToFit (
            area, juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop));
    drawable->draw (g, opacity);
}

void SVGComponent::drawByHand (juce::Graphics& g, juce::Rectangle<float> area)
{
    // A copy, so that the fitting does not add up over several renderings.
    auto p = outlinePath;
    const float t = static_cast<float> (strokeThickness);
    const float h = t * 0.5f;
    const float w = area.getWidth();
    const float ht = area.getHeight();

    // Inset by half a stroke so that the pencil bands stay inside the image.
    p.applyTransform (p.getTransformToScaleToFit (h, h, w - t, ht - t, true, juce::Justification::centred));
    // With t = 3 and a 160 x 32 image, a square outline is fitted to 29 x 29 with its left edge at
    // 65.5; top left moves that edge to 1.5, bottom right to 129.5.
    const auto b = p.getBounds();
    if (alignment == alignTopLeft)
        p.applyTransform (juce::AffineTransform::translation (h - b.getX(), h - b.getY()));
    else if (alignment == alignBottomRight)
        p.applyTransform (
            juce::AffineTransform::translation (w - b.getWidth() - h - b.getX(), ht - b.getHeight() - h - b.getY()));

    // Always the normal-density texture: it is a grain, not a picture, so its scale hardly shows.
    const auto fill =
        juce::ImageCache::getFromMemory (EmbeddedResources::filltexture_png, EmbeddedResources::filltexture_pngSize);
    if (pencilOutline)
    {
        g.setTiledImageFill (fill, 0, 0, opacity * 0.05f);
        g.fillPath (p);
        juce::PathFlatteningIterator segment (p, {}, 0.1f);
        while (segment.next())
            painter->strokes.push_back (painter->makeStroke (segment.x1, segment.y1, segment.x2, segment.y2, -1.0f));
        painter->draw (g);
    }
    else
    {
        g.setTiledImageFill (fill, 0, 0, opacity);
        g.fillPath (p);
    }
}
