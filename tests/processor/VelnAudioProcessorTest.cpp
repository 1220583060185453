/*
 * Tests the plug-in processor from the host's side: its parameters, its saved state, MIDI
 * controllers, bus layouts, sample rates and note timing. Small helpers prepare a processor, run a
 * block through it and copy out its state, and a listener records the parameter changes it
 * reports. State is a plain run of 32-bit floats, one for each of the fifteen parameters in order.
 * Many comparisons are exact, so any rounding or any difference in rendering between two
 * processors fails them.
 */
#include "InstrumentChannel.h"
#include "ParameterTable.h"
#include "ProcessorTestSupport.h"
#include "StateChunk.h"
#include "TestParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Keeps every reported change in order, so a test can count notifications as well as read the
// final values. A test that adds one must remove it before it goes out of scope, because the
// processor declared earlier outlives it.
struct ParameterChangeCounter final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        changes.push_back ({ index, newValue });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> changes;
};

std::vector<uint8_t> state (VelnAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    // Copied out, because the block that owns the bytes ends with this function.
    return { bytes, bytes + block.getSize() };
}

float value (VelnAudioProcessor& p, int index)
{
    return p.getParameters()[index]->getValue();
}

void prepare (VelnAudioProcessor& p, double rate, int block, int outputs = 2)
{
    // The base class must be told the channels and rate first: prepareToPlay does not store them,
    // and the processor compares its own rate with the base class's at each block.
    p.setPlayConfigDetails (0, outputs, rate, block);
    p.prepareToPlay (rate, block);
}

juce::AudioBuffer<float> render (VelnAudioProcessor& p, juce::MidiBuffer& midi, int numSamples, int outputs = 2)
{
    juce::AudioBuffer<float> buffer (outputs, numSamples);
    // A new buffer holds undefined samples, so it is cleared before the processor sees it.
    buffer.clear();
    // The MIDI buffer belongs to the caller, who clears it before the next block if its events are
    // not to be sent again.
    processLocked (p, buffer, midi);
    return buffer;
}
}  // namespace

TEST (VelnAudioProcessor, ExposesFifteenParametersWithTheTableNamesAndDefaults)
{
    VelnAudioProcessor p;
    const auto& parameters = p.getParameters();
    ASSERT_EQ (parameters.size(), 15);
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ (parameters[i]->getName (100), juce::String (parameterNames[i]));
        EXPECT_EQ (parameters[i]->getDefaultValue(), parameterDefaults[i]);
        EXPECT_EQ (parameters[i]->getValue(), parameterDefaults[i]);
        EXPECT_TRUE (parameters[i]->isAutomatable());
    }
    EXPECT_EQ (p.getName(), "Veln");
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}

TEST (VelnAudioProcessor, TheDefaultStateIsSixtyBytesOfTheDefaultsInOrder)
{
    VelnAudioProcessor p;
    const auto bytes = state (p);
    // Fifteen floats of four bytes each.
    ASSERT_EQ (bytes.size(), 60u);
    EXPECT_EQ (bytes, chunkOf (defaultParameterValues()));
    // Literal bytes pin the byte order itself; a comparison with chunkOf alone would not notice if
    // both sides changed together.
    const uint8_t start[] = { 0x33, 0x33, 0x33, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_TRUE (std::equal (std::begin (start), std::end (start), bytes.begin()));
}

TEST (VelnAudioProcessor, AValueThatIsNoMultipleOfAHundredthSurvivesTheStateRoundTrip)
{
    std::vector<float> values (15);
    // Values from 0.552316 up to about 0.679, all within range but off any grid of hundredths, so
    // a parameter that snapped to steps would fail the exact comparison.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 0.552316f + 0.0271f * static_cast<float> (i) / 3.0f;
    const auto chunk = chunkOf (values);

    VelnAudioProcessor p;
    p.setStateInformation (chunk.data(), static_cast<int> (chunk.size()));
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (value (p, i), values[static_cast<size_t> (i)]) << i;
    EXPECT_EQ (state (p), chunk);
}

TEST (VelnAudioProcessor, ShortEmptyAndLongChunksReadZerosPastTheData)
{
    // One value more than there are parameters, to make a chunk that is too long.
    std::vector<float> values (16);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 0.05f * static_cast<float> (i + 1);
    const auto full = chunkOf (values);  // 64 bytes

    struct Case
    {
        size_t size;
        int covered;
    };
    // Only whole floats count: 58 bytes hold 14 of them and two spare bytes, so the fifteenth
    // value reads as zero and not as a fragment. In the same way 10 bytes cover two values. At 64
    // bytes the sixteenth value is ignored.
    for (const auto c : { Case{ 58, 14 }, Case{ 10, 2 }, Case{ 0, 0 }, Case{ 64, 15 }, Case{ 60, 15 } })
    {
        SCOPED_TRACE (c.size);
        VelnAudioProcessor p;
        ParameterChangeCounter counter;
        p.addListener (&counter);
        p.setStateInformation (c.size == 0 ? nullptr : full.data(), static_cast<int> (c.size));
        p.removeListener (&counter);

        // Values past the data become zero; they do not keep their defaults.
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ (value (p, i), i < c.covered ? values[static_cast<size_t> (i)] : 0.0f) << i;
        // The count is fifteen even for the empty chunk, so missing values are reported to the
        // host too.
        EXPECT_EQ (counter.changes.size(), 15u) << "every value is applied with host notification";
    }
}

TEST (VelnAudioProcessor, NonFiniteValuesLeaveTheDefaultAndOutOfRangeValuesAreClamped)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> values (15, 0.25f);
    values[0] = nan;
    values[1] = inf;
    values[2] = -inf;
    values[3] = 7.5f;
    values[4] = -0.5f;
    // A subnormal float, far below the smallest normal one of about 1.2e-38. It is finite and in
    // range, so it must come back unchanged and not as zero.
    values[5] = 1.0e-42f;
    const auto chunk = chunkOf (values);

    VelnAudioProcessor p;
    p.setStateInformation (chunk.data(), static_cast<int> (chunk.size()));
    EXPECT_EQ (value (p, 0), parameterDefaults[0]);
    EXPECT_EQ (value (p, 1), parameterDefaults[1]);
    EXPECT_EQ (value (p, 2), parameterDefaults[2]);
    EXPECT_EQ (value (p, 3), 1.0f);
    EXPECT_EQ (value (p, 4), 0.0f);
    EXPECT_EQ (value (p, 5), 1.0e-42f);

    // Parameter 7 holds 0.25 from the chunk by now, so a NaN set directly brings back the default
    // instead of keeping the last value.
    p.getParameters()[7]->setValue (nan);
    EXPECT_EQ (value (p, 7), parameterDefaults[7]);
}

