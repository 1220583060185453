/*
 * Plays notes through a complete Instrument and checks both the rendered sound and the state of
 * the voice behind it. A test sets parameters by index, sends notes to the channel and calls
 * render, which returns interleaved left and right samples. Voice state is read through voiceFor
 * once at least one frame has been rendered. Where two sounds are compared, each comes from a new
 * Instrument, so nothing carries over from one setting to the next.
 */
#include "InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace P = InstrumentParameter;

TEST (InstrumentVoice, NoteSixtyNineOnASineTablePlaysFourHundredFortyHertzAndBendMovesItTwoSemitones)
{
    struct Case
    {
        float bend;
        double expected;
    };
    for (const Case c : { Case{ 0.0f, 440.0 }, Case{ 1.0f, 440.0 * std::pow (2.0, 1.0 / 6.0) },
                          Case{ -1.0f, 440.0 * std::pow (2.0, -1.0 / 6.0) } })
    {
        SCOPED_TRACE (c.bend);
        Instrument instrument;
        instrument.setPlainTone();
        instrument.channel->pitchBend (0, c.bend, 0, false);
        instrument.channel->noteOn (0, 69, 1.0f, 0, false);
        const auto out = instrument.render (44100);
        // The first 4410 frames, 0.1 s, are left out so that the start of the note does not enter
        // the measurement. Two semitones are a factor of 2^(2/12), so the bent notes are expected
        // near 493.88 Hz and 392.00 Hz.
        EXPECT_NEAR (zeroCrossingFrequency (channelOf (out, 0), 4410, out.size() / 2, 44100.0), c.expected, 0.05);
    }
}

TEST (InstrumentVoice, VelocityShapesAttackCutoffAndVolumeAsTheSwitchesSay)
{
    struct Case
    {
        float velocity;
        bool switches;
        float attackTime, cutoffFactor, volumeFactor;
    };
    const float ta = std::pow (0.2f, 3.0f) * 4.0f;  // default "Attack"
    // With the switches on, full velocity leaves only 0.0001 of the attack time, and half velocity
    // keeps an eighth of ta: 0.125 * 0.032 + 0.0001 = 0.0041. With them off, both velocities must
    // give the same three values.
    const Case cases[] = {
        { 1.0f, true, 0.0001f, 1.0f, 1.0f },
        { 0.5f, true, 0.125f * ta + 0.0001f, 0.4f, 0.475f },
        { 0.5f, false, ta + 0.0001f, 1.0f, 0.7f },
        { 1.0f, false, ta + 0.0001f, 1.0f, 0.7f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.velocity << " switches " << c.switches);
        Instrument instrument;
        const float on = c.switches ? 1.0f : 0.0f;
        instrument.set ({ { P::attackVelMod, on }, { P::highCutVelMod, on }, { P::volumeVelMod, on } });
        instrument.channel->noteOn (0, 60, c.velocity, 0, false);
        instrument.render (1);
        const InstrumentVoice* voice = instrument.voiceFor (60);
        ASSERT_NE (voice, nullptr);
        EXPECT_FLOAT_EQ (voice->getEnvelopeTimes()[0], c.attackTime);
        EXPECT_FLOAT_EQ (voice->getEnvelopeTimes()[3], 0.541f);  // default "Release" 0.3
        EXPECT_FLOAT_EQ (voice->getCutoffVelocityFactor(), c.cutoffFactor);
        EXPECT_FLOAT_EQ (voice->getVolumeVelocityFactor(), c.volumeFactor);
        // An envelope time is not in seconds: its square root times the sample rate, cut to an
        // integer, is the length in samples. A time of 0.0041 gives 2823 samples and 0.0321 gives
        // 7901.
        EXPECT_EQ (voice->getEnvelope().getAttackLength(),
                   static_cast<int32_t> (std::sqrt (voice->getEnvelopeTimes()[0]) * 44100.0f));
    }
}

