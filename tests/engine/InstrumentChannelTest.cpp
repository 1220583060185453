/*
 * Checks how the channel handles events, parameters and sample rates: events are queued at frame
 * offsets, some frames are rendered, then voices, queue and lock are read through getters. An
 * event call only queues, and a note can be found by voiceFor once rendering has passed its
 * offset, so the tests render before they look. Rendering goes through the Instrument helper,
 * which begins a block and steps through its frames. The gain checks call postProcess directly on
 * hand-made frames, which keeps the voices out of the result. No test shares an Instrument with
 * another, so no state carries over.
 */
#include "InstrumentTestSupport.h"

#include "EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cmath>

namespace P = InstrumentParameter;

namespace
{
int16_t wavSample (const char* wav, int index)
{
    // Skips a 44-byte header, then two bytes per sample, low byte first: 0x00 0x80 gives -32768.
    // Reading through unsigned char matters, as a signed char above 0x7F would turn negative and
    // spoil the upper bits of the OR.
    const auto* b = reinterpret_cast<const unsigned char*> (wav) + 44 + 2 * index;
    return static_cast<int16_t> (static_cast<uint16_t> (b[0] | (b[1] << 8)));
}
}  // namespace

TEST (InstrumentChannel, NoteEventsCarryTheEqualTemperedFrequency)
{
    EXPECT_EQ (noteFrequencyTable[69], 440.0);
    EXPECT_EQ (noteFrequencyTable[81], 880.0);
    EXPECT_EQ (noteFrequencyTable[57], 220.0);
    // The A notes above are whole numbers and must match exactly; the others are irrational, such
    // as 440 * 2^(-9/12) here, and get a tolerance.
    EXPECT_NEAR (noteFrequencyTable[60], 261.6255653, 1e-6);
    EXPECT_NEAR (noteFrequencyTable[0], 8.1757989, 1e-6);
    EXPECT_NEAR (noteFrequencyTable[127], 12543.8539514, 1e-6);

    Instrument instrument;
    // Offset 7 is the last of the 8 frames rendered below, so this also shows that the final frame
    // still takes its event.
    instrument.channel->noteOn (3, 81, 0.5f, 7, false);
    instrument.render (8);
    const auto* voice = instrument.voiceFor (81);
    ASSERT_NE (voice, nullptr);
    EXPECT_EQ (voice->getVoiceParameter (0), 880.0f);
    EXPECT_EQ (voice->getVoiceParameter (1), 0.5f);
}

TEST (InstrumentChannel, NotesAbove127AreDroppedBeforeTheyReachTheQueue)
{
    Instrument instrument;
    for (int note : { 128, 200, 255, -1 })
    {
        instrument.channel->noteOn (0, note, 1.0f, 0, false);
        instrument.channel->noteOff (0, note, 1.0f, 0, false);
    }
    instrument.channel->handleMidi (0x90, 0xC8, 0x7F, 0, false);
    instrument.channel->handleMidi (0x80, 0xFF, 0x7F, 0, false);
    // Read before the render, which could empty the queue and hide an event that got in.
    EXPECT_EQ (instrument.channel->getQueuedCount(), 0);
    EXPECT_TRUE (allFinite (instrument.render (100)));
    EXPECT_EQ (instrument.activeVoices(), 0);
}

TEST (InstrumentChannel, PostProcessIsHalfTheSumAtChorusZeroAndFullVolume)
{
    struct Case
    {
        float volume, factor;
    };
    // Exact comparison works because halving only lowers the exponent: x * (0.7f * 0.5f) has the
    // same bits as x * 0.7f * 0.5f. Inputs beyond 1 must pass unclipped: -3.0 at volume 0.7 gives
    // about -1.05 left and 0.525 right.
    for (const auto& c : { Case{ 1.0f, 0.5f }, Case{ 0.7f, 0.7f * 0.5f }, Case{ 0.0f, 0.0f } })
    {
        Instrument instrument;
        instrument.set ({ { P::chorus, 0.0f }, { P::mainVolume, c.volume } });
        for (float x : { 0.25f, -0.8f, 1.5f, 0.0f, -3.0f })
        {
            float frame[2] = { x, -x * 0.5f };
            instrument.channel->postProcess (frame);
            EXPECT_EQ (frame[0], x * c.factor);
            EXPECT_EQ (frame[1], -x * 0.5f * c.factor);
        }
    }
}

