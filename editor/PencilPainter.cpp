/*
 * Turns line segments into textured bands and paints them in queue order. makeStroke works out a
 * band's outline and direction, addFadingLine and addArc split longer shapes into strokes of
 * varying alpha, and draw lays the grain along each one and empties the queue. Bands take their
 * width when they are made, while texture and opacity are read at drawing time, so setThickness
 * belongs before the strokes are queued.
 */
#include "PencilPainter.h"

#include "DisplayScale.h"

#include <cmath>

namespace
{
constexpr double halfPi = 1.5707963267948966;
constexpr double pi = 3.141592653589793;
}  // namespace

PencilPainter::PencilPainter (float t, const juce::String& textureName) : texture (loadImageByName (textureName))
{
    setThickness (t);
}

void PencilPainter::setThickness (float t)
{
    thickness = static_cast<float> (static_cast<double> (t) - 0.5);
    halfWidth = thickness * 0.5f;
    // Rescaling starts from the untouched texture, not the last result, so repeated calls do not
    // add up blur. A t of 3.5 gives a band of 3 and 7 rows of grain.
    scaledTexture = texture.rescaled (texture.getWidth(), static_cast<int> (thickness + 4.0f),
                                      juce::Graphics::mediumResamplingQuality);
}

PencilStroke PencilPainter::makeStroke (float x1, float y1, float x2, float y2, float alpha) const
{
    PencilStroke stroke;
    stroke.angle = std::atan2 (x2 - x1, y2 - y1);
    // A quarter turn from the stroke's direction, which makes (ox, oy) the offset across the band.
    // A stroke to the right has angle pi/2, so p is 0 and the corners lie halfWidth above and
    // below the line.
    const auto p = static_cast<float> (static_cast<double> (stroke.angle) - halfPi);
    const float ox = std::sin (p) * halfWidth;
    const float oy = std::cos (p) * halfWidth;
    stroke.quad.startNewSubPath (x1 + ox, y1 + oy);
    stroke.quad.lineTo (x1 - ox, y1 - oy);
    stroke.quad.lineTo (x2 - ox, y2 - oy);
    stroke.quad.lineTo (x2 + ox, y2 + oy);
    stroke.quad.closeSubPath();
    stroke.sameSignDeltas = (x1 > x2 && y1 > y2) || (x2 > x1 && y2 > y1);
    stroke.startX = x1;
    stroke.startY = y1;
    stroke.alpha = alpha;
    return stroke;
}

void PencilPainter::draw (juce::Graphics& g)
{
    for (const auto& stroke : strokes)
    {
        // Half-pixel shifts and the pivot keep the grain's rows centred on the band for each
        // quadrant of direction.
        const double angle = stroke.angle;
        const float x = stroke.angle > 0.0f ? stroke.startX + 0.5f : stroke.startX;
        const float y = (angle < -halfPi || angle > halfPi) ? stroke.startY + 0.5f : stroke.startY;
        // Equals 3pi/2 - angle, which lays the texture's x axis along the stroke, pointing from
        // its end back to its start: a stroke to the right turns the grain by pi.
        const auto rotation = static_cast<float> (halfPi - angle + pi);

        juce::AffineTransform transform;
        // Strokes whose deltas share a sign turn about (halfWidth, halfWidth); the others turn
        // about the origin, and the sign of the angle decides which way they are shifted
        // afterwards.
        if (stroke.sameSignDeltas)
            transform = juce::AffineTransform::translation (x, -2.0f)
                            .rotated (rotation, halfWidth, halfWidth)
                            .translated (x - halfWidth, y - halfWidth);
        else if (stroke.angle <= 0.0f)
            transform = juce::AffineTransform::translation (x, 2.0f).rotated (rotation).translated (x + halfWidth,
                                                                                                    y + halfWidth);
        else
            transform = juce::AffineTransform::translation (x, 2.0f).rotated (rotation).translated (x - halfWidth,
                                                                                                    y - halfWidth);

        // Through Graphics rather than straight onto its low-level context: the same two calls,
        // and a pending saved state is honoured.
        g.setFillType (juce::FillType (scaledTexture, transform));
        // Must follow setFillType, because the new fill brings its own opacity. At the default
        // 0.65, an alpha of 0.2 paints at 0.13.
        g.setOpacity (stroke.alpha >= 0.0f ? stroke.alpha * opacity : opacity);
        g.fillPath (stroke.quad);
    }
    strokes.clear();
}

void addFadingLine (PencilPainter& painter, float x1, float y1, float x2, float y2, float fadeIn, float fadeOut)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const auto at = [&] (float t) { return juce::Point<float> (x1 + dx * t, y1 + dy * t); };
    const auto queue = [&painter] (juce::Point<float> from, juce::Point<float> to, float alpha)
    { painter.strokes.push_back (painter.makeStroke (from.x, from.y, to.x, to.y, alpha)); };

    auto previous = at (0.0f);
    for (int i = 1; i <= 4; ++i)
    {
        // Four strokes cover four fifths of the fade-in, and the full-strength stroke starts
        // there: with fadeIn 0.25 the points are 0.05, 0.10, 0.15 and 0.20 of the line.
        const auto next = at ((fadeIn / 5.0f) * static_cast<float> (i));
        queue (previous, next, static_cast<float> (i) / 5.0f);
        previous = next;
    }
    // The middle stroke runs forward as long as four fifths of fadeIn plus fadeOut stay below 1.
    const auto fullEnd = at (1.0f - fadeOut);
    queue (previous, fullEnd, 1.0f);
    previous = fullEnd;
    // The fade-out strokes run back from each new point to the previous one.
    for (int j = 1; j <= 5; ++j)
    {
        const auto next = at ((fadeOut / 5.0f) * static_cast<float> (j) + (1.0f - fadeOut));
        queue (next, previous, 1.0f - static_cast<float> (j) / 6.0f);
        previous = next;
    }
}

void addArc (PencilPainter& painter, float centreX, float centreY, float radius, float startAngle, float endAngle,
             int fadeInSegments, int fadeOutSegments)
{
    constexpr int segments = 50;
    const float inStep = fadeInSegments > 0 ? 1.0f / static_cast<float> (fadeInSegments) : 0.0f;
    const float outStep = fadeOutSegments > 0 ? 1.0f / static_cast<float> (fadeOutSegments) : 0.0f;
    float alpha = fadeInSegments > 0 ? 0.0f : 1.0f;
    // The step is signed, so an endAngle below startAngle runs the arc the other way round.
    const float step = (endAngle - startAngle) / static_cast<float> (segments);
    const auto at = [&] (float a)
    { return juce::Point<float> (centreX + radius * std::sin (a), centreY + radius * std::cos (a)); };

    auto previous = at (startAngle);
    for (int i = 1; i <= segments; ++i)
    {
        const auto next = at (static_cast<float> (i) * step + startAngle);
        if (i < fadeInSegments)
        {
            alpha += inStep;
            if (alpha >= 1.0f)
                alpha = 1.0f;
        }
        if (i > segments - fadeOutSegments)
        {
            // One step is the floor, so the end of the arc stays visible. From alpha 1 with five
            // fade-out segments the last strokes get 0.8, 0.6, 0.4, 0.2 and 0.2.
            alpha -= outStep;
            if (alpha < outStep)
                alpha = outStep;
        }
        painter.strokes.push_back (painter.makeStroke (previous.x, previous.y, next.x, next.y, alpha));
        previous = next;
    }
}
