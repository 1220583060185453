#pragma once

#include "Logo.h"
#include "Title.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's backmost component: tiled paper under the background picture (turned clockwise
    when the component is taller than wide), the title in the top left corner and the logo in the
    bottom right. It tells the layout where the controls may go. Message thread only. */
class RvBackground : public juce::Component
{
public:
    RvBackground();
    ~RvBackground() override;

    /** Stores the picture and the paper, rescales the picture to the reference size (only its
        width and height count), and sets up and shows the title ("Veln") and the logo, which tells
        logoCallback (not owned, may be null) of clicks. */
    void setup (juce::Image background, juce::Image paper, juce::Rectangle<int> reference,
                Logo::LogoCallback* logoCallback);

    /** The free area between title and logo, in this component's coordinates; meaningful after a
        resize. */
    juce::Rectangle<int> getContentArea() const;
    /** The column at the left edge below the title, used by the layout when taller than wide. */
    juce::Rectangle<int> getSecondaryArea() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const Title& getTitle() const noexcept { return title; }
    Logo& getLogo() noexcept { return logo; }
    /** The picture at the component's size (or its turned size); null before setup. */
    const juce::Image& getScaledBackground() const noexcept { return scaledBackground; }
    /** Maps the scaled picture onto the component. */
    const juce::AffineTransform& getImageTransform() const noexcept { return imageTransform; }

private:
    /** The share of the title's icon width (0.8) that the portrait areas leave for it, truncated. */
    int iconAllowance() const;

    juce::AffineTransform imageTransform;
    juce::Image backgroundImage;
    juce::Image paperTexture;
    juce::Image scaledBackground;
    Title title;
    Logo logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RvBackground)
};
