#pragma once

#include "EComponent.h"
#include "PencilPainter.h"

#include <memory>

/** The toggle: the title right-aligned on the left, and at the right end a square marked off by a
    pencil line holding a pencil cross, strong when on (value above 0.5), faint when off. A press
    and a release inside set the other of 0 and 1 as one whole gesture; while the button is held
    the switch is drawn at half opacity. Message thread only. */
class RvOnOff : public EComponent
{
public:
    RvOnOff();
    ~RvOnOff() override;

    /** Serves the parameter with its current value from the owner; call once before the bounds. */
    void setup (RvUICallback* owner, const juce::String& titleText, int index);

    /** On above 0.5, whether the value came from a click or from the host. */
    bool isOn() const noexcept { return value > 0.5f; }
    /** True from a press on the switch to its release. */
    bool isPressed() const noexcept { return getPressedItem() >= 0; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Title and box edge at the display scale of the last resize; null before the first. */
    const juce::Image* getCachedImage() const noexcept { return cachedImage.get(); }

protected:
    std::optional<float> getValueForCompletedClick (int item) const override;

private:
    void renderBackground();

    juce::String title{ "OnOff title" };
    std::unique_ptr<juce::Image> cachedImage;
    PencilPainter painter{ 5.0f, "pencil" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RvOnOff)
};
