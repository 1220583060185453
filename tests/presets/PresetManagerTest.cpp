/*
 * Drives the preset browser and its strip through presses and direct calls, and watches what each
 * does to the shown category, the loaded category and row, the list selection, the strip's text
 * and arrows, and the values sent to the delegate. Shown and loaded are separate states: showing a
 * category leaves the loaded preset alone, while loading takes a row of the shown category and
 * sends its values. The arrows move the loaded position and bring the shown category along. Most
 * tests start from the factory presets; later ones add a user category or build categories with
 * gaps.
 */
#include "PresetTestSupport.h"
#include "Snapshot.h"

#include <string>

namespace
{
// Finds the row by name and copies its floats. The two pointers in the braces are taken as the
// start and end of a range, not as two elements.
std::vector<float> factoryValues (const char* name)
{
    for (int i = 0; i < FactoryPresets::presetCount; ++i)
        if (juce::String (FactoryPresets::presetNames[i]) == name)
            return { FactoryPresets::presetValues[i],
                     FactoryPresets::presetValues[i] + FactoryPresets::valuesPerPreset };
    // Records a failure without ending the test; the empty result then makes the caller's
    // comparison fail as well.
    ADD_FAILURE() << "no factory preset " << name;
    return {};
}

struct FactoryBrowser : ::testing::Test
{
    BrowserRig rig;
    FactoryBrowser() { rig.finishSetup(); }

    // Loads a row of a category as a user would: browser shown, category pressed, row in view.
    void load (int category, int row)
    {
        // Must come first, because loadPreset takes a row of the shown category: load (1, 0) gives
        // "CMYK", whatever was shown before. Both are direct calls, so the browser needn't be
        // visible.
        rig.browser.selectCategory (category);
        rig.browser.loadPreset (row);
    }

    // Gives -1 when no row is selected, as juce::ListBox does.
    int selectedPresetRow() const { return rig.browser.getPresetList().getSelectedRow(); }
    int selectedCategoryRow() const { return rig.browser.getCategoryList().getSelectedRow(); }
};

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}
}  // namespace

TEST_F (FactoryBrowser, afterSetUpSoftIsShownNothingIsSelectedAndOnlyNextIsEnabled)
{
    EXPECT_FALSE (rig.browserShown());
    EXPECT_EQ (rig.browser.getShownCategory(), 0);
    EXPECT_EQ (selectedCategoryRow(), 0);
    EXPECT_EQ (rig.browser.getPresetList().getModel()->getNumRows(), 15);
    EXPECT_EQ (rig.browser.getCategoryList().getModel()->getNumRows(), 3);
    EXPECT_EQ (rig.browser.getPresetList().getNumSelectedRows(), 0);
    EXPECT_EQ (rig.browser.getLoadedCategory(), -1);
    EXPECT_EQ (rig.browser.getLoadedPreset(), -1);
    // The "---" belongs to the strip; the browser itself reports no name while nothing is loaded.
    EXPECT_EQ (rig.browser.getCurrentPresetName(), "");
    EXPECT_EQ (rig.stripText(), "---");
    EXPECT_FALSE (rig.previousEnabled());
    // With nothing loaded there is still a first preset to go to, but none to go back to.
    EXPECT_TRUE (rig.nextEnabled());
    EXPECT_FALSE (rig.browser.getCategoryList().getWantsKeyboardFocus());
    EXPECT_FALSE (rig.browser.getPresetList().getWantsKeyboardFocus());
    EXPECT_FALSE (rig.strip->getWantsKeyboardFocus());
    EXPECT_EQ (rig.strip->getBounds(), juce::Rectangle<int> (845, 5, 150, 25));

    // The disabled "<" ignores the press.
    rig.pressPrevious();
    // Nothing has been sent so far, so setting up loads no preset on its own.
    EXPECT_TRUE (rig.delegate.sent.empty());
    EXPECT_EQ (rig.browser.getLoadedCategory(), -1);
}

