#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class InstrumentChannel;
class HostParameter;

/** The object the host drives: owns the engine, exposes its 15 parameters, maps MIDI controllers
    onto them, renders each block and saves and restores the 60-byte state. */
class VelnAudioProcessor final : public juce::AudioProcessor
{
public:
    VelnAudioProcessor();
    ~VelnAudioProcessor() override;

    const juce::String getName() const override { return "Veln"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    /** Suspends processing until the next prepareToPlay, so that a host that renders while suspended
        gets silence. */
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }

    /** Makes an editor for a processor. The editor's library lies above this one, so the plug-in
        module installs its factory (setEditorFactory) before it creates any processor. */
    using EditorFactory = juce::AudioProcessorEditor* (*)(VelnAudioProcessor&);
    /** Any thread, before the first processor is created. */
    static void setEditorFactory (EditorFactory factory) noexcept;

    /** A new editor from the installed factory; null when none is installed (the headless tests). */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The engine's lock hook: enters (lock true) or leaves the processor's re-entrant callback lock.
        context is the processor. */
    static void lockChannel (bool lock, void* context) noexcept;

    /** The engine; the editor's keyboard path reaches it through here. */
    InstrumentChannel& getChannel() noexcept { return *channel; }

    /** The parameter index that a MIDI controller drives, or -1. */
    int parameterForController (int controllerNumber) const noexcept;

private:
    void buildControllerMap();

    std::vector<int> parameterToController;
    std::vector<int> controllerToParameter;
    std::unique_ptr<InstrumentChannel> channel;
    std::vector<HostParameter*> hostParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelnAudioProcessor)
};
