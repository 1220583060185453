/*
 * Opens the editor and checks how it stands before any user input: its child order, the control
 * behind each parameter, the bounds in both orientations and at two display scales, the starting
 * values and the preset browser. One placement table supplies both the expected child order and
 * the expected bounds, so the order of its rows matters as much as their rectangles. A test that
 * needs another scale or other parameter values sets them first and then opens a new editor.
 */
#include "EditorRig.h"

#include "FactoryPresets.h"
#include "SharedTextStyle.h"

#include <string>
#include <vector>

namespace
{
using Rect = juce::Rectangle<int>;

// One control and its expected bounds. Fourteen rows cover fifteen parameters because the pad's
// row, listed under 5, also stands for parameter 6.
struct Placement
{
    // Used only to name the control in a failure message; the lookup goes by parameter.
    const char* control;
    int parameter;
    Rect atScale1;
    // Expected at scales above 1. It differs from atScale1 only in x, and only for parameters 1, 2
    // and 3: the MORPH slider moves from 127 to 103.
    Rect atScale2;
};

// Where the layout puts every control in the 1000 x 320 window (the content area left free by the
// background is (109, 21, 824, 287)); above scale 1 the radio groups and MORPH stand further left.
const std::vector<Placement> windowPlacements{
    { "waveASelector", 1, { 112, 42, 80, 50 }, { 94, 42, 80, 50 } },
    { "waveBSelector", 2, { 112, 246, 80, 50 }, { 94, 246, 80, 50 } },
    { "morphSlider", 3, { 127, 92, 51, 143 }, { 103, 92, 51, 143 } },
    { "wobbleSlider", 4, { 186, 92, 51, 143 }, { 186, 92, 51, 143 } },
    { "noiseGrainPad", 5, { 253, 82, 143, 153 }, { 253, 82, 143, 153 } },
    { "hiCutKnob", 7, { 438, 87, 68, 68 }, { 438, 87, 68, 68 } },
    { "resoKnob", 8, { 438, 172, 68, 68 }, { 438, 172, 68, 68 } },
    { "attackSlider", 9, { 551, 92, 51, 143 }, { 551, 92, 51, 143 } },
    { "releaseSlider", 10, { 608, 92, 51, 143 }, { 608, 92, 51, 143 } },
    { "chorusSlider", 11, { 665, 92, 51, 143 }, { 665, 92, 51, 143 } },
    { "volumeKnob", 0, { 721, 92, 143, 143 }, { 721, 92, 143, 143 } },
    { "volumeVelModSwitch", 14, { 761, 214, 70, 30 }, { 761, 214, 70, 30 } },
    { "hiCutVelModSwitch", 13, { 442, 147, 70, 30 }, { 442, 147, 70, 30 } },
    { "attackVelModSwitch", 12, { 551, 61, 70, 30 }, { 551, 61, 70, 30 } },
};

// The group must be an RvRadioButtons: the cast is to a reference, so another control throws
// std::bad_cast and fails the test.
std::vector<juce::String> labelsOf (const EComponent& group)
{
    std::vector<juce::String> labels;
    for (const auto& item : dynamic_cast<const RvRadioButtons&> (group).getItems())
        labels.push_back (item.label);
    return labels;
}
}  // namespace

using EditorConstruction = OpenEditor;

