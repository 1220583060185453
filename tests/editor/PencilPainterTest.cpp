/*
 * Checks the pencil stroke painter from its numbers up to its pixels. makeStroke turns a segment
 * into a band with an angle and an alpha, addFadingLine and addArc queue such strokes in
 * painter.strokes, and draw paints the queue and empties it. Geometry and alphas are therefore
 * read from the queue before any draw, while the pixel tests draw on a clear canvas and measure
 * alpha. Where a test sets the display scale, it does so before building the painter, because the
 * texture's width depends on it. The last test compares a whole picture with a stored snapshot at
 * each scale.
 */
#include "DisplayScale.h"
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "PencilPainter.h"
#include "Snapshot.h"

#include <cmath>

namespace
{
using PencilPainterTest = DisplayScaleTest;

constexpr float pi = 3.14159265f;

// A step in screen coordinates with the angle and flag that makeStroke must give for it. Angles
// are measured from straight down towards the right, as atan2 (dx, dy) gives them: right is pi /
// 2, up left is -3 pi / 4. The flag is true only when both deltas are non-zero and share a sign.
struct Direction
{
    const char* name;
    float dx, dy;
    float angle;
    bool sameSignDeltas;
};

// The eight directions of the compass, in screen coordinates (y grows downwards).
const Direction directions[] = {
    { "right", 1, 0, pi / 2, false },  { "down right", 1, 1, pi / 4, true },
    { "down", 0, 1, 0, false },        { "down left", -1, 1, -pi / 4, false },
    { "left", -1, 0, -pi / 2, false }, { "up left", -1, -1, -3 * pi / 4, true },
    { "up", 0, -1, pi, false },        { "up right", 1, -1, 3 * pi / 4, false },
};

std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    // A closing element is skipped, so a closed four-sided path gives four points, not five.
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}

// Paints one stroke on a clear square canvas. Because draw empties the queue, the same painter can
// serve several calls; strokes queued beforehand would be painted too.
juce::Image drawOne (PencilPainter& painter, float x1, float y1, float x2, float y2, float alpha, int size = 100)
{
    juce::Image canvas (juce::Image::ARGB, size, size, true);
    juce::Graphics g (canvas);
    painter.strokes.push_back (painter.makeStroke (x1, y1, x2, y2, alpha));
    painter.draw (g);
    return canvas;
}

std::vector<float> alphasOf (const PencilPainter& painter)
{
    std::vector<float> alphas;
    for (const auto& stroke : painter.strokes)
        alphas.push_back (stroke.alpha);
    return alphas;
}

// Mean absolute alpha change between neighbouring pixels one step along (sx, sy), over the pixels
// well inside a band.
template <typename Inside>
double meanAlphaChange (const juce::Image& canvas, int sx, int sy, Inside inside)
{
    double sum = 0;
    int n = 0;
    // The border pixels are left out so that a step of one pixel either way stays inside the
    // image.
    for (int y = 1; y < canvas.getHeight() - 1; ++y)
        for (int x = 1; x < canvas.getWidth() - 1; ++x)
            if (inside (x, y) && inside (x + sx, y + sy))
            {
                sum += std::abs (canvas.getPixelAt (x, y).getAlpha() - canvas.getPixelAt (x + sx, y + sy).getAlpha());
                ++n;
            }
    return n > 0 ? sum / n : 0.0;
}
}  // namespace

