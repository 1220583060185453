/*
 * Draws a two-image toggle that flips when the mouse is released over it, then tells its delegate,
 * if any.
 */
#include "RvKSwitch.h"

#include "DisplayScale.h"

RvKSwitch::RvKSwitch() = default;

RvKSwitch::~RvKSwitch() = default;

void RvKSwitch::mouseUp (const juce::MouseEvent& event)
{
    // Dragging off before releasing leaves the state unchanged.
    if (!getLocalBounds().contains (event.getPosition()))
        return;
    isOn = !isOn;
    repaint();
    if (delegate != nullptr)
        delegate->switchToggled (this, isOn);
}

void RvKSwitch::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (100)));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    drawScaledImageAt (g, isOn ? onImage : offImage, 5, 3, 1.0f);
}
