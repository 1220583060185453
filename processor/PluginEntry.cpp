#include "VelnAudioProcessor.h"
#include "VelnAudioProcessorEditor.h"

namespace
{
juce::AudioProcessorEditor* createVelnEditor (VelnAudioProcessor& processor)
{
    return new VelnAudioProcessorEditor (processor);
}
}  // namespace

// The factory that JUCE's VST 2 wrapper calls when the host opens the plug-in; the wrapper owns the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The editor lives in a library above the processor's, so the module tells the processor how
    // to make one before it makes the first processor.
    VelnAudioProcessor::setEditorFactory (&createVelnEditor);
    return new VelnAudioProcessor();
}
