#include "AudioThreadProbe.h"
#include "MessagePump.h"

#include "VelnAudioProcessor.h"
#include "VelnAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int preparedBlockSize = 512;
constexpr int sustainController = 64;

void addMessage (juce::MidiBuffer& midi, std::initializer_list<int> bytes, int position)
{
    std::vector<uint8_t> data;
    for (int b : bytes)
        data.push_back (static_cast<uint8_t> (b));
    midi.addEvent (data.data(), static_cast<int> (data.size()), position);
}

/** What the wrapper's host notification stands for: a listener on the processor, as JUCE's VST 2
    wrapper is one. */
struct HostListener final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int changes = 0;
};

/**
    The MIDI of the block that starts at frame `start`, from a busy performance laid out in frames,
    so that it is the same at every block size: a note-on every 1000 frames (notes cycle through
    five octaves, so the 32 voices are soon all taken and stolen), each released 9000 frames later,
    a pitch-bend sweep, a mapped controller moving one of the 15 parameters, the sustain pedal going
    down and up, and now and then an unmapped controller, a program change, a system exclusive
    message and positions before and after the block.
*/
juce::MidiBuffer performanceBlock (int start, int blockSize)
{
    juce::MidiBuffer midi;
    for (int t = start; t < start + blockSize; ++t)
    {
        const int at = t - start;
        if (t % 1000 == 0)
            addMessage (midi, { 0x90, 24 + (t / 1000 * 7) % 60, 40 + (t / 1000) % 88 }, at);
        if (t % 1000 == 500 && t >= 9500)
            addMessage (midi, { 0x80, 24 + ((t - 9500) / 1000 * 7) % 60, 64 }, at);
        if (t % 300 == 0)
            addMessage (midi, { 0xE0, (t * 37) & 0x7F, ((t * 37) >> 7) & 0x7F }, at);
        if (t % 700 == 0)
        {
            const int k = t / 700;
            // Never "Main Volume" at 0, or the performance would fall silent.
            addMessage (midi, { 0xB0 | (k % 16), k % 15 == 0 ? 7 : 14 + k % 14, k % 15 == 0 ? 100 : k % 128 }, at);
        }
        if (t % 8000 == 0)
            addMessage (midi, { 0xB0, sustainController, (t / 8000) % 2 == 0 ? 127 : 0 }, at);
        if (t % 4000 == 2000)
        {
            addMessage (midi, { 0xB0, 1, 100 }, at);
            addMessage (midi, { 0xC0, 5 }, at);
            addMessage (midi, { 0xF0, 0x7E, 0x7F, 0xF7 }, at);
            addMessage (midi, { 0x90, 100, 90 }, -5);
            addMessage (midi, { 0x80, 100, 0 }, blockSize + 3);
        }
    }
    return midi;
}

struct Prepared
{
    Prepared (double rate, int outputs = 2)
    {
        processor = std::make_unique<VelnAudioProcessor>();
        processor->addListener (&listener);
        processor->setPlayConfigDetails (0, outputs, rate, preparedBlockSize);
        processor->prepareToPlay (rate, preparedBlockSize);
    }
    ~Prepared() { processor->removeListener (&listener); }

    std::unique_ptr<VelnAudioProcessor> processor;
    HostListener listener;
};

/** processBlock as the wrapper calls it: inside the callback lock, which is taken before arming. */
void processArmed (VelnAudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedLock lock (p.getCallbackLock());
    const ScopedAudioThreadProbe probe;
    p.processBlock (buffer, midi);
}
}  // namespace

TEST (ProcessBlockRealtime, TheProbeSeesAllocationsAndTheCallbackLockOnTheArmedThreadOnly)
{
    // Through a volatile pointer, so that the compiler cannot drop the allocation.
    static char* volatile block = nullptr;
    VelnAudioProcessor p;
    {
        const ScopedAudioThreadProbe probe;
        block = new char[64];
        delete[] block;
        p.getCallbackLock().enter();
        p.getCallbackLock().exit();
    }
    const auto counts = AudioThreadProbe::counts();
    EXPECT_EQ (counts.allocations, 1);
    EXPECT_EQ (counts.releases, 1);
    EXPECT_EQ (counts.mutexLocks, 1);
    EXPECT_EQ (counts.mutexUnlocks, 1);
    ASSERT_EQ (AudioThreadProbe::recordedLockCount(), 1u);
    // juce::CriticalSection holds nothing but its pthread mutex, which is what the probe records.
    EXPECT_EQ (AudioThreadProbe::recordedLock (0), static_cast<const void*> (&p.getCallbackLock()));

    block = new char[8];
    delete[] block;
    EXPECT_EQ (AudioThreadProbe::counts().allocations, 1);

    // The C library's allocator as JUCE's own code calls it, inside the statically linked framework.
    juce::MidiBuffer growing;
    {
        const ScopedAudioThreadProbe probe;
        growing.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    }
    EXPECT_GT (AudioThreadProbe::counts().allocations, 0);
}

