/*
 * Tests the on-screen keyboard dialogue that names a preset, first on its own and then as the
 * preset browser opens it. The tests act through mouse presses at editor coordinates, which JUCE's
 * hit test passes to the key, button or background found there. They then read back the text, the
 * Save button, the delegate's record and the dialogue's parent. Being a child of the editor is
 * what counts as open, so closing shows as a detached dialogue. The fixed press points hold only
 * for an editor of 1000 x 320.
 */
#include "PresetTestSupport.h"
#include "Snapshot.h"

#include "EmbeddedResources.h"

#include <cmath>
#include <string>

namespace
{
struct RecordingSaveDelegate : SaveDialogueDelegate
{
    // Matched with regard to case, the default of StringArray::contains; the Save button test
    // relies on this with "pad 2".
    juce::StringArray existing;
    std::vector<juce::String> saved;
    void savePreset (const juce::String& name) override { saved.push_back (name); }
    bool presetExists (const juce::String& name) override { return existing.contains (name); }
};

// Built from the embedded font data, so that text widths do not depend on the fonts installed on
// the machine. The caret test measures with this same font.
juce::Font demiBold()
{
    return juce::Font (
        juce::Typeface::createSystemTypefaceFor (EmbeddedResources::AvenirNextDemiBold_ttf,
                                                 static_cast<size_t> (EmbeddedResources::AvenirNextDemiBold_ttfSize)));
}

// The dialogue opened over a 1000 x 320 editor, as the browser opens it.
struct OpenDialogue
{
    // The order of these members matters: the dialogue is destroyed first, while the delegate it
    // was given and the editor it is a child of still exist. Adding it to the editor passes on no
    // ownership.
    juce::Component editor;
    RecordingSaveDelegate delegate;
    SaveDialogue dialogue{ demiBold(), demiBold() };

    explicit OpenDialogue (const juce::String& name = {})
    {
        editor.setSize (1000, 320);
        editor.setVisible (true);
        dialogue.setDelegate (&delegate);
        dialogue.setText (name);
        dialogue.setBounds (editor.getLocalBounds());
        editor.addAndMakeVisible (dialogue);
    }

    bool isOpen() const { return dialogue.getParentComponent() == &editor; }

    /** Presses the key of a character of the key string (" " Space, "<" Back) where it is laid out. */
    void type (const juce::String& characters)
    {
        for (auto ch : characters)
        {
            // A character's index in the key string is also the index of its key, with Space at 40
            // and Back at 41. The dialogue starts at the editor's origin, so the centre of a key
            // needs no conversion.
            const int i = juce::String (SaveDialogue::keys).indexOfChar (ch);
            // A failed ASSERT leaves only this helper; the calling test carries on.
            ASSERT_GE (i, 0) << juce::String::charToString (ch);
            press (editor, dialogue.getLetter (i).getBounds().getCentre());
        }
    }

    // The middle of the Save button at this editor size: 670 + 80 / 2 = 710 and 10 + 34 / 2 = 27.
    void pressSave() { press (editor, { 710, 27 }); }
};
}  // namespace

TEST (SaveDialogue, theKeysTheNameAndTheSaveButtonAreLaidOutByTheDialoguesSize)
{
    struct Case
    {
        int w, h;
        int k, left, top;
    };
    // The keys are centred, so left is (w - 10 * k) / 2. For the 100 pixel width that is (100 -
    // 180) / 2 = -40: the keys stop shrinking at a usable size and run over both edges. The 2000
    // pixel width shows the other end, where they stay at 50.
    for (const Case& c : { Case{ 1000, 320, 50, 250, 50 }, Case{ 600, 300, 48, 60, 40 }, Case{ 100, 100, 18, -40, 40 },
                           Case{ 2000, 800, 50, 750, 530 } })
    {
        RecordingSaveDelegate delegate;
        SaveDialogue dialogue (demiBold(), demiBold());
        EXPECT_EQ (dialogue.getTextBox(), juce::Rectangle<int> (0, 0, 10, 10));
        dialogue.setSize (c.w, c.h);
        const int rowW = 10 * c.k;
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ (dialogue.getLetter (i).getBounds(),
                       juce::Rectangle<int> (c.left + (i % 10) * c.k, c.top + (i / 10) * c.k, c.k, c.k))
                << c.w << " x " << c.h << " key " << i;
        // Space and Back share the fifth row, three quarters to one quarter of the ten key widths.
        const int lastRow = c.top + 4 * c.k;
        EXPECT_EQ (dialogue.getLetter (40).getBounds(),
                   juce::Rectangle<int> (c.left, lastRow, static_cast<int> (rowW * 0.75), c.k));
        EXPECT_EQ (dialogue.getLetter (41).getBounds(),
                   juce::Rectangle<int> (static_cast<int> (rowW * 0.75 + c.left), lastRow,
                                         static_cast<int> (rowW * 0.25), c.k));
        EXPECT_EQ (dialogue.getTextBox(),
                   juce::Rectangle<int> (c.left, c.top - 40, static_cast<int> (rowW * 0.7) - 3, 34));
        EXPECT_EQ (dialogue.getSaveButton().getBounds(), juce::Rectangle<int> (c.left + rowW - 80, c.top - 40, 80, 34));
    }

    // The editor's figures, as published.
    SaveDialogue dialogue (demiBold(), demiBold());
    dialogue.setSize (1000, 320);
    EXPECT_EQ (dialogue.getLetter (40).getBounds(), juce::Rectangle<int> (250, 250, 375, 50));
    EXPECT_EQ (dialogue.getLetter (41).getBounds(), juce::Rectangle<int> (625, 250, 125, 50));
    EXPECT_EQ (dialogue.getTextBox(), juce::Rectangle<int> (250, 10, 347, 34));
    EXPECT_EQ (dialogue.getSaveButton().getBounds(), juce::Rectangle<int> (670, 10, 80, 34));
    EXPECT_EQ (dialogue.getLetter (10).getLabel(), "Q");
    EXPECT_EQ (dialogue.getLetter (29).getLabel(), "*");
    EXPECT_EQ (dialogue.getLetter (40).getLabel(), "Space");
    EXPECT_EQ (dialogue.getLetter (41).getLabel(), "Back");
}

