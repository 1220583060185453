#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class RvKSwitch;

/** Told when a keyboard switch flips. */
class RvKSwitchDelegate
{
public:
    virtual ~RvKSwitchDelegate() = default;
    virtual void switchToggled (RvKSwitch* sender, bool isOn) = 0;
};

/** The keyboard's small toggle (its scroll lock): a release inside flips it. Its images and its
    delegate stay empty in this instrument. Message thread only. */
class RvKSwitch : public juce::Component
{
public:
    RvKSwitch();
    ~RvKSwitch() override;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    bool getIsOn() const noexcept { return isOn; }

private:
    RvKSwitchDelegate* delegate = nullptr;
    juce::Image offImage;
    juce::Image onImage;
    bool isOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RvKSwitch)
};
