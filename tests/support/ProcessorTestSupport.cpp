/*
 * Checks a JUCE buffer for NaN and infinity, and processes a block under the processor's callback
 * lock.
 */
#include "ProcessorTestSupport.h"

#include <cmath>

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

void processLocked (VelnAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Held until processBlock has returned, so another thread that takes this lock waits for the
    // whole block.
    const juce::ScopedLock lock (processor.getCallbackLock());
    processor.processBlock (buffer, midi);
}