TEST (InstrumentChannel, MainVolumeAndChorusApplyAtTheirTargetWhileOthersGlide)
{
    Instrument instrument;
    instrument.set ({ { P::chorus, 0.0f } });
    instrument.channel->setParameterRamped (P::mainVolume, 0.2f, 1.0);
    instrument.channel->setParameterRamped (P::waveMorph, 1.0f, 1.0);
    float frame[2] = { 1.0f, 1.0f };
    // The glides have only just been set: the volume already counts in full, 1.0 * 0.2 * 0.5 =
    // 0.1, while the morph still reads the 0.5 it starts from.
    instrument.channel->postProcess (frame);
    EXPECT_EQ (frame[0], 0.2f * 0.5f);
    EXPECT_EQ (instrument.channel->getParameterPlain (P::waveMorph).f, 0.5f);

    instrument.set ({ { P::chorus, 1.0f } });
    float chorusFrame[2] = { 0.0f, 0.0f };
    instrument.channel->postProcess (chorusFrame);
    EXPECT_EQ (instrument.channel->getLeftChorus().getHalfDepth(), 44);  // 0.002 s at 44100 Hz
}

TEST (InstrumentChannel, FortyHeldNotesStealTheOldestVoicesAndUnmapTheirNotes)
{
    Instrument instrument;
    // One note per frame, at offsets 0 to 39, so no two have the same age. Notes 20 to 51 fill the
    // 32 voices, and the last eight take theirs from 20 to 27.
    for (int note = 20; note < 60; ++note)
        instrument.channel->noteOn (0, note, 0.8f, note - 20, false);
    instrument.render (100);

    EXPECT_EQ (instrument.activeVoices(), 32);
    for (int note = 20; note < 28; ++note)
        EXPECT_EQ (instrument.voiceFor (note), nullptr) << note;
    for (int note = 28; note < 60; ++note)
        EXPECT_NE (instrument.voiceFor (note), nullptr) << note;
}

TEST (InstrumentChannel, WithAllVoicesBusyANewNoteStealsTheOldestReleasedVoiceFirst)
{
    Instrument instrument;
    for (int note = 30; note < 62; ++note)
        instrument.channel->noteOn (0, note, 0.8f, note - 30, false);
    instrument.render (100);
    const auto* released40 = instrument.voiceFor (40);
    const auto* released50 = instrument.voiceFor (50);
    const auto* oldest = instrument.voiceFor (30);
    // Released in the opposite order to their start, so the checks tell age by start from age by
    // release.
    instrument.channel->noteOff (0, 50, 0.0f, 0, false);
    instrument.channel->noteOff (0, 40, 0.0f, 1, false);
    instrument.render (10);

    // Released 40 sounded before 50, so it is the oldest released voice.
    instrument.channel->noteOn (0, 90, 1.0f, 0, false);
    instrument.render (1);
    EXPECT_EQ (instrument.voiceFor (90), released40);
    instrument.channel->noteOn (0, 91, 1.0f, 0, false);
    instrument.render (1);
    EXPECT_EQ (instrument.voiceFor (91), released50);
    // Both released voices are in use again, so a held one has to go: note 30, the first struck.
    instrument.channel->noteOn (0, 92, 1.0f, 0, false);
    instrument.render (1);
    EXPECT_EQ (instrument.voiceFor (92), oldest);
    EXPECT_EQ (instrument.voiceFor (30), nullptr);
    EXPECT_EQ (instrument.activeVoices(), 32);
}

TEST (InstrumentChannel, TheSustainPedalKeepsReleasedKeysSoundingUntilItGoesUp)
{
    Instrument instrument;
    instrument.channel->controlChange (0, 64, 1.0f, 0, false);
    instrument.channel->noteOn (0, 60, 1.0f, 0, false);
    instrument.channel->noteOff (0, 60, 0.0f, 10, false);
    instrument.render (1000);
    ASSERT_EQ (instrument.activeVoices(), 1);
    const auto* voice = instrument.channel->getVoicePool().getActiveHead();
    EXPECT_TRUE (voice->isHeld());

    instrument.channel->controlChange (0, 64, 0.0f, 0, false);
    instrument.render (1);
    EXPECT_FALSE (voice->isHeld());
    // One second outlasts the default release of about 32436 frames, sqrt (0.541) * 44100, so the
    // voice must have ended.
    instrument.render (44100);
    EXPECT_EQ (instrument.activeVoices(), 0);
}

