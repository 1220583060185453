#pragma once

#include "EComponent.h"

#include <memory>
#include <vector>

/** The one-of-n selector: text labels in rows, one drawn as selected; item i of n stands for the
    value i / (n - 1). A press and a release on an item other than the selected one select it as
    one whole gesture, reported at the release. The labels are rendered once, by renderItems, in
    three looks each. Message thread only. */
class RvRadioButtons : public EComponent
{
public:
    /** One label and where it stands, in logical pixels. */
    struct RadioItem
    {
        juce::String label;
        std::unique_ptr<juce::Image> selectedImage;
        std::unique_ptr<juce::Image> normalImage;
        /** Pressed and not selected. */
        std::unique_ptr<juce::Image> pressedImage;
        /** The item's position in the group. */
        int index = 0;
        int x = 0;
        int y = 0;
        /** Extra shift of the images to the right within the cell. */
        int xOffset = 0;
        int width = 0;
        int height = 0;
    };

    RvRadioButtons();
    ~RvRadioButtons() override;

    /** Removes all items and serves the parameter with its current value from the owner; then set
        the columns, add the items and render them, once, before the bounds. */
    void setup (RvUICallback* owner, const juce::String& titleText, int index);
    /** Items per row; 0 or less puts all of them in one row. */
    void setColumns (int newColumns) noexcept { columns = newColumns; }
    /** Appends an item; its spaces belong to the label and widen its images. */
    void addItem (const juce::String& label);
    /** Renders the title and every item with the shared text style and lays them out in rows. */
    void renderItems();

    /** The item the value selects: the one below it for a value between two items; for values
        past 1 only the position one past the last is pulled back to the last. */
    int getSelectedIndex() const;
    const std::vector<RadioItem>& getItems() const noexcept { return items; }
    /** The item under a press in progress, or -1. */
    int getPressedIndex() const noexcept { return getPressedItem(); }
    const juce::Image* getTitleImage() const noexcept { return titleImage.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    int getItemAt (juce::Point<float> position) const override;
    std::optional<float> getValueForCompletedClick (int item) const override;

private:
    juce::String title;
    int columns = 0;
    std::unique_ptr<juce::Image> titleImage;
    std::vector<RadioItem> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RvRadioButtons)
};