TEST_F (FactoryBrowser, nextFromNothingLoadsTheVeryFirstPresetAndDisablesPrevious)
{
    rig.pressNext();
    EXPECT_EQ (rig.browser.getLoadedCategory(), 0);
    EXPECT_EQ (rig.browser.getLoadedPreset(), 0);
    EXPECT_EQ (rig.stripText(), "ORVASK");
    EXPECT_EQ (selectedPresetRow(), 0);
    // Row 0 of category 0 has nothing before it.
    EXPECT_FALSE (rig.previousEnabled());
    EXPECT_TRUE (rig.nextEnabled());
    ASSERT_EQ (rig.delegate.sent.size(), 1u);
    EXPECT_EQ (rig.delegate.sent[0], factoryValues ("ORVASK"));
}

TEST_F (FactoryBrowser, theArrowsWalkEveryPresetInCategoryOrderAndStopAtBothEnds)
{
    // The walk's order: category by category, with the table's order inside each. "SOFT" fills
    // steps 0 to 14, "HARD" 15 to 21 and "NOISY" 22 to 29, although the table mixes them.
    std::vector<std::pair<int, juce::String>> expected;
    for (int c = 0; c < FactoryPresets::categoryCount; ++c)
        for (int i = 0; i < FactoryPresets::presetCount; ++i)
            if (FactoryPresets::presetCategories[i] == c)
                expected.emplace_back (c, FactoryPresets::presetNames[i]);
    ASSERT_EQ (expected.size(), 30u);

    for (size_t step = 0; step < expected.size(); ++step)
    {
        ASSERT_TRUE (rig.nextEnabled()) << step;
        // The first press starts from nothing and lands on step 0, so 30 presses make 30 loads.
        rig.pressNext();
        EXPECT_EQ (rig.browser.getShownCategory(), expected[step].first) << step;
        EXPECT_EQ (selectedCategoryRow(), expected[step].first) << step;
        EXPECT_EQ (rig.stripText(), expected[step].second) << step;
        // Reads the name through the selected row, which ties the list's selection to the preset
        // named on the strip.
        EXPECT_EQ (rig.browser.getPresetName (selectedPresetRow()), expected[step].second) << step;
        EXPECT_EQ (rig.delegate.sent.back(), factoryValues (expected[step].second.toRawUTF8())) << step;
    }
    // "VELO RESO", the last of the last category.
    EXPECT_FALSE (rig.nextEnabled());
    EXPECT_TRUE (rig.previousEnabled());
    rig.pressNext();
    // The direct call goes past the disabled button, so nextPreset itself must refuse at the end.
    // Neither attempt may add to the 30 loads.
    rig.browser.nextPreset();
    EXPECT_EQ (rig.delegate.sent.size(), 30u);
    EXPECT_EQ (rig.stripText(), "VELO RESO");

    // The condition tests step and then lowers it, so the body runs from 28 down to 0 without the
    // unsigned counter wrapping inside it. It starts one below the last preset, which is already
    // loaded.
    for (size_t step = expected.size() - 1; step-- > 0;)
    {
        ASSERT_TRUE (rig.previousEnabled()) << step;
        rig.pressPrevious();
        EXPECT_EQ (rig.browser.getShownCategory(), expected[step].first) << step;
        EXPECT_EQ (rig.stripText(), expected[step].second) << step;
        EXPECT_EQ (rig.browser.getPresetName (selectedPresetRow()), expected[step].second) << step;
    }
    EXPECT_FALSE (rig.previousEnabled());
    // 30 loads forwards and 29 back.
    EXPECT_EQ (rig.delegate.sent.size(), 59u);
}

TEST_F (FactoryBrowser, nextOnTheLastOfSoftShowsHardAndPreviousComesBackToRowFourteen)
{
    load (0, 14);
    EXPECT_EQ (rig.stripText(), "TWIN TWEAKS");
    rig.pressNext();
    EXPECT_EQ (rig.stripText(), "CMYK");
    EXPECT_EQ (rig.browser.getShownCategory(), 1);
    EXPECT_EQ (selectedCategoryRow(), 1);
    EXPECT_EQ (selectedPresetRow(), 0);
    EXPECT_TRUE (rig.previousEnabled());

    rig.pressPrevious();
    EXPECT_EQ (rig.stripText(), "TWIN TWEAKS");
    EXPECT_EQ (rig.browser.getShownCategory(), 0);
    EXPECT_EQ (selectedPresetRow(), 14);
    // The list scrolled the row (y 420 to 450 of its content) into its 260 px view.
    const int viewY = rig.browser.getPresetList().getViewport()->getViewPositionY();
    // The content is 15 * 30 = 450 px high, so the view can scroll to 190 at most, and only there
    // is the last row wholly visible.
    EXPECT_LE (viewY, 420);
    EXPECT_GE (viewY + 260, 450);
}

