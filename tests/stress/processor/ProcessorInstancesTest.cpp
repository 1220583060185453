/*
 * Checks that processor instances sharing a process do not change each other's sound, and that
 * destroying them gives their memory back. Each Instance collects its own output, so a phrase
 * played alone is the reference for the same phrase played beside another instance, interleaved or
 * on a second thread. The memory test compares heap growth over many cycles with what one live
 * instance holds.
 */
#include "HeapUse.h"
#include "ParameterTable.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
constexpr int blockSize = 256;
constexpr int phraseBlocks = 300;

// A prepared processor and all it has rendered. Blocks must be played in order from 0, because
// only block 0 sets the parameters.
struct Instance
{
    Instance()
    {
        processor.setPlayConfigDetails (0, 2, 48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);
    }

    /** Block `block` of a phrase; `variant` 0 and 1 differ in parameters, notes and bend. */
    void playBlock (int variant, int block)
    {
        if (block == 0)
        {
            auto& parameters = processor.getParameters();
            parameters.getUnchecked (InstrumentParameter::waveMorph)->setValue (variant == 0 ? 0.2f : 0.8f);
            parameters.getUnchecked (InstrumentParameter::noise)->setValue (variant == 0 ? 0.4f : 0.1f);
            parameters.getUnchecked (InstrumentParameter::chorus)->setValue (variant == 0 ? 1.0f : 0.3f);
        }
        juce::MidiBuffer midi;
        if (block % 4 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + variant * 7 + block % 24,
                                                      static_cast<juce::uint8> (60 + block % 60)),
                           block % 200);
        // Ends the note begun two blocks earlier: for variant 0, block 6 releases 40 + 4 = 44,
        // which block 4 started.
        if (block % 4 == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 40 + variant * 7 + (block - 2) % 24), 100);
        // The remainder keeps the bend within its 14 bits, 0 to 16383.
        if (block % 9 == 0)
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 97) % 16384), 0);
        juce::AudioBuffer<float> buffer (2, blockSize);
        processLocked (processor, buffer, midi);
        // Each block adds 256 left samples, then 256 right ones, so one vector comparison covers
        // both channels.
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        output.insert (output.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);
    }

    void play (int variant)
    {
        for (int block = 0; block < phraseBlocks; ++block)
            playBlock (variant, block);
    }

    VelnAudioProcessor processor;
    std::vector<float> output;
};
}  // namespace

TEST (ProcessorInstances, TwoInstancesInOneProcessRenderWhatEachRendersAlone)
{
    std::vector<float> alone[2];
    for (int variant = 0; variant < 2; ++variant)
    {
        Instance instance;
        instance.play (variant);
        alone[variant] = instance.output;
    }
    // If both variants sounded alike, output leaking from one instance into the other could go
    // unnoticed below.
    ASSERT_NE (alone[0], alone[1]);

    {
        SCOPED_TRACE ("interleaved block by block on one thread");
        Instance a;
        Instance b;
        for (int block = 0; block < phraseBlocks; ++block)
        {
            a.playBlock (0, block);
            b.playBlock (1, block);
        }
        // The comparison is exact, so a single differing sample fails it, and so does a NaN, which
        // never equals itself.
        EXPECT_EQ (a.output, alone[0]);
        EXPECT_EQ (b.output, alone[1]);
    }
    {
        SCOPED_TRACE ("at the same time on two threads");
        Instance a;
        Instance b;
        std::thread second ([&b] { b.play (1); });
        a.play (0);
        // Joined before b.output is read, since the thread appends to it until it ends.
        second.join();
        EXPECT_EQ (a.output, alone[0]);
        EXPECT_EQ (b.output, alone[1]);
    }
}

TEST (ProcessorInstances, CreatingAndDestroyingTwoHundredLeavesNothingBehind)
{
    auto cycle = []
    {
        auto instance = std::make_unique<Instance>();
        instance->playBlock (0, 0);
    };
    // Warm-up, so that memory allocated once on first use is not counted as growth.
    for (int i = 0; i < 10; ++i)
        cycle();

    long long footprint = 0;
    {
        const long long empty = heapInUse();
        Instance instance;
        instance.playBlock (0, 0);
        // Read while the instance is still alive, so the difference is what it holds.
        footprint = heapInUse() - empty;
    }
    // Keeps the limit below meaningful: a footprint of 2,000,000 bytes allows 200,000 of growth,
    // or 1,000 per cycle.
    ASSERT_GT (footprint, 1024 * 1024) << "an instance holds its voices and chorus memory";

    const long long before = heapInUse();
    for (int i = 0; i < 200; ++i)
        cycle();
    const long long growth = heapInUse() - before;
    // Any leak of an instance, or of a tenth of one, shows; the allocator's caches do not.
    EXPECT_LT (growth, footprint / 10) << "the heap grew by " << growth << " bytes; one instance holds " << footprint;

#if defined(__SANITIZE_ADDRESS__)
    // Can also find leaks too small to exceed the growth limit.
    EXPECT_EQ (__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found memory no longer reachable";
#endif
}
