#pragma once

#include "EComponent.h"
#include "RvUICallback.h"

// Small controls on EComponent's shared input protocol, with the least arithmetic of their own and
// no drawing: they show what the protocol does for the real controls.

/** A vertical fader: dragging up by its height raises the value by 1, like the slider. */
class TestFader : public EComponent
{
public:
    TestFader() : EComponent (Input::continuous) {}

    void setup (RvUICallback* owner, int index)
    {
        parameterIndex = index;
        value = owner->getParameterValue (index);
        callback = owner;
    }

    float dragRate = 1.0f;

protected:
    float getDragRate() const override { return dragRate; }
    void dragBy (juce::Point<float> movement) override
    {
        value = value - movement.y / static_cast<float> (getHeight());
    }
};

/** A two-parameter pad: x follows the mouse to the right, y upwards, each over the whole size; the
    wheel moves x by minus the horizontal delta. Keeps its indexes and values of its own. */
class TestPad : public EComponent
{
public:
    TestPad() : EComponent (Input::continuous) {}

    void setup (RvUICallback* owner, int xIndex, int yIndex)
    {
        callback = owner;
        xParameterIndex = xIndex;
        yParameterIndex = yIndex;
        xValue = owner->getParameterValue (xIndex);
        yValue = owner->getParameterValue (yIndex);
    }

    float getValueForParameter (int index) const override
    {
        if (index == xParameterIndex)
            return xValue;
        return index == yParameterIndex ? yValue : 0.0f;
    }

    void setValueForParameter (int index, float newValue) override
    {
        if (index == xParameterIndex)
            xValue = newValue;
        if (index == yParameterIndex)
            yValue = newValue;
        repaint();
    }

    int xParameterIndex = -1;
    int yParameterIndex = -1;
    float xValue = 0.5f;
    float yValue = 0.5f;

protected:
    int getNumAxes() const override { return 2; }
    int getAxisParameterIndex (int axis) const override { return axis == 0 ? xParameterIndex : yParameterIndex; }
    float getAxisValue (int axis) const override { return axis == 0 ? xValue : yValue; }
    void setAxisValue (int axis, float newValue) override { (axis == 0 ? xValue : yValue) = newValue; }
    void dragBy (juce::Point<float> movement) override
    {
        xValue += movement.x / static_cast<float> (getWidth());
        yValue -= movement.y / static_cast<float> (getHeight());
    }
    double getWheelMovement (int axis, const juce::MouseWheelDetails& wheel) const override
    {
        return axis == 0 ? -static_cast<double> (wheel.deltaX) : static_cast<double> (wheel.deltaY);
    }
};

/** A row of n equal items across the width, item i standing for i / (n - 1), like a radio group:
    a click on another item than the selected one selects it. */
class TestChooser : public EComponent
{
public:
    explicit TestChooser (int itemCount) : EComponent (Input::discrete), items (itemCount) {}

    void setup (RvUICallback* owner, int index)
    {
        parameterIndex = index;
        value = owner->getParameterValue (index);
        callback = owner;
    }

    int getSelectedIndex() const { return static_cast<int> (static_cast<float> (items - 1) * value); }
    using EComponent::getPressedItem;

protected:
    int getItemAt (juce::Point<float> position) const override
    {
        if (EComponent::getItemAt (position) < 0)
            return -1;
        return static_cast<int> (position.x) * items / getWidth();
    }
    std::optional<float> getValueForCompletedClick (int item) const override
    {
        if (item == getSelectedIndex())
            return std::nullopt;
        return static_cast<float> (item) / static_cast<float> (items - 1);
    }

private:
    int items;
};
