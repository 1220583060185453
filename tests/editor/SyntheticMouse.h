#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drives a component's mouse handlers with synthesized events, as JUCE would deliver them to it:
    positions in the component's coordinates, the press position carried by every event of a press,
    and the left button held from press to release. */
class SyntheticMouse
{
public:
    explicit SyntheticMouse (juce::Component& target) : component (target) {}

    static juce::ModifierKeys alt() { return juce::ModifierKeys (juce::ModifierKeys::altModifier); }

    void press (juce::Point<float> at, juce::ModifierKeys keys = {}, int clicks = 1)
    {
        downPosition = at;
        component.mouseDown (event (at, keys.withFlags (juce::ModifierKeys::leftButtonModifier), clicks, false));
    }

    void drag (juce::Point<float> to, juce::ModifierKeys keys = {})
    {
        component.mouseDrag (event (to, keys.withFlags (juce::ModifierKeys::leftButtonModifier), 1, true));
    }

    void release (juce::Point<float> at, juce::ModifierKeys keys = {}, int clicks = 1)
    {
        component.mouseUp (event (at, keys, clicks, false));
    }

    /** What a double-click delivers: press, release, press, release, then mouseDoubleClick. */
    void doubleClick (juce::Point<float> at)
    {
        press (at);
        release (at);
        press (at, {}, 2);
        release (at, {}, 2);
        component.mouseDoubleClick (event (at, {}, 2, false));
    }

    void wheel (float deltaX, float deltaY, juce::ModifierKeys keys = {})
    {
        juce::MouseWheelDetails details;
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        const juce::Point<float> centre (static_cast<float> (component.getWidth()) * 0.5f,
                                         static_cast<float> (component.getHeight()) * 0.5f);
        downPosition = centre;
        component.mouseWheelMove (event (centre, keys, 1, false), details);
    }

    juce::MouseEvent event (juce::Point<float> at, juce::ModifierKeys keys, int clicks, bool dragged) const
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, keys,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now,
                                 clicks, dragged);
    }

private:
    juce::Component& component;
    juce::Point<float> downPosition;
};

/** Counts a component's whole repaints. The component owns it; it needs to be visible, since JUCE
    ignores repaints of hidden components. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& attachTo (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setVisible (true);
        component.setCachedComponentImage (counter);
        counter->count = 0;  // becoming visible repaints once
        return *counter;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}

    int count = 0;
};