TEST_F (PencilPainterTest, theThicknessSetsTheBandWidthAndTheTextureRowsAcrossIt)
{
    // For a requested t the expected thickness is t - 0.5, the half width is half of that and the
    // texture height is t + 3: 10 gives 9.5, 4.75 and 13. Among these values the display scale
    // changes only the texture's width.
    struct Case
    {
        float t, thickness, halfWidth;
        int textureHeight;
    };
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        PencilPainter painter (3.0f, "pencil");
        const int textureWidth = scale > 1.0f ? 600 : 300;
        EXPECT_EQ (painter.getTexture().getWidth(), textureWidth);
        for (const Case& c : { Case{ 3, 2.5f, 1.25f, 6 }, Case{ 4, 3.5f, 1.75f, 7 }, Case{ 5, 4.5f, 2.25f, 8 },
                               Case{ 10, 9.5f, 4.75f, 13 } })
        {
            painter.setThickness (c.t);
            EXPECT_EQ (painter.getThickness(), c.thickness);
            EXPECT_EQ (painter.getHalfWidth(), c.halfWidth);
            EXPECT_EQ (painter.getScaledTexture().getWidth(), textureWidth);
            EXPECT_EQ (painter.getScaledTexture().getHeight(), c.textureHeight) << c.t;
        }
    }
    const PencilPainter fresh (5.0f, "pencil");
    EXPECT_EQ (fresh.getThickness(), 4.5f);
    EXPECT_EQ (fresh.opacity, 0.65f);
    EXPECT_TRUE (fresh.strokes.empty());
}

TEST_F (PencilPainterTest, aStrokeIsABandAroundItsSegmentFacingItsDirection)
{
    const PencilPainter painter (5.0f, "pencil");
    const float hw = painter.getHalfWidth();
    for (const auto& d : directions)
    {
        const juce::Point<float> a (40, 50), b (40 + 30 * d.dx, 50 + 30 * d.dy);
        const auto stroke = painter.makeStroke (a.x, a.y, b.x, b.y, 0.3f);
        EXPECT_NEAR (stroke.angle, d.angle, 1e-6f) << d.name;
        EXPECT_EQ (stroke.sameSignDeltas, d.sameSignDeltas) << d.name;
        EXPECT_EQ (stroke.startX, a.x);
        EXPECT_EQ (stroke.startY, a.y);
        EXPECT_EQ (stroke.alpha, 0.3f);

        // Two corners beside each end point, across the segment, 2 x halfWidth apart.
        const auto corners = pointsOf (stroke.quad);
        ASSERT_EQ (corners.size(), 4u) << d.name;
        const auto along = (b - a) / a.getDistanceFrom (b);
        // The corners run around the band: 0 and 1 lie at the start, 2 and 3 at the end. For the
        // stroke to the right, with a half width of 2.25, the start corners are (40, 47.75) and
        // (40, 52.25), in either order.
        for (const auto& [first, second, end] :
             { std::tuple{ corners[0], corners[1], a }, std::tuple{ corners[3], corners[2], b } })
        {
            EXPECT_NEAR (first.getDistanceFrom (end), hw, 1e-4f) << d.name;
            EXPECT_NEAR (second.getDistanceFrom (end), hw, 1e-4f) << d.name;
            EXPECT_NEAR ((first + second).x * 0.5f, end.x, 1e-4f) << d.name;
            EXPECT_NEAR ((first + second).y * 0.5f, end.y, 1e-4f) << d.name;
            // A zero dot product means that the two corners lie at right angles to the segment, so
            // the band's ends are square.
            EXPECT_NEAR ((first - second).getDotProduct (along), 0.0f, 1e-4f) << d.name;
        }
    }
    // A segment of no length has no direction, yet it must give a defined angle, 0, and not NaN.
    const auto dot = painter.makeStroke (7, 7, 7, 7, -1);
    EXPECT_EQ (dot.angle, 0.0f);
    EXPECT_FALSE (dot.sameSignDeltas);
}

