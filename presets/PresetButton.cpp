/*
 * Builds the preset strip's four buttons from one table and turns each press into a call on the
 * delegate. setup has to run before anything shows: it stores the delegate and the look-and-feel,
 * then styles, places and attaches the buttons in one loop. From then on buttonClicked tells the
 * buttons apart by address, and paint draws the background behind the first three.
 */
#include "PresetButton.h"

namespace
{
juce::Colour rgba (float r, float g, float b, float a)
{
    return juce::Colour::fromFloatRGBA (r, g, b, a);
}
}  // namespace

PresetButton::PresetButton() = default;

// The look-and-feel is declared after the buttons, so it is destroyed before them.
PresetButton::~PresetButton()
{
    // The buttons must let go of the look-and-feel before it goes.
    for (auto* button : { &prevButton, &nameButton, &nextButton, &plusButton })
        button->setLookAndFeel (nullptr);
}

void PresetButton::setup (bool withSave, PresetButtonDelegate* newDelegate,
                          std::unique_ptr<ButtonLookAndFeel> newLookAndFeel)
{
    for (auto* button : { &prevButton, &nameButton, &nextButton, &plusButton })
        button->setWantsKeyboardFocus (false);

    delegate = newDelegate;
    lookAndFeel = std::move (newLookAndFeel);

    struct Setting
    {
        juce::TextButton& button;
        const char* text;
        juce::Rectangle<int> bounds;
        juce::Colour buttonColour;
        juce::Colour textColour;
    };
    const auto black = rgba (0.0f, 0.0f, 0.0f, 1.0f);
    const auto white = rgba (1.0f, 1.0f, 1.0f, 1.0f);
    const auto darkGrey = rgba (0.2f, 0.2f, 0.2f, 1.0f);
    // The bounds join up: 0 + 30, 30 + 90 and 120 + 30 lead to 150, then comes a 2 px gap, and 152
    // + 28 ends at 180. setSize below relies on these two end points.
    const Setting settings[] = { { prevButton, "<", { 0, 0, 30, 25 }, black, white },
                                 { nameButton, "---", { 30, 0, 90, 25 }, darkGrey, black },
                                 { nextButton, ">", { 120, 0, 30, 25 }, darkGrey, white },
                                 { plusButton, "+", { 152, 0, 28, 25 }, rgba (0.0f, 0.0f, 0.0f, 0.0f), black } };
    for (const auto& s : settings)
    {
        // Without saving, "+" gets no listener, bounds or parent, so it neither shows nor reacts.
        if (&s.button == &plusButton && !withSave)
            continue;
        s.button.setColour (juce::TextButton::buttonColourId, s.buttonColour);
        s.button.setColour (juce::TextButton::buttonOnColourId, s.buttonColour);
        s.button.setColour (juce::TextButton::textColourOnId, s.textColour);
        s.button.setColour (juce::TextButton::textColourOffId, s.textColour);
        s.button.setBounds (s.bounds);
        s.button.setLookAndFeel (lookAndFeel.get());
        s.button.addListener (this);
        s.button.setButtonText (s.text);
        addAndMakeVisible (s.button);
    }

    setSize (withSave ? 180 : backgroundWidth, 25);
}

void PresetButton::buttonClicked (juce::Button* button)
{
    if (delegate == nullptr)
        return;
    if (button == &nameButton)
        delegate->showPresetBrowser();
    else if (button == &nextButton)
        delegate->nextPreset();
    else if (button == &prevButton)
        delegate->previousPreset();
    else if (button == &plusButton)
        delegate->openSaveDialogue();
}

void PresetButton::paint (juce::Graphics& g)
{
    g.setColour (rgba (0.0f, 0.0f, 0.0f, 0.1f));
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (backgroundWidth), static_cast<float> (getHeight()), 4.0f);
}
