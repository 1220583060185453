/*
 * Keeps categories of presets in memory and lets the user browse, load, step through, save and
 * delete them. Two indices mark the loaded preset and a third the category on show; they can
 * differ, because browsing loads nothing. A click on a row reaches loadPreset directly, the arrows
 * reach it through step, and from there the values go to the delegate. The list models read these
 * members instead of keeping presets themselves, so a change here has to be followed by
 * updateContent or repaint on the lists and by updateArrowButtons. Saving comes in from the
 * dialogue through savePreset, which fetches the current values from the delegate.
 */
#include "PresetManager.h"

#include "EmbeddedResources.h"

#include <algorithm>

namespace
{
juce::Typeface::Ptr listTypeface()
{
    return juce::Typeface::createSystemTypefaceFor (
        EmbeddedResources::AvenirNextDemiBold_ttf, static_cast<size_t> (EmbeddedResources::AvenirNextDemiBold_ttfSize));
}

// The grey of the preset side of the panel, also behind the selected category.
juce::Colour panelGrey()
{
    return juce::Colour::fromFloatRGBA (0.13f, 0.13f, 0.13f, 1.0f);
}

// Sets the height on the caller's font itself, not on a copy. The name starts 10 px in and ends in
// an ellipsis when it is too long for the row.
void drawRowName (juce::Graphics& g, juce::Font& font, const juce::String& name, int width, int height)
{
    font.setHeight (18.0f);
    g.setFont (font);
    g.drawText (name, 10, 2, width - 10, height - 2, juce::Justification::centredLeft, true);
}
}  // namespace

// The delegate is kept by reference, so it has to stay valid for as long as the browser is in use.
PresetManager::PresetManager (PresetManagerDelegate& delegateToUse) : delegate (delegateToUse)
{
    categoryList.setWantsKeyboardFocus (false);
    presetList.setWantsKeyboardFocus (false);
    const auto typeface = listTypeface();
    dialogueFont = juce::Font (typeface);
    listFont = juce::Font (typeface);
    saveDialogue = std::make_unique<SaveDialogue> (listFont, dialogueFont);
}

// The models are declared before the lists and so are destroyed after them; the lists hold plain
// pointers to them.
PresetManager::~PresetManager() = default;

int PresetManager::addCategory (const juce::String& name)
{
    PresetCategory category;
    // The size before the append is the new position, so the first category gets 0.
    category.index = static_cast<int> (categories.size());
    category.name = name;
    categories.push_back (std::move (category));
    return categories.back().index;
}

void PresetManager::addPreset (const juce::String& name, int categoryIndex, const float* values, int count)
{
    if (!isCategory (categoryIndex))
    {
        jassertfalse;
        return;
    }
    auto& presets = categories[static_cast<size_t> (categoryIndex)].presets;
    Preset preset;
    preset.name = name;
    preset.index = static_cast<int> (presets.size());
    // Null values or a count below 1 add a preset without values. loadPreset passes no count on,
    // so a preset meant for loading needs a value for each parameter the delegate sets.
    if (values != nullptr && count > 0)
        preset.values.assign (values, values + count);
    presets.push_back (std::move (preset));
}

void PresetManager::setUserCategory (int index)
{
    // -1 removes the mark; another index without a category leaves the old mark in place.
    if (index == -1 || isCategory (index))
        userCategory = index;
}

void PresetManager::setupLists()
{
    // JUCE 7's default look gives scroll bars a blue thumb; a quiet grey suits the panel.
    for (auto* list : { &categoryList, &presetList })
        list->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha (0.3f));

    // These bounds hold only until resized lays out both lists from the browser's size.
    categoryList.setBounds (10, 10, 200, 400);
    categoryList.setRowHeight (30);
    categoryList.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    categoryList.setModel (&catModel);
    addAndMakeVisible (categoryList);
    // Selecting a row in code only highlights it: neither model overrides selectedRowsChanged, so
    // loading comes from clicks and arrows, not from the selection.
    categoryList.selectRow (0);
    categoryList.updateContent();

    presetList.setBounds (210, 10, 200, 400);
    presetList.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    presetList.setRowHeight (30);
    presetList.setModel (&presetModel);
    addAndMakeVisible (presetList);
    presetList.updateContent();
}

PresetButton* PresetManager::createPresetButton()
{
    // Stored in the member first, because updateArrowButtons does nothing without a strip. A
    // second call destroys the earlier strip, and a pointer the caller kept to it goes stale.
    presetButton = std::make_unique<PresetButton>();
    presetButton->setWantsKeyboardFocus (false);
    presetButton->setup (userCategory >= 0, this, std::make_unique<ButtonLookAndFeel> (listFont));
    updateArrowButtons();
    return presetButton.get();
}

