#pragma once

#include "EComponent.h"
#include "PencilPainter.h"

#include <memory>

/** The rotary control: the title in the middle, a faded pencil scale arc near the rim over 270
    degrees with the gap at the bottom, and a short radial pencil stroke as the pointer (0 at the
    lower left, 0.5 straight up, 1 at the lower right). Operated as the slider, at 0.3 of its drag
    rate: a drag up by the knob's height raises the value by 0.3 (Alt: 0.03). Message thread only. */
class RvKnob : public EComponent
{
public:
    RvKnob();
    ~RvKnob() override;

    /** Serves the parameter with its current value from the owner; call once before the bounds. */
    void setup (RvUICallback* owner, int index, const juce::String& titleText);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The pointer for the current value, from its inner to its outer end, in logical pixels. */
    juce::Line<float> getPointer() const;
    /** The background at the display scale of the last resize; null before the first. */
    const juce::Image* getCachedImage() const noexcept { return cachedImage.get(); }

    /** The pointer's direction for a value: the point (sin a, cos a) of a circle lies in it. */
    static float angleForValue (float value) noexcept;

    /** The scale arc's ends: one fiftieth of pi beyond the pointer's sweep at each end. */
    static constexpr float arcStart = 0.7225663f;
    static constexpr float arcEnd = 5.5606189f;

protected:
    float getDragRate() const override;

private:
    void renderBackground();

    juce::String title{ "Knob title" };
    /** Logical pixels from the edge to the scale arc; the pointer reaches twice as far inside. */
    float arcInset = 5.0f;
    std::unique_ptr<juce::Image> cachedImage;
    PencilPainter painter{ 5.0f, "pencil" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RvKnob)
};
