#pragma once

#include "Preset.h"
#include "PresetButton.h"
#include "PresetManagerDelegate.h"
#include "SaveDialogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

/** The preset browser: a veil over the whole editor with a panel of two lists, the categories
    and the presets of the shown category. It owns the presets, remembers which one is loaded,
    loads one by handing its values to the delegate, and steps through all presets across
    categories for the strip's arrows. It owns the strip and the save dialogue, which the editor
    shows as its own children. Message thread only.

    Set-up order: construct, add the categories and presets, setupLists, createPresetButton. */
class PresetManager : public juce::Component, public PresetButtonDelegate, public SaveDialogueDelegate
{
public:
    explicit PresetManager (PresetManagerDelegate& delegate);
    ~PresetManager() override;

    /** Appends an empty category and returns its position. Names may repeat. */
    int addCategory (const juce::String& name);
    /** Appends a preset holding its own copy of count values (unclamped) to the category at
        categoryIndex. Touches neither the lists, the arrows nor the loaded preset. */
    void addPreset (const juce::String& name, int categoryIndex, const float* values, int count);

    /** Marks the category at index as the one holding user presets, whose rows can be saved,
        overwritten and deleted. Call it before createPresetButton; the instrument itself never does. */
    void setUserCategory (int index);

    /** Gives both lists their models: category 0 selected and shown, no preset selected. */
    void setupLists();
    /** Creates the strip ("+" only with a user category) with its arrows set; the browser keeps
        ownership, the caller shows it. */
    PresetButton* createPresetButton();

    /** The loaded preset's name; empty while nothing is loaded. */
    juce::String getCurrentPresetName() const;
    /** The name of a row of the shown category; empty outside it. */
    juce::String getPresetName (int row) const;
    /** The name of a category; empty outside the list. */
    juce::String getCategoryName (int index) const;

    const std::vector<PresetCategory>& getCategories() const noexcept { return categories; }
    int getUserCategory() const noexcept { return userCategory; }
    /** The loaded preset's category; -1 while nothing was loaded. */
    int getLoadedCategory() const noexcept { return loadedCategory; }
    /** The loaded preset's row; -1 while nothing is loaded (also after the loaded user preset
        was deleted). */
    int getLoadedPreset() const noexcept { return loadedPreset; }
    int getShownCategory() const noexcept { return shownCategory; }
    const juce::ListBox& getCategoryList() const noexcept { return categoryList; }
    const juce::ListBox& getPresetList() const noexcept { return presetList; }
    SaveDialogue& getSaveDialogue() noexcept { return *saveDialogue; }
    juce::Rectangle<float> getPanelBounds() const noexcept { return panelBounds; }

    /** Shows a category's presets, selecting the loaded row when it is there. Loads nothing. */
    void selectCategory (int index);
    /** Loads a row of the shown category: the strip shows its name, the arrows follow, and the
        delegate receives its values. */
    void loadPreset (int row);
    /** Enables "<" exactly when a preset precedes the loaded one and ">" when one follows it. */
    void updateArrowButtons();

    void nextPreset() override;
    void previousPreset() override;
    void showPresetBrowser() override;
    void openSaveDialogue() override;

    /** Saves the delegate's current values under name in the user category. */
    void savePreset (const juce::String& name) override;
    bool presetExists (const juce::String& name) override;

    /** Overwrites the values of every user preset called name (exact comparison) with the first
        count values; when there is none, appends, loads and shows a new one. The delegate hears
        nothing: the values are the current ones already. */
    void saveUserPreset (const juce::String& name, const float* values, int count);
    /** Removes a row of the user category, moving the later ones up. */
    void deletePreset (int row);
    bool userPresetExists (const juce::String& name) const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** A press outside both lists hides the browser; nothing else changes. */
    void mouseDown (const juce::MouseEvent& event) override;

private:
    struct Position
    {
        int category, row;
    };

    class CatModel : public juce::ListBoxModel
    {
    public:
        explicit CatModel (PresetManager& ownerToUse) : owner (ownerToUse) {}
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
        void listBoxItemClicked (int row, const juce::MouseEvent& event) override;

    private:
        PresetManager& owner;
    };

    class PresetModel : public juce::ListBoxModel
    {
    public:
        explicit PresetModel (PresetManager& ownerToUse) : owner (ownerToUse) {}
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
        void listBoxItemClicked (int row, const juce::MouseEvent& event) override;

    private:
        PresetManager& owner;
        /** The width of the last row painted; the delete cross sits in its last 30 px. */
        int rowWidth = 0;
    };

    bool isCategory (int index) const noexcept;
    int presetCount (int category) const noexcept;
    bool showsUserCategory() const noexcept;
    std::optional<Position> positionAfter (Position p) const;
    std::optional<Position> positionBefore (Position p) const;
    /** Loads a position through the lists, as the arrows do. */
    void step (Position p);

    CatModel catModel{ *this };
    PresetModel presetModel{ *this };
    PresetManagerDelegate& delegate;
    juce::ListBox categoryList;
    juce::ListBox presetList;
    std::vector<PresetCategory> categories;
    std::unique_ptr<PresetButton> presetButton;
    std::unique_ptr<SaveDialogue> saveDialogue;
    int userCategory = -1;
    int loadedCategory = -1;
    int loadedPreset = -1;
    int shownCategory = 0;
    juce::Font dialogueFont;
    juce::Font listFont;
    juce::Rectangle<float> panelBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
