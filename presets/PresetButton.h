#pragma once

#include "ButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** How the preset strip reaches the preset browser, which implements it. */
class PresetButtonDelegate
{
public:
    virtual ~PresetButtonDelegate() = default;

    virtual void nextPreset() = 0;
    virtual void previousPreset() = 0;
    virtual void showPresetBrowser() = 0;
    virtual void openSaveDialogue() = 0;
};

/** The preset strip: "<", the loaded preset's name, ">" and, with a user category, "+". It keeps
    no preset state: every press goes to its delegate, and the browser sets the name and enables
    the arrows. 150 x 25 without "+", 180 x 25 with it. Message thread only. */
class PresetButton : public juce::Component, public juce::Button::Listener
{
public:
    /** The four buttons with empty texts; nothing shows until setup. */
    PresetButton();
    ~PresetButton() override;

    /** Configures and shows the buttons, with "+" only when withSave, and sizes the strip
        keeping its position. The strip keeps the look-and-feel for as long as it lives. */
    void setup (bool withSave, PresetButtonDelegate* delegate, std::unique_ptr<ButtonLookAndFeel> lookAndFeel);

    juce::TextButton& getNameButton() noexcept { return nameButton; }
    juce::TextButton& getNextButton() noexcept { return nextButton; }
    juce::TextButton& getPrevButton() noexcept { return prevButton; }
    juce::TextButton& getPlusButton() noexcept { return plusButton; }

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;

    /** Width of the background behind "<", the name and ">"; "+" stands 2 px right of it. */
    static constexpr int backgroundWidth = 150;

private:
    PresetButtonDelegate* delegate = nullptr;
    juce::TextButton nameButton;
    juce::TextButton nextButton;
    juce::TextButton prevButton;
    juce::TextButton plusButton;
    std::unique_ptr<ButtonLookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetButton)
};
