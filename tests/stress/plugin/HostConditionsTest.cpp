/*
 * Plays the instrument through a test host under awkward conditions: odd rates and block sizes,
 * suspends in mid-note, bad parameter values and random MIDI. A PluginSession keeps everything it
 * renders, so a test notes length() before a step and afterwards judges only the frames from there
 * on, for finite values, level, pitch or silence. Most tests first select a pure sine with the
 * longest release, strike notes, disturb the host and then release the keys. They finish in
 * expectSilenceAfterRelease, which is where a note left hanging shows up.
 */
#include "ParameterTable.h"
#include "PluginSession.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
const std::vector<int> chordNotes{ 45, 57, 64, 69 };

std::vector<VstHost::MidiMessage> chordOn()
{
    std::vector<VstHost::MidiMessage> midi;
    // Velocities fall by 20 from note to note: 100, 80, 60 and 40.
    for (size_t i = 0; i < chordNotes.size(); ++i)
        midi.push_back (noteOn (chordNotes[i], 100 - static_cast<int> (i) * 20));
    return midi;
}

std::vector<VstHost::MidiMessage> chordOff()
{
    std::vector<VstHost::MidiMessage> midi;
    for (int note : chordNotes)
        midi.push_back (noteOff (note));
    return midi;
}

/** Renders from the note-offs until well past the release and checks that the output has fallen
    silent by then, exactly. */
void expectSilenceAfterRelease (PluginSession& session, double rate, int32_t blockSize,
                                const std::vector<VstHost::MidiMessage>& offs)
{
    // Marks the frame at which the note-offs are sent, so the checks below leave out the sound
    // before it.
    const size_t offAt = session.length();
    // Renders 0.1 s beyond the deadline, so there are frames after it in which a note that still
    // sounds can be caught.
    session.renderSeconds (PluginSession::secondsToSilence + 0.1, rate, blockSize, offs);
    ASSERT_TRUE (session.allFinite (offAt));
    // Rounded up, so that a deadline falling between two frames counts as the later one.
    const auto silenceDue = offAt + static_cast<size_t> (std::ceil (PluginSession::secondsToSilence * rate));
    EXPECT_LE (session.silentFrom (offAt), silenceDue)
        << "still sounding " << static_cast<double> (session.length() - offAt) / rate << " s after every key went up";
}

class EverySampleRate : public ::testing::TestWithParam<double>
{
};
}  // namespace

TEST_P (EverySampleRate, EachBlockSizePlaysTheChordAndFallsSilentOnceTheLongestReleaseHasPassed)
{
    const double rate = GetParam();
    // Announced as 512 frames: 4096 and 8192 are blocks larger than prepared.
    for (const int32_t blockSize : { 1, 7, 64, 512, 4096, 8192 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockSize);
        PluginSession session (rate);
        ASSERT_TRUE (session.isLoaded());
        // The longest release is the hardest case for the silence deadline checked at the end.
        session.selectPureSineWithLongestRelease();

        const size_t onAt = session.length();
        session.renderSeconds (0.25, rate, blockSize, chordOn());
        ASSERT_TRUE (session.allFinite());
        EXPECT_GT (session.peak (onAt, session.length()), 0.05f);
        expectSilenceAfterRelease (session, rate, blockSize, chordOff());
    }
}

// Each rate becomes a test of its own, with a suffix such as 44100Hz. The cast to int matters:
// gtest allows no dot in a test name, and to_string of a double would write one.
INSTANTIATE_TEST_SUITE_P (HostConditions, EverySampleRate,
                          ::testing::Values (8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0),
                          [] (const ::testing::TestParamInfo<double>& rate)
                          { return std::to_string (static_cast<int> (rate.param)) + "Hz"; });

TEST (HostConditions, ARateOfZeroNegativeOrNaNIsIgnoredAsIfNeverSent)
{
    // Every session gets the same notes in the same blocks, so the recordings can be compared
    // sample for sample.
    auto play = [] (PluginSession& session)
    {
        session.selectPureSineWithLongestRelease();
        session.renderInBlocks (4096, 256, chordOn());
        session.renderInBlocks (2048, 256, chordOff());
    };

    // The reference is suspended and resumed as well, which leaves the call to setSampleRate as
    // the only difference from the sessions below.
    PluginSession reference (48000.0);
    reference.host().suspend();
    reference.host().resume();
    play (reference);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double bad : { 0.0, -48000.0, nan })
    {
        SCOPED_TRACE (bad);
        PluginSession session (48000.0);
        session.host().suspend();
        session.host().setSampleRate (bad);
        session.host().resume();
        play (session);
        ASSERT_TRUE (session.allFinite());
        EXPECT_EQ (session.leftChannel(), reference.leftChannel());
        EXPECT_EQ (session.rightChannel(), reference.rightChannel());

        // Before the first resume, the instrument keeps its provisional 44100 Hz.
        PluginSession provisional (44100.0);
        play (provisional);
        // Here the bad rate is given to the session itself and no valid one is ever sent, so the
        // output must match a session at 44100 Hz.
        PluginSession unset (bad);
        play (unset);
        ASSERT_TRUE (unset.allFinite());
        EXPECT_EQ (unset.leftChannel(), provisional.leftChannel());
    }
}