TEST_F (FactoryBrowser, showingAnotherCategoryLoadsNothingAndComingBackReselectsTheLoadedRow)
{
    rig.pressName();
    ASSERT_TRUE (rig.browserShown());
    rig.pressPresetRow (1);
    ASSERT_EQ (rig.stripText(), "ESCAPE");
    // The count so far; any load caused by switching categories would raise it.
    const auto sent = rig.delegate.sent.size();

    rig.pressCategoryRow (2);
    EXPECT_EQ (rig.browser.getShownCategory(), 2);
    EXPECT_EQ (rig.browser.getPresetList().getModel()->getNumRows(), 8);
    // The loaded row 1 belongs to "SOFT", so row 1 of "NOISY" mustn't look selected.
    EXPECT_EQ (rig.browser.getPresetList().getNumSelectedRows(), 0);
    EXPECT_EQ (rig.delegate.sent.size(), sent);
    EXPECT_EQ (rig.stripText(), "ESCAPE");
    EXPECT_EQ (rig.browser.getLoadedCategory(), 0);

    rig.pressCategoryRow (0);
    EXPECT_EQ (selectedPresetRow(), 1);
    // Selecting the row again is only display; it mustn't act like a press and send the values a
    // second time.
    EXPECT_EQ (rig.delegate.sent.size(), sent);
}

TEST_F (FactoryBrowser, aRowPressSendsItsFifteenValuesAtOnceNamesTheStripAndSetsTheArrows)
{
    rig.pressName();
    rig.pressCategoryRow (2);
    // Near the row's right edge too: without a user category there is no delete mark.
    for (int x : { 40, 230 })
    {
        // Cleared on each round, so the second press, on the row already loaded, has to send its
        // values again.
        rig.delegate.sent.clear();
        rig.pressPresetRow (7, x);
        ASSERT_EQ (rig.delegate.sent.size(), 1u) << x;
        EXPECT_EQ (rig.delegate.sent[0], factoryValues ("VELO RESO"));
        EXPECT_EQ (rig.stripText(), "VELO RESO");
        EXPECT_FALSE (rig.nextEnabled());
        EXPECT_TRUE (rig.previousEnabled());
        // x 230 lies in the last 30 px of the 240 wide row, where a user preset would be deleted;
        // here the row stays.
        EXPECT_EQ (rig.browser.getCategories()[2].numPresets(), 8);
    }
    rig.pressPresetRow (0);
    EXPECT_EQ (rig.stripText(), "BROKEN BELLS 1");
    EXPECT_TRUE (rig.nextEnabled());
    // Choosing a preset leaves the browser open, so several can be tried in a row.
    EXPECT_TRUE (rig.browserShown());
}

