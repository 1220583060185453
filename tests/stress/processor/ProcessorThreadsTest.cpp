#include "InstrumentChannel.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

namespace
{
/** A host's listener, told of every change on whichever thread makes it. */
struct CountingListener final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { changes.fetch_add (1); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::atomic<int> changes{ 0 };
};
}  // namespace

// Run under ThreadSanitizer in the TSan build, where any data race fails the test.
TEST (ProcessorThreads, ParameterWritesChunkLoadsAndNotesFromOtherThreadsWhileTheAudioThreadRenders)
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 128;
    VelnAudioProcessor p;
    CountingListener listener;
    p.addListener (&listener);
    p.setPlayConfigDetails (0, 2, rate, blockSize);
    p.prepareToPlay (rate, blockSize);

    std::atomic<bool> running{ true };
    std::atomic<int> audioBlocks{ 0 };

    // Automation and the editor: values, with and without notification, some of them not numbers.
    std::thread automation (
        [&]
        {
            std::mt19937 random (3u);
            while (running.load())
            {
                auto* parameter = p.getParameters().getUnchecked (static_cast<int> (random() % 15));
                const float value = random() % 10 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                                       : static_cast<float> (random() % 1001) / 1000.0f;
                if (random() % 2 == 0)
                    parameter->setValueNotifyingHost (value);
                else
                    parameter->setValue (value);
            }
        });

    // Preset loads and saves on the host's thread.
    std::thread presets (
        [&]
        {
            std::mt19937 random (5u);
            while (running.load())
            {
                std::vector<uint8_t> chunk (random() % 129);
                for (auto& b : chunk)
                    b = static_cast<uint8_t> (random());
                p.setStateInformation (chunk.data(), static_cast<int> (chunk.size()));
                juce::MemoryBlock saved;
                p.getStateInformation (saved);
                EXPECT_EQ (saved.getSize(), 60u);
            }
        });

    // Two threads playing through the engine's queue, as the on-screen keyboard does: each note-on
    // is followed by its note-off some blocks later, and each thread ends on a held note.
    auto keyboard = [&] (int lowestNote)
    {
        std::mt19937 random (static_cast<uint32_t> (lowestNote));
        int held = -1;
        while (running.load())
        {
            if (held >= 0)
                p.getChannel().noteOff (0, held, 0.5f, 0, false);
            held = lowestNote + static_cast<int> (random() % 12);
            p.getChannel().noteOn (0, held, 0.8f, static_cast<int> (random() % blockSize), false);
            const int waitUntil = audioBlocks.load() + 2;
            while (running.load() && audioBlocks.load() < waitUntil)
                std::this_thread::yield();
        }
        return held;
    };
    int heldLow = -1;
    int heldHigh = -1;
    std::thread lowKeys ([&] { heldLow = keyboard (36); });
    std::thread highKeys ([&] { heldHigh = keyboard (72); });

    juce::AudioBuffer<float> buffer (2, blockSize);
    bool finite = true;
    std::mt19937 random (9u);
    for (int block = 0; block < 700; ++block)
    {
        juce::MidiBuffer midi;
        if (block % 5 == 0)
            midi.addEvent (juce::MidiMessage::pitchWheel (1, static_cast<int> (random() % 16384)), 3);
        if (block % 7 == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, block % 14 == 0 ? 127 : 0), 0);
        if (block % 11 == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 14 + static_cast<int> (random() % 14),
                                                               static_cast<int> (random() % 128)),
                           9);
        processLocked (p, buffer, midi);
        finite = finite && allFinite (buffer);
        audioBlocks.fetch_add (1);
    }
    running.store (false);
    automation.join();
    presets.join();
    lowKeys.join();
    highKeys.join();
    EXPECT_TRUE (finite);
    EXPECT_GT (listener.changes.load(), 0);

    // The last note queued by each keyboard thread was taken and is playing.
    juce::MidiBuffer none;
    processLocked (p, buffer, none);
    EXPECT_NE (p.getChannel().getVoiceForNote (heldLow), nullptr);
    EXPECT_NE (p.getChannel().getVoiceForNote (heldHigh), nullptr);

    // With sound parameters back, every key up and the pedal released, nothing is left held.
    for (int i = 0; i < 15; ++i)
        p.getParameters().getUnchecked (i)->setValue (p.getParameters().getUnchecked (i)->getDefaultValue());
    juce::MidiBuffer offs;
    offs.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0);
    for (int note = 0; note < 128; ++note)
        offs.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    processLocked (p, buffer, offs);
    for (const auto* voice : p.getChannel().getVoicePool().getVoices())
        EXPECT_FALSE (voice->isHeld()) << "note " << voice->getNote();
    p.removeListener (&listener);
}
