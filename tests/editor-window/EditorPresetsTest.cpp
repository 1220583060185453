/*
 * Checks how a set of fifteen parameter values travels through the editor, and how the preset
 * browser comes and goes as a child of it. Expected values are taken straight from the factory
 * tables and compared with the host's recorded events, the parameters and the controls. Parameters
 * change within the call itself, but controls follow at the next rig.tick(), so a test has to tick
 * before it reads them.
 */
#include "EditorRig.h"
#include "presets/PresetTestSupport.h"

namespace
{
using Events = std::vector<HostEvent>;

std::vector<float> presetValues (int preset)
{
    return { FactoryPresets::presetValues[preset], FactoryPresets::presetValues[preset] + 15 };
}

// Looks a preset up by its exact name, so the tests don't depend on the table's order. An unknown
// name records a failure and gives 0, which keeps the caller's table access in range while the
// test is already marked as failed.
int factoryIndex (const char* name)
{
    for (int i = 0; i < FactoryPresets::presetCount; ++i)
        if (juce::String (FactoryPresets::presetNames[i]) == name)
            return i;
    ADD_FAILURE() << "no factory preset " << name;
    return 0;
}

// Shown is judged by parentage, not by the visible flag: hiding takes the overlay out of the
// editor's children.
bool browserShown (VelnAudioProcessorEditor& editor)
{
    return editor.getPresetManager().getParentComponent() == &editor;
}
}  // namespace

using EditorPresets = OpenEditor;

TEST_F (EditorPresets, setValuesMakesFifteenNotifiedChangesInIndexOrderWithoutAGestureAndTheControlsFollow)
{
    const auto values = presetValues (factoryIndex ("ORVASK"));
    editor.setValues (values.data());

    // Holds changes and nothing else, so a gesture's begin or end among the events would fail the
    // comparison.
    Events expected;
    for (int i = 0; i < 15; ++i)
        expected.push_back (changed (i, values[static_cast<size_t> (i)]));
    EXPECT_EQ (rig.host.events, expected);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (rig.parameter (i).getValue(), values[static_cast<size_t> (i)]) << i;

    // The controls learn of it from the poll, not from setValues.
    rig.tick();
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (rig.control (i).getValueForParameter (i), values[static_cast<size_t> (i)]) << i;
    // Still fifteen after the tick: moving the controls sent nothing back to the host.
    EXPECT_EQ (rig.host.events.size(), 15u);
}

TEST_F (EditorPresets, getValuesGivesTheFifteenProcessorValuesNotTheControls)
{
    for (int i = 0; i < 15; ++i)
    {
        // The parameters get 0 to 0.7 and the controls 0.99, with no tick to level them, so the
        // result shows which side was read.
        rig.automate (i, static_cast<float> (i) / 20.0f);
        rig.control (i).setValueForParameter (i, 0.99f);
    }
    int count = -1;
    const float* values = editor.getValues (count);
    ASSERT_EQ (count, 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (values[i], static_cast<float> (i) / 20.0f) << i;

    // The same buffer, refilled by the next call.
    rig.automate (0, 0.5f);
    int again = 0;
    EXPECT_EQ (editor.getValues (again), values);
    EXPECT_EQ (values[0], 0.5f);
}

TEST_F (EditorPresets, hidingWhileHiddenChangesNothingAndShowingTwiceLeavesOneOverlayInItsPlace)
{
    auto& overlay = editor.getPresetManager();
    const int children = editor.getNumChildComponents();
    editor.hidePresetManager();
    editor.hidePresetManager();
    EXPECT_EQ (editor.getNumChildComponents(), children);
    EXPECT_FALSE (browserShown (editor));

    editor.showPresetManager();
    EXPECT_EQ (editor.getNumChildComponents(), children + 1);
    // Child indexes run from back to front, so the old count is the index of the new front child.
    EXPECT_EQ (editor.getChildComponent (children), &overlay) << "in front of everything";
    EXPECT_TRUE (overlay.isVisible());

    // Shown again while something else was brought in front: it keeps its place.
    editor.getPresetButton()->toFront (false);
    const int place = editor.getIndexOfChildComponent (&overlay);
    editor.showPresetManager();
    EXPECT_EQ (editor.getNumChildComponents(), children + 1);
    EXPECT_EQ (editor.getIndexOfChildComponent (&overlay), place);

    for (int round = 0; round < 3; ++round)
    {
        editor.hidePresetManager();
        EXPECT_FALSE (browserShown (editor));
        editor.showPresetManager();
        EXPECT_TRUE (browserShown (editor));
    }
    EXPECT_TRUE (rig.host.events.empty());
}

TEST_F (EditorPresets, aPresetChosenInTheBrowserReachesTheHostAndTheControlsAndThePressOutsideClosesIt)
{
    editor.setVisible (true);
    // The strip's name button opens the browser.
    press (editor, { 920, 17 });
    ASSERT_TRUE (browserShown (editor));

    // NOISY, its first preset.
    auto& browser = editor.getPresetManager();
    const auto categories = browser.getCategoryList().getBounds();
    // The middle of the third row, index 2, with rows 30 high: 2 * 30 + 15 = 75 below the list's
    // top.
    press (editor, { categories.getX() + 40, categories.getY() + 2 * 30 + 15 });
    ASSERT_EQ (browser.getShownCategory(), 2);
    const auto presets = browser.getPresetList().getBounds();
    press (editor, { presets.getX() + 40, presets.getY() + 15 });
    // The name is read from the browser and leads to the table's values, which ties the row shown
    // to the data it loads.
    const auto name = browser.getPresetName (0);
    const auto values = presetValues (factoryIndex (name.toRawUTF8()));

    Events expected;
    for (int i = 0; i < 15; ++i)
        expected.push_back (changed (i, values[static_cast<size_t> (i)]));
    EXPECT_EQ (rig.host.events, expected);
    EXPECT_EQ (editor.getPresetButton()->getNameButton().getButtonText(), name);

    // A press outside the lists hides the browser; the next tick moves every control.
    press (editor, { 20, 300 });
    EXPECT_FALSE (browserShown (editor));
    rig.tick();
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (rig.control (i).getValueForParameter (i), values[static_cast<size_t> (i)]) << i;
}