TEST_F (PencilPainterTest, aStrokePaintsItsBandWithGrainRunningAlongItAndNothingOutside)
{
    PencilPainter painter (12.0f, "pencil");  // a wide band shows the grain's direction
    painter.opacity = 1.0f;
    const float hw = painter.getHalfWidth();
    for (const auto& d : directions)
    {
        const float length = 40.0f * std::sqrt (d.dx * d.dx + d.dy * d.dy);
        const juce::Point<float> a (50, 50), b (50 + 40 * d.dx, 50 + 40 * d.dy);
        const auto canvas = drawOne (painter, a.x, a.y, b.x, b.y, -1.0f);
        const auto along = (b - a) / length;
        const juce::Point<float> across (-along.y, along.x);
        // Where a pixel's centre lies: u along the segment from a, v across it.
        const auto coordinates = [&] (int x, int y)
        {
            // Half a pixel is added because pixel x covers x to x + 1 and its centre lies between
            // them.
            const auto p = juce::Point<float> (static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f) - a;
            return std::pair{ p.getDotProduct (along), p.getDotProduct (across) };
        };
        int inside = 0, paintedInside = 0;
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x)
            {
                const auto [u, v] = coordinates (x, y);
                const int alpha = canvas.getPixelAt (x, y).getAlpha();
                // A margin of one pixel on either side of the outline leaves room for antialiased
                // edges, which count neither as inside nor as outside.
                if (u < -1.0f || u > length + 1.0f || std::abs (v) > hw + 1.0f)
                {
                    ASSERT_EQ (alpha, 0) << d.name << " at " << x << ", " << y;
                }
                if (u > 1.0f && u < length - 1.0f && std::abs (v) < hw - 1.0f)
                {
                    ++inside;
                    paintedInside += alpha > 0 ? 1 : 0;
                }
            }
        // The grain may leave a few clear pixels. For the stroke to the right, with a half width
        // of 5.75, the inner part is 38 x 10 = 380 pixels, and more than 361 of them must be
        // painted.
        EXPECT_GT (paintedInside, inside * 95 / 100) << d.name;

        // The strip's dark middle rows run along the band's centre line, its softer edges along
        // the band's edges: the alpha's centre of mass across the band lies on the segment.
        double mass = 0, moment = 0;
        // v needs no limit here, since the pixels beyond the band were just found to be clear.
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x)
                if (const auto [u, v] = coordinates (x, y); u > 2.0f && u < length - 2.0f)
                {
                    const double alpha = canvas.getPixelAt (x, y).getAlpha();
                    mass += alpha;
                    moment += alpha * static_cast<double> (v);
                }
        EXPECT_LT (std::abs (moment / mass), 1.0) << d.name;

        // The texture's streaks run along its length: turned along the stroke, the alpha changes
        // less from pixel to pixel along the stroke than across it.
        const auto core = [&] (int x, int y)
        {
            const auto [u, v] = coordinates (x, y);
            return u > 2.0f && u < length - 2.0f && std::abs (v) < hw - 1.0f;
        };
        const int sx = static_cast<int> (d.dx), sy = static_cast<int> (d.dy);
        // (-sy, sx) is the step turned by a quarter and has the same length, so the two means are
        // comparable: (1, 1) along goes with (-1, 1) across.
        EXPECT_LT (meanAlphaChange (canvas, sx, sy, core) * 1.5, meanAlphaChange (canvas, -sy, sx, core)) << d.name;
    }
}

TEST_F (PencilPainterTest, theStrokeAlphaScalesThePainterOpacityAndMinusOneTakesItAlone)
{
    PencilPainter painter (5.0f, "pencil");
    const auto atDefault = drawOne (painter, 10, 50, 90, 50, -1.0f);
    const auto halfAlpha = drawOne (painter, 10, 50, 90, 50, 0.5f);
    const auto invisible = drawOne (painter, 10, 50, 90, 50, 0.0f);
    // 0.65 x 0.5 = 0.325, so the default opacity with a stroke alpha of 0.5 and this opacity alone
    // must give identical pixels.
    painter.opacity = 0.325f;
    const auto atLowOpacity = drawOne (painter, 10, 50, 90, 50, -1.0f);
    painter.opacity = 1.0f;
    const auto full = drawOne (painter, 10, 50, 90, 50, 1.0f);

    EXPECT_EQ (paintedArea (invisible), juce::Rectangle<int>());
    EXPECT_TRUE (samePixels (halfAlpha, atLowOpacity));
    // JUCE holds an opacity in eight bits: 0.65 as 166, 0.325 as 83 of 255.
    const int strongest = maximumAlpha (full);
    // A strong reference keeps the two comparisons below meaningful: at 255 they would expect 166
    // and 83.
    EXPECT_GT (strongest, 200);
    EXPECT_NEAR (maximumAlpha (atDefault), strongest * 166 / 255, 2);
    EXPECT_NEAR (maximumAlpha (halfAlpha), strongest * 83 / 255, 2);
}