juce::String PresetManager::getCurrentPresetName() const
{
    // Both indices are checked because deleting the loaded preset sets only the row to -1 and
    // leaves the category.
    if (loadedCategory == -1 || loadedPreset == -1 || loadedPreset >= presetCount (loadedCategory))
        return {};
    return categories[static_cast<size_t> (loadedCategory)].presets[static_cast<size_t> (loadedPreset)].name;
}

juce::String PresetManager::getPresetName (int row) const
{
    if (row < 0 || row >= presetCount (shownCategory))
        return {};
    return categories[static_cast<size_t> (shownCategory)].presets[static_cast<size_t> (row)].name;
}

juce::String PresetManager::getCategoryName (int index) const
{
    return isCategory (index) ? categories[static_cast<size_t> (index)].name : juce::String();
}

bool PresetManager::isCategory (int index) const noexcept
{
    return index >= 0 && index < static_cast<int> (categories.size());
}

// An index outside the list counts as an empty category. The callers rely on this to ask about
// category - 1, category + 1 or an unset user category of -1 without checks of their own.
int PresetManager::presetCount (int category) const noexcept
{
    return isCategory (category) ? categories[static_cast<size_t> (category)].numPresets() : 0;
}

bool PresetManager::showsUserCategory() const noexcept
{
    return userCategory != -1 && shownCategory == userCategory;
}

void PresetManager::selectCategory (int index)
{
    if (!isCategory (index))
        return;
    shownCategory = index;
    // The list box selects against the row count it last fetched, so the count is refreshed before
    // the selection. Going from a category of 3 presets to one of 12, row 7 could not be selected
    // otherwise.
    presetList.updateContent();
    presetList.repaint();
    if (loadedCategory == index && loadedPreset >= 0)
        presetList.selectRow (loadedPreset);
    else
        presetList.deselectAllRows();
    categoryList.selectRow (index);
    categoryList.repaint();
}

void PresetManager::loadPreset (int row)
{
    if (row < 0 || row >= presetCount (shownCategory))
        return;
    // The row belongs to the shown category, which now becomes the loaded one. Both indices are
    // set before the calls below, which read them for the arrows and the name.
    loadedCategory = shownCategory;
    loadedPreset = row;
    updateArrowButtons();
    if (presetButton != nullptr)
        presetButton->getNameButton().setButtonText (getCurrentPresetName());
    // The delegate gets a pointer into the preset's own array, which a later overwrite or deletion
    // changes, so it should use the values during the call.
    delegate.setValues (
        categories[static_cast<size_t> (loadedCategory)].presets[static_cast<size_t> (row)].values.data());
}

// The arrows never step over an empty category: from the last row they go to the first row of
// the next category only when it holds presets, and from the first row (or from a deleted row,
// -1) to the last row of the previous one likewise. With nothing loaded, ">" goes to the first
// preset there is.
std::optional<PresetManager::Position> PresetManager::positionAfter (Position p) const
{
    if (p.category == -1)
    {
        for (int c = 0; isCategory (c); ++c)
            if (presetCount (c) > 0)
                return Position{ c, 0 };
        return std::nullopt;
    }
    // After the loaded preset was deleted the row is -1, and row + 1 = 0 leads to the first row of
    // the same category, not to the preset that moved into the gap.
    if (p.row + 1 < presetCount (p.category))
        return Position{ p.category, p.row + 1 };
    // Past the last category the count is 0, so stepping ends there and does not wrap round.
    if (presetCount (p.category + 1) > 0)
        return Position{ p.category + 1, 0 };
    return std::nullopt;
}

std::optional<PresetManager::Position> PresetManager::positionBefore (Position p) const
{
    if (p.category == -1)
        return std::nullopt;
    if (p.row > 0)
        return Position{ p.category, p.row - 1 };
    // Rows 0 and -1 both arrive here. With 4 presets in category 0, position { 1, 0 } leads to {
    // 0, 3 }; from category 0 the count for -1 is 0 and there is no step.
    if (presetCount (p.category - 1) > 0)
        return Position{ p.category - 1, presetCount (p.category - 1) - 1 };
    return std::nullopt;
}

// Uses the same two searches as nextPreset and previousPreset, so an arrow is enabled exactly when
// its press would move. Call it after each change to the loaded position or to the number of
// presets.
void PresetManager::updateArrowButtons()
{
    if (presetButton == nullptr)
        return;
    const Position loaded{ loadedCategory, loadedPreset };
    presetButton->getPrevButton().setEnabled (positionBefore (loaded).has_value());
    presetButton->getNextButton().setEnabled (positionAfter (loaded).has_value());
}