TEST (VelnAudioProcessor, ControllersSevenAndFourteenToTwentySevenDriveTheParametersOnAnyChannel)
{
    VelnAudioProcessor p;
    prepare (p, 44100.0, 64);
    ParameterChangeCounter counter;
    p.addListener (&counter);

    juce::MidiBuffer midi;
    // Controller 7 drives parameter 0, and controllers 14 to 27 drive parameters 1 to 14, that is
    // cc - 13. Controller 20 therefore reaches parameter 7. Three different channels are used, as
    // the channel must not matter.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (16, 20, 0), 3);
    for (int cc = 14; cc <= 27; ++cc)
        if (cc != 20)
            midi.addEvent (juce::MidiMessage::controllerEvent (5, cc, 64), 10);
    render (p, midi, 64);
    p.removeListener (&counter);

    EXPECT_EQ (value (p, 0), 1.0f);
    EXPECT_EQ (value (p, 7), 0.0f);
    for (int cc = 14; cc <= 27; ++cc)
    {
        if (cc != 20)
        {
            // Controller values are divided by 127, so 127 gives 1 and 64 gives slightly more than
            // a half.
            EXPECT_EQ (value (p, cc - 13), 64.0f / 127.0f) << cc;
        }
    }
    // One notification per event: controller 7, controller 20 and the thirteen others.
    EXPECT_EQ (counter.changes.size(), 15u);
}

TEST (VelnAudioProcessor, SustainUnmappedShortAndOutOfRangeControllersChangeNoParameter)
{
    VelnAudioProcessor p;
    prepare (p, 44100.0, 64);
    ParameterChangeCounter counter;
    p.addListener (&counter);

    juce::MidiBuffer midi;
    // Controller 64 is the sustain pedal, which acts on notes and not on a parameter.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 0);
    // Mostly neighbours of the mapped numbers: 8 follows 7, 13 comes just before 14 and 28 just
    // after 27.
    for (int cc : { 0, 8, 13, 28, 127 })
        midi.addEvent (juce::MidiMessage::controllerEvent (1, cc, 100), 1);
    // A controller message without its value byte. Its number is mapped, so reading a value
    // regardless would change parameter 0.
    const uint8_t shortController[] = { 0xB0, 7 };
    midi.addEvent (shortController, 2, 2);
    // With its top bit masked off, 0x87 would be 7 and would set parameter 0 to its maximum.
    const uint8_t highController[] = { 0xB0, 0x87, 0x7F };  // controller byte above 127
    midi.addEvent (highController, 3, 3);
    render (p, midi, 64);
    p.removeListener (&counter);

    EXPECT_TRUE (counter.changes.empty());
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (value (p, i), parameterDefaults[i]);
}

TEST (VelnAudioProcessor, AcceptsOneOrTwoOutputsAndNoInput)
{
    VelnAudioProcessor p;
    auto layout = [] (int ins, int outs)
    {
        juce::AudioProcessor::BusesLayout l;
        // Without inputs the layout has no input bus at all, not a bus with no channels.
        if (ins > 0)
            l.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (ins));
        l.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outs));
        return l;
    };
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (0, 2)));
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (0, 1)));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (0, 3)));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (0, 6)));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (2, 2)));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (1, 1)));
}