TEST (SaveDialogue, keysAreAcceptedUpToSeventeenCharactersAndBackRemovesTheLastOne)
{
    OpenDialogue d;
    // Back on an empty name is accepted and changes nothing.
    d.type ("<");
    EXPECT_EQ (d.dialogue.getText(), "");
    d.type ("PAD 2.0_*,");
    EXPECT_EQ (d.dialogue.getText(), "PAD 2.0_*,");
    d.type ("ABCDEFGHIJ");
    EXPECT_EQ (d.dialogue.getText(), "PAD 2.0_*,ABCDEFG");
    EXPECT_EQ (d.dialogue.getText().length(), 17);
    // Back makes room again at the limit: G goes and Z takes its place.
    d.type ("<Z");
    EXPECT_EQ (d.dialogue.getText(), "PAD 2.0_*,ABCDEFZ");
    // More presses than there are characters, so the last ones meet an empty name.
    d.type ("<<<<<<<<<<<<<<<<<<<<");
    EXPECT_EQ (d.dialogue.getText(), "");
    EXPECT_TRUE (d.isOpen());
}

TEST (SaveDialogue, theSaveButtonReadsSaveExactlyForAnExistingNameAndIsDisabledWithoutOne)
{
    OpenDialogue d;
    d.delegate.existing = { "PAD", "pad 2" };
    struct Step
    {
        const char* keys;
        const char* text;
        bool enabled;
    };
    EXPECT_EQ (d.dialogue.getSaveButton().getButtonText(), "Save As");
    EXPECT_FALSE (d.dialogue.getSaveButton().isEnabled());
    // The steps build on one another: "P", "PAD", "PAD ", "PAD 2", "PAD", "" and " ". "PAD 2"
    // still reads "Save As", because only "pad 2" in lower case exists.
    for (const Step& s : { Step{ "P", "Save As", true }, Step{ "AD", "Save", true }, Step{ " ", "Save As", true },
                           Step{ "2", "Save As", true }, Step{ "<<", "Save", true }, Step{ "<<<", "Save As", false },
                           Step{ " ", "Save As", true } })
    {
        d.type (s.keys);
        EXPECT_EQ (d.dialogue.getSaveButton().getButtonText(), s.text) << d.dialogue.getText();
        EXPECT_EQ (d.dialogue.getSaveButton().isEnabled(), s.enabled) << d.dialogue.getText();
    }

    // A name made of one space is a name.
    d.pressSave();
    EXPECT_EQ (d.delegate.saved, std::vector<juce::String>{ " " });
    EXPECT_FALSE (d.isOpen());
}

TEST (SaveDialogue, saveHandsOnTheNameAndClosesButAPressOutsideTheKeysClosesWithoutSaving)
{
    {
        OpenDialogue d ("ESCAPE");
        d.pressSave();
        EXPECT_EQ (d.delegate.saved, std::vector<juce::String>{ "ESCAPE" });
        EXPECT_FALSE (d.isOpen());
    }
    {
        // Disabled without a name: a press on it neither saves nor closes.
        OpenDialogue d;
        d.pressSave();
        EXPECT_TRUE (d.delegate.saved.empty());
        EXPECT_TRUE (d.isOpen());
    }
    // The veil, the text area, the gap between it and Save, below the keys.
    for (auto at : { juce::Point<int> (100, 100), juce::Point<int> (300, 25), juce::Point<int> (640, 25),
                     juce::Point<int> (500, 310), juce::Point<int> (900, 150) })
    {
        // Each point needs a new dialogue, since the press closes it.
        OpenDialogue d ("LEAD");
        press (d.editor, at);
        EXPECT_FALSE (d.isOpen()) << at.toString();
        EXPECT_TRUE (d.delegate.saved.empty());
        EXPECT_EQ (d.dialogue.getText(), "LEAD");
    }
    // The keys touch one another: no press inside the grid closes the dialogue.
    OpenDialogue d;
    // The keys cover x 250 to 749 and y 50 to 299. Steps of 7 and 9 do not divide the key size of
    // 50, so the presses fall at varying places within the keys, near their edges too. Most come
    // after the name is full, which must not close the dialogue either.
    for (int y = 50; y < 300; y += 7)
        for (int x = 250; x < 750; x += 9)
        {
            press (d.editor, { x, y });
            ASSERT_TRUE (d.isOpen()) << x << ", " << y;
        }
}

