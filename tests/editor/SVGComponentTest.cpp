#include "DisplayScaleFixture.h"
#include "EmbeddedResources.h"
#include "ImageProbes.h"
#include "SVGComponent.h"

#include <cctype>
#include <cstdlib>

namespace
{
using SVGComponentTest = DisplayScaleTest;

std::unique_ptr<juce::XmlElement> logoDocument()
{
    return juce::XmlDocument::parse (
        juce::String::fromUTF8 (EmbeddedResources::dorvane_svg, EmbeddedResources::dorvane_svgSize));
}

// Our own reading of a path's data, independent of JUCE's SVG parser. The logo is drawn with
// absolute moves, lines, cubic curves and closes only; any other command fails the test, so a
// logo that starts to use one gets checked for it first.
juce::Path pathFromData (const juce::String& data, juce::String& unsupported)
{
    juce::Path path;
    const std::string text = data.toStdString();
    const char* p = text.c_str();
    char command = 0;
    auto number = [&p]()
    {
        while (*p == ' ' || *p == ',')
            ++p;
        char* end = nullptr;
        const float v = std::strtof (p, &end);
        p = end;
        return v;
    };
    while (*p != '\0')
    {
        while (*p == ' ' || *p == ',')
            ++p;
        if (*p == '\0')
            break;
        if (std::isalpha (static_cast<unsigned char> (*p)))
            command = *p++;
        switch (command)
        {
            case 'M':
            {
                const float x = number(), y = number();
                path.startNewSubPath (x, y);
                command = 'L';  // further pairs after a move are lines
                break;
            }
            case 'L':
            {
                const float x = number(), y = number();
                path.lineTo (x, y);
                break;
            }
            case 'C':
            {
                const float x1 = number(), y1 = number(), x2 = number(), y2 = number(), x = number(), y = number();
                path.cubicTo (x1, y1, x2, y2, x, y);
                break;
            }
            case 'Z':
                path.closeSubPath();
                break;
            default:
                unsupported << juce::String::charToString (static_cast<juce::juce_wchar> (command));
                return path;
        }
    }
    return path;
}

// The logo's shapes as its file states them, in its own units (160 x 31).
std::vector<juce::Path> logoShapes()
{
    std::vector<juce::Path> shapes;
    const auto svg = logoDocument();
    for (auto* element : svg->getChildIterator())
    {
        juce::String unsupported;
        shapes.push_back (pathFromData (element->getStringAttribute ("d"), unsupported));
        EXPECT_TRUE (unsupported.isEmpty()) << "path command " << unsupported;
    }
    return shapes;
}

// An SVGComponent whose hand-drawn route is selected with the given outline; the instrument never
// selects it.
class HandDrawnLayer : public SVGComponent
{
public:
    HandDrawnLayer (juce::Path outline, bool withPencilOutline, int where, float layerOpacity)
    {
        updateStrokeThickness();
        outlinePath = std::move (outline);
        pencilOutline = withPencilOutline;
        alignment = where;
        opacity = layerOpacity;
        painter->opacity = layerOpacity;
        handDrawn = true;
    }
};

juce::Path square (float size)
{
    juce::Path p;
    p.addRectangle (0.0f, 0.0f, size, size);
    return p;
}

juce::Rectangle<float> inkBounds (const std::vector<juce::Path>& shapes)
{
    juce::Path all;
    for (const auto& shape : shapes)
        all.addPath (shape);
    return all.getBounds();
}
}  // namespace

TEST_F (SVGComponentTest, theLogoFileHoldsOnlyBlackFilledPathsOnA160By31Canvas)
{
    const auto svg = logoDocument();
    ASSERT_NE (svg, nullptr);
    EXPECT_EQ (svg->getTagName(), "svg");
    EXPECT_EQ (svg->getStringAttribute ("viewBox"), "0 0 160 31");
    int paths = 0;
    for (auto* element : svg->getChildIterator())
    {
        ++paths;
        EXPECT_EQ (element->getTagName(), "path");
        EXPECT_EQ (element->getNumAttributes(), 2) << "only fill and d";
        EXPECT_EQ (element->getStringAttribute ("fill"), "#000000");
        EXPECT_EQ (element->getNumChildElements(), 0);
    }
    EXPECT_EQ (paths, 8);
    EXPECT_EQ (logoShapes().size(), 8u);
}

