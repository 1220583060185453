/*
 * Draws a switch with its title on the left and a cross in a square at the right end, toggled by a
 * click. Resizing renders the title and the dividing line into cachedImage; paint draws that image
 * and then strokes the cross afresh, since its opacity follows the state. Both steps share one
 * painter.
 */
#include "RvOnOff.h"

#include "DisplayScale.h"
#include "SharedTextStyle.h"

RvOnOff::RvOnOff() : EComponent (Input::discrete) {}

RvOnOff::~RvOnOff() = default;

void RvOnOff::setup (RvUICallback* owner, const juce::String& titleText, int index)
{
    setupParameter (owner, index);
    title = titleText;
}

// The whole switch is the one item (the base's hit test), so a release inside toggles.
std::optional<float> RvOnOff::getValueForCompletedClick (int /*item*/) const
{
    // Never empty, so each completed click sets exactly 0 or 1.
    return isOn() ? 0.0f : 1.0f;
}

void RvOnOff::resized()
{
    cachedImage = createScaledImage (getLocalBounds());
    renderBackground();
}

void RvOnOff::renderBackground()
{
    const float s = getDisplayScale();
    const int w = cachedImage->getWidth();
    const int h = cachedImage->getHeight();
    juce::Graphics g (*cachedImage);

    // The box of side h at the right end stays free of the title.
    const auto titleSize = static_cast<float> (static_cast<double> (h) * 0.3);
    // With s = 1 and an image of 120 x 40, the title is 12 high and its area starts at y = 15 and
    // is 78 wide.
    const juce::Rectangle<int> titleArea (0, static_cast<int> (static_cast<float> (h) * 0.5f - titleSize * 0.4f),
                                          static_cast<int> (static_cast<float> (w - h) - 2.0f * s),
                                          static_cast<int> (titleSize));
    if (auto* style = SharedTextStyle::getInstance())
        style->drawText (g, title, titleSize, titleArea, juce::Justification::centredRight, s, 0.75f, 0.5f, false);

    painter.opacity = 0.7f;
    painter.setThickness (2.0f * s);
    const float t = s * 1.5f;
    const float edgeX = static_cast<float> (w - h) + t + 1.0f;
    painter.strokes.push_back (painter.makeStroke (edgeX, 5.0f * t, edgeX, static_cast<float> (h) - 5.0f * t, -1.0f));
    painter.draw (g);

    // paint sets only the opacity, so the cross relies on this thickness.
    painter.setThickness (5.0f);
}

void RvOnOff::paint (juce::Graphics& g)
{
    const float opacity = isPressed() ? 0.5f : 1.0f;
    if (cachedImage != nullptr)
        drawScaledImageAt (g, *cachedImage, 0, 0, opacity);

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    painter.strokes.push_back (painter.makeStroke (w - h + 10.0f, 10.0f, w - 10.0f, h - 10.0f, -1.0f));
    painter.strokes.push_back (painter.makeStroke (w - h + 10.0f, h - 10.0f, w - 10.0f, 10.0f, -1.0f));
    // The cross is drawn in both states: 0.95 when on, 0.45 when on and pressed, and 0.2 when off,
    // pressed or not.
    painter.opacity = isOn() ? opacity - 0.05f : 0.2f;
    painter.draw (g);
}
