#pragma once

#include "EComponent.h"
#include "PencilPainter.h"

#include <memory>

/** The two-parameter pad: a pencil circle moved over an area with a cross-hair through it; its x
    position sets one parameter (0 at the left) and its y position another (0 at the bottom). Every
    report and gesture call is made for x and then for y. Dragging moves x by the movement over the
    pad's width and y by the upward movement over its height (Alt: a tenth); the wheel moves y with
    the vertical delta and x against the horizontal one; a double-click restores both defaults.
    The base's single value and index are not used. Message thread only. */
class RvXYPad : public EComponent
{
public:
    RvXYPad();
    ~RvXYPad() override;

    /** Serves parameters 5 (x) and 6 (y) with their current values from the owner; call once
        before the bounds. The title may be empty; the axis names stand under the x axis and,
        turned, beside the y axis. */
    void setup (RvUICallback* owner, const juce::String& titleText, const juce::String& xAxis,
                const juce::String& yAxis);

    /** x for the x parameter, y for the y parameter, 0 for any other index. */
    float getValueForParameter (int index) const override;
    /** Stores an unclamped value into x or y by the index (nothing for another index), without any
        report, and repaints. */
    void setValueForParameter (int index, float newValue) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Where the handle travels (logical pixels); empty before the first resize. */
    juce::Rectangle<float> getArea() const noexcept { return area; }
    /** The handle's centre for the current values, where the cross-hair lines cross. */
    juce::Point<int> getHandleCentre() const noexcept;
    const juce::Image* getBackgroundImage() const noexcept { return backgroundImage.get(); }
    const juce::Image* getHandleImage() const noexcept { return handleImage.get(); }

protected:
    int getNumAxes() const override;
    int getAxisParameterIndex (int axis) const override;
    float getAxisValue (int axis) const override;
    void setAxisValue (int axis, float newValue) override;
    void dragBy (juce::Point<float> movement) override;
    double getWheelMovement (int axis, const juce::MouseWheelDetails& wheel) const override;

private:
    void renderBackground();
    /** The cross-hair's top-left corner: its lines lie 3 pixels in from it. */
    juce::Point<float> getHandleCorner() const noexcept;

    PencilPainter painter{ 5.0f, "pencil" };
    std::unique_ptr<juce::Image> backgroundImage;
    juce::Rectangle<float> area;
    std::unique_ptr<juce::Image> horizontalLineImage;
    std::unique_ptr<juce::Image> verticalLineImage;
    std::unique_ptr<juce::Image> handleImage;
    /** Left, right and bottom inset of the area, logical pixels. */
    float margin = 0.0f;
    /** Top of the area, below the title band, logical pixels. */
    float topInset = 0.0f;
    int xParameterIndex = -1;
    int yParameterIndex = -1;
    float xValue = 0.5f;
    float yValue = 0.5f;
    juce::String title{ "Title" };
    juce::String xAxisName{ "X axis" };
    juce::String yAxisName{ "Y axis" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RvXYPad)
};
