#include "VelnPlugin.h"

#include <cmath>
#include <vector>

namespace
{
/** The VST 2 speaker arrangement as effSetSpeakerArrangement takes it: type, channel count and
    eight speaker records of 112 bytes (four floats, a 64-byte name, a type, 28 spare bytes). */
struct SpeakerArrangement
{
    int32_t type;
    int32_t numChannels;
    unsigned char speakers[8][112];
};
static_assert (sizeof (SpeakerArrangement) == 8 + 8 * 112, "speaker arrangement layout");

constexpr int32_t speakerArrEmpty = -1;
constexpr int32_t speakerArrMono = 0;
constexpr int32_t speakerArrStereo = 1;

intptr_t setSpeakerArrangement (VstHost& host, int32_t inputType, int32_t inputs, int32_t outputType, int32_t outputs)
{
    SpeakerArrangement in{};
    in.type = inputType;
    in.numChannels = inputs;
    SpeakerArrangement out{};
    out.type = outputType;
    out.numChannels = outputs;
    return host.dispatch (42, 0, reinterpret_cast<intptr_t> (&in), &out);  // effSetSpeakerArrangement
}

/** A few notes across the keyboard, with the default sound (noise, grain and chorus included). */
std::vector<VstHost::MidiMessage> chord()
{
    return { noteOn (48, 90, 0), noteOn (60, 127, 17), noteOn (67, 64, 300), noteOn (79, 110, 301) };
}

// 2^(1/6): two equal-tempered semitones.
const double twoSemitones = std::pow (2.0, 1.0 / 6.0);
}  // namespace

TEST_F (VelnPlugin, NoteSixtyNineSoundsAtFourHundredFortyHertzAndAFullBendMovesItTwoSemitones)
{
    session.selectPureSine();
    const int second = static_cast<int> (sampleRate);
    const StereoRender centre = session.render (second, { noteOn (69, 127) });
    const StereoRender up = session.render (second, { pitchBend (0x3FFF) });
    const StereoRender down = session.render (second, { pitchBend (0) });

    // Past the attack and the filter's settling after each change.
    const size_t from = 4410;
    const size_t to = static_cast<size_t> (second);
    EXPECT_NEAR (zeroCrossingFrequency (centre.left, from, to, sampleRate), 440.0, 0.5);
    EXPECT_NEAR (zeroCrossingFrequency (centre.right, from, to, sampleRate), 440.0, 0.5);
    EXPECT_NEAR (zeroCrossingFrequency (up.left, from, to, sampleRate), 440.0 * twoSemitones, 0.5);
    EXPECT_NEAR (zeroCrossingFrequency (down.left, from, to, sampleRate), 440.0 / twoSemitones, 0.5);
    EXPECT_GT (peak (centre.left, from, to), 0.2f);
}

TEST_F (VelnPlugin, ANoteStartsAtTheFrameOfItsEvent)
{
    session.selectPureSine();
    const StereoRender out = session.renderBlock (blockSize, { noteOn (69, 127, 200) });
    EXPECT_EQ (firstNonZero (out.left), 200u);
    EXPECT_EQ (firstNonZero (out.right), 200u);
    EXPECT_GT (peak (out.left, 200, 512), 0.0f);
}

TEST_F (VelnPlugin, ANoteBeforeTheBlockIsPlayedFromItsFirstFrame)
{
    session.selectPureSine();
    const StereoRender out = session.renderBlock (blockSize, { noteOn (69, 127, -50) });
    EXPECT_EQ (firstNonZero (out.left), 0u);
    EXPECT_GT (peak (out.left, 0, 512), 0.0f);
}

TEST_F (VelnPlugin, ANoteBeyondTheBlockIsPlayedFromItsLastFrame)
{
    session.selectPureSine();
    const StereoRender first = session.renderBlock (blockSize, { noteOn (69, 127, 10000) });
    EXPECT_EQ (firstNonZero (first.left), 511u);
    const StereoRender next = session.render (4 * blockSize);
    EXPECT_GT (peak (next.left, 0, next.left.size()), 0.1f) << "the note still sounds";
}

TEST_F (VelnPlugin, MappedControllersReachTheHostAsAutomationAndTheSustainPedalDoesNot)
{
    std::vector<VstHost::MidiMessage> midi{ controller (7, 101, 0, 3) };
    for (int cc = 14; cc <= 27; ++cc)
        midi.push_back (controller (cc, 5 + 9 * (cc - 14), cc - 13, cc % 16));
    midi.push_back (controller (64, 127, 20));
    session.renderBlock (blockSize, midi);

    const auto told = session.automation();
    ASSERT_EQ (told.size(), 15u);
    for (int32_t i = 0; i < 15; ++i)
    {
        SCOPED_TRACE (i);
        const int value = i == 0 ? 101 : 5 + 9 * (i - 1);
        const float expected = static_cast<float> (value) / 127.0f;
        EXPECT_EQ (told[static_cast<size_t> (i)].index, i);
        EXPECT_EQ (told[static_cast<size_t> (i)].opt, expected);
        EXPECT_EQ (host.getParameter (i), expected);
    }
}

