#pragma once

#include "RvUICallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The base of every parameter control: a component with a normalized value, the index of the
    parameter it serves (-1 for none) and a callback to its owner (not owned).

    The owner pushes values in through the virtual accessors, which never call back, so a pushed
    value is never echoed. The user's input goes out through the shared input protocol below, which
    this class runs for every control; a control supplies only its own drag arithmetic, its hit
    test (its geometry) and its drawing. Message thread only. */
class EComponent : public juce::Component
{
public:
    /** Which input protocol a control follows. */
    enum class Input
    {
        /** No mouse handling of its own: juce::Component's defaults. */
        none,
        /** Slider, knob, XY pad: press opens a gesture, drags and wheel steps report clamped
            values, release ends the gesture, a double-click reports the default. */
        continuous,
        /** On/off switch, radio group: press marks an item, a release that completes a change sets
            the value and reports it as one whole gesture; drag, wheel and double-click are not
            handled (the wheel goes to the parent). */
        discrete
    };

    EComponent();
    explicit EComponent (Input inputProtocol);
    ~EComponent() override;

    /** Stores the owner to notify (not owned). */
    virtual void setCallback (RvUICallback* newCallback);
    /** Stores a value unclamped and without any callback; repaints when asked to. */
    virtual void setValue (float newValue, bool repaintNow);
    /** Stores a value unclamped and without any callback, and repaints. */
    virtual void setValue (float newValue);
    virtual float getValue() const;
    virtual void setParameterIndex (int newIndex);
    /** The parameter served, or -1 until the control's setup. */
    virtual int getParameterIndex() const;
    /** The value belonging to a parameter; controls of one parameter ignore the index. */
    virtual float getValueForParameter (int index) const;
    /** Pushes a value from the owner: stored unclamped, repainted, never reported. Controls of one
        parameter ignore the index. */
    virtual void setValueForParameter (int index, float newValue);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

protected:
    // ---- What the protocol works on: one axis per parameter served, in reporting order ----

    /** How many parameters the control's input changes: 1, or 2 for the XY pad (x, then y). */
    virtual int getNumAxes() const;
    /** The parameter index an axis reports to; by default parameterIndex. */
    virtual int getAxisParameterIndex (int axis) const;
    /** The value of an axis; by default value. */
    virtual float getAxisValue (int axis) const;
    /** Stores the value of an axis, without repainting or reporting; by default into value. */
    virtual void setAxisValue (int axis, float newValue);

    // ---- Continuous controls ----

    /** The factor on the drag movement before Alt's 0.1: 1 by default; the knob turns at 0.3. */
    virtual float getDragRate() const;
    /** Applies one drag step to the axis values (unclamped): movement is in whole pixels since
        the previous press or drag event, times getDragRate(), times 0.1 while Alt is held; y grows
        downwards. The protocol then clamps every axis to 0..1 and reports it. By default a
        vertical control's step: dragging up by the control's height raises the value by 1. */
    virtual void dragBy (juce::Point<float> movement);
    /** The wheel movement of an axis; the new value is value + movement x step (0.2, or 0.02 with
        Alt) in double precision. By default the vertical delta (the XY pad's x: minus deltaX). */
    virtual double getWheelMovement (int axis, const juce::MouseWheelDetails& wheel) const;

    // ---- Discrete controls ----

    /** The item under the event's (float) position in the control's coordinates, or -1 for none.
        By default the whole control is item 0 when the position, truncated toward zero, lies
        inside its bounds. */
    virtual int getItemAt (juce::Point<float> position) const;
    /** The value that a press and release on one item sets, or nothing when the click changes
        nothing (for example on the item already selected). By default nothing. */
    virtual std::optional<float> getValueForCompletedClick (int item) const;
    /** The item a press in progress is on, or -1. */
    int getPressedItem() const noexcept { return pressedItem; }

    // ---- Helpers ----

    /** The setup every control of one parameter shares: stores the index, takes the value from the
        owner's current value of that parameter, then stores the owner. Reports and repaints
        nothing. */
    void setupParameter (RvUICallback* owner, int index);

    /** Below 0 gives 0, otherwise above 1 gives 1. */
    static float clampToUnit (float v) noexcept;
    /** Reports a value: stores it, tells the callback (if any) and repaints. */
    void reportValue (int axis, float newValue);

    RvUICallback* callback = nullptr;
    float value = 0.0f;
    int parameterIndex = -1;
    /** Whole-pixel position of the last press or drag event (continuous controls). */
    juce::Point<int> lastMousePosition;

private:
    void beginGestures();
    void endGestures();
    void reportAllAxes();

    Input input = Input::none;
    int pressedItem = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EComponent)
};
