#include "VelnAudioProcessor.h"

#include "HostParameter.h"
#include "InstrumentChannel.h"
#include "ParameterTable.h"

#include <atomic>
#include <cmath>

namespace
{
bool isUsableSampleRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0;
}

constexpr int sustainController = 64;

// Installed by each createPluginFilter, on whichever thread the host creates instances, and read
// when the host opens an editor.
std::atomic<VelnAudioProcessor::EditorFactory> editorFactory{ nullptr };
}  // namespace

void VelnAudioProcessor::setEditorFactory (EditorFactory factory) noexcept
{
    editorFactory.store (factory);
}

juce::AudioProcessorEditor* VelnAudioProcessor::createEditor()
{
    const auto factory = editorFactory.load();
    return factory != nullptr ? factory (*this) : nullptr;
}

VelnAudioProcessor::VelnAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      channel (std::make_unique<InstrumentChannel> (&VelnAudioProcessor::lockChannel, this, 44100.0f))
{
    buildControllerMap();

    for (int i = 0; i < channel->getNumParameters(); ++i)
    {
        auto parameter = std::make_unique<HostParameter> (parameterNames[i], parameterDefaults[i]);
        hostParameters.push_back (parameter.get());
        addParameter (parameter.release());
    }
}

VelnAudioProcessor::~VelnAudioProcessor() = default;

void VelnAudioProcessor::buildControllerMap()
{
    parameterToController.assign (std::begin (controllerNumberTable), std::end (controllerNumberTable));

    for (int controller = 0; controller < 128; ++controller)
    {
        controllerToParameter.push_back (-1);
        for (size_t i = 0; i < parameterToController.size(); ++i)
            if (parameterToController[i] == controller)
                controllerToParameter.back() = static_cast<int> (i);
    }
}

int VelnAudioProcessor::parameterForController (int controllerNumber) const noexcept
{
    if (controllerNumber < 0 || controllerNumber >= static_cast<int> (controllerToParameter.size()))
        return -1;
    return controllerToParameter[static_cast<size_t> (controllerNumber)];
}

void VelnAudioProcessor::lockChannel (bool lock, void* context) noexcept
{
    const auto& callbackLock = static_cast<VelnAudioProcessor*> (context)->getCallbackLock();
    if (lock)
        callbackLock.enter();
    else
        callbackLock.exit();
}

void VelnAudioProcessor::prepareToPlay (double sampleRate, int)
{
    if (isUsableSampleRate (sampleRate))
        channel->setSampleRate (sampleRate);
    suspendProcessing (false);
}

void VelnAudioProcessor::releaseResources()
{
    // JUCE's VST 2 wrapper frees its channel list when the host suspends the plug-in, yet still
    // renders through it when a host calls process before resuming, and crashes. A suspended
    // processor makes the wrapper write silence instead.
    suspendProcessing (true);
}

bool VelnAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    for (const auto& input : layouts.inputBuses)
        if (!input.isDisabled())
            return false;

    for (const auto& output : layouts.outputBuses)
        if (output.size() != 1 && output.size() != 2)
            return false;

    return true;
}

void VelnAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();
    const double sampleRate = getSampleRate();

    // A rate change that arrived without prepareToPlay; a NaN on either side counts as a change.
    if (isUsableSampleRate (sampleRate) && !(sampleRate == channel->getSampleRate()))
        channel->setSampleRate (sampleRate);

    // Every parameter glides to the host's value over exactly this block.
    const double glideSeconds = static_cast<double> (numSamples) / channel->getSampleRate();
    for (size_t i = 0; i < hostParameters.size(); ++i)
        channel->setParameterRamped (static_cast<int> (i), hostParameters[i]->getValue(), glideSeconds);

    for (const auto metadata : midi)
    {
        const juce::uint8* bytes = metadata.data;
        const int size = metadata.numBytes;

        // A host's position outside the block would never be dispatched and would hold back
        // every later event of the block, so it is moved to the nearest frame of the block.
        const int position = juce::jlimit (0, juce::jmax (0, numSamples - 1), metadata.samplePosition);

        if (size == 2 || size == 3)
            channel->handleMidi (bytes[0], bytes[1], size == 3 ? bytes[2] : juce::uint8{ 0 }, position, true);

        if (size >= 3 && (bytes[0] & 0xF0) == 0xB0 && bytes[1] != sustainController)
        {
            const int index = parameterForController (bytes[1]);
            if (index >= 0)
                hostParameters[static_cast<size_t> (index)]->setValueNotifyingHost (static_cast<float> (bytes[2]) /
                                                                                    127.0f);
        }
    }

    // An empty block has no frame to play its events at: they stay queued for the next block's
    // first frame. Taken now, they would be dropped, and a note-off among them would hold its note.
    if (numSamples == 0)
        return;

    channel->beginBlock (0);

    float* left = buffer.getNumChannels() > 0 ? buffer.getWritePointer (0) : nullptr;
    float* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    // The engine renders the block's frames together where no event falls between them; a missing
    // output channel gets scratch space on the stack, a stretch at a time.
    constexpr int stretch = 256;
    float spareLeft[stretch];
    float spareRight[stretch];
    for (int i = 0; i < numSamples; i += stretch)
    {
        const int frames = juce::jmin (stretch, numSamples - i);
        channel->renderFrames (i, frames, left != nullptr ? left + i : spareLeft,
                               right != nullptr ? right + i : spareRight);
    }

    for (int ch = 2; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);
}

void VelnAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream stream (destData, true);
    for (auto* parameter : hostParameters)
        stream.writeFloat (parameter->getValue());
}

void VelnAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::MemoryInputStream stream (data, static_cast<size_t> (juce::jmax (0, sizeInBytes)), false);
    for (auto* parameter : hostParameters)
        parameter->setValueNotifyingHost (stream.readFloat());
}
