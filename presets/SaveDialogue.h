#pragma once

#include "ButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** How the save dialogue reaches the preset browser, which implements it. */
class SaveDialogueDelegate
{
public:
    virtual ~SaveDialogueDelegate() = default;

    /** Stores the current parameter values under name in the user category. */
    virtual void savePreset (const juce::String& name) = 0;
    /** Whether the user category holds a preset of exactly that name (case-sensitive). */
    virtual bool presetExists (const juce::String& name) = 0;
};

/** How an on-screen key reaches the dialogue. */
class LetterCallback
{
public:
    virtual ~LetterCallback() = default;

    virtual void backspace() = 0;
    virtual void letterPressed (const juce::String& letter) = 0;
};

/** Names a user preset on 42 on-screen keys, over a dimmed veil that covers the editor. "Save"
    (or "Save As" for a name the user category does not hold) hands the name to the delegate and
    closes the dialogue; a press on the veil closes it without saving. Closing only removes it
    from its parent. Message thread only. */
class SaveDialogue : public juce::Component, public LetterCallback, public juce::Button::Listener
{
public:
    /** One key; it acts on the press, not on the release. */
    class Letter : public juce::Component
    {
    public:
        Letter() = default;

        /** letter is one character of the key string: " " becomes "Space", "<" becomes "Back". */
        void setup (const juce::String& letter, LetterCallback* callback, juce::Font font);

        const juce::String& getLabel() const noexcept { return label; }

        void mouseDown (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

    private:
        juce::Font font;
        LetterCallback* callback = nullptr;
        juce::String label;
        bool isSpace = false;
        bool isBack = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Letter)
    };

    /** The keys in grid order, ten a row; the last two are Space and Back. */
    static constexpr const char* keys = "0123456789QWERTYUIOPASDFGHJKL*ZXCVBNM._, <";
    static constexpr int keyCount = 42;
    /** A key is accepted while the name has at most this many characters. */
    static constexpr int longestNameBeforeAKey = 16;

    /** textFont draws the typed name; keyFont the keys and the Save button. */
    SaveDialogue (juce::Font textFont, juce::Font keyFont);
    ~SaveDialogue() override;

    /** The browser sets itself at every opening; none before the first. */
    void setDelegate (SaveDialogueDelegate* newDelegate) noexcept { delegate = newDelegate; }

    /** Sets the typed name and what follows from it: the Save button's text and state. */
    void setText (const juce::String& name);
    const juce::String& getText() const noexcept { return text; }

    /** Enabled exactly when there is a name; "Save" for a name the user category holds. */
    void updateSaveButton();

    const juce::TextButton& getSaveButton() const noexcept { return saveButton; }
    const Letter& getLetter (int index) const { return letters[static_cast<size_t> (index)]; }
    /** Where the name is drawn; (0, 0, 10, 10) until the first layout. */
    juce::Rectangle<int> getTextBox() const noexcept { return textBox; }

    void backspace() override;
    void letterPressed (const juce::String& letter) override;
    void buttonClicked (juce::Button* button) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** A press outside the keys and the Save button closes the dialogue without saving. */
    void mouseDown (const juce::MouseEvent& event) override;

private:
    void close();

    SaveDialogueDelegate* delegate = nullptr;
    std::array<Letter, keyCount> letters;
    std::unique_ptr<ButtonLookAndFeel> lookAndFeel;
    bool hasText = false;
    bool nameExists = false;
    juce::String text;
    juce::Rectangle<int> textBox{ 0, 0, 10, 10 };
    juce::TextButton saveButton;
    juce::Font textFont;
    juce::Font keyFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveDialogue)
};
