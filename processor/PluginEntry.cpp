#include "VelnAudioProcessor.h"

// The factory that JUCE's VST 2 wrapper calls when the host opens the plug-in; the wrapper owns the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelnAudioProcessor();
}