TEST (InstrumentVoice, AFullVelocityAttackTakes441SamplesAndTheReleaseFreesTheVoiceOnTime)
{
    Instrument instrument;
    instrument.channel->noteOn (0, 60, 1.0f, 0, false);
    instrument.render (1);
    const InstrumentVoice* voice = instrument.voiceFor (60);
    ASSERT_NE (voice, nullptr);
    EXPECT_EQ (voice->getEnvelope().getAttackLength(), 441);
    // One frame is already rendered, so this ends at frame 440, still in the attack. The single
    // frame after it is number 441 and must move the envelope on to decay.
    instrument.render (439);
    EXPECT_EQ (voice->getEnvelope().getStage(), EnvelopeStage::attack);
    instrument.render (1);
    EXPECT_EQ (voice->getEnvelope().getStage(), EnvelopeStage::decay);

    // Default "Release" 0.3: a time value of 0.541, sqrt(0.541) s long.
    const int releaseLength = static_cast<int> (std::sqrt (0.541f) * 44100.0f);
    EXPECT_EQ (voice->getEnvelope().getReleaseLength(), releaseLength);
    instrument.channel->noteOff (0, 60, 0.0f, 0, false);
    // Stops one frame short of the 32436-sample release, so the next single frame shows that the
    // voice is freed neither early nor late. The pointer is still read afterwards, because the
    // voice object outlives its note.
    instrument.render (releaseLength - 1, 100000);
    EXPECT_FALSE (voice->isInFreeList());
    instrument.render (1);
    EXPECT_TRUE (voice->isInFreeList());
}

TEST (InstrumentVoice, WaveMorphZeroPlaysOnlyTheBTableAndOneOnlyTheATable)
{
    auto play = [] (float morph, float waveA, float waveB)
    {
        Instrument instrument;
        instrument.set ({ { P::waveMorph, morph }, { P::waveA, waveA }, { P::waveB, waveB } });
        instrument.channel->noteOn (0, 57, 0.8f, 0, false);
        instrument.channel->noteOn (0, 64, 0.6f, 10, false);
        return instrument.render (6000);
    };
    // The loop is bounded by the first buffer alone, so the second must be at least as long; equal
    // render lengths ensure that.
    auto largestDifference = [] (const std::vector<float>& a, const std::vector<float>& b)
    {
        float d = 0.0f;
        for (size_t i = 0; i < a.size(); ++i)
            d = std::max (d, std::fabs (a[i] - b[i]));
        return d;
    };

    // At 0 the A sample is multiplied away exactly; at 1, (sa - sb) + sb leaves only rounding of sb.
    EXPECT_EQ (play (0.0f, 0.0f, 0.6f), play (0.0f, 1.0f, 0.6f));
    EXPECT_LT (largestDifference (play (1.0f, 0.4f, 0.0f), play (1.0f, 0.4f, 1.0f)), 1.0e-5f);
    // The counterpart of the two checks above: changing the table that is heard must change the
    // sound, or those checks would also pass if the wave parameters had no effect at all.
    EXPECT_GT (largestDifference (play (0.0f, 0.4f, 0.0f), play (0.0f, 0.4f, 1.0f)), 0.01f);
    EXPECT_GT (largestDifference (play (1.0f, 0.0f, 0.4f), play (1.0f, 1.0f, 0.4f)), 0.01f);
}

TEST (InstrumentVoice, GrainZeroGivesEqualChannelsAndGrainOneMakesThemDiffer)
{
    auto play = [] (float grain)
    {
        Instrument instrument;
        // Chorus stays at 0 in both runs, so the channel difference measured below comes from the
        // grain setting.
        instrument.set ({ { P::grain, grain }, { P::chorus, 0.0f } });
        for (int note : { 48, 55, 60, 67 })
            instrument.channel->noteOn (0, note, 0.9f, 0, false);
        return instrument.render (20000);
    };
    const auto dry = play (0.0f);
    for (size_t i = 0; i < dry.size(); i += 2)
        ASSERT_EQ (dry[i], dry[i + 1]) << i / 2;

    const auto grainy = play (1.0f);
    double difference = 0.0;
    for (size_t i = 0; i < grainy.size(); i += 2)
        difference += std::fabs (static_cast<double> (grainy[i] - grainy[i + 1]));
    EXPECT_GT (difference, 1.0);
}

