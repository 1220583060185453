#include "HeapUse.h"
#include "ParameterTable.h"
#include "PluginSession.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
constexpr int phraseBlocks = 300;

/** Block `block` of a phrase that sets parameters and plays notes; `variant` 0 and 1 differ. */
void playPhraseBlock (PluginSession& session, int variant, int block)
{
    VstHost& host = session.host();
    if (block == 0)
    {
        host.setParameter (InstrumentParameter::waveMorph, variant == 0 ? 0.2f : 0.8f);
        // Noise draws each instance's own random numbers.
        host.setParameter (InstrumentParameter::noise, variant == 0 ? 0.4f : 0.1f);
        host.setParameter (InstrumentParameter::chorus, variant == 0 ? 1.0f : 0.3f);
    }
    std::vector<VstHost::MidiMessage> midi;
    if (block % 4 == 0)
        midi.push_back (noteOn (40 + variant * 7 + block % 24, 60 + block % 60, block % 200));
    if (block % 4 == 2)
        midi.push_back (noteOff (40 + variant * 7 + (block - 2) % 24, 100));
    if (block % 9 == 0)
        midi.push_back (rawMessage ({ 0xE0, 0, static_cast<uint8_t> (block % 128) }, 0));
    session.renderBlock (256, midi);
}

void playPhrase (PluginSession& session, int variant)
{
    for (int block = 0; block < phraseBlocks; ++block)
        playPhraseBlock (session, variant, block);
}
}  // namespace

TEST (PluginInstances, TwoInstancesInOneProcessRenderWhatEachRendersAlone)
{
    std::vector<float> alone[2];
    for (int variant = 0; variant < 2; ++variant)
    {
        PluginSession session (44100.0);
        playPhrase (session, variant);
        ASSERT_TRUE (session.allFinite());
        alone[variant] = session.leftChannel();
    }
    ASSERT_NE (alone[0], alone[1]);

    {
        SCOPED_TRACE ("interleaved block by block on one thread");
        PluginSession a (44100.0);
        PluginSession b (44100.0);
        for (int block = 0; block < phraseBlocks; ++block)
        {
            playPhraseBlock (a, 0, block);
            playPhraseBlock (b, 1, block);
        }
        EXPECT_EQ (a.leftChannel(), alone[0]);
        EXPECT_EQ (b.leftChannel(), alone[1]);
    }
    {
        SCOPED_TRACE ("at the same time on two threads");
        PluginSession a (44100.0);
        PluginSession b (44100.0);
        std::thread second ([&b] { playPhrase (b, 1); });
        playPhrase (a, 0);
        second.join();
        EXPECT_EQ (a.leftChannel(), alone[0]);
        EXPECT_EQ (b.leftChannel(), alone[1]);
    }
}

TEST (PluginInstances, OpeningAndClosingTwoHundredTimesLeavesNothingBehind)
{
    auto cycle = []
    {
        PluginSession session (48000.0);
        ASSERT_TRUE (session.isLoaded());
        session.renderBlock (64, { noteOn (60, 100) });
    };

    {
        // One session keeps the module loaded, as a host with the instrument in a track does,
        // while other instances come and go.
        PluginSession resident (48000.0);
        ASSERT_TRUE (resident.isLoaded());
        for (int i = 0; i < 10; ++i)
            cycle();

        long long footprint = 0;
        {
            const long long empty = heapInUse();
            PluginSession session (48000.0);
            session.renderBlock (64, { noteOn (60, 100) });
            footprint = heapInUse() - empty;
        }
        ASSERT_GT (footprint, 1024 * 1024) << "an instance holds its voices and chorus memory";

        const long long before = heapInUse();
        for (int i = 0; i < 200; ++i)
            cycle();
        const long long growth = heapInUse() - before;
        // Any leak of an instance, or of a tenth of one, shows; the allocator's caches do not.
        EXPECT_LT (growth, footprint / 10)
            << "the heap grew by " << growth << " bytes; one instance holds " << footprint;
        resident.renderBlock (64);
        EXPECT_TRUE (resident.allFinite());
    }

    // The module itself loaded and unloaded each time, as a plug-in scan does.
    for (int i = 0; i < 20; ++i)
        cycle();

#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ (__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found memory no longer reachable";
#endif
}