TEST_F (VelnPlugin, AHeldPedalKeepsAReleasedNoteSoundingUntilThePedalGoesUp)
{
    session.selectPureSine();
    session.render (blockSize, { controller (64, 127), noteOn (69, 127, 1) });
    session.render (blockSize, { noteOff (69, 100) });

    // Twice the release time later the note still sounds at full level.
    const StereoRender held = session.render (2 * static_cast<int> (sampleRate));
    const size_t end = held.left.size();
    EXPECT_GT (peak (held.left, end - 4410, end), 0.9f * peak (held.left, 0, 4410));
    EXPECT_GT (peak (held.left, end - 4410, end), 0.2f);

    // Pedal up at frame 0: the release of "Release" 0.3 lasts sqrt(0.3^2 x 6 + 0.001) seconds, and
    // the voice's last sample (its filter still ringing) falls on the release's last frame.
    const float times = 0.3f * 0.3f * 6.0f + 0.001f;
    const auto releaseFrames = static_cast<size_t> (std::sqrt (times) * static_cast<float> (sampleRate));
    const StereoRender after =
        session.render (static_cast<int> (releaseFrames) + 4 * blockSize, { controller (64, 0) });
    EXPECT_GT (peak (after.left, 0, releaseFrames / 2), 0.05f);
    const size_t last = lastNonZero (after.left);
    EXPECT_GE (last + 2, releaseFrames);
    EXPECT_LT (last, releaseFrames);
    EXPECT_EQ (lastNonZero (after.right), last);
}

TEST_F (VelnPlugin, BypassSilencesASoundingNoteAndUnbypassBringsItBack)
{
    session.render (4 * blockSize, { noteOn (60, 100) });
    EXPECT_EQ (host.dispatch (44, 0, 1), 1);  // effSetBypass on

    const StereoRender bypassed = session.render (4 * blockSize);
    EXPECT_EQ (firstNonZero (bypassed.left), bypassed.left.size()) << "every sample written, all zero";
    EXPECT_EQ (firstNonZero (bypassed.right), bypassed.right.size());

    host.dispatch (44, 0, 0);  // effSetBypass off
    const StereoRender back = session.render (blockSize);
    EXPECT_GT (peak (back.left, 0, back.left.size()), 0.01f);
    EXPECT_GT (peak (back.right, 0, back.right.size()), 0.01f);
}

// The wrapper asks the processor (isBusesLayoutSupported) whether it takes the arrangement, and a
// mono output reaches processBlock as a one-channel buffer that receives the left half of each frame.
TEST_F (VelnPlugin, AMonoOutputGetsExactlyTheLeftChannelOfTheStereoRender)
{
    const int frames = 16 * blockSize;
    const StereoRender stereo = session.render (frames, chord());

    VstHost mono;
    ASSERT_TRUE (mono.load (PluginSession::modulePath())) << mono.error();
    mono.setSampleRate (sampleRate);
    mono.setBlockSize (blockSize);
    EXPECT_EQ (setSpeakerArrangement (mono, speakerArrStereo, 2, speakerArrStereo, 2), 0) << "no audio input";
    ASSERT_EQ (setSpeakerArrangement (mono, speakerArrEmpty, 0, speakerArrMono, 1), 1);
    vst2::VstPinProperties pin{};
    EXPECT_EQ (mono.dispatch (34, 0, 0, &pin), 1);
    EXPECT_EQ (pin.arrangementType, speakerArrMono);
    EXPECT_EQ (mono.dispatch (34, 1, 0, &pin), 0) << "one output only";
    mono.resume();

    std::vector<float> left;
    for (int done = 0; done < frames; done += blockSize)
    {
        std::vector<float> block (static_cast<size_t> (blockSize), PluginSession::untouched);
        float* buffers[] = { block.data() };
        if (done == 0)
            mono.sendMidi (chord());
        ASSERT_TRUE (mono.process (blockSize, buffers, 1));
        left.insert (left.end(), block.begin(), block.end());
    }
    mono.unload();

    ASSERT_EQ (left.size(), stereo.left.size());
    EXPECT_GT (peak (stereo.left, 0, stereo.left.size()), 0.01f);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ (left[i], stereo.left[i]) << i;
}

// A VST 2 MIDI event always carries four bytes, and JUCE's wrapper takes a message's length from
// its status byte: a controller message always arrives with its value byte (here the 0 that
// fills the event), so the two-byte controller message is covered by the processor's own tests.
// What does arrive as two bytes, program change and channel pressure, sets no parameter.
TEST_F (VelnPlugin, TwoByteMessagesSetNoParameterAndAControllerAlwaysCarriesItsValue)
{
    VstHost::MidiMessage programChange;
    programChange.bytes = { 0xC0, 7 };
    VstHost::MidiMessage channelPressure;
    channelPressure.bytes = { 0xD2, 100 };
    channelPressure.deltaFrames = 1;
    session.renderBlock (blockSize, { programChange, channelPressure });
    EXPECT_TRUE (session.automation().empty());
    EXPECT_EQ (host.getParameter (InstrumentParameter::mainVolume), parameterDefaults[InstrumentParameter::mainVolume]);

    VstHost::MidiMessage controllerWithoutValue;
    controllerWithoutValue.bytes = { 0xB0, 7 };
    session.renderBlock (blockSize, { controllerWithoutValue });
    ASSERT_EQ (session.automation().size(), 1u);
    EXPECT_EQ (host.getParameter (InstrumentParameter::mainVolume), 0.0f);
}