TEST_F (FactoryBrowser, aPressOnTheVeilHidesTheBrowserButAPressBelowAListsLastRowDoesNot)
{
    rig.pressName();
    EXPECT_EQ (rig.delegate.shows, 1);
    ASSERT_TRUE (rig.browserShown());
    rig.pressCategoryRow (2);
    rig.pressPresetRow (3);
    // Taken after the last load, to show that closing and reopening send nothing.
    const auto sent = rig.delegate.sent.size();

    // Below the 3 categories and below the 8 presets of "NOISY", inside the lists.
    for (auto at : { juce::Point<int> (350, 250), juce::Point<int> (600, 285) })
    {
        // The category rows end at y 30 + 3 * 30 = 120 and the preset rows at 30 + 8 * 30 = 270,
        // while both lists reach down to 290.
        press (rig.editor, at);
        EXPECT_TRUE (rig.browserShown()) << at.toString();
    }
    EXPECT_EQ (rig.delegate.hides, 0);

    // The last is over the strip, which the shown browser covers.
    for (auto at : { juce::Point<int> (10, 10), juce::Point<int> (299, 150), juce::Point<int> (700, 150),
                     juce::Point<int> (500, 29), juce::Point<int> (900, 15) })
    {
        // On the first round the browser is still open; later rounds reopen it, since the press
        // before closed it.
        if (!rig.browserShown())
            rig.pressName();
        ASSERT_TRUE (rig.browserShown());
        // Three of the points touch the panel's edges: 299 is one pixel left of it, 29 one above
        // it, and 700 the first one to its right, because a rectangle's right edge is exclusive.
        press (rig.editor, at);
        EXPECT_FALSE (rig.browserShown()) << at.toString();
    }
    // One hide for each of the five points and none for the presses inside the lists.
    EXPECT_EQ (rig.delegate.hides, 5);
    EXPECT_EQ (rig.delegate.sent.size(), sent);
    EXPECT_EQ (rig.stripText(), "ORGAN BITE");

    // Shown again: the same category and row.
    rig.pressName();
    EXPECT_TRUE (rig.browserShown());
    EXPECT_EQ (rig.browser.getShownCategory(), 2);
    // Closing keeps the state, so the selection needn't be rebuilt from a new load.
    EXPECT_EQ (selectedPresetRow(), 3);
}

TEST_F (FactoryBrowser, theListsAndThePanelAreCentredAndOnlySoftScrolls)
{
    EXPECT_EQ (rig.browser.getCategoryList().getBounds(), juce::Rectangle<int> (300, 30, 160, 260));
    EXPECT_EQ (rig.browser.getPresetList().getBounds(), juce::Rectangle<int> (460, 30, 240, 260));
    // The two lists side by side: 160 + 240 = 400 wide.
    EXPECT_EQ (rig.browser.getPanelBounds(), juce::Rectangle<float> (300.0f, 30.0f, 400.0f, 260.0f));

    for (int category : { 0, 1, 2 })
    {
        rig.browser.selectCategory (category);
        const auto* viewport = rig.browser.getPresetList().getViewport();
        // At 30 px a row, "SOFT" needs 450 px, "HARD" 210 and "NOISY" 240, against a view of 260.
        EXPECT_EQ (viewport->canScrollVertically(), category == 0) << category;
    }

    struct Case
    {
        int w, h;
        juce::Rectangle<int> categories, presets;
    };
    for (const Case& c : { Case{ 300, 200, { 30, 30, 96, 140 }, { 126, 30, 144, 140 } },
                           Case{ 1000, 500, { 300, 75, 160, 350 }, { 460, 75, 240, 350 } } })
    {
        // The small size leaves 30 px on each side: 300 - 60 = 240 is split into 96 and 144, and
        // 200 - 60 gives the height of 140. The large one gives 400 by 350, centred at (300, 75).
        rig.browser.setSize (c.w, c.h);
        EXPECT_EQ (rig.browser.getCategoryList().getBounds(), c.categories) << c.w << " x " << c.h;
        EXPECT_EQ (rig.browser.getPresetList().getBounds(), c.presets) << c.w << " x " << c.h;
    }
}

TEST_F (FactoryBrowser, theSelectedRowsStandOutAndTheOpenBrowserMatchesItsSnapshot)
{
    rig.pressName();
    rig.pressPresetRow (1);
    const auto image = renderOverBackground (rig.editor);

    // The veil darkens the background; the panel's left part is black, its right part grey.
    EXPECT_LT (pixel (image, 100, 100).getBrightness(), juce::Colour (0xffd9cfe8).getBrightness() * 0.6f);
    // Below the last category row, which ends at y 120, so this is the bare panel.
    EXPECT_EQ (pixel (image, 305, 200), juce::Colours::black);
    // Row 8 of "SOFT", not selected, so the panel's grey comes through.
    EXPECT_EQ (pixel (image, 463, 285), juce::Colour (33, 33, 33));
    // The selected category in the grey of the preset side, the selected preset white, the
    // others show the panel behind them.
    EXPECT_EQ (pixel (image, 303, 33), juce::Colour (33, 33, 33));
    EXPECT_EQ (pixel (image, 303, 63), juce::Colours::black);
    // Row 1, "ESCAPE", covers y 60 to 90. The sampled points lie 3 px inside a row's corner, where
    // its background shows.
    EXPECT_EQ (pixel (image, 463, 63), juce::Colours::white);
    EXPECT_EQ (pixel (image, 463, 33), juce::Colour (33, 33, 33));

    // The snapshot covers the whole picture, including the texts that the sampled pixels leave
    // out.
    EXPECT_EQ (compareWithSnapshot (image, "preset_browser_open"), "");
}

