#pragma once

#include "EComponent.h"
#include "PencilPainter.h"

#include <memory>

/** The vertical fader: a pencil track with the title under it and a short pencil stroke as the
    thumb. Dragging up by the slider's height raises the value by 1 (Alt: 0.1), the wheel steps it
    by 0.2 (Alt: 0.02), a double-click restores the parameter's default; drags are one gesture each.
    Message thread only. */
class RvSlider : public EComponent
{
public:
    RvSlider();
    ~RvSlider() override;

    /** Serves the parameter with its current value from the owner; call once before the bounds. */
    void setup (RvUICallback* owner, const juce::String& titleText, int index);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** How far the thumb travels between 0 and 1, in logical pixels (set by each resize). */
    float getTrackLength() const noexcept { return trackLength; }
    /** The background at the display scale of the last resize; null before the first. */
    const juce::Image* getCachedImage() const noexcept { return cachedImage.get(); }

private:
    void renderBackground();

    juce::String title{ "Slider title" };
    std::unique_ptr<juce::Image> cachedImage;
    PencilPainter painter{ 5.0f, "pencil" };
    float trackLength = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RvSlider)
};