TEST_F (PencilPainterTest, drawEmptiesTheQueueKeepingItsStorage)
{
    PencilPainter painter (5.0f, "pencil");
    juce::Image canvas (juce::Image::ARGB, 50, 50, true);
    juce::Graphics g (canvas);
    painter.draw (g);
    EXPECT_EQ (paintedArea (canvas), juce::Rectangle<int>());

    addFadingLine (painter, 5, 5, 45, 45, 0.1f, 0.1f);
    const auto capacity = painter.strokes.capacity();
    painter.draw (g);
    EXPECT_TRUE (painter.strokes.empty());
    EXPECT_EQ (painter.strokes.capacity(), capacity);

    // A plain juce::Image copy shares its pixels with the original and would match whatever the
    // next draw did, so a real copy is taken. Strokes left in the queue would be painted a second
    // time and darken the line.
    const auto once = canvas.createCopy();
    painter.draw (g);
    EXPECT_TRUE (samePixels (canvas, once));
}

TEST_F (PencilPainterTest, aFadingLineIsTenStrokesRisingAndFallingAlongTheLine)
{
    const PencilPainter reference (5.0f, "pencil");
    struct Case
    {
        float fadeIn, fadeOut;
        std::vector<std::pair<float, float>> spans;  // each stroke's start and end as fractions of the line
    };
    // Five strokes rise and five fall. With a fade-in of 0.5 the first four cover 0.5 / 5 = 0.1
    // each, and the fifth, at full alpha, runs from 0.4 to where the fade-out begins, 1 - 0.25 =
    // 0.75. The falling strokes cover 0.25 / 5 = 0.05 each and run backwards, from the far point
    // to the near one. With no fades the fifth is the whole line and the other nine shrink to
    // points at its ends.
    const std::vector<Case> cases{
        { 0.5f,
          0.25f,
          { { 0, 0.1f },
            { 0.1f, 0.2f },
            { 0.2f, 0.3f },
            { 0.3f, 0.4f },
            { 0.4f, 0.75f },
            { 0.8f, 0.75f },
            { 0.85f, 0.8f },
            { 0.9f, 0.85f },
            { 0.95f, 0.9f },
            { 1, 0.95f } } },
        { 0,
          0,
          { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } } },
    };
    const juce::Point<float> a (10, 20), b (110, 70);
    const auto at = [&] (float t) { return a + (b - a) * t; };
    for (const auto& c : cases)
    {
        PencilPainter painter (5.0f, "pencil");
        addFadingLine (painter, a.x, a.y, b.x, b.y, c.fadeIn, c.fadeOut);
        ASSERT_EQ (painter.strokes.size(), 10u);
        // Compared exactly, so the falling alphas are written as float arithmetic and not as
        // rounded decimals. They end at 1/6, not at 0.
        EXPECT_EQ (alphasOf (painter),
                   (std::vector<float>{ 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f - 1.0f / 6, 1.0f - 2.0f / 6, 1.0f - 3.0f / 6,
                                        1.0f - 4.0f / 6, 1.0f - 5.0f / 6 }));
        for (size_t i = 0; i < 10; ++i)
        {
            const auto from = at (c.spans[i].first), to = at (c.spans[i].second);
            // Only the outline of this stroke is used, so its alpha does not matter. The end point
            // is checked through the outline's right and bottom edges.
            const auto expected = reference.makeStroke (from.x, from.y, to.x, to.y, 0);
            const auto& stroke = painter.strokes[i];
            EXPECT_NEAR (stroke.startX, from.x, 1e-4f) << c.fadeIn << " stroke " << i;
            EXPECT_NEAR (stroke.startY, from.y, 1e-4f) << c.fadeIn << " stroke " << i;
            EXPECT_NEAR (stroke.quad.getBounds().getRight(), expected.quad.getBounds().getRight(), 1e-3f) << i;
            EXPECT_NEAR (stroke.quad.getBounds().getBottom(), expected.quad.getBounds().getBottom(), 1e-3f) << i;
        }
    }
}