TEST (PresetBrowserUserCategory, savingANewNameAppendsLoadsAndShowsItAndAnOldNameOverwritesOnlyItsValues)
{
    BrowserRig rig (true);
    rig.finishSetup();
    // The user category follows the three factory ones; the literal 3 further down relies on it.
    ASSERT_EQ (rig.browser.getUserCategory(), 3);
    rig.browser.selectCategory (0);
    rig.browser.loadPreset (1);
    rig.delegate.sent.clear();

    // What savePreset stores: it takes the values from the delegate and not from the loaded
    // "ESCAPE".
    rig.delegate.current.fill (0.25f);
    rig.browser.savePreset ("MY PAD");
    EXPECT_EQ (rig.browser.getLoadedCategory(), 3);
    EXPECT_EQ (rig.browser.getShownCategory(), 3);
    EXPECT_EQ (rig.browser.getLoadedPreset(), 0);
    EXPECT_EQ (rig.browser.getCategoryList().getSelectedRow(), 3);
    EXPECT_EQ (rig.browser.getPresetList().getSelectedRow(), 0);
    EXPECT_EQ (rig.stripText(), "MY PAD");
    EXPECT_FALSE (rig.nextEnabled());
    EXPECT_TRUE (rig.previousEnabled());
    // A new preset becomes the loaded one without being sent, since its values came from the
    // delegate in the first place.
    EXPECT_TRUE (rig.delegate.sent.empty());
    EXPECT_TRUE (rig.browser.userPresetExists ("MY PAD"));
    EXPECT_FALSE (rig.browser.userPresetExists ("my pad"));
    // The name test is case sensitive and looks at the user category only, so a factory name
    // doesn't count as taken.
    EXPECT_FALSE (rig.browser.userPresetExists ("ESCAPE"));

    // Stored with current still at 0.25, which lets the overwrite below be told apart from this
    // neighbour.
    rig.browser.savePreset ("LEAD");
    rig.browser.selectCategory (0);
    rig.browser.loadPreset (4);
    rig.delegate.current.fill (0.5f);
    rig.browser.savePreset ("MY PAD");
    const auto& user = rig.browser.getCategories()[3];
    ASSERT_EQ (user.numPresets(), 2);
    // "MY PAD" keeps row 0 and takes the new values; "LEAD" in row 1 stays at 0.25.
    EXPECT_EQ (user.presets[0].values, std::vector<float> (15, 0.5f));
    EXPECT_EQ (user.presets[1].values, std::vector<float> (15, 0.25f));
    // Nothing else moved.
    EXPECT_EQ (rig.browser.getLoadedCategory(), 0);
    EXPECT_EQ (rig.browser.getLoadedPreset(), 4);
    EXPECT_EQ (rig.browser.getShownCategory(), 0);
    EXPECT_EQ (rig.stripText(), "LIONHEART SYNTH");
    // The one entry comes from loading row 4; none of the three saves sent anything.
    EXPECT_TRUE (rig.delegate.sent.size() == 1u);

    // An overwrite never writes past the preset's own values.
    const std::vector<float> longer (40, 0.75f);
    // The preset holds 15 values, so only the first 15 of the 40 are taken and its length stays as
    // it was.
    rig.browser.saveUserPreset ("LEAD", longer.data(), 40);
    EXPECT_EQ (user.presets[1].values, std::vector<float> (15, 0.75f));
}

