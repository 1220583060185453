/*
 * Lays out a square icon with a line of lettering beside or below it. setup only stores the text
 * and the icon; resized squares the icon and renders the text to an image sized from the shorter
 * side, and paint draws that image where getTextPosition puts it. So setup must come before the
 * resize that is to show the text, and the shared style must exist by then, or no text is drawn.
 */
#include "Title.h"

#include "DisplayScale.h"
#include "SharedTextStyle.h"

#include <algorithm>

Title::Title() = default;

Title::~Title() = default;

void Title::setup (juce::Image iconPicture, juce::String text)
{
    useVectorIcon = false;
    const float scale = getDisplayScale();
    iconImage.setBounds (0, 0, static_cast<int> (static_cast<float> (iconPicture.getWidth()) * scale),
                         static_cast<int> (static_cast<float> (iconPicture.getHeight()) * scale));
    iconImage.setImage (iconPicture);
    titleText = std::move (text);
    addAndMakeVisible (iconImage);
}

const juce::Component& Title::getIcon() const noexcept
{
    return useVectorIcon ? static_cast<const juce::Component&> (vectorIcon) : iconImage;
}

juce::Component& Title::icon() noexcept
{
    return useVectorIcon ? static_cast<juce::Component&> (vectorIcon) : iconImage;
}

void Title::resized()
{
    const float m = static_cast<float> (std::min (getWidth(), getHeight()));
    auto& picture = icon();
    picture.setBounds (picture.getX(), picture.getY(), static_cast<int> (m), static_cast<int> (m));

    titleImage.reset();
    // Beside the icon the text may be larger than below it.
    const auto textSize = static_cast<float> (static_cast<double> (m) * (getWidth() >= getHeight() ? 0.6 : 0.4));
    if (auto* style = SharedTextStyle::getInstance())
        titleImage = style->renderTextToImage (titleText, textSize, 0.6f, -1.0f, -1.0f);
}

juce::Point<int> Title::getTextPosition() const
{
    const auto iw = static_cast<float> (getIcon().getWidth());
    const auto ih = static_cast<float> (getIcon().getHeight());
    // At 100 x 150 the icon is 100 square and the text goes to (23, 105).
    if (getWidth() < getHeight())
        return { static_cast<int> (static_cast<double> (iw) * 0.23), static_cast<int> (ih + 5.0f) };

    const float imageHeight = titleImage != nullptr ? static_cast<float> (titleImage->getHeight()) : 0.0f;
    // The image is in device pixels, the layout in logical units: at scale 2 an image 48 high
    // counts as 24, so a 200 x 40 title puts it at (45, 8).
    const float logicalHeight = imageHeight / getDisplayScale();
    return { static_cast<int> (iw + 5.0f),
             static_cast<int> (static_cast<double> (getHeight()) * 0.5 - static_cast<double> (logicalHeight) * 0.5) };
}

void Title::paint (juce::Graphics& g)
{
    if (titleImage == nullptr)
        return;
    const auto at = getTextPosition();
    drawScaledImageAt (g, *titleImage, at.x, at.y, 1.0f);
}
