/*
 * Swaps two layers of one drawing to show a press, and reports a click when the release falls
 * inside the logo. setup must run first, since it loads the layers and registers for their mouse
 * events.
 */
#include "Logo.h"

Logo::Logo() = default;

Logo::~Logo() = default;

void Logo::setup (LogoCallback* newCallback)
{
    callback = newCallback;
    normalLayer.loadLogo (0.5f);
    addAndMakeVisible (normalLayer);
    pressedLayer.loadLogo (0.2f);
    addAndMakeVisible (pressedLayer);
    pressedLayer.setVisible (false);
    // The layers cover the logo, so their events are the logo's clicks.
    addMouseListener (this, true);
    setSize (160, 32);
}

void Logo::mouseDown (const juce::MouseEvent&)
{
    normalLayer.setVisible (false);
    pressedLayer.setVisible (true);
}

void Logo::mouseUp (const juce::MouseEvent& event)
{
    normalLayer.setVisible (true);
    pressedLayer.setVisible (false);
    // The position is relative to the component that was pressed, so the test against the logo's
    // size relies on the layers starting at (0, 0) and sharing that size.
    const auto at = event.getPosition();
    if (at.x >= 0 && at.x < getWidth() && at.y >= 0 && at.y < getHeight() && callback != nullptr)
        callback->logoClicked();
}