TEST (HostConditions, ARateChangeWhileNotesSoundKeepsThemPlayingAtTheirPitchAtTheNewRate)
{
    PluginSession session (44100.0);
    session.selectPureSineWithLongestRelease();
    session.renderInBlocks (4410, 441, { noteOn (69, 127) });

    // The rate the instrument is running at, which is what frames must be counted and pitch
    // measured with. It follows `next` only after the resume.
    double rate = 44100.0;
    for (const double next : { 96000.0, 8000.0, 384000.0, 22050.0, 48000.0 })
    {
        SCOPED_TRACE (next);
        // A host that changes the rate while resumed: held back until the next resume.
        session.host().setSampleRate (next);
        size_t from = session.length();
        session.renderSeconds (0.05, rate, 128);
        // Note 69 is 440 Hz. Had 96000 Hz taken effect at once, the tone measured against 44100 Hz
        // would read about 202 Hz.
        EXPECT_NEAR (zeroCrossingFrequency (session.leftChannel(), from, session.length(), rate), 440.0, 2.0);

        session.host().suspend();
        session.host().resume();
        rate = next;
        from = session.length();
        session.renderSeconds (0.1, rate, 300);
        ASSERT_TRUE (session.allFinite());
        // The first 10 ms let the chorus memory and the filter settle at the new rate.
        EXPECT_NEAR (zeroCrossingFrequency (session.leftChannel(), from + static_cast<size_t> (rate / 100.0),
                                            session.length(), rate),
                     440.0, 2.0);
    }
    // The one note struck at the start has been held through all five rates, and is released at
    // the last of them.
    expectSilenceAfterRelease (session, rate, 300, { noteOff (69) });
}

TEST (HostConditions, BlocksOfIrregularSizesAndEmptyBlocksNeitherLoseNorHoldANote)
{
    // Sizes in the order a varispeed host might send them, with empty blocks that carry MIDI.
    const std::vector<int32_t> sizes{ 0, 1, 7, 512, 0, 4096, 3, 0, 8192, 64, 0, 511, 513, 1, 0, 2000 };
    const double rate = 44100.0;
    PluginSession session (rate);
    session.selectPureSineWithLongestRelease();

    // A note-on in an empty block is played from the next block on.
    size_t at = session.length();
    session.renderBlock (0, { noteOn (60, 110) });
    session.renderInBlocks (2048, 512);
    EXPECT_GT (session.peak (at, session.length()), 0.05f) << "a note-on sent with an empty block was lost";

    int turn = 0;
    for (int32_t size : sizes)
    {
        // Cycles through notes 70 to 74, so the same keys are struck again and again while note 60
        // is still held.
        const int note = 70 + turn++ % 5;
        // For sizes 0 and 1, size / 2 is 0, so the note-on and its note-off share a position. They
        // must be handled in the order given, or the note would be left held and fail the silence
        // check at the end.
        session.renderBlock (size, { noteOn (note, 90), noteOff (note, size / 2) });
    }
    ASSERT_TRUE (session.allFinite());

    // A note-off in an empty block ends its note: nothing may stay held.
    session.renderBlock (0, { noteOff (60) });
    // No note-offs are passed, because every key has already been released by now.
    expectSilenceAfterRelease (session, rate, 512, {});
}

TEST (HostConditions, SuspendAndResumeWhilePlayingNeitherLoseNorHoldANote)
{
    const double rate = 48000.0;
    PluginSession session (rate);
    session.selectPureSineWithLongestRelease();
    session.renderInBlocks (4800, 480, chordOn());

    for (int round = 0; round < 3; ++round)
    {
        session.host().suspend();
        // Some hosts still call process while suspended.
        session.renderInBlocks (960, 480);
        session.host().resume();
        // A second suspend and resume with no block in between must not cost the held notes
        // either.
        session.host().suspend();
        session.host().resume();
        // Taken after the last resume, so that whatever was rendered while suspended cannot pass
        // for the chord.
        const size_t from = session.length();
        session.renderInBlocks (4800, 480);
        ASSERT_TRUE (session.allFinite());
        EXPECT_GT (session.peak (from, session.length()), 0.05f) << "the held chord fell silent in round " << round;
    }
    expectSilenceAfterRelease (session, rate, 480, chordOff());

    // And a chord struck after all this still plays.
    const size_t from = session.length();
    session.renderInBlocks (4800, 480, chordOn());
    EXPECT_GT (session.peak (from, session.length()), 0.05f);
    expectSilenceAfterRelease (session, rate, 480, chordOff());
}

