/*
 * Shows an on-screen keyboard with which the user types a preset name, then hands that name to the
 * delegate to save. Each key is a Letter that reports its press to the dialogue through
 * letterPressed or backspace. Both of these go through setText, which keeps the text, the name
 * check and the save button in step. Saving and a press on the background both end in close.
 */
#include "SaveDialogue.h"

#include <cmath>

void SaveDialogue::Letter::setup (const juce::String& letter, LetterCallback* newCallback, juce::Font newFont)
{
    font = newFont;
    font.setHeight (18.0f);
    callback = newCallback;
    // A space and "<" stand for the two special keys, so "<" itself cannot be typed into a name.
    if (letter == " ")
    {
        label = "Space";
        isSpace = true;
    }
    else if (letter == "<")
    {
        label = "Back";
        isBack = true;
    }
    else
    {
        label = letter;
    }
}

void SaveDialogue::Letter::mouseDown (const juce::MouseEvent&)
{
    if (callback == nullptr)
        return;
    if (isBack)
        callback->backspace();
    else if (isSpace)
        callback->letterPressed (" ");
    else
        callback->letterPressed (label);
}

void SaveDialogue::Letter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.9f));
    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds(), 1);
    g.setFont (font);
    g.drawText (label, getLocalBounds(), juce::Justification::centred, true);
}

SaveDialogue::SaveDialogue (juce::Font newTextFont, juce::Font newKeyFont)
    : lookAndFeel (std::make_unique<ButtonLookAndFeel> (newKeyFont)), textFont (newTextFont), keyFont (newKeyFont)
{
    for (int i = 0; i < keyCount; ++i)
    {
        auto& letter = letters[static_cast<size_t> (i)];
        letter.setup (juce::String::charToString (static_cast<juce::juce_wchar> (keys[i])), this, keyFont);
        addAndMakeVisible (letter);
    }

    const auto green = juce::Colour::fromFloatRGBA (0.39f, 0.73f, 0.03f, 1.0f);
    const auto white = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 1.0f);
    saveButton.setLookAndFeel (lookAndFeel.get());
    saveButton.setColour (juce::TextButton::buttonColourId, green);
    saveButton.setColour (juce::TextButton::buttonOnColourId, green);
    saveButton.setColour (juce::TextButton::textColourOnId, white);
    saveButton.setColour (juce::TextButton::textColourOffId, white);
    saveButton.addListener (this);
    addAndMakeVisible (saveButton);
}

SaveDialogue::~SaveDialogue()
{
    // The button must not point to the look-and-feel when that is destroyed.
    saveButton.setLookAndFeel (nullptr);
}

void SaveDialogue::setText (const juce::String& name)
{
    text = name;
    hasText = text.isNotEmpty();
    // Without a delegate, a name counts as new.
    nameExists = delegate != nullptr && delegate->presetExists (text);
    updateSaveButton();
    repaint();
}

void SaveDialogue::updateSaveButton()
{
    saveButton.setEnabled (hasText);
    // "Save" announces that an existing preset will be overwritten, "Save As" that a new one will
    // be added.
    saveButton.setButtonText (nameExists ? "Save" : "Save As");
}

void SaveDialogue::backspace()
{
    if (text.isNotEmpty())
        setText (text.dropLastCharacters (1));
}

void SaveDialogue::letterPressed (const juce::String& letter)
{
    // Checked before the key is added, so typing can reach one character more than the limit: with
    // a limit of 20, the 21st is accepted and the 22nd refused. setText has no limit, so a longer
    // name can still be shown and shortened.
    if (text.length() > longestNameBeforeAKey)
        return;
    setText (text + letter);
}

void SaveDialogue::buttonClicked (juce::Button* button)
{
    if (button != &saveButton)
        return;
    // Only the name is passed; the delegate gets the values itself. The dialogue closes even
    // without a delegate.
    if (delegate != nullptr)
        delegate->savePreset (text);
    close();
}

void SaveDialogue::close()
{
    // Only detaches the dialogue and does not delete it, so its owner can show it again.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void SaveDialogue::mouseDown (const juce::MouseEvent&)
{
    close();
}

void SaveDialogue::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.5f));
    // Set before drawing and measuring, because the caret position below comes from the same font.
    textFont.setHeight (24.0f);
    g.setFont (textFont);

    // A leading space keeps the name off the box's edge; the caret follows the drawn width.
    const auto shown = " " + text;
    g.setColour (juce::Colours::white);
    g.drawText (shown,
                juce::Rectangle<int> (textBox.getX(), textBox.getY() + 2, textBox.getWidth(), textBox.getHeight() - 2),
                juce::Justification::centredLeft, true);
    const int w = static_cast<int> (std::ceil (textFont.getStringWidthFloat (shown)));
    g.drawRect (textBox.getX() + 2 + w, textBox.getY(), 2, textBox.getHeight(), 1);
}

void SaveDialogue::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    // Square keys, ten a row, at most 50 px.
    const int k = std::min (std::min (std::max (W, 200) / 10, (std::max (H, 150) - 60) / 5), 50);
    // At 800 x 600 the key size is min (80, 108, 50) = 50, so a row is 500 wide and starts at x
    // 150. The minimums of 200 and 150 above keep the keys at 18 px or more in a tiny window.
    const int rowW = 10 * k;
    const int left = static_cast<int> (W * 0.5 - rowW * 0.5);
    // At least 40, which leaves room for the text box and the save button above the keys.
    const int top = std::max (H - 5 * (k + 4), 40);

    for (int i = 0; i < keyCount; ++i)
    {
        const int y = top + (i / 10) * k;
        auto& letter = letters[static_cast<size_t> (i)];
        // The first 40 keys fill four rows of ten; the last two share the fifth row at 75 % and 25
        // %, 375 and 125 px in a row of 500.
        if (i == 40)
            letter.setBounds (left, y, static_cast<int> (rowW * 0.75), k);
        else if (i == 41)
            letter.setBounds (static_cast<int> (rowW * 0.75 + left), y, static_cast<int> (rowW * 0.25), k);
        else
            letter.setBounds (left + (i % 10) * k, y, k, k);
    }

    textBox = { left, top - 40, static_cast<int> (rowW * 0.7) - 3, 34 };
    saveButton.setBounds (left + rowW - 80, top - 40, 80, 34);
}
