/*
 * Maps one normalized value to a row or grid of text labels and back: paint turns the value into
 * an item index, and a completed click turns an item into a value. The order is setup, setColumns,
 * addItem, then renderItems, which measures the labels and so fixes the cells that painting and
 * hit testing read. Until then the images are null and the cells have no width.
 */
#include "RvRadioButtons.h"

#include "DisplayScale.h"
#include "SharedTextStyle.h"

RvRadioButtons::RvRadioButtons() : EComponent (Input::discrete) {}

RvRadioButtons::~RvRadioButtons() = default;

void RvRadioButtons::setup (RvUICallback* owner, const juce::String& titleText, int index)
{
    items.clear();
    setupParameter (owner, index);
    title = titleText;
}

void RvRadioButtons::addItem (const juce::String& label)
{
    RadioItem item;
    item.label = label;
    // Counts from 0 because setup empties the list; the value arithmetic needs index and position
    // to agree.
    item.index = static_cast<int> (items.size());
    items.push_back (std::move (item));
}

int RvRadioButtons::getSelectedIndex() const
{
    const int n = static_cast<int> (items.size());
    // Truncation picks the lower item: with 4 items, 0.5 gives 1.5 and so item 1. With no items, a
    // value from 0 to 1 gives -1.
    const int selected = static_cast<int> (static_cast<float> (n - 1) * value);
    return selected == n ? n - 1 : selected;
}

// Each item reaches 4 pixels below its cell; where items overlap the later one wins.
int RvRadioButtons::getItemAt (juce::Point<float> position) const
{
    const auto at = position.roundToInt();
    int hit = -1;
    // The whole cell counts, whatever the label's xOffset; a press in the gap between neighbours
    // leaves -1.
    for (const auto& item : items)
        if (at.x >= item.x && at.x < item.x + item.width && at.y >= item.y && at.y < item.y + item.height + 4)
            hit = item.index;
    return hit;
}

std::optional<float> RvRadioButtons::getValueForCompletedClick (int item) const
{
    if (item == getSelectedIndex())
        return std::nullopt;
    // Index 2 among 4 items gives 2 / 3. A lone item is already selected, so the divisor is not 0
    // here.
    return static_cast<float> (item) / static_cast<float> (static_cast<int> (items.size()) - 1);
}

void RvRadioButtons::paint (juce::Graphics& g)
{
    const int selected = getSelectedIndex();
    if (titleImage != nullptr)
        drawScaledImageAt (g, *titleImage, 0, 0, 1.0f);
    for (const auto& item : items)
    {
        const juce::Image* image = item.normalImage.get();
        if (item.index == getPressedItem())
            image = item.pressedImage.get();
        // Tested after the press, so the selected item keeps its selected look while held.
        if (item.index == selected)
            image = item.selectedImage.get();
        if (image != nullptr)
            drawScaledImageAt (g, *image, item.x + item.xOffset, item.y, 1.0f);
    }
}

// The images are made once by renderItems; a new size changes nothing.
void RvRadioButtons::resized() {}

void RvRadioButtons::renderItems()
{
    auto* style = SharedTextStyle::getInstance();
    if (style == nullptr)
        return;
    const float s = getDisplayScale();

    int rowTop = 2;
    if (title.isNotEmpty())
    {
        titleImage = style->renderTextToImage (title, 10.0f, 0.6f, -1.0f, -1.0f);
        // Image pixels over the scale give logical ones: a title image 30 high at scale 2 puts the
        // first row at 19.
        rowTop = static_cast<int> (static_cast<float> (titleImage->getHeight()) / s + 4.0f);
    }

    float left = 0.0f;
    for (auto& item : items)
    {
        const int i = item.index;
        item.selectedImage = style->renderTextToImage (item.label, 18.0f, 0.9f, 22.0f, -1.0f);
        item.normalImage = style->renderTextToImage (item.label, 18.0f, 0.4f, 22.0f, -1.0f);
        item.pressedImage = style->renderTextToImage (item.label, 18.0f, 0.2f, 22.0f, -1.0f);

        auto w = static_cast<float> (item.selectedImage->getWidth());
        item.xOffset = 0;
        if (w < 20.0f)
        {
            item.xOffset = static_cast<int> ((20.0f - w) * 0.5f);
            w = 20.0f;
        }
        item.width = static_cast<int> (w / s);
        item.height = static_cast<int> (static_cast<float> (item.selectedImage->getHeight()) / s);
        item.y = rowTop;
        // The whole-number quotient is the row: with 3 columns, height 20 and rowTop 2, item 4 is
        // in row 1 at 28 + 2 = 30.
        if (columns > 0)
        {
            // Rows 1.4 item heights apart; each row starts at the left edge.
            item.y = static_cast<int> (static_cast<float> (item.height) * 1.4f * static_cast<float> (i / columns) +
                                       static_cast<float> (rowTop));
            if (i % columns == 0)
                left = 0.0f;
        }
        item.x = static_cast<int> (left);
        left += static_cast<float> (item.width);
        if (i != static_cast<int> (items.size()) - 1)
            left += 6.0f;
    }
}
