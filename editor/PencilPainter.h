#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** One straight pencil segment, ready to paint: a band of the painter's width around the segment,
    with what draw needs to run the grain along it. Made by PencilPainter::makeStroke. */
struct PencilStroke
{
    /** The closed four-point band around the segment; it ends at the two end points. */
    juce::Path quad;
    /** atan2f (dx, dy), radians from +y toward +x: 0 runs down the screen, pi/2 to the right,
        +-pi up, -pi/2 to the left. */
    float angle = 0.0f;
    /** True when dx and dy are both strictly positive or both strictly negative. */
    bool sameSignDeltas = false;
    float startX = 0.0f;
    float startY = 0.0f;
    /** 0 and above: a factor on the painter's opacity; negative (-1): the painter's opacity alone. */
    float alpha = -1.0f;
};

/** Paints pencil strokes: each segment a narrow band filled with the pencil-grain texture turned to
    run along it. Queue strokes into `strokes` (makeStroke, addFadingLine, addArc), then draw; draw
    empties the queue and keeps its storage. Message thread only; one owner queues and draws. */
class PencilPainter
{
public:
    /** Loads the texture (loadImageByName, so at the display scale of this moment) and prepares it
        for the thickness. */
    PencilPainter (float thickness, const juce::String& textureName);

    /** Sets the width of the bands made from now on (t - 0.5, in the units of the graphics drawn
        into) and rescales the texture across it: call it whenever the size or the scale changes. */
    void setThickness (float t);

    /** The band for the segment (x1, y1) to (x2, y2), not queued. */
    PencilStroke makeStroke (float x1, float y1, float x2, float y2, float alpha) const;

    /** Paints every queued stroke in order, then empties the queue. The fill and the opacity of
        the last stroke stay set on g. */
    void draw (juce::Graphics& g);

    /** The band width: the last thickness given to setThickness, less 0.5. */
    float getThickness() const noexcept { return thickness; }
    float getHalfWidth() const noexcept { return halfWidth; }
    const juce::Image& getTexture() const noexcept { return texture; }
    /** The texture at its own width and trunc (band width + 4) rows, as the bands tile it. */
    const juce::Image& getScaledTexture() const noexcept { return scaledTexture; }

    /** The queue that draw paints; users append makeStroke's results directly. */
    std::vector<PencilStroke> strokes;
    /** Opacity of every stroke (times its alpha), read when draw runs. */
    float opacity = 0.65f;

private:
    float thickness = 0.0f;
    float halfWidth = 0.0f;
    juce::Image texture;
    juce::Image scaledTexture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PencilPainter)
};

/** Queues the ten strokes of a line from (x1, y1) to (x2, y2) that fades in over the fraction
    fadeIn of its length (alphas 0.2 to 0.8) and out over the last fraction fadeOut (5/6 to 1/6). */
void addFadingLine (PencilPainter& painter, float x1, float y1, float x2, float y2, float fadeIn, float fadeOut);

/** Queues the fifty strokes of an arc around (centreX, centreY). An angle a is the point
    (centreX + radius sin a, centreY + radius cos a): 0 straight below the centre, pi/2 right of it.
    The alpha ramps up over the first fadeInSegments (stopping one step short of 1) and down over
    the last fadeOutSegments; 0 for either means no ramp at that end. */
void addArc (PencilPainter& painter, float centreX, float centreY, float radius, float startAngle, float endAngle,
             int fadeInSegments, int fadeOutSegments);
