/*
 * Holds one normalised value in an atomic that the host can set and read, and converts it to and
 * from text.
 */
#include "HostParameter.h"

#include <cmath>

HostParameter::HostParameter (const juce::String& parameterName, float defaultNormalisedValue)
    : juce::RangedAudioParameter (juce::ParameterID{ parameterName, 1 }, parameterName),
      defaultValue (defaultNormalisedValue),
      value (defaultNormalisedValue)
{
}

void HostParameter::setValue (float newValue)
{
    // Infinities also go to the default, not to the nearer end.
    value.store (std::isfinite (newValue) ? juce::jlimit (0.0f, 1.0f, newValue) : defaultValue,
                 std::memory_order_relaxed);
}

juce::String HostParameter::getText (float normalisedValue, int maximumStringLength) const
{
    return juce::String (normalisedValue, 3).substring (0, maximumStringLength);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    // Text without a leading number reads as 0, and "1.7" gives 1.
    return juce::jlimit (0.0f, 1.0f, text.getFloatValue());
}