void PresetManager::step (Position p)
{
    // Stored first, so that selectCategory selects the new row.
    loadedCategory = p.category;
    loadedPreset = p.row;
    // loadPreset takes its row from the shown category, so the switch has to come first.
    selectCategory (p.category);
    loadPreset (p.row);
}

void PresetManager::nextPreset()
{
    // The step starts from the loaded preset, not from the category on show, so it can switch the
    // lists back from a category the user was only browsing.
    if (const auto next = positionAfter ({ loadedCategory, loadedPreset }))
        step (*next);
}

void PresetManager::previousPreset()
{
    if (const auto previous = positionBefore ({ loadedCategory, loadedPreset }))
        step (*previous);
}

void PresetManager::showPresetBrowser()
{
    delegate.showPresetManager();
}

void PresetManager::openSaveDialogue()
{
    // The dialogue is placed over the strip's parent, not inside the browser, so it can open while
    // the browser is hidden. Without a strip, or before the strip has a parent, nothing opens.
    auto* editor = presetButton != nullptr ? presetButton->getParentComponent() : nullptr;
    if (editor == nullptr)
        return;
    // The delegate goes in before the text, because setText asks it whether the name exists and
    // labels the button accordingly.
    saveDialogue->setDelegate (this);
    saveDialogue->setText (getCurrentPresetName());
    saveDialogue->setBounds (editor->getLocalBounds());
    editor->addAndMakeVisible (*saveDialogue);
}

void PresetManager::savePreset (const juce::String& name)
{
    int count = 0;
    const float* values = delegate.getValues (count);
    if (values != nullptr)
        saveUserPreset (name, values, count);
}

bool PresetManager::presetExists (const juce::String& name)
{
    return userPresetExists (name);
}

void PresetManager::saveUserPreset (const juce::String& name, const float* values, int count)
{
    if (!isCategory (userCategory) || values == nullptr)
        return;

    // This reference stays valid across addPreset below, which grows the preset vector inside the
    // category but not the vector of categories.
    auto& user = categories[static_cast<size_t> (userCategory)];
    bool overwritten = false;
    for (auto& preset : user.presets)
        if (preset.name == name)
        {
            // Never past the preset's own array.
            const auto n = std::min (static_cast<size_t> (std::max (count, 0)), preset.values.size());
            // With 15 stored values, a count of 20 writes 15, a count of 4 changes the first four
            // and keeps the rest, and a negative count writes nothing.
            for (size_t i = 0; i < n; ++i)
                preset.values[i] = values[i];
            overwritten = true;
        }
    // An overwrite ends here: the loaded preset, the lists and the strip's name stay as they were,
    // even when a different preset is loaded.
    if (overwritten)
        return;

    addPreset (name, userCategory, values, count);
    loadedCategory = shownCategory = userCategory;
    // addPreset appends, so the new preset is the last row.
    loadedPreset = user.numPresets() - 1;
    categoryList.selectRow (userCategory);
    categoryList.updateContent();
    categoryList.repaint();
    // The list has to know the added row before selectRow below can select it.
    presetList.updateContent();
    presetList.repaint();
    presetList.selectRow (loadedPreset);
    updateArrowButtons();
    if (presetButton != nullptr)
        presetButton->getNameButton().setButtonText (name);
}

void PresetManager::deletePreset (int row)
{
    // Without a user category the count is 0, so every row is refused here.
    if (row < 0 || row >= presetCount (userCategory))
        return;

    auto& presets = categories[static_cast<size_t> (userCategory)].presets;
    presets.erase (presets.begin() + row);

    if (loadedCategory == userCategory && loadedPreset != -1)
    {
        if (loadedPreset == row)
        {
            // The category is kept, so the arrows continue from it: ">" to its first row, "<" to
            // the last row of the category before.
            loadedPreset = -1;
            if (presetButton != nullptr)
                presetButton->getNameButton().setButtonText ("---");
        }
        else if (loadedPreset > row)
        {
            // The rows after the deleted one move up. With row 5 loaded and row 2 deleted, the
            // same preset is now row 4.
            --loadedPreset;
        }
    }
    // The list box selected the pressed row itself; only the loaded row may stay selected.
    if (shownCategory == userCategory)
    {
        if (loadedCategory == userCategory && loadedPreset != -1)
            presetList.selectRow (loadedPreset);
        else
            presetList.deselectAllRows();
    }
    presetList.updateContent();
    // The loaded preset may have become the last, or the user category empty.
    updateArrowButtons();
}