TEST_F (PencilPainterTest, anArcIsFiftyStrokesOnItsCircleWithRampsThatStopShortOfFull)
{
    struct Case
    {
        int fadeIn, fadeOut;
        std::vector<float> alphas;
    };
    // With ramps of 3 the alpha climbs from 1/3 to 2/3 and holds there. At the end it drops once,
    // to 1/3, for the last three strokes.
    std::vector<float> knobScale (50, 2.0f / 3);
    knobScale[0] = knobScale[47] = knobScale[48] = knobScale[49] = 1.0f / 3;
    std::vector<float> oneSided (50, 1.0f);
    for (int i = 0; i < 50; ++i)
        oneSided[static_cast<size_t> (i)] = std::min (1.0f, static_cast<float> (i + 1) * 0.25f);
    oneSided[3] = 0.75f;  // the ramp stops one step short of 1 ...
    for (int i = 4; i < 50; ++i)
        oneSided[static_cast<size_t> (i)] = 0.75f;  // ... and stays there
    for (const Case& c :
         { Case{ 3, 3, knobScale }, Case{ 0, 0, std::vector<float> (50, 1.0f) }, Case{ 4, 0, oneSided } })
    {
        PencilPainter painter (5.0f, "pencil");
        // The two angles add up to 2 pi, so the gap in the arc is centred on angle 0, which points
        // straight down. The first stroke starts at about (53.2, 55.8), to the lower right of the
        // centre, and each one covers 4.838 / 50 = 0.0968 radians.
        const float start = 0.7225663f, end = 5.5606189f, radius = 29.0f;
        addArc (painter, 34, 34, radius, start, end, c.fadeIn, c.fadeOut);
        ASSERT_EQ (painter.strokes.size(), 50u);
        const auto alphas = alphasOf (painter);
        for (size_t i = 0; i < 50; ++i)
            EXPECT_NEAR (alphas[i], c.alphas[i], 1e-6f) << c.fadeIn << " segment " << i + 1;

        // Segment i runs from the point of its start angle on; the first starts at startAngle.
        for (size_t i = 0; i < 50; ++i)
        {
            const float angle = start + (end - start) / 50 * static_cast<float> (i);
            EXPECT_NEAR (painter.strokes[i].startX, 34 + radius * std::sin (angle), 1e-3f);
            EXPECT_NEAR (painter.strokes[i].startY, 34 + radius * std::cos (angle), 1e-3f);
        }
    }
}

// Guards of the look, not its truth: rewrite with VELN_UPDATE_SNAPSHOTS=1 after a deliberate change,
// and look at the pictures.
TEST_F (PencilPainterTest, aFanOfStrokesLooksAsItDidAtScalesOneAndTwo)
{
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        auto image = createScaledImage ({ 0, 0, 120, 120 });
        juce::Graphics g (*image);
        g.fillAll (juce::Colour (0xfff4eedf));
        PencilPainter painter (5.0f, "pencil");
        painter.setThickness (5.0f * scale);
        painter.opacity = 0.9f;
        // Centre, radii and thickness are multiplied by the scale here, so the drawing keeps its
        // proportions: the centre is at 60 for scale 1 and at 120 for scale 2.
        const float c = 60.0f * scale;
        // Eight fading lines out of the centre, a closed circle and a knob's faded scale.
        for (int i = 0; i < 8; ++i)
        {
            const float a = static_cast<float> (i) * pi / 4;
            addFadingLine (painter, c + 8 * scale * std::sin (a), c + 8 * scale * std::cos (a),
                           c + 38 * scale * std::sin (a), c + 38 * scale * std::cos (a), 0.2f, 0.2f);
        }
        painter.draw (g);
        addArc (painter, c, c, 5 * scale, 0, 2 * pi, 0, 0);
        painter.draw (g);
        // The lines and the circle are already painted, so the new thickness reaches only the arc
        // queued next.
        painter.setThickness (6.0f * scale);
        addArc (painter, c, c, 52 * scale, 0.7225663f, 5.5606189f, 3, 3);
        painter.draw (g);

        const auto name = scale > 1.0f ? "pencil_fan_2x" : "pencil_fan";
        EXPECT_EQ (compareWithSnapshot (*image, name), "");
    }
}
