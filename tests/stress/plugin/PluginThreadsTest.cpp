#include "PluginSession.h"
#include "StateChunk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

// The host's other threads at work while its audio thread renders: automation and a generic editor
// writing and reading parameters, and preset loads and saves through the chunk calls. Run under
// ThreadSanitizer in the TSan build, where any data race fails the test.
TEST (PluginThreads, ParameterWritesAndChunkLoadsFromOtherThreadsWhileTheAudioThreadRenders)
{
    const double rate = 44100.0;
    PluginSession session (rate);
    ASSERT_TRUE (session.isLoaded());
    VstHost& host = session.host();
    std::atomic<bool> running{ true };

    std::thread automation (
        [&host, &running]
        {
            std::mt19937 random (7u);
            const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                       -3.0f, 4.0f };
            while (running.load())
            {
                const auto index = static_cast<int32_t> (random() % 15);
                const float value =
                    random() % 8 == 0 ? specials[random() % 4] : static_cast<float> (random() % 1001) / 1000.0f;
                host.setParameter (index, value);
                (void)host.getParameter (static_cast<int32_t> (random() % 15));
            }
        });

    std::thread presets (
        [&host, &running]
        {
            std::mt19937 random (11u);
            while (running.load())
            {
                std::vector<uint8_t> chunk (random() % 129);
                for (auto& b : chunk)
                    b = static_cast<uint8_t> (random());
                if (chunk.size() >= 60 && random() % 2 == 0)
                {
                    std::vector<float> values (15);
                    for (auto& v : values)
                        v = static_cast<float> (random() % 1001) / 1000.0f;
                    const auto sound = chunkOf (values);
                    std::copy (sound.begin(), sound.end(), chunk.begin());
                }
                host.setChunk (chunk);
                const auto saved = host.getChunk();
                EXPECT_EQ (saved.size(), 60u);
            }
        });

    std::thread display (
        [&host, &running]
        {
            std::mt19937 random (13u);
            while (running.load())
                (void)host.getParameterDisplay (static_cast<int32_t> (random() % 15));
        });

    // The audio thread: notes, pedal and bend in blocks of 256 for two seconds of audio.
    std::mt19937 random (17u);
    for (int block = 0; block < 350; ++block)
    {
        std::vector<VstHost::MidiMessage> midi{
            noteOn (36 + static_cast<int> (random() % 48), 1 + static_cast<int> (random() % 127),
                    static_cast<int32_t> (random() % 256)),
            noteOff (36 + static_cast<int> (random() % 48), static_cast<int32_t> (random() % 256))
        };
        if (block % 10 == 0)
            midi.push_back (controller (64, block % 20 == 0 ? 127 : 0));
        if (block % 3 == 0)
            midi.push_back (rawMessage (
                { 0xE0, static_cast<uint8_t> (random() & 0x7F), static_cast<uint8_t> (random() & 0x7F) }, 5));
        session.renderBlock (256, midi);
    }
    running.store (false);
    automation.join();
    presets.join();
    display.join();

    ASSERT_TRUE (session.allFinite());

    // Whatever the threads left the parameters at, releasing every key ends every note.
    const size_t offAt = session.length();
    session.renderSeconds (PluginSession::secondsToSilence + 0.1, rate, 256, everyKeyUp());
    EXPECT_TRUE (session.allFinite (offAt));
    EXPECT_LE (session.silentFrom (offAt),
               offAt + static_cast<size_t> (std::ceil (PluginSession::secondsToSilence * rate)));
}