TEST (PresetBrowserUserCategory, deletingBeforeAtAndAfterTheLoadedRowKeepsTheLoadedPresetTracked)
{
    struct Case
    {
        int deleted;
        int loadedAfter;  // row of "C" (or -1 when it went)
        const char* strip;
        int selected;
    };
    // "C" is loaded in row 2. Deleting row 0 moves it up to 1, deleting row 3 leaves it at 2, and
    // deleting row 2 leaves nothing loaded.
    for (const Case& c : { Case{ 0, 1, "C", 1 }, Case{ 2, -1, "---", -1 }, Case{ 3, 2, "C", 2 } })
    {
        BrowserRig rig (true);
        rig.finishSetup();
        for (const char* name : { "A", "B", "C", "D" })
            rig.browser.savePreset (name);
        // Each save loads its new preset, so "D" is the loaded one until this call. The user
        // category is already shown, which makes 2 the row of "C".
        rig.browser.loadPreset (2);
        // The browser has to be open before its rows can be pressed.
        rig.pressName();
        // A press in the last 30 px of a user row deletes it.
        rig.pressPresetRow (c.deleted, 220);

        const auto& user = rig.browser.getCategories()[3];
        EXPECT_EQ (user.numPresets(), 3) << c.deleted;
        EXPECT_FALSE (rig.browser.userPresetExists (c.deleted == 2 ? "C" : c.deleted == 0 ? "A" : "D"));
        // Stays at the user category even when "C" itself is deleted; the arrows need it to know
        // where to go on from.
        EXPECT_EQ (rig.browser.getLoadedCategory(), 3);
        EXPECT_EQ (rig.browser.getLoadedPreset(), c.loadedAfter) << c.deleted;
        EXPECT_EQ (rig.stripText(), c.strip) << c.deleted;
        EXPECT_EQ (rig.browser.getPresetList().getSelectedRow(), c.selected) << c.deleted;
        EXPECT_EQ (rig.browser.getCurrentPresetName(), c.loadedAfter == -1 ? "" : "C");
    }
}

// A user category holding "A" and "B" ("B" loaded, as just saved), the browser shown on it.
struct UserBrowser : ::testing::Test
{
    BrowserRig rig{ true };
    UserBrowser()
    {
        rig.finishSetup();
        rig.browser.savePreset ("A");
        rig.browser.savePreset ("B");
        rig.pressName();
    }
};

TEST_F (UserBrowser, userRowsShowARedDeleteCrossAndPressesLeftOfItLoad)
{
    const auto image = renderOverBackground (rig.editor);
    // The cross's centre in the last 30 px of row 1 (red over the selected row's white); none on "SOFT".
    const auto centre = pixel (image, 460 + 240 - 15, 30 + 30 + 15);
    // Red alone would also be high on the white row; the low green is what tells the cross from
    // its background.
    EXPECT_GT (centre.getRed(), 150);
    EXPECT_LT (centre.getGreen(), 40);

    rig.delegate.sent.clear();
    // x 200 is 10 px left of the delete zone, which begins at 240 - 30 = 210.
    rig.pressPresetRow (0, 200);
    EXPECT_EQ (rig.browser.getCategories()[3].numPresets(), 2);
    EXPECT_EQ (rig.stripText(), "A");
    EXPECT_EQ (rig.delegate.sent.size(), 1u);

    rig.pressCategoryRow (0);
    const auto soft = renderOverBackground (rig.editor);
    // The 8 rows that fit wholly into the 260 px view. None is selected, as the loaded preset is a
    // user one, so a high red value could only come from a cross.
    for (int row = 0; row < 8; ++row)
        EXPECT_LT (pixel (soft, 685, 30 + row * 30 + 15).getRed(), 100) << row;
}

