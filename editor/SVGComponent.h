#pragma once

#include "PencilPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** One layer of the maker's logo: the embedded SVG drawing rendered once per size change into an
    image at the display's resolution, with the layer's opacity baked in, and painted back as it is.

    A second, hand-drawn route traces an outline path in pencil strokes over a faint texture fill,
    or fills it solidly with the texture. loadLogo selects the plain route, and nothing in the
    instrument gives the layer an outline. Message thread only. */
class SVGComponent : public juce::Component
{
public:
    /** Where the hand-drawn route moves its outline; any other value leaves it centred. */
    static constexpr int alignTopLeft = 8;
    static constexpr int alignBottomRight = 16;

    SVGComponent();
    ~SVGComponent() override;

    /** Parses the embedded logo, selects the plain route at this opacity (0..1) and sizes the layer
        to 160 x 32, which renders the first cache. */
    void loadLogo (float opacity);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Renders the drawing anew into a fresh image of the current size times the display scale. */
    void rebuildCache();
    /** trunc (display scale x 3), also given to the pencil as its thickness. */
    void updateStrokeThickness();
    /** Draws by the selected route into a graphics made on the cache image (device pixels). */
    void renderDrawing (juce::Graphics& g);

    /** The last rendering, or null before the first resize. */
    const juce::Image* getCachedImage() const noexcept { return cachedImage.get(); }
    int getStrokeThickness() const noexcept { return strokeThickness; }
    float getOpacity() const noexcept { return opacity; }
    bool hasDrawable() const noexcept { return drawable != nullptr; }

protected:
    std::unique_ptr<juce::Image> cachedImage;
    std::unique_ptr<PencilPainter> painter;
    int alignment = alignTopLeft;
    /** Within the hand-drawn route: pencil outline over a 5 % fill (true) or a solid fill. */
    bool pencilOutline = false;
    /** Selects the hand-drawn route instead of the SVG drawing. */
    bool handDrawn = false;
    int strokeThickness = 0;
    float opacity = 1.0f;
    juce::Path outlinePath;
    std::unique_ptr<juce::Drawable> drawable;

private:
    void drawByHand (juce::Graphics& g, juce::Rectangle<float> area);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVGComponent)
};
