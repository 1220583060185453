#pragma once

#include "PencilPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Draws the editor's texts in its hand-drawn look: glyphs filled with a tiled texture and traced
    with pencil strokes. One instance is shared by every open editor of the process, counted by
    getOrCreate and release. Message thread only; never re-entered (each call rewrites the shared
    painter and fonts). */
class SharedTextStyle
{
public:
    /** Joins the shared instance, creating it from these fonts and texture when there is none
        (the first caller's stay in use). Each call needs one matching release. */
    static SharedTextStyle* getOrCreate (juce::Font largeFont, juce::Font smallFont, juce::Image fillTexture);
    /** Leaves the shared instance; the last release deletes it. */
    static void release();
    /** The shared instance, null while no editor holds it. */
    static SharedTextStyle* getInstance() noexcept;
    /** The number of getOrCreate calls not yet matched by release. */
    static int getReferenceCount() noexcept;

    /** The small font for sizes below 16, else the large one. Sets the extra kerning factor of both
        fonts to 1 / size first. Size is at least 1. */
    juce::Font& getFontForSize (int size);

    /** Draws a text fitted on one line into an area of g. fontSize is the height in g's units, and
        the font is chosen for fontSize / renderScale (callers pass the display scale). A vertical
        text reads bottom to top, its left edge at x = 2 of g whatever the area, its centre at the
        top of the text as laid out horizontally. Leaves the font set on g. */
    void drawText (juce::Graphics& g, const juce::String& text, float fontSize, juce::Rectangle<int> area,
                   juce::Justification justification, float renderScale, float opacity, float minimumHorizontalScale,
                   bool vertical);

    /** A new image (the caller owns it) of a text on one line, in device pixels: fontSize is in
        logical units. The image is the text's bounds plus one band width; minimumWidth (logical)
        and minimumHeight (image pixels) widen it when above 1. */
    std::unique_ptr<juce::Image> renderTextToImage (const juce::String& text, float fontSize, float opacity,
                                                    float minimumWidth, float minimumHeight);

    PencilPainter& getPainter() noexcept { return *painter; }
    const juce::Image& getFillTexture() const noexcept { return fillTexture; }

    SharedTextStyle (juce::Font largeFont, juce::Font smallFont, juce::Image fillTexture);
    ~SharedTextStyle();

private:
    /** The pencil thickness for a text size: 2, 3 or 4 times the display scale. */
    static float strokeThicknessFor (float fontSize, float scale) noexcept;
    /** Queues one stroke per flattened outline segment, closing segments included. */
    void queueOutline (const juce::Path& path);

    std::unique_ptr<PencilPainter> painter;
    juce::Font largeFont;
    juce::Font smallFont;
    juce::Image fillTexture;
    int smallFontLimit = 16;

    static SharedTextStyle* instance;
    static int referenceCount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedTextStyle)
};
