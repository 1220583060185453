/*
 * Tests a group of labelled items of which one is selected by a single value between 0 and 1.
 * Setup clears the group, items are added, renderItems draws their images, and the tests read the
 * resulting cells to check positions and to aim the mouse. A value maps to an item by multiplying
 * with the last index, and a click maps back by dividing by it. A press only marks an item; the
 * release decides whether a change is reported to the recording owner.
 */
#include "ControlCanvas.h"
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "RecordingCallback.h"
#include "RvRadioButtons.h"
#include "Snapshot.h"
#include "SyntheticMouse.h"

namespace
{
using RvRadioButtonsTest = DisplayScaleTest;
using Calls = std::vector<CallbackCall>;

/** A group as the editor makes it: three columns of the six labels of "Wave A", at 80 x 50. */
struct EditorGroup
{
    // The order matters: setup drops existing items and so comes first, and the columns and labels
    // must be in place before renderItems. The start value is stored in the owner beforehand
    // because setup reads it there.
    explicit EditorGroup (float start, const char* title = "",
                          std::vector<const char*> labels = { " A ", " B ", " C ", " D ", " E ", " F " })
    {
        owner.parameterValues[1] = start;
        group.setup (&owner, title, 1);
        group.setColumns (3);
        for (const char* label : labels)
            group.addItem (label);
        group.renderItems();
        group.setBounds (0, 0, 80, 50);
    }

    /** The middle of an item's cell. */
    juce::Point<float> centreOf (int item) const
    {
        // Items are looked up by position without a range check, so the caller must pass an index
        // below the number of items.
        const auto& i = group.getItems()[static_cast<size_t> (item)];
        return { static_cast<float> (i.x) + static_cast<float> (i.width) * 0.5f,
                 static_cast<float> (i.y) + static_cast<float> (i.height) * 0.5f };
    }

    juce::Rectangle<int> cellOf (int item) const
    {
        const auto& i = group.getItems()[static_cast<size_t> (item)];
        return { i.x, i.y, i.width, i.height };
    }

    RecordingCallback owner;
    RvRadioButtons group;
    SyntheticMouse mouse{ group };
};
}  // namespace

TEST_F (RvRadioButtonsTest, theValueSelectsTheItemBelowIt)
{
    SharedTextStyleScope style;
    struct Case
    {
        float value;
        int selected;
    };
    // One past the last position is pulled back to the last; further out selects nothing.
    for (const Case& c : { Case{ 0, 0 }, Case{ 0.2f, 1 }, Case{ 0.39f, 1 }, Case{ 0.4f, 2 }, Case{ 0.7f, 3 },
                           Case{ 0.8f, 4 }, Case{ 1, 5 }, Case{ 1.2f, 5 }, Case{ 1.4f, 7 }, Case{ -0.1f, 0 } })
    {
        EditorGroup g (c.value);
        EXPECT_EQ (g.group.getSelectedIndex(), c.selected) << c.value;
    }
    RvRadioButtons empty;
    // A group with no items must answer with a negative index, so that it cannot be mistaken for
    // item 0.
    EXPECT_LT (empty.getSelectedIndex(), 0);
}

TEST_F (RvRadioButtonsTest, theItemsStandInRowsOfThreeThatFitTheEditorsBounds)
{
    SharedTextStyleScope style;
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        EditorGroup g (0.0f);
        const auto& items = g.group.getItems();
        ASSERT_EQ (items.size(), 6u);
        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto& item = items[i];
            EXPECT_EQ (item.index, static_cast<int> (i));
            EXPECT_GE (item.width, 22) << "the minimum width, logical pixels";
            // Images are in physical pixels and cells in logical ones, so the image size is
            // divided by the scale and the fraction dropped.
            EXPECT_EQ (item.width, static_cast<int> (static_cast<float> (item.selectedImage->getWidth()) / scale));
            EXPECT_EQ (item.height, static_cast<int> (static_cast<float> (item.selectedImage->getHeight()) / scale));
            EXPECT_EQ (item.xOffset, 0);
            if (i % 3 == 0)
                EXPECT_EQ (item.x, 0) << i;
            else
                EXPECT_EQ (item.x, items[i - 1].x + items[i - 1].width + 6) << i;
            // Without a title the first row starts 2 pixels down; rows are 1.4 item heights apart.
            const int row = static_cast<int> (i / 3);
            // For example, an item 16 high puts the second row at 16 * 1.4 + 2 = 24.4, cut to 24.
            EXPECT_EQ (item.y,
                       static_cast<int> (static_cast<float> (item.height) * 1.4f * static_cast<float> (row) + 2))
                << i;
            // Whatever sticks out of the group's bounds would be clipped and could not be clicked,
            // so the six labels must fit 80 x 50 at both scales.
            EXPECT_TRUE (g.group.getLocalBounds().contains (g.cellOf (static_cast<int> (i)))) << i << " at " << scale;
        }
        EXPECT_EQ (g.group.getTitleImage(), nullptr);
    }

    // A title takes a row of its own; without columns every item stands in one row.
    setScale (1.0f);
    RvRadioButtons titled;
    RecordingCallback owner;
    titled.setup (&owner, "WAVE", 1);
    for (const char* label : { " A ", " B ", " C ", " D " })
        titled.addItem (label);
    titled.renderItems();
    ASSERT_NE (titled.getTitleImage(), nullptr);
    // Image height serves directly as a logical height here because the scale was set back to 1
    // above.
    const int titleRow = titled.getTitleImage()->getHeight() + 4;
    for (const auto& item : titled.getItems())
    {
        EXPECT_EQ (item.y, titleRow);
        EXPECT_EQ (item.x, item.index == 0 ? 0
                                           : titled.getItems()[static_cast<size_t> (item.index - 1)].x + 6 +
                                                 titled.getItems()[static_cast<size_t> (item.index - 1)].width);
    }

    // A new setup starts over with no items.
    titled.setup (&owner, "", 1);
    // Without this reset, setting up a group twice would append the new labels to the old ones.
    EXPECT_TRUE (titled.getItems().empty());
}

