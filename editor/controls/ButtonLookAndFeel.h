#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the preset strip's and the save dialogue's buttons. "<", ">" and "+" (by their
    text, ignoring case) are drawn as line glyphs and never as text; every other text button shows
    its text in the font given to the constructor. Everything else keeps the V3 look.
    Message thread only. */
class ButtonLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** What a button shows, decided by its text. */
    enum class Kind
    {
        previous,  ///< "<": a chevron pointing left
        next,      ///< ">": a chevron pointing right
        plus,      ///< "+": a plus on a faint rounded rectangle
        text       ///< anything else: its text
    };

    explicit ButtonLookAndFeel (const juce::Font& textFont);
    ~ButtonLookAndFeel() override;

    static Kind kindOf (const juce::Button& button);

    /** The glyph of "<", ">" and "+" (and the plus's rectangle); the colour and both flags are
        not used. Text buttons get no background. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;

    /** The text font at min(15, buttonHeight x 0.6); the stored font keeps that height. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    /** A text button's text, fitted into textAreaFor on at most two lines; nothing for the glyphs. */
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOver, bool isButtonDown) override;

    /** Where drawButtonText fits a text button's text when its font is fontHeight high; empty
        when the indents leave no width. */
    static juce::Rectangle<int> textAreaFor (const juce::TextButton& button, float fontHeight);

private:
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLookAndFeel)
};