TEST (SaveDialogue, theCaretStandsTwoPixelsRightOfTheNameWithItsLeadingSpace)
{
    auto font = demiBold();
    font.setHeight (24.0f);
    // No name, an ordinary one, and the longest allowed one in a wide letter.
    for (const char* name : { "", "ESCAPE", "MMMMMMMMMMMMMMMMM" })
    {
        OpenDialogue d (name);
        juce::Image image (juce::Image::ARGB, 1000, 320, true);
        {
            juce::Graphics g (image);
            // Calling paint directly draws the dialogue without its child components, so no key or
            // button can add white pixels.
            d.dialogue.paint (g);
        }
        // 250 is the left edge of the text box. The width is rounded up to a whole pixel before
        // the caret is placed.
        const int caretX =
            250 + 2 + static_cast<int> (std::ceil (font.getStringWidthFloat (" " + juce::String (name))));
        // A white bar two pixels wide over the text box's whole height, and nothing right of it.
        for (int y = 11; y < 43; ++y)
        {
            EXPECT_EQ (image.getPixelAt (caretX, y), juce::Colours::white) << name << " y " << y;
            EXPECT_EQ (image.getPixelAt (caretX + 1, y), juce::Colours::white) << name << " y " << y;
        }
        // Row 27 is the middle of the box; the scan ends short of the Save button at 670.
        for (int x = caretX + 2; x < 660; ++x)
            ASSERT_NE (image.getPixelAt (x, 27), juce::Colours::white) << name << " x " << x;
    }
}

TEST (SaveDialogue, theOpenDialogueMatchesItsSnapshot)
{
    OpenDialogue d ("MY PAD");
    EXPECT_EQ (compareWithSnapshot (renderOverBackground (d.editor), "save_dialogue_open"), "");
}

TEST (SaveDialogueFromTheBrowser, plusOpensItWithTheLoadedNameAndSaveStoresTheCurrentValues)
{
    BrowserRig rig (true);
    rig.finishSetup();
    // The presses at offset 166 below depend on this width.
    ASSERT_EQ (rig.strip->getWidth(), 180);
    rig.browser.selectCategory (0);
    rig.browser.loadPreset (1);

    // Only the user category is searched: the factory "ESCAPE" makes "Save As".
    press (rig.editor, rig.strip->getPosition() + juce::Point<int> (166, 12));
    auto& dialogue = rig.browser.getSaveDialogue();
    ASSERT_EQ (dialogue.getParentComponent(), &rig.editor);
    // The last child is the frontmost, so the dialogue covers everything else in the editor and
    // receives the presses.
    EXPECT_EQ (rig.editor.getIndexOfChildComponent (&dialogue), rig.editor.getNumChildComponents() - 1);
    EXPECT_EQ (dialogue.getBounds(), rig.editor.getLocalBounds());
    EXPECT_EQ (dialogue.getText(), "ESCAPE");
    EXPECT_EQ (dialogue.getSaveButton().getButtonText(), "Save As");

    // Changed after the dialogue opened, so the stored values show that they are fetched when
    // saving.
    rig.delegate.current.fill (0.125f);
    press (rig.editor, { 710, 27 });
    EXPECT_EQ (dialogue.getParentComponent(), nullptr);
    // The user category was added after the factory ones, which take indices 0 to 2.
    ASSERT_EQ (rig.browser.getCategories()[3].numPresets(), 1);
    EXPECT_EQ (rig.browser.getCategories()[3].presets[0].name, "ESCAPE");
    EXPECT_EQ (rig.browser.getCategories()[3].presets[0].values, std::vector<float> (15, 0.125f));
    EXPECT_EQ (rig.stripText(), "ESCAPE");

    // A user preset loaded: "Save", and saving overwrites it.
    press (rig.editor, rig.strip->getPosition() + juce::Point<int> (166, 12));
    EXPECT_EQ (dialogue.getSaveButton().getButtonText(), "Save");
    rig.delegate.current.fill (0.5f);
    // Resizing the browser while the dialogue is open must leave the dialogue at the editor's
    // size; otherwise the next press could miss Save.
    rig.browser.setSize (800, 300);
    EXPECT_EQ (dialogue.getBounds(), rig.editor.getLocalBounds());
    press (rig.editor, { 710, 27 });
    EXPECT_EQ (rig.browser.getCategories()[3].numPresets(), 1);
    EXPECT_EQ (rig.browser.getCategories()[3].presets[0].values, std::vector<float> (15, 0.5f));
}