TEST_F (RvRadioButtonsTest, aClickOnAnotherItemSelectsItAsOneWholeGestureAtTheRelease)
{
    SharedTextStyleScope style;
    // 0.7 selects item 3, so the press on item 1 below is a real change.
    EditorGroup g (0.7f);
    auto& repaints = RepaintCounter::attachTo (g.group);
    const EComponent* self = &g.group;
    g.mouse.press (g.centreOf (1));
    EXPECT_EQ (g.group.getPressedIndex(), 1);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_TRUE (g.owner.calls.empty()) << "the press opens no gesture";
    g.mouse.release (g.centreOf (1));
    EXPECT_EQ (g.owner.calls, (Calls{ beginCall (self, 1), valueCall (self, 1, 0.2f), endCall (self, 1) }));
    EXPECT_EQ (g.group.getValue(), 0.2f);
    EXPECT_EQ (g.group.getSelectedIndex(), 1);
    // The mark is cleared on release; otherwise the item would keep its pressed look.
    EXPECT_EQ (g.group.getPressedIndex(), -1);
    EXPECT_EQ (repaints.count, 2);

    // Every item reports its place on an even scale.
    for (int item : { 5, 0, 3, 4, 2 })
    {
        g.owner.calls.clear();
        g.mouse.press (g.centreOf (item));
        g.mouse.release (g.centreOf (item));
        ASSERT_EQ (g.owner.calls.size(), 3u);
        // The middle one of the three calls carries the value, for example 3 / 5 = 0.6 for item 3.
        EXPECT_EQ (g.owner.calls[1].value, static_cast<float> (item) / 5.0f);
    }
}

TEST_F (RvRadioButtonsTest, onlyAReleaseOnThePressedItemChangesTheSelection)
{
    SharedTextStyleScope style;
    struct Case
    {
        const char* what;
        int pressed;                 // -1: outside all items
        juce::Point<float> release;  // relative to the pressed item's cell's bottom left, or absolute
        bool relative;
        bool reports;
        int repaints;
    };
    // The hit area reaches a little below the cell: a release 3 pixels under its bottom edge still
    // counts and one at 4 does not. A press on an item costs two repaints even if nothing changes,
    // while a press outside every item costs none.
    const Case cases[] = {
        { "on the selected item", 3, { 4, -4 }, true, false, 2 },
        { "released on another item", 1, { 4, -40 }, true, false, 2 },
        { "released outside", 1, { 79, 49 }, false, false, 2 },
        { "released 3 pixels below the pressed item", 1, { 4, 3 }, true, true, 2 },
        { "released 4 pixels below the pressed item", 1, { 4, 4 }, true, false, 2 },
        { "pressed outside", -1, { 79, 49 }, false, false, 0 },
    };
    for (const auto& c : cases)
    {
        EditorGroup g (0.6f);  // item 3 selected
        auto& repaints = RepaintCounter::attachTo (g.group);
        // (79, 49) is the last pixel of the 80 x 50 group and lies outside every cell.
        const auto pressAt = c.pressed >= 0 ? g.centreOf (c.pressed) : juce::Point<float> (79, 49);
        auto releaseAt = c.release;
        if (c.relative)
        {
            const auto cell = g.cellOf (c.pressed);
            releaseAt += juce::Point<float> (static_cast<float> (cell.getX()), static_cast<float> (cell.getBottom()));
        }
        // The offset in the table is replaced here, since the place of item 2 depends on the
        // measured label widths. The text is compared as a string, because comparing the bare
        // pointers would not be reliable.
        if (std::string (c.what) == "released on another item")
            releaseAt = g.centreOf (2);
        g.mouse.press (pressAt);
        g.mouse.release (releaseAt);
        EXPECT_EQ (!g.owner.calls.empty(), c.reports) << c.what;
        // The only case that reports presses item 1, hence 1 / 5 = 0.2. In the others the start
        // value must survive untouched.
        EXPECT_EQ (g.group.getValue(), c.reports ? 0.2f : 0.6f) << c.what;
        EXPECT_EQ (g.group.getPressedIndex(), -1) << c.what;
        EXPECT_EQ (repaints.count, c.repaints) << c.what;
    }
}