TEST (HostConditions, ParameterValuesOutsideZeroToOneAndNonFiniteOnesKeepTheOutputFiniteAndTheStateInRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Besides values far out of range, the list has the edges: the smallest positive float and
    // negative zero, which both pass as in range, and 1.0000001, which is stored as the next float
    // above 1.
    const std::vector<float> badValues{ -1.0f,
                                        2.0f,
                                        1.0e30f,
                                        -1.0e30f,
                                        nan,
                                        -nan,
                                        inf,
                                        -inf,
                                        std::numeric_limits<float>::denorm_min(),
                                        -0.0f,
                                        std::numeric_limits<float>::max(),
                                        1.0000001f };
    const double rate = 44100.0;
    PluginSession session (rate);
    session.selectPureSineWithLongestRelease();
    session.renderInBlocks (2048, 512, chordOn());

    int note = 30;
    for (const float bad : badValues)
    {
        SCOPED_TRACE (bad);
        for (int32_t i = 0; i < 15; ++i)
            session.host().setParameter (i, bad);
        // Indexes that name no parameter.
        for (const int32_t i :
             { -1, 15, 1000, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min() })
            session.host().setParameter (i, bad);

        // A new note takes its envelope times from the values just set.
        session.renderInBlocks (2048, 512, { noteOn (note++, 100) });
        ASSERT_TRUE (session.allFinite());
        for (int32_t i = 0; i < 15; ++i)
        {
            const float v = session.host().getParameter (i);
            // Written as two comparisons that must hold, so NaN fails too.
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << "parameter " << i << " reads " << v;
        }
        const auto chunk = session.host().getChunk();
        // 15 parameters, saved as floats of 4 bytes each.
        ASSERT_EQ (chunk.size(), 60u);
        for (size_t i = 0; i < 15; ++i)
        {
            float v = 0.0f;
            // Copied out because the chunk is plain bytes, which need not be aligned for a float.
            std::memcpy (&v, chunk.data() + 4 * i, 4);
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << "saved parameter " << i << " is " << v;
        }
    }

    // Sound values again: a note struck now must sound, and everything ends.
    session.selectPureSineWithLongestRelease();
    // The loop overwrote the volume along with the rest, so it goes back to its default before the
    // level is measured.
    session.host().setParameter (InstrumentParameter::mainVolume, parameterDefaults[InstrumentParameter::mainVolume]);
    const size_t from = session.length();
    session.renderInBlocks (2048, 512, { noteOn (80, 100) });
    EXPECT_GT (session.peak (from, session.length()), 0.05f);
    auto offs = chordOff();
    // Covers the notes 30 to 41 struck in the loop, one for each bad value, and the final 80. The
    // chord's notes lie in this range as well and simply get a second note-off.
    for (int n = 30; n <= 80; ++n)
        offs.push_back (noteOff (n));
    expectSilenceAfterRelease (session, rate, 512, offs);
}

TEST (HostConditions, AnyMidiThroughTheWrapperEndsInSilenceOnceEveryKeyIsUpAndThePedalReleased)
{
    // Messages of 1 to 4 random bytes (every status, data bytes up to 255) at positions inside, before
    // and after the block, with the pedal and the 15 mapped controllers among them.
    const double rate = 44100.0;
    PluginSession session (rate);
    // The seed is fixed, so every run sends the same messages and a failure can be repeated.
    std::mt19937 random (20240611u);
    auto byte = [&random] { return static_cast<uint8_t> (random() & 0xFFu); };

    for (int block = 0; block < 400; ++block)
    {
        const auto size = static_cast<int32_t> (1 + random() % 1024);
        std::vector<VstHost::MidiMessage> midi;
        const int count = static_cast<int> (random() % 12);
        for (int m = 0; m < count; ++m)
        {
            std::vector<uint8_t> bytes (1 + random() % 4);
            for (auto& b : bytes)
                b = byte();
            // Most messages get a status byte of a kind the instrument reads, to reach its paths often.
            static const uint8_t kinds[] = { 0x80, 0x90, 0xB0, 0xE0 };
            // Three messages in four have the upper half of their first byte replaced and keep the
            // random channel: 0x3A can become 0x9A, a note-on. The rest stay fully random.
            if (random() % 4 != 0)
                bytes[0] = static_cast<uint8_t> (kinds[random() % 4] | (bytes[0] & 0x0Fu));
            int32_t position = static_cast<int32_t> (random() % static_cast<uint32_t> (size));
            // One message in eight is placed anywhere from -2048 to 2047, whatever the block's
            // size.
            if (random() % 8 == 0)
                position = static_cast<int32_t> (random() % 4096) - 2048;
            midi.push_back (rawMessage (bytes, position));
        }
        session.renderBlock (size, midi);
    }
    ASSERT_TRUE (session.allFinite());

    // The random messages can leave any key or the pedal down, and any release time set, since no
    // fixed sound is selected here. The silence deadline has to hold for whatever they left.
    expectSilenceAfterRelease (session, rate, 512, everyKeyUp());
}