// JUCE's SVG reader skips what it does not know without a word: every shape of the file must come
// out as a filled path, and the layer's rendering must cover each of them, at both scales.
TEST_F (SVGComponentTest, everyShapeOfTheLogoIsRenderedAtBothScales)
{
    const auto svg = logoDocument();
    const auto drawable = juce::Drawable::createFromSVG (*svg);
    ASSERT_NE (drawable, nullptr);
    ASSERT_EQ (drawable->getNumChildComponents(), 8);
    for (int i = 0; i < drawable->getNumChildComponents(); ++i)
    {
        const auto* shape = dynamic_cast<const juce::DrawablePath*> (drawable->getChildComponent (i));
        ASSERT_NE (shape, nullptr) << i;
        EXPECT_FALSE (shape->getPath().isEmpty()) << i;
        EXPECT_EQ (shape->getFill().colour, juce::Colours::black) << i;
    }

    const auto shapes = logoShapes();
    // What the layer fits into its image: the bounds of the drawing, its shapes (not its canvas).
    const auto ink = inkBounds (shapes);
    const auto bounds = drawable->getDrawableBounds();
    EXPECT_NEAR (bounds.getX(), ink.getX(), 1e-4f);
    EXPECT_NEAR (bounds.getY(), ink.getY(), 1e-4f);
    EXPECT_NEAR (bounds.getRight(), ink.getRight(), 1e-4f);
    EXPECT_NEAR (bounds.getBottom(), ink.getBottom(), 1e-4f);
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        SVGComponent layer;
        layer.loadLogo (0.5f);
        const auto& cache = *layer.getCachedImage();
        const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop)
                             .getTransformToFit (ink, cache.getBounds().toFloat());

        // Each shape on its own, filled by us: where it covers a pixel fully, the layer shows the
        // layer's opacity (0.5 of full black).
        juce::Image all (juce::Image::ARGB, cache.getWidth(), cache.getHeight(), true);
        for (size_t i = 0; i < shapes.size(); ++i)
        {
            auto shape = shapes[i];
            shape.applyTransform (fit);
            juce::Image alone (juce::Image::ARGB, cache.getWidth(), cache.getHeight(), true);
            for (auto* target : { &alone, &all })
            {
                juce::Graphics g (*target);
                g.setColour (juce::Colours::black);
                g.fillPath (shape);
            }
            int covered = 0;
            for (int y = 0; y < cache.getHeight(); ++y)
                for (int x = 0; x < cache.getWidth(); ++x)
                    if (alone.getPixelAt (x, y).getAlpha() == 255)
                    {
                        ++covered;
                        EXPECT_NEAR (cache.getPixelAt (x, y).getAlpha(), 128, 2)
                            << "shape " << i << " at " << x << "," << y << " scale " << scale;
                    }
            EXPECT_GT (covered, static_cast<int> (8 * scale * scale)) << "shape " << i;
        }
        // All together, edges included, the layer is our filling at half opacity.
        int worst = 0;
        for (int y = 0; y < cache.getHeight(); ++y)
            for (int x = 0; x < cache.getWidth(); ++x)
                worst = std::max (worst,
                                  std::abs (2 * cache.getPixelAt (x, y).getAlpha() - all.getPixelAt (x, y).getAlpha()));
        EXPECT_LE (worst, 4) << scale;
        // And nothing is drawn away from the shapes.
        EXPECT_TRUE (ink.transformedBy (fit).expanded (1.0f).contains (paintedArea (cache).toFloat())) << scale;
        EXPECT_GT (paintedArea (cache).getWidth(), static_cast<int> (155 * scale));
    }
}

TEST_F (SVGComponentTest, aLoadedLayerCachesAt160By32TimesTheScaleWithItsOpacityBakedIn)
{
    struct Case
    {
        float scale;
        int width, height, strokeThickness;
    };
    for (const Case& c : { Case{ 1.0f, 160, 32, 3 }, Case{ 2.0f, 320, 64, 6 }, Case{ 1.25f, 200, 40, 3 } })
    {
        setScale (c.scale);
        SVGComponent layer;
        EXPECT_EQ (layer.getCachedImage(), nullptr);
        EXPECT_FALSE (layer.hasDrawable());

        layer.loadLogo (0.2f);
        EXPECT_TRUE (layer.hasDrawable());
        EXPECT_EQ (layer.getBounds(), juce::Rectangle<int> (0, 0, 160, 32));
        ASSERT_NE (layer.getCachedImage(), nullptr);
        EXPECT_EQ (layer.getCachedImage()->getWidth(), c.width) << c.scale;
        EXPECT_EQ (layer.getCachedImage()->getHeight(), c.height) << c.scale;
        EXPECT_EQ (layer.getStrokeThickness(), c.strokeThickness) << c.scale;
        EXPECT_EQ (layer.getOpacity(), 0.2f);
        EXPECT_NEAR (maximumAlpha (*layer.getCachedImage()), 51, 2);
    }
}