TEST (InstrumentVoice, WaveValuesOutsideTheBankSelectTheNearestTableAndNotANumberSelectsTheFirst)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float plain;
        int table;
    };
    // The finite results match adding 0.5, cutting to an integer and holding to 0..5: 4.4 becomes
    // 4.9 and gives 4, while 4.5 becomes 5.0 and gives 5. Huge and non-finite values need a
    // decision before the cast, since converting a float that does not fit an int is undefined in
    // C++.
    for (const auto& c : { Case{ 0.0f, 0 }, Case{ 0.49f, 0 }, Case{ 0.5f, 1 }, Case{ 4.4f, 4 }, Case{ 4.5f, 5 },
                           Case{ 5.0f, 5 }, Case{ 7.3f, 5 }, Case{ 1.0e30f, 5 }, Case{ inf, 5 }, Case{ -0.3f, 0 },
                           Case{ -0.7f, 0 }, Case{ -inf, 0 }, Case{ std::numeric_limits<float>::quiet_NaN(), 0 } })
        EXPECT_EQ (InstrumentVoice::tableIndex (c.plain), c.table) << c.plain;

    // Through the engine: a non-finite "Wave A" plays exactly as the table it selects.
    auto play = [] (float waveA)
    {
        Instrument instrument;
        instrument.set ({ { P::waveMorph, 1.0f }, { P::waveA, waveA } });
        instrument.channel->noteOn (0, 60, 1.0f, 0, false);
        return instrument.render (2000);
    };
    // NaN is unequal to itself, so these buffer comparisons would also fail if a NaN reached the
    // output. Normalized 1.0 stands for plain 5, the last table.
    EXPECT_EQ (play (std::numeric_limits<float>::quiet_NaN()), play (0.0f));
    EXPECT_EQ (play (inf), play (1.0f));
    EXPECT_EQ (play (-inf), play (0.0f));
}

TEST (InstrumentVoice, NoFiniteParameterValueNoteOrVelocityMakesANonFiniteSample)
{
    const float values[] = { 0.0f, 0.1f, 0.5f, 0.9f, 1.0f };
    // Strikes 16 different keys, eight apart and wrapping at 128, then releases every second one.
    // The second render therefore holds releasing and sustained notes together.
    auto playAll = [] (Instrument& instrument, int firstNote)
    {
        for (int k = 0; k < 16; ++k)
        {
            const int note = (firstNote + k * 8) % 128;
            const float velocity = static_cast<float> (1 + (k * 17 + firstNote) % 127) / 127.0f;
            instrument.channel->noteOn (0, note, velocity, k * 3, false);
        }
        auto out = instrument.render (3000);
        for (int k = 0; k < 16; k += 2)
            instrument.channel->noteOff (0, (firstNote + k * 8) % 128, 0.5f, k, false);
        const auto tail = instrument.render (3000);
        out.insert (out.end(), tail.begin(), tail.end());
        return out;
    };

    for (int index = 0; index < parameterCount; ++index)
        for (float v : values)
        {
            SCOPED_TRACE (testing::Message() << "parameter " << index << " = " << v);
            Instrument instrument;
            instrument.set ({ { index, v } });
            ASSERT_TRUE (allFinite (playAll (instrument, index * 3)));
        }

    for (float v : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (v);
        Instrument instrument;
        for (int index = 0; index < parameterCount; ++index)
            instrument.set ({ { index, v } });
        // Each key from 1 to 127 gets its own number as velocity and key 0 follows at full
        // velocity, so all 128 keys are struck with every parameter at the same extreme.
        for (int velocity = 1; velocity <= 127; ++velocity)
            instrument.channel->noteOn (0, velocity, static_cast<float> (velocity) / 127.0f, velocity, false);
        instrument.channel->noteOn (0, 0, 1.0f, 0, false);
        ASSERT_TRUE (allFinite (instrument.render (8000)));
        // The 16 keys used here, 5, 13 and so on up to 125, are already held, so the note-ons are
        // repeats and the note-offs release eight of them.
        ASSERT_TRUE (allFinite (playAll (instrument, 5)));
    }
}

TEST (InstrumentVoice, ARepeatedNoteOnForAHeldKeyChangesNothing)
{
    Instrument instrument;
    instrument.channel->noteOn (0, 60, 1.0f, 0, false);
    // 200 frames lie inside the 441-frame attack of a full-velocity note at default settings, so
    // the level is still rising when the key is struck again.
    instrument.render (200);
    const InstrumentVoice* voice = instrument.voiceFor (60);
    ASSERT_NE (voice, nullptr);
    const float levelBefore = voice->getEnvelope().getLevel();

    instrument.channel->noteOn (0, 60, 0.2f, 0, false);
    instrument.render (1);
    EXPECT_EQ (instrument.voiceFor (60), voice);
    // Still the velocity of the first note-on, not the 0.2 of the repeat.
    EXPECT_EQ (voice->getVoiceParameter (1), 1.0f);
    EXPECT_GT (voice->getEnvelope().getLevel(), levelBefore);  // the attack goes on, not restarted
    EXPECT_EQ (instrument.activeVoices(), 1);
}
