/*
 * Drives one processor through whole blocks and turns a failed check into an abort, which the
 * fuzzing engine records as a crash. render fills the storage with NaN, runs processBlock over it
 * and scans the result, so unwritten and non-finite samples fail the same test. releaseEverything
 * goes through render too, then looks at the voices. initialiseJuce has to run before the first
 * renderer is built.
 */
#include "FuzzRenderer.h"

#include "InstrumentChannel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
[[noreturn]] void fail (const char* what, int channel, int sample, float value)
{
    std::fprintf (stderr, "FuzzRenderer: %s (channel %d, sample %d, value %g)\n", what, channel, sample,
                  static_cast<double> (value));
    std::abort();
}
}  // namespace

void FuzzRenderer::initialiseJuce()
{
    // Kept for the life of the process: the fuzzer never returns from its loop in an orderly way.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    (void)juce;
}

FuzzRenderer::FuzzRenderer (double sampleRate, int preparedBlockSize, int numOutputs)
    : storage (numOutputs, maximumBlockSize)
{
    processor.setPlayConfigDetails (0, numOutputs, sampleRate, preparedBlockSize);
    processor.prepareToPlay (sampleRate, preparedBlockSize);
}

void FuzzRenderer::render (int numSamples, juce::MidiBuffer& midi)
{
    numSamples = juce::jlimit (0, maximumBlockSize, numSamples);

    // A value the instrument never writes: a sample it leaves alone fails the finite check.
    for (int c = 0; c < storage.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill (storage.getWritePointer (c), std::numeric_limits<float>::quiet_NaN(),
                                           maximumBlockSize);

    // Refers to the storage without copying it, so the clamp above keeps the block inside the
    // allocated samples.
    juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), storage.getNumChannels(), numSamples);
    {
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.processBlock (block, midi);
    }

    for (int c = 0; c < block.getNumChannels(); ++c)
        for (int i = 0; i < numSamples; ++i)
            if (!std::isfinite (block.getSample (c, i)))
                fail ("sample not finite or not written", c, i, block.getSample (c, i));
}

void FuzzRenderer::releaseEverything()
{
    // All events share position 0, where the buffer keeps insertion order: the pedal is up before
    // the first note-off arrives.
    juce::MidiBuffer midi;
    const uint8_t pedalUp[] = { 0xB0, 64, 0 };
    midi.addEvent (pedalUp, 3, 0);
    for (int note = 0; note < 128; ++note)
    {
        const uint8_t noteOff[] = { 0x80, static_cast<uint8_t> (note), 0 };
        midi.addEvent (noteOff, 3, 0);
    }
    render (16, midi);

    // The voices are inspected only after the block has consumed the events. A failure prints the
    // note number in the sample field, with channel -1.
    for (const auto* voice : processor.getChannel().getVoicePool().getVoices())
        if (voice->isHeld())
            fail ("a voice is still held after every key went up with the pedal released", -1, voice->getNote(), 0.0f);
}