TEST_F (SVGComponentTest, aResizeRendersTheDrawingAnewFittedTopLeftWithItsProportions)
{
    setScale (2.0f);
    SVGComponent layer;
    layer.setTopLeftPosition (30, 40);
    layer.loadLogo (0.5f);
    EXPECT_EQ (layer.getPosition(), juce::Point<int> (30, 40));

    const auto ink = inkBounds (logoShapes());
    const float aspect = ink.getWidth() / ink.getHeight();
    // 64 x 12 is the logo in the 1000 x 320 window; 320 x 20 is limited by its height.
    for (const auto& [width, height] : { std::pair{ 64, 12 }, std::pair{ 80, 40 }, std::pair{ 320, 20 } })
    {
        layer.setSize (width, height);
        const auto& cache = *layer.getCachedImage();
        const float w = static_cast<float> (width * 2), h = static_cast<float> (height * 2);
        EXPECT_EQ (cache.getBounds(), juce::Rectangle<int> (0, 0, width * 2, height * 2));
        const auto painted = paintedArea (cache);
        EXPECT_LE (painted.getX(), 1) << width;
        EXPECT_LE (painted.getY(), 1) << width;
        EXPECT_NEAR (painted.getRight(), std::min (w, h * aspect), 1.5f) << width;
        EXPECT_NEAR (painted.getBottom(), std::min (h, w / aspect), 1.5f) << width;
        EXPECT_NEAR (maximumAlpha (cache), 128, 2);
    }
}

TEST_F (SVGComponentTest, paintDrawsTheCacheBackAtLogicalSizeAndNothingBeforeTheFirstResize)
{
    juce::Image canvas (juce::Image::ARGB, 160, 32, true);
    SVGComponent layer;
    {
        juce::Graphics g (canvas);
        layer.paint (g);
    }
    EXPECT_EQ (maximumAlpha (canvas), 0);

    setScale (2.0f);
    layer.loadLogo (0.5f);
    {
        juce::Graphics g (canvas);
        layer.paint (g);
    }
    const auto painted = paintedArea (canvas);
    EXPECT_LE (painted.getX(), 1);
    EXPECT_GE (painted.getRight(), 158);
    EXPECT_LE (painted.getBottom(), 32);
}

TEST_F (SVGComponentTest, theHandDrawnRouteFitsItsOutlineInsideHalfAStrokeAndAlignsIt)
{
    // 100 x 40 at scale 1: stroke 3, so the square becomes 37 x 37 inside (1.5, 1.5, 97, 37).
    struct Case
    {
        int alignment;
        float left;
    };
    for (const Case& c :
         { Case{ SVGComponent::alignTopLeft, 1.5f }, Case{ SVGComponent::alignBottomRight, 61.5f }, Case{ 0, 31.5f } })
    {
        HandDrawnLayer solid (square (10.0f), false, c.alignment, 0.8f);
        solid.setSize (100, 40);
        const auto& cache = *solid.getCachedImage();
        // A solid texture fill at the layer's opacity (the texture is opaque).
        EXPECT_EQ (paintedArea (cache), juce::Rectangle<int> (static_cast<int> (c.left), 1, 38, 38)) << c.alignment;
        EXPECT_NEAR (cache.getPixelAt (static_cast<int> (c.left) + 18, 20).getAlpha(), 204, 1);
    }
}

TEST_F (SVGComponentTest, thePencilOutlineTracesTheShapeInStrokesOverAFaintFill)
{
    HandDrawnLayer outlined (square (10.0f), true, SVGComponent::alignTopLeft, 1.0f);
    outlined.setSize (100, 40);
    const auto& cache = *outlined.getCachedImage();
    // The square spans 1.5 .. 38.5; the pencil bands (2.5 wide) stand across its edges.
    const auto painted = paintedArea (cache);
    EXPECT_LE (painted.getX(), 1);
    EXPECT_GE (painted.getRight(), 39);
    EXPECT_LE (painted.getRight(), 41);
    EXPECT_NEAR (cache.getPixelAt (20, 20).getAlpha(), 13, 1) << "5 % of the layer's opacity inside";
    int edgeAlpha = 0;
    for (int y = 5; y < 35; ++y)
        edgeAlpha = std::max (edgeAlpha, static_cast<int> (cache.getPixelAt (1, y).getAlpha()));
    EXPECT_GT (edgeAlpha, 120) << "the strokes along the left edge";
    EXPECT_EQ (cache.getPixelAt (60, 20).getAlpha(), 0);

    // With no outline, which is every layer's case in the instrument, it draws nothing.
    HandDrawnLayer empty (juce::Path(), true, SVGComponent::alignTopLeft, 1.0f);
    empty.setSize (100, 40);
    EXPECT_EQ (maximumAlpha (*empty.getCachedImage()), 0);
}