bool PresetManager::userPresetExists (const juce::String& name) const
{
    if (!isCategory (userCategory))
        return false;
    const auto& presets = categories[static_cast<size_t> (userCategory)].presets;
    return std::any_of (presets.begin(), presets.end(), [&name] (const Preset& p) { return p.name == name; });
}

void PresetManager::paint (juce::Graphics& g)
{
    const auto px = static_cast<float> (static_cast<int> (panelBounds.getX()));
    const auto py = static_cast<float> (static_cast<int> (panelBounds.getY()));
    const auto pw = static_cast<float> (static_cast<int> (panelBounds.getWidth()));
    const auto ph = static_cast<float> (static_cast<int> (panelBounds.getHeight()));

    g.fillAll (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.5f));
    g.setColour (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 1.0f));
    g.fillRoundedRectangle (px, py, pw, ph, 2.0f);
    // The right 60 % behind the preset list.
    g.setColour (panelGrey());
    // The left 40 % stays black behind the categories. resized splits the lists at the same share,
    // so the two have to change together.
    g.fillRoundedRectangle (px + pw * 0.4f, py, pw * 0.6f, ph, 2.0f);
}

void PresetManager::resized()
{
    // The dialogue is not a child of the browser, so it is fitted to its own parent, and only
    // while it is open.
    if (auto* parent = saveDialogue->getParentComponent())
        saveDialogue->setBounds (parent->getLocalBounds());

    const int W = getWidth();
    const int H = getHeight();
    // The panel is at most 400 x 350, with 30 px kept free on each side. At 800 x 500, halfW is
    // 200 and listH is 350, which puts the categories at x 200, 160 wide, and the presets at x
    // 360, 240 wide, both from y 75. The lower limit of 0 keeps tiny sizes from turning negative.
    const int halfW = std::max (0, std::min ((W - 60) / 2, 200));
    const int listH = std::max (0, std::min (H - 60, 350));
    const int cx = static_cast<int> (W * 0.5);
    const int cy = static_cast<int> (H * 0.5);
    const int left = cx - halfW;
    const int top = static_cast<int> (cy - listH * 0.5);

    categoryList.setBounds (left, top, static_cast<int> (2 * halfW * 0.4), listH);
    presetList.setBounds (static_cast<int> (left + 2 * halfW * 0.4), top, static_cast<int> (2 * halfW * 0.6), listH);
    panelBounds = juce::Rectangle<int> (cx - halfW, cy - listH / 2, 2 * halfW, listH).toFloat();
}

void PresetManager::mouseDown (const juce::MouseEvent&)
{
    delegate.hidePresetManager();
}

int PresetManager::CatModel::getNumRows()
{
    return static_cast<int> (owner.categories.size());
}

void PresetManager::CatModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    g.setColour (panelGrey());
    // Filled in the grey of the preset side, so the selected category appears to join its presets.
    // The top pixel row stays free as a gap between rows.
    if (rowIsSelected)
        g.fillRect (0, 1, width, height - 1);
    g.setColour (juce::Colours::white);
    drawRowName (g, owner.listFont, owner.getCategoryName (row), width, height);
}

void PresetManager::CatModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    owner.selectCategory (row);
}

int PresetManager::PresetModel::getNumRows()
{
    return owner.presetCount (owner.shownCategory);
}

void PresetManager::PresetModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height,
                                                   bool rowIsSelected)
{
    g.setColour (juce::Colours::white);
    if (rowIsSelected)
        g.fillRect (0, 1, width, height - 1);
    // Kept for listBoxItemClicked, which is told the press position but not the row's width.
    rowWidth = width;
    g.setColour (rowIsSelected ? juce::Colours::black : juce::Colours::white);
    drawRowName (g, owner.listFont, owner.getPresetName (row), width, height);

    if (owner.showsUserCategory())
    {
        const auto w = static_cast<float> (width);
        const auto h = static_cast<float> (height);
        // The delete cross spans the x range from w - 20 to w - 10: 220 to 230 in a row 240 wide.
        g.setColour (juce::Colour::fromFloatRGBA (0.8f, 0.0f, 0.0f, 1.0f));
        g.drawLine (w - 20.0f, 10.0f, w - 10.0f, h - 10.0f, 2.0f);
        g.drawLine (w - 20.0f, h - 10.0f, w - 10.0f, 10.0f, 2.0f);
    }
}

void PresetManager::PresetModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    // The press area is wider than the cross: in a row 240 wide, x above 210 deletes and the rest
    // loads. Other categories have no such area.
    if (owner.showsUserCategory() && event.x > rowWidth - 30)
        owner.deletePreset (row);
    else
        owner.loadPreset (row);
}