TEST_F (RvRadioButtonsTest, groupsWithoutAChoiceReportNothing)
{
    SharedTextStyleScope style;
    // Dividing the item by the last index, as the group of six does, would be 0 / 0 here, so a
    // lone item must never get as far as computing a value.
    EditorGroup single (0.0f, "", { " A " });
    single.mouse.press (single.centreOf (0));
    single.mouse.release (single.centreOf (0));
    EXPECT_TRUE (single.owner.calls.empty()) << "a single item is always selected";

    RvRadioButtons empty;
    RecordingCallback owner;
    empty.setup (&owner, "", 1);
    // Rendering, sizing and clicking must all cope with an empty list of items.
    empty.renderItems();
    empty.setBounds (0, 0, 80, 50);
    SyntheticMouse mouse (empty);
    mouse.press ({ 10, 10 });
    mouse.release ({ 10, 10 });
    EXPECT_TRUE (owner.calls.empty());
}

TEST_F (RvRadioButtonsTest, eachItemIsDrawnInItsLookAndSelectedWinsOverPressed)
{
    SharedTextStyleScope style;
    // Item 2 selected, item 4 pressed: the labels are drawn at 0.9, 0.4 and 0.2, so each look's
    // strongest pixel is weaker than the one before.
    EditorGroup g (0.4f);
    g.mouse.press (g.centreOf (4));
    auto image = paintAlone (g.group);
    // Captures the image by reference, so after each repaint below the same call measures the new
    // picture.
    const auto strength = [&] (int item) { return static_cast<float> (maximumAlphaIn (image, g.cellOf (item))); };
    const float selected = strength (2);
    const float normal = strength (0);
    // The expected ratios are 0.4 / 0.9 = 0.44 and 0.2 / 0.4 = 0.5. The looser bounds of 0.85 and
    // 0.8 leave room for letters whose strongest pixels differ.
    EXPECT_LT (normal, selected * 0.85f);
    EXPECT_LT (strength (4), normal * 0.8f);
    EXPECT_NEAR (strength (5), normal, 0.1f * normal);

    // Releasing outside drops the press on item 4 without selecting it, so item 2 is still the
    // selected one when it is pressed next.
    g.mouse.release ({ 79, 49 });
    g.mouse.press (g.centreOf (2));
    image = paintAlone (g.group);
    // Exact equality is possible because the same item is drawn in the same look; a pressed look
    // mixed in would weaken it.
    EXPECT_EQ (strength (2), selected);
    EXPECT_NEAR (strength (4), normal, 0.1f * normal);

    // A host value past the last item but one shows no item selected.
    g.group.setValueForParameter (1, 1.4f);
    image = paintAlone (g.group);
    for (int item = 0; item < 6; ++item)
        EXPECT_LT (strength (item), selected * 0.85f) << item;
    EXPECT_TRUE (g.owner.calls.empty());
}

// A guard of the look (VELN_UPDATE_SNAPSHOTS=1 rewrites it): the two wave groups, C and J selected.
TEST_F (RvRadioButtonsTest, radioGroupsLookAsTheyDidAtScalesOneAndTwo)
{
    SharedTextStyleScope style;
    for (float scale : { 1.0f, 2.0f })
    {
        setScale (scale);
        EditorGroup waveA (0.4f);
        EditorGroup waveB (0.6f, "", { " G ", " H ", "   I   ", " J ", " K ", " L " });
        // 80 pixels of the first group and a gap of 6 put the second at 86, and the canvas ends
        // with it at 166.
        waveB.group.setTopLeftPosition (86, 0);
        const auto image = paintOnPaper (166, 50, { &waveA.group, &waveB.group });
        EXPECT_EQ (compareWithSnapshot (image, scale > 1 ? "radio_2x" : "radio"), "");
    }
}