TEST_F (UserBrowser, afterTheLoadedPresetIsDeletedTheArrowsStepFromWhereItStood)
{
    rig.pressPresetRow (1, 220);  // "B", the loaded one
    // The category remains 3 with row -1, so ">" leads to row 0 and "<" has to leave the category.
    ASSERT_EQ (rig.browser.getLoadedPreset(), -1);
    // ">" goes to the user category's first row, "<" to the last of the category before.
    EXPECT_TRUE (rig.nextEnabled());
    EXPECT_TRUE (rig.previousEnabled());
    rig.browser.nextPreset();
    EXPECT_EQ (rig.stripText(), "A");
    // "A" is now the only row of the last category.
    EXPECT_FALSE (rig.nextEnabled());

    rig.pressPresetRow (0, 220);
    EXPECT_EQ (rig.stripText(), "---");
    // The category is empty and is the last, so nothing follows; "<" still has "NOISY" before it.
    EXPECT_FALSE (rig.nextEnabled());
    EXPECT_TRUE (rig.previousEnabled());
    rig.browser.nextPreset();
    EXPECT_EQ (rig.stripText(), "---");
    // Closes the browser, which covers the strip and would otherwise take the press meant for "<".
    press (rig.editor, { 10, 10 });
    rig.pressPrevious();
    EXPECT_EQ (rig.stripText(), "VELO RESO");
    EXPECT_EQ (rig.browser.getShownCategory(), 2);
    // The user category, now empty, stops ">".
    EXPECT_FALSE (rig.nextEnabled());
}

TEST (PresetBrowserEmptyCategories, theArrowsNeverStepOverAnEmptyCategory)
{
    // Neither a user category nor factory presets, so the indices below start at 0.
    BrowserRig rig (false, false);
    const float values[15] = {};
    rig.browser.addCategory ("EMPTY");
    // Index 1, between the empty categories 0 and 2; "LAST" becomes 3.
    const int one = rig.browser.addCategory ("ONE");
    rig.browser.addCategory ("NONE");
    const int last = rig.browser.addCategory ("LAST");
    rig.browser.addPreset ("P0", one, values, 15);
    rig.browser.addPreset ("P1", one, values, 15);
    rig.browser.addPreset ("Q0", last, values, 15);
    // Called after all categories and presets are in place, so the arrows' first state reflects
    // them.
    rig.finishSetup();

    // From nothing, ">" loads the first preset there is.
    rig.pressNext();
    EXPECT_EQ (rig.stripText(), "P0");
    // The start from nothing is the one case here in which an arrow passes an empty category:
    // index 0 is skipped to reach "P0".
    EXPECT_EQ (rig.browser.getShownCategory(), one);
    // The category before is empty: "<" is disabled and previousPreset changes nothing.
    EXPECT_FALSE (rig.previousEnabled());
    rig.browser.previousPreset();
    EXPECT_EQ (rig.stripText(), "P0");

    rig.pressNext();
    EXPECT_EQ (rig.stripText(), "P1");
    EXPECT_TRUE (rig.previousEnabled());
    // "NONE" comes next and is empty, so the arrow stops here although "LAST" beyond it holds a
    // preset.
    EXPECT_FALSE (rig.nextEnabled());
    rig.browser.nextPreset();
    EXPECT_EQ (rig.stripText(), "P1");
    // "P0" and "P1"; the refused calls to previousPreset and nextPreset sent nothing.
    EXPECT_EQ (rig.delegate.sent.size(), 2u);

    // As the arrows can't cross "NONE", "Q0" is reached by choosing its category.
    rig.browser.selectCategory (last);
    rig.browser.loadPreset (0);
    // The category before is empty and none comes after, so a single preset can leave both arrows
    // disabled.
    EXPECT_FALSE (rig.previousEnabled());
    EXPECT_FALSE (rig.nextEnabled());

    // Showing an empty category loads nothing and lists nothing.
    rig.browser.selectCategory (0);
    EXPECT_EQ (rig.browser.getPresetList().getModel()->getNumRows(), 0);
    // The loaded preset keeps its name on the strip while another category is shown.
    EXPECT_EQ (rig.stripText(), "Q0");
}

TEST (PresetBrowserEmptyCategories, withoutAnyPresetNeitherArrowDoesAnything)
{
    BrowserRig rig (false, false);
    rig.browser.addCategory ("EMPTY");
    rig.finishSetup();
    // A category alone isn't enough: ">" needs a preset somewhere to start from.
    EXPECT_FALSE (rig.nextEnabled());
    EXPECT_FALSE (rig.previousEnabled());
    // Called directly, past the disabled buttons: with no preset to find, both must leave the
    // loaded position at -1 and send nothing.
    rig.browser.nextPreset();
    rig.browser.previousPreset();
    EXPECT_EQ (rig.browser.getLoadedCategory(), -1);
    EXPECT_TRUE (rig.delegate.sent.empty());
}