TEST (ProcessBlockRealtime, NothingIsAllocatedOrFreedWithNotesControllersPedalAndBendFlowing)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int blockSize : { 1, 250, preparedBlockSize, 4 * preparedBlockSize })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockSize);
            Prepared prepared (rate);
            VelnAudioProcessor& p = *prepared.processor;

            // Half a second, built before the first block so that only processBlock is counted.
            const int blocks = static_cast<int> (rate / 2.0) / blockSize + 1;
            std::vector<juce::MidiBuffer> performance;
            for (int k = 0; k < blocks; ++k)
                performance.push_back (performanceBlock (k * blockSize, blockSize));
            juce::AudioBuffer<float> buffer (2, blockSize);

            AudioThreadProbe::Counts total;
            float peak = 0.0f;
            for (int k = 0; k < blocks; ++k)
            {
                processArmed (p, buffer, performance[static_cast<size_t> (k)]);
                const auto c = AudioThreadProbe::counts();
                total.allocations += c.allocations;
                total.releases += c.releases;
                peak = std::max (peak, buffer.getMagnitude (0, blockSize));
            }

            EXPECT_EQ (total.allocations, 0);
            EXPECT_EQ (total.releases, 0);
            EXPECT_GT (peak, 0.01f) << "the performance must sound, or nothing was proven";
            EXPECT_GT (prepared.listener.changes, 0) << "the mapped controllers reached the host";
        }
    }
}

TEST (ProcessBlockRealtime, TheAudioThreadLocksOnlyTheCallbackLockAndOneParameterListenerLockPerMappedController)
{
    Prepared prepared (48000.0);
    VelnAudioProcessor& p = *prepared.processor;
    const void* callbackLock = &p.getCallbackLock();

    // The lock JUCE takes to tell the host of a parameter change: one per parameter, found by
    // notifying once outside processBlock.
    std::vector<const void*> listenerLock (15);
    for (int i = 0; i < 15; ++i)
    {
        auto* parameter = p.getParameters().getUnchecked (i);
        {
            const ScopedAudioThreadProbe probe;
            parameter->setValueNotifyingHost (parameter->getValue());
        }
        ASSERT_EQ (AudioThreadProbe::recordedLockCount(), 1u) << i;
        listenerLock[static_cast<size_t> (i)] = AudioThreadProbe::recordedLock (0);
        ASSERT_NE (listenerLock[static_cast<size_t> (i)], callbackLock);
    }

    struct Case
    {
        const char* what;
        std::vector<std::vector<int>> messages;
        int callbackLocks;  // the engine's lock calls: one per bend and pedal event, one to take a non-empty queue
        std::vector<int> notifiedParameters;
    };
    const std::vector<Case> cases{
        { "no MIDI", {}, 0, {} },
        { "notes only", { { 0x90, 60, 100 }, { 0x90, 64, 100 }, { 0x80, 60, 0 } }, 1, {} },
        { "bends and pedal",
          { { 0xE0, 0, 0 }, { 0xB0, 64, 127 }, { 0xE0, 0x7F, 0x7F }, { 0xB0, 64, 0 }, { 0xE3, 0, 0x40 } },
          6,
          {} },
        { "mapped controllers",
          { { 0xB0, 7, 90 }, { 0xB5, 20, 10 }, { 0x90, 50, 1 }, { 0xBF, 27, 127 } },
          1,
          { 0, 7, 14 } },
        { "unmapped controllers and other kinds",
          { { 0xB0, 1, 3 }, { 0xB0, 0x85, 3 }, { 0xC0, 4 }, { 0xA0, 60, 3 }, { 0xD0, 9 } },
          0,
          {} },
    };

    juce::AudioBuffer<float> buffer (2, 256);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MidiBuffer midi;
        for (size_t m = 0; m < c.messages.size(); ++m)
        {
            std::vector<uint8_t> bytes;
            for (int b : c.messages[m])
                bytes.push_back (static_cast<uint8_t> (b));
            midi.addEvent (bytes.data(), static_cast<int> (bytes.size()), static_cast<int> (m) * 10);
        }
        processArmed (p, buffer, midi);

        std::map<const void*, int> taken;
        for (size_t n = 0; n < AudioThreadProbe::recordedLockCount(); ++n)
            ++taken[AudioThreadProbe::recordedLock (n)];
        std::map<const void*, int> expected;
        if (c.callbackLocks > 0)
            expected[callbackLock] = c.callbackLocks;
        for (int index : c.notifiedParameters)
            ++expected[listenerLock[static_cast<size_t> (index)]];

        EXPECT_EQ (taken, expected);
        const auto counts = AudioThreadProbe::counts();
        EXPECT_EQ (counts.mutexUnlocks, counts.mutexLocks);
        EXPECT_EQ (counts.otherWaits, 0);
    }
}

