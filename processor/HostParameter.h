#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** One of the instrument's host parameters: a normalized value from 0 to 1 that maps onto itself
    (no snapping to steps), clamped into 0..1 like every JUCE parameter. A value that is not a
    finite number leaves the parameter at its default, so it never reaches the engine.
    Read from any thread; written from the host's, the message or the audio thread. */
class HostParameter final : public juce::RangedAudioParameter
{
public:
    HostParameter (const juce::String& parameterName, float defaultValue);

    float getValue() const override { return value.load (std::memory_order_relaxed); }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return defaultValue; }
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    const juce::NormalisableRange<float> range{ 0.0f, 1.0f };
    const float defaultValue;
    std::atomic<float> value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostParameter)
};
