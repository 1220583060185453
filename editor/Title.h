#pragma once

#include "SVGComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The product's name in the shared hand-drawn lettering beside (wide) or below (tall) the title
    icon. The text is rendered once per resize. Reacts to no input. Message thread only; resizing
    needs the shared text style. */
class Title : public juce::Component
{
public:
    Title();
    ~Title() override;

    /** Shows the icon (a child, sized to the icon's pixels times the display scale until the next
        resize) and stores the text. */
    void setup (juce::Image icon, juce::String text);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The icon component whose size the layout reads: the image icon (the vector icon is never
        selected). */
    const juce::Component& getIcon() const noexcept;
    /** Whether the vector icon stands in for the image icon; never in this instrument. */
    bool usesVectorIcon() const noexcept { return useVectorIcon; }
    /** The rendered text, null before the first resize. */
    const juce::Image* getTitleImage() const noexcept { return titleImage.get(); }
    /** Where paint puts the text image's top-left corner, in logical units. */
    juce::Point<int> getTextPosition() const;

private:
    juce::Component& icon() noexcept;

    bool useVectorIcon = false;
    /** Built with the title but never loaded or shown. */
    SVGComponent vectorIcon;
    juce::String titleText;
    juce::ImageComponent iconImage;
    std::unique_ptr<juce::Image> titleImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Title)
};
