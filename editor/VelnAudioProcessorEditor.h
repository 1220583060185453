#pragma once

#include "Logo.h"
#include "PresetManager.h"
#include "PresetManagerDelegate.h"
#include "RvBackground.h"
#include "RvKeyboard.h"
#include "RvKeyboardDelegate.h"
#include "RvKnob.h"
#include "RvOnOff.h"
#include "RvRadioButtons.h"
#include "RvSlider.h"
#include "RvUICallback.h"
#include "RvXYPad.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

class VelnAudioProcessor;

/** The instrument's 1000 x 320 editor: the background with title and logo, the fourteen
    parameter controls (the XY pad serves two parameters), the preset strip and, while shown, the
    preset browser over everything.

    It is the only link between the controls and the host parameters. A user's edit goes out
    with host notification, drags wrapped in change gestures; everything changed elsewhere
    (automation, presets, state loads, mapped MIDI controllers) comes back through a poll every
    16 ms. Message thread only; the parameters' values are the one thing it shares with the audio
    thread, and they are atomics. */
class VelnAudioProcessorEditor : public juce::AudioProcessorEditor,
                                 public RvUICallback,
                                 public juce::Timer,
                                 public Logo::LogoCallback,
                                 public RvKeyboardDelegate,
                                 public PresetManagerDelegate
{
public:
    explicit VelnAudioProcessorEditor (VelnAudioProcessor& owner);
    ~VelnAudioProcessorEditor() override;

    void resized() override;

    // RvUICallback: the controls' edits, on the host parameters.
    void valueChanged (EComponent* sender, int parameterIndex, float newValue) override;
    float getDefaultValue (int parameterIndex) override;
    float getParameterValue (int parameterIndex) override;
    void beginGesture (EComponent* sender, int parameterIndex) override;
    void endGesture (EComponent* sender, int parameterIndex) override;

    /** The poll: pushes every host value that differs from its control's into the control. */
    void timerCallback() override;

    /** Opens the product page in the default browser. */
    void logoClicked() override;

    // RvKeyboardDelegate: the on-screen keyboard's notes, into the engine's queue.
    void noteOn (int note, float velocity) override;
    void noteOff (int note, float velocity) override;

    // PresetManagerDelegate.
    void setValues (const float* values) override;
    const float* getValues (int& count) override;
    void hidePresetManager() override;
    void showPresetManager() override;

    /** How the logo opens a page; by default the operating system's handler for the address
        (xdg-open on Linux). Tests replace it so that no browser starts. */
    using DocumentOpener = std::function<void (const juce::String& address)>;
    static void setDocumentOpener (DocumentOpener opener);
    /** The product page the logo opens, fixed at build time. */
    static juce::String getProductPage();

    /** The control that shows a parameter (the XY pad for 5 and 6), for tests. */
    EComponent* getControlForParameter (int parameterIndex) const noexcept;
    PresetManager& getPresetManager() noexcept { return presetManager; }
    PresetButton* getPresetButton() const noexcept { return presetButton; }
    RvBackground& getBackground() noexcept { return background; }

    static constexpr int numParameters = 15;

private:
    void createControls();
    juce::AudioProcessorParameter& parameter (int index) const;

    RvKeyboard keyboard;
    RvBackground background;
    VelnAudioProcessor* instrumentProcessor;

    RvRadioButtons waveASelector;
    RvRadioButtons waveBSelector;
    RvSlider morphSlider;
    RvSlider wobbleSlider;
    RvXYPad noiseGrainPad;
    RvKnob hiCutKnob;
    RvKnob resoKnob;
    RvSlider attackSlider;
    RvSlider releaseSlider;
    RvSlider chorusSlider;
    RvKnob volumeKnob;
    RvOnOff volumeVelModSwitch;
    RvOnOff hiCutVelModSwitch;
    RvOnOff attackVelModSwitch;

    PresetManager presetManager;
    PresetButton* presetButton = nullptr;
    std::array<float, numParameters> presetValues{};
    std::array<EComponent*, numParameters> controlForParameter{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelnAudioProcessorEditor)
};
