#pragma once

#include "RvKSwitch.h"
#include "RvKeyDelegate.h"
#include "RvKeyboardDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** An on-screen keyboard: a horizontally scrollable strip of keys and a switch that locks the
    scrolling. The instrument builds it and never shows it: it has no keys and no delegate, adds no
    children, and its paint and resize do nothing. Message thread only. */
class RvKeyboard : public juce::Component, public RvKeyDelegate
{
public:
    RvKeyboard();
    ~RvKeyboard() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Passes the note to the delegate, if any; the sender is not passed on. */
    void noteOn (juce::Component* sender, int note, float velocity) override;
    void noteOff (juce::Component* sender, int note, float velocity) override;
    /** Moves the strip by dx pixels unless locked; its left edge stays at or left of the keyboard's
        and its right edge at or right of the keyboard's (a narrower strip stands at the right). */
    void scrollBy (int dx) override;
    RvKeyStyle getKeyStyle() override;
    /** The embedded regular typeface at its default height. */
    juce::Font& getKeyFont() override;

    juce::Component& getKeyStrip() noexcept { return keyStrip; }
    RvKSwitch& getScrollLock() noexcept { return scrollLock; }
    int getNumKeys() const noexcept { return static_cast<int> (keys.size()); }

private:
    RvKeyStyle keyStyle = 0;
    RvKeyboardDelegate* delegate = nullptr;
    std::vector<std::unique_ptr<juce::Component>> keys;
    juce::Component keyStrip;
    RvKSwitch scrollLock;
    juce::Font keyFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RvKeyboard)
};