// The same performance on an audio thread of its own while the editor is open on the message
// thread: on the desktop, painting, and polling the parameters that the mapped controllers move.
// The editor adds no listener and takes no lock the audio thread could meet.
TEST (ProcessBlockRealtime, WithTheEditorOpenTheAudioThreadStillAllocatesNothingAndTakesNoOtherLock)
{
    Prepared prepared (48000.0);
    VelnAudioProcessor& p = *prepared.processor;
    std::vector<const void*> allowedLocks{ &p.getCallbackLock() };
    for (int i = 0; i < 15; ++i)
    {
        auto* parameter = p.getParameters().getUnchecked (i);
        {
            const ScopedAudioThreadProbe probe;
            parameter->setValueNotifyingHost (parameter->getValue());
        }
        allowedLocks.push_back (AudioThreadProbe::recordedLock (0));
    }

    VelnAudioProcessor::setEditorFactory ([] (VelnAudioProcessor& owner) -> juce::AudioProcessorEditor*
                                          { return new VelnAudioProcessorEditor (owner); });
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);

    constexpr int blockSize = 256;
    const int blocks = 48000 / blockSize;  // a second of audio
    std::vector<juce::MidiBuffer> performance;
    for (int k = 0; k < blocks; ++k)
        performance.push_back (performanceBlock (k * blockSize, blockSize));

    std::atomic<bool> finished{ false };
    AudioThreadProbe::Counts total;
    std::map<const void*, int> taken;
    float peak = 0.0f;
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            for (int k = 0; k < blocks; ++k)
            {
                processArmed (p, buffer, performance[static_cast<size_t> (k)]);
                const auto c = AudioThreadProbe::counts();
                total.allocations += c.allocations;
                total.releases += c.releases;
                total.otherWaits += c.otherWaits;
                for (size_t n = 0; n < AudioThreadProbe::recordedLockCount(); ++n)
                    ++taken[AudioThreadProbe::recordedLock (n)];
                peak = std::max (peak, buffer.getMagnitude (0, blockSize));
                // Near real time, so that the editor polls many times during the performance.
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
            finished = true;
        });
    while (!finished)
        pumpMessages (std::chrono::milliseconds (10));
    audio.join();

    EXPECT_EQ (total.allocations, 0);
    EXPECT_EQ (total.releases, 0);
    EXPECT_EQ (total.otherWaits, 0);
    for (const auto& [lock, count] : taken)
    {
        const bool allowed = std::find (allowedLocks.begin(), allowedLocks.end(), lock) != allowedLocks.end();
        EXPECT_TRUE (allowed) << "a lock other than the callback lock and the parameters' own, taken " << count
                              << " times";
    }
    EXPECT_GT (peak, 0.01f);
    EXPECT_GT (prepared.listener.changes, 0);

    // The poll followed the controllers.
    auto& e = dynamic_cast<VelnAudioProcessorEditor&> (*editor);
    pumpMessages (std::chrono::milliseconds (50));
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (e.getControlForParameter (i)->getValueForParameter (i), p.getParameters()[i]->getValue()) << i;
    editor.reset();
}
