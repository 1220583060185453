#pragma once

#include "VelnAudioProcessor.h"

/** Whether every sample of every channel is finite. */
bool allFinite (const juce::AudioBuffer<float>& buffer);

/** processBlock as JUCE's VST 2 wrapper calls it: inside the processor's callback lock. */
void processLocked (VelnAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