TEST (InstrumentChannel, ASampleRateChangeRestartsTheChorusAndReRatesEveryVoiceEvenForTheSameRate)
{
    Instrument instrument;
    instrument.channel->noteOn (0, 60, 1.0f, 0, false);
    instrument.render (300);
    EXPECT_NE (instrument.channel->getLeftChorus().getWriteIndex(), 0);

    // An early return for an unchanged rate would leave the write index where it was.
    instrument.channel->setSampleRate (44100.0);
    EXPECT_EQ (instrument.channel->getLeftChorus().getWriteIndex(), 0);
    EXPECT_EQ (instrument.channel->getRightChorus().getWriteIndex(), 0);

    // No frame is rendered before the rate changes, so reading 0.9 afterwards shows that the
    // change takes a gliding parameter straight to its target.
    instrument.channel->setParameterRamped (P::waveMorph, 0.9f, 1.0);
    instrument.channel->setSampleRate (96000.0);
    EXPECT_EQ (instrument.channel->getSampleRate(), 96000.0);
    EXPECT_FLOAT_EQ (instrument.channel->getParameterPlain (P::waveMorph).f, 0.9f);
    for (const auto* voice : instrument.channel->getVoicePool().getVoices())
        EXPECT_EQ (voice->getSampleRate(), 96000.0);
    EXPECT_EQ (instrument.voiceFor (60)->getFilterSampleRate(), 96000.0);

    // The running note's envelope keeps its lengths; the next note takes the new rate.
    EXPECT_EQ (instrument.voiceFor (60)->getEnvelope().getReleaseLength(),
               static_cast<int32_t> (std::sqrt (0.541f) * 44100.0f));
    instrument.channel->noteOn (0, 64, 1.0f, 0, false);
    instrument.render (1);
    // About 70610 samples, against 32436 for the note begun at 44100 Hz.
    EXPECT_EQ (instrument.voiceFor (64)->getEnvelope().getReleaseLength(),
               static_cast<int32_t> (std::sqrt (0.541f) * 96000.0f));
}

TEST (InstrumentChannel, TheBanksAndTheGrainAreConvertedFromTheirResourcesInOrder)
{
    Instrument instrument;
    const char* const b[] = { EmbeddedResources::wtu1_wav, EmbeddedResources::wtu2_wav, EmbeddedResources::wtu3_wav,
                              EmbeddedResources::wtu4_wav, EmbeddedResources::wtu5_wav, EmbeddedResources::wtu6_wav };
    const char* const a[] = { EmbeddedResources::wtd1_wav, EmbeddedResources::wtd2_wav, EmbeddedResources::wtd3_wav,
                              EmbeddedResources::wtd4_wav, EmbeddedResources::wtd5_wav, EmbeddedResources::wtd6_wav };
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 256; ++i)
        {
            // Table k starts at k * 256, so sample 10 of the third table sits at 522.
            ASSERT_EQ (instrument.channel->getBBank()[k * 256 + i],
                       static_cast<float> (wavSample (b[k], i)) / 32767.0f);
            ASSERT_EQ (instrument.channel->getABank()[k * 256 + i],
                       static_cast<float> (wavSample (a[k], i)) / 32767.0f);
        }
    for (int i : { 0, 1, 4410, 786431 })
        EXPECT_EQ (instrument.channel->getGrainSamples()[i],
                   static_cast<float> (wavSample (EmbeddedResources::grain_wav, i)) / 32767.0f * 8.0f);
}

TEST (InstrumentChannel, PitchBendAndSustainTakeTheLockEvenWhenTheCallerHoldsIt)
{
    Instrument instrument;
    instrument.channel->noteOn (0, 60, 1.0f, 0, true);
    EXPECT_EQ (instrument.lock.acquisitions, 0);
    instrument.channel->pitchBend (0, 0.5f, 0, true);
    instrument.channel->controlChange (0, 64, 1.0f, 0, true);
    instrument.channel->controlChange (0, 7, 1.0f, 0, true);  // not the engine's: nothing queued
    // Counted before rendering, so the figure covers the event calls alone: one for the bend, one
    // for the pedal, none for the note or controller 7.
    EXPECT_EQ (instrument.lock.acquisitions, 2);
    EXPECT_EQ (instrument.channel->getQueuedCount(), 3);
    instrument.render (10);
    EXPECT_EQ (instrument.lock.depth, 0);
    EXPECT_FALSE (instrument.lock.releasedUnheld);
    EXPECT_EQ (instrument.channel->getPitchBend(), 0.5);
    EXPECT_EQ (instrument.channel->getSustain(), 1.0f);
}