TEST_F (EditorConstruction, theChildrenAreTheBackgroundTheFourteenControlsInTableOrderAndTheStripInFront)
{
    EXPECT_EQ (editor.getWidth(), 1000);
    EXPECT_EQ (editor.getHeight(), 320);

    // Child order is also painting order, back to front, so the background has to come first and
    // the preset button last. With the fourteen table rows between them, sixteen children are
    // expected.
    std::vector<juce::Component*> expected{ &editor.getBackground() };
    for (const auto& p : windowPlacements)
        expected.push_back (&rig.control (p.parameter));
    expected.push_back (editor.getPresetButton());
    // Stops the test on a wrong count, because the loop below indexes expected by child number and
    // would run past its end if there were extra children.
    ASSERT_EQ (editor.getNumChildComponents(), static_cast<int> (expected.size()));
    for (int i = 0; i < editor.getNumChildComponents(); ++i)
    {
        EXPECT_EQ (editor.getChildComponent (i), expected[static_cast<size_t> (i)]) << "child " << i;
        EXPECT_TRUE (editor.getChildComponent (i)->isVisible()) << "child " << i;
    }
    // The on-screen keyboard is built and never shown; the browser is a child only while shown.
    for (auto* child : editor.getChildren())
        EXPECT_EQ (dynamic_cast<RvKeyboard*> (child), nullptr);
    EXPECT_EQ (editor.getPresetManager().getParentComponent(), nullptr);
    EXPECT_EQ (editor.getIndexOfChildComponent (&editor.getPresetManager()), -1);
}

TEST_F (EditorConstruction, eachParameterHasItsControlAndThePadServesNoiseAndGrain)
{
    // The types are compared exactly, through typeid on the object, so a control of a derived
    // class would not pass as its base.
    const std::vector<std::pair<int, const std::type_info*>> kinds{
        { 0, &typeid (RvKnob) },   { 1, &typeid (RvRadioButtons) }, { 2, &typeid (RvRadioButtons) },
        { 3, &typeid (RvSlider) }, { 4, &typeid (RvSlider) },       { 5, &typeid (RvXYPad) },
        { 6, &typeid (RvXYPad) },  { 7, &typeid (RvKnob) },         { 8, &typeid (RvKnob) },
        { 9, &typeid (RvSlider) }, { 10, &typeid (RvSlider) },      { 11, &typeid (RvSlider) },
        { 12, &typeid (RvOnOff) }, { 13, &typeid (RvOnOff) },       { 14, &typeid (RvOnOff) },
    };
    for (const auto& [index, kind] : kinds)
    {
        auto* control = editor.getControlForParameter (index);
        // Has to end the test on null, since typeid applied to a dereferenced null pointer throws.
        ASSERT_NE (control, nullptr) << index;
        EXPECT_EQ (typeid (*control), *kind) << index;
        // The pad can report only one index although it answers for both 5 and 6, so it is left
        // out here; the identity check after the loop covers it.
        if (index != 5 && index != 6)
        {
            EXPECT_EQ (control->getParameterIndex(), index);
        }
    }
    EXPECT_EQ (&rig.control (5), &rig.control (6));

    // The radio groups: three columns of six labels, spaces included.
    EXPECT_EQ (labelsOf (rig.control (1)), (std::vector<juce::String>{ " A ", " B ", " C ", " D ", " E ", " F " }));
    EXPECT_EQ (labelsOf (rig.control (2)), (std::vector<juce::String>{ " G ", " H ", "   I   ", " J ", " K ", " L " }));
    // Items run along the rows, three to a row: items 0 to 2 form the first row and items 3 to 5
    // the second.
    const auto& items = dynamic_cast<RvRadioButtons&> (rig.control (1)).getItems();
    EXPECT_EQ (items[3].y, items[4].y);
    EXPECT_GT (items[3].y, items[2].y) << "the fourth label starts the second row";
}

TEST_F (EditorConstruction, everyControlStandsWhereTheLayoutPutsItAtDisplayScalesOneAndTwo)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (testing::Message() << "scale " << scale);
        setScale (scale);
        // A fresh rig is opened after the scale is set, so that this editor is laid out at that
        // scale from the start.
        EditorRig scaled;
        auto& e = scaled.open();
        for (const auto& p : windowPlacements)
            EXPECT_EQ (scaled.control (p.parameter).getBounds(), scale > 1.0f ? p.atScale2 : p.atScale1) << p.control;
        // The button keeps 5 pixels from the right edge: 1000 - 150 - 5 = 845. In the portrait
        // test the same margin gives 320 - 150 - 5 = 165.
        EXPECT_EQ (e.getPresetButton()->getBounds(), Rect (845, 5, 150, 25));
        EXPECT_EQ (e.getPresetManager().getBounds(), Rect (0, 0, 1000, 320));
        EXPECT_EQ (e.getBackground().getBounds(), Rect (0, 0, 1000, 320));
        EXPECT_EQ (e.getBackground().getContentArea(), Rect (109, 21, 824, 287));
    }
}

