#pragma once

#include "VelnAudioProcessor.h"

#include <cstddef>
#include <cstdint>

/**
    One instrument prepared the way a host prepares it, for one fuzz input: renders blocks through
    processBlock with the callback lock held and ends the process (abort) on any sample that is not
    a finite number, on any sample of any output left unwritten, and on a note still held after every
    key has gone up with the pedal released. Each input gets a fresh instrument, so that every run
    of an input renders the same.
*/
class FuzzRenderer
{
public:
    static constexpr int maximumBlockSize = 8192;

    /** Rate in Hz, the block size announced to prepareToPlay, and 1 or 2 outputs. */
    FuzzRenderer (double sampleRate, int preparedBlockSize, int numOutputs);

    /** One block of numSamples (0 to maximumBlockSize) with the given MIDI; aborts on a bad sample. */
    void render (int numSamples, juce::MidiBuffer& midi);

    /** Pedal up and a note-off for every note in one short block; aborts if a voice is then still held. */
    void releaseEverything();

    VelnAudioProcessor& getProcessor() noexcept { return processor; }

    /** Sets up JUCE once for the whole fuzzing process. */
    static void initialiseJuce();

private:
    VelnAudioProcessor processor;
    juce::AudioBuffer<float> storage;
};

/** Reads a fuzz input byte by byte; past the end every read gives 0. */
class FuzzInput
{
public:
    FuzzInput (const uint8_t* bytes, size_t size) noexcept : data (bytes), remaining (size) {}

    bool empty() const noexcept { return remaining == 0; }
    size_t size() const noexcept { return remaining; }

    uint8_t next() noexcept
    {
        if (remaining == 0)
            return 0;
        --remaining;
        return *data++;
    }

private:
    const uint8_t* data;
    size_t remaining;
};