TEST (VelnAudioProcessor, ANoteSoundsInBothChannelsAndAOneChannelBufferGetsTheLeftHalf)
{
    auto play = [] (int outputs)
    {
        VelnAudioProcessor p;
        prepare (p, 44100.0, 512, outputs);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        juce::AudioBuffer<float> all (outputs, 4096);
        for (int block = 0; block < 8; ++block)
        {
            auto b = render (p, midi, 512, outputs);
            // The note is sent in the first block only; the other seven let it ring on.
            midi.clear();
            for (int c = 0; c < outputs; ++c)
                all.copyFrom (c, block * 512, b, c, 0, 512);
        }
        return all;
    };

    const auto stereo = play (2);
    const auto mono = play (1);
    EXPECT_TRUE (allFinite (stereo));
    EXPECT_GT (stereo.getMagnitude (0, 0, 4096), 0.01f);
    EXPECT_GT (stereo.getMagnitude (1, 0, 4096), 0.01f);
    // The single channel must equal the left one sample for sample. A mix of both channels would
    // fail here.
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (mono.getSample (0, i), stereo.getSample (0, i)) << i;
}

TEST (VelnAudioProcessor, MidiPositionsOutsideTheBlockAreMovedIntoIt)
{
    // Without moving, the early note would never be dispatched and would hold back the later one.
    VelnAudioProcessor p;
    prepare (p, 44100.0, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, 1.0f), -40);
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, 1.0f), 100);
    midi.addEvent (juce::MidiMessage::noteOn (1, 84, 1.0f), 10000);
    // One block of 256 frames must start all three notes, although only position 100 lies within
    // it.
    render (p, midi, 256);

    EXPECT_NE (p.getChannel().getVoiceForNote (48), nullptr);
    EXPECT_NE (p.getChannel().getVoiceForNote (72), nullptr);
    EXPECT_NE (p.getChannel().getVoiceForNote (84), nullptr);
}

TEST (VelnAudioProcessor, UnusableSampleRatesAreIgnoredAndAReportedRateChangeIsApplied)
{
    VelnAudioProcessor p;
    prepare (p, 48000.0, 128);
    EXPECT_EQ (p.getChannel().getSampleRate(), 48000.0);

    // A rate that is zero, negative or not finite leaves the previous rate in place.
    for (double bad :
         { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        p.prepareToPlay (bad, 128);
        EXPECT_EQ (p.getChannel().getSampleRate(), 48000.0);
    }

    // A rate change reported only through the processor's rate is picked up by the next block.
    p.setRateAndBufferSizeDetails (96000.0, 128);
    juce::MidiBuffer midi;
    render (p, midi, 128);
    EXPECT_EQ (p.getChannel().getSampleRate(), 96000.0);

    // NaN differs from every number, so a bare comparison with the current rate would take it for
    // a change. It must be turned down before that, with rendering going on at 96000.
    p.setRateAndBufferSizeDetails (std::numeric_limits<double>::quiet_NaN(), 128);
    const auto out = render (p, midi, 128);
    EXPECT_EQ (p.getChannel().getSampleRate(), 96000.0);
    EXPECT_TRUE (allFinite (out));
}

TEST (VelnAudioProcessor, AnEmptyBlockRendersNothingAndItsNotePlaysFromTheNextBlocksFirstFrame)
{
    VelnAudioProcessor p;
    prepare (p, 44100.0, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    juce::AudioBuffer<float> empty (2, 0);
    processLocked (p, empty, midi);
    EXPECT_EQ (p.getChannel().getVoiceForNote (60), nullptr) << "no frame to play it at yet";

    // Clearing the buffer ensures that note 60 can come only from what the processor kept.
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, 1.0f), 0);
    const auto out = render (p, midi, 512);
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (out.getMagnitude (0, 0, 512), 0.0f);
    const auto* kept = p.getChannel().getVoiceForNote (60);
    ASSERT_NE (kept, nullptr) << "the empty block's note was lost";
    EXPECT_TRUE (kept->isHeld());
    EXPECT_NE (p.getChannel().getVoiceForNote (64), nullptr);

    // Exactly as if both notes had come at the first frame of that block, the empty block's first.
    VelnAudioProcessor reference;
    // A second processor with the same set-up gives the expected samples. Note 60 is added first,
    // in the order in which the other processor received the notes.
    prepare (reference, 44100.0, 512);
    juce::MidiBuffer both;
    both.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    both.addEvent (juce::MidiMessage::noteOn (1, 64, 1.0f), 0);
    const auto expected = render (reference, both, 512);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (out.getSample (c, i), expected.getSample (c, i)) << "channel " << c << ", frame " << i;
}