TEST_F (EditorConstruction, sizedTallerThanWideTheEditorTakesThePortraitLayout)
{
    editor.setSize (320, 1000);
    // Read after the resize, so that it is the title's height in the portrait layout, from which
    // the knob's expected size and position are worked out.
    const int titleHeight = editor.getBackground().getTitle().getHeight();
    // With a height of 0 the expected knob would be an empty square, and the comparison would
    // prove nothing about its size.
    ASSERT_GT (titleHeight, 0);
    // The Volume knob: a square as large as the title is high, 50 from the top, 10 from the right.
    EXPECT_EQ (rig.control (0).getBounds(), Rect (320 - titleHeight - 10, 50, titleHeight, titleHeight));
    EXPECT_EQ (rig.control (1).getWidth(), 75);
    EXPECT_EQ (rig.control (2).getWidth(), 75);
    EXPECT_EQ (editor.getPresetButton()->getBounds(), Rect (165, 5, 150, 25));
    EXPECT_EQ (editor.getPresetManager().getBounds(), Rect (0, 0, 320, 1000));
    EXPECT_EQ (editor.getBackground().getBounds(), Rect (0, 0, 320, 1000));
    // Back to the window's size, back to the window's layout.
    editor.setSize (1000, 320);
    // Repeating the whole table shows that no position from the portrait layout stays behind after
    // the switch back.
    for (const auto& p : windowPlacements)
        EXPECT_EQ (rig.control (p.parameter).getBounds(), p.atScale1) << p.control;
}

TEST_F (EditorConstruction, theControlsStartFromTheParametersAndThePollRunsEverySixteenMilliseconds)
{
    // The values must be in place before the editor opens, so that the controls take them up while
    // being built and not from a later poll.
    rig.close();
    // The values run from 0.05 to 0.75 and all differ, so a control that reads the wrong parameter
    // is caught. setValue does not notify the host, which leaves the event list free for what
    // opening the editor might add.
    for (int i = 0; i < 15; ++i)
        rig.parameter (i).setValue (0.05f * static_cast<float> (i + 1));
    auto& reopened = rig.open();
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (rig.control (i).getValueForParameter (i), 0.05f * static_cast<float> (i + 1)) << i;
    EXPECT_TRUE (reopened.isTimerRunning());
    EXPECT_EQ (reopened.getTimerInterval(), 16);
    EXPECT_TRUE (rig.host.events.empty()) << "opening the editor changes no parameter";
}

TEST_F (EditorConstruction, theBrowserHoldsTheThirtyFactoryPresetsInTheirCategoriesAndNothingIsLoaded)
{
    const auto& browser = editor.getPresetManager();
    const auto& categories = browser.getCategories();
    // Guards the indexing of categories in the loop below.
    ASSERT_EQ (categories.size(), 3u);
    size_t presets = 0;
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ (browser.getCategoryName (c), FactoryPresets::categoryNames[c]);
        presets += categories[static_cast<size_t> (c)].presets.size();
    }
    EXPECT_EQ (presets, 30u);
    // No preset counts as loaded at the start, and the button shows its placeholder text instead
    // of a name.
    EXPECT_EQ (browser.getLoadedPreset(), -1);
    EXPECT_EQ (editor.getPresetButton()->getNameButton().getButtonText(), "---");
    EXPECT_EQ (SharedTextStyle::getReferenceCount(), 1);
}
