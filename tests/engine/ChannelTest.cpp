/*
 * Exercises a Channel through TestChannel, which keeps the dispatched events, the parsed MIDI
 * calls and the parameter notices for inspection. Tests queue events or feed raw MIDI bytes, then
 * call beginBlock, which takes over the queue and sends the pending notices, and then render frame
 * by frame, which dispatches the events due, advances the parameter ramps and sums the voices. The
 * order matters: an event queued after beginBlock waits for the next one, and a render empties the
 * list of changed parameters.
 */
#include "TestChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using SynthBase::SynthEvent;

namespace
{

// The time is an offset in frames from the start of the block that takes the event, not an
// absolute position.
SynthEvent eventAt (int time, int tag)
{
    // The note carries a tag so that the dispatch order can be traced back to the queue order.
    return { SynthBase::pitchBend, time, tag, 0.0, 0.0 };
}

std::vector<int> dispatchedTags (const TestChannel& channel)
{
    std::vector<int> tags;
    for (const DispatchedEvent& d : channel.dispatched)
        tags.push_back (d.event.note);
    return tags;
}

std::vector<int> dispatchedFrames (const TestChannel& channel)
{
    std::vector<int> frames;
    for (const DispatchedEvent& d : channel.dispatched)
        frames.push_back (d.frame);
    return frames;
}

// Frames are passed to render as absolute positions, while events and the recorded frames count
// from blockStart. beginBlock has to come first, since events still in the queue are not seen by
// render.
void renderBlock (TestChannel& channel, int blockStart, int length)
{
    channel.beginBlock (blockStart);
    for (int i = 0; i < length; ++i)
        channel.render (blockStart + i);
}

}  // namespace

TEST (Channel, SynthEventsAreThirtyTwoBytesWithTheirTypeNumbers)
{
    EXPECT_EQ (32u, sizeof (SynthEvent));
    EXPECT_EQ (0u, static_cast<uint32_t> (SynthBase::noteOn));
    EXPECT_EQ (1u, static_cast<uint32_t> (SynthBase::noteOff));
    EXPECT_EQ (2u, static_cast<uint32_t> (SynthBase::sustain));
    EXPECT_EQ (3u, static_cast<uint32_t> (SynthBase::pitchBend));
}

// Construction itself sends one notice per parameter, in index order, so tests that count later
// notices clear the list first.
TEST (Channel, InitialisationDefinesEveryParameterAndNoticesItsPlainDefault)
{
    TestChannel channel (4);
    ASSERT_EQ (15u, channel.changeNotices.size());
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ (i, channel.changeNotices[static_cast<size_t> (i)].index);
        EXPECT_EQ (channel.parameters().plain (i).f, channel.changeNotices[static_cast<size_t> (i)].plain);
        EXPECT_EQ (parameterDefaults[i], channel.getParameterTarget (i));
    }
    // On a straight range of 0.03 to 3, this is 0.03 + 0.2 * 2.97 = 0.624, the plain value of a
    // normalised 0.2.
    EXPECT_NEAR (0.624f, channel.changeNotices[8].plain, 1e-6f);
    EXPECT_EQ (15u, channel.parameters().size());
    EXPECT_EQ (2, channel.getNumOutputChannels());
    EXPECT_EQ (0.0f, channel.getSustain());
    EXPECT_EQ (0, channel.getVoiceMode());
    EXPECT_EQ (0, channel.getQueuedCount());
    EXPECT_EQ (44100.0, channel.getSampleRate());
}

TEST (Channel, AFullQueueDropsTheNextEventUntilTheNextBlockEmptiesIt)
{
    TestChannel channel (1);
    for (int i = 0; i < SynthBase::Channel::queueCapacity; ++i)
        channel.queueEvent (eventAt (0, i));
    EXPECT_EQ (4096, channel.getQueuedCount());
    // The newest event is the one lost: the count stays at capacity and the 4096 already queued
    // are kept.
    channel.queueEvent (eventAt (0, 9999));
    EXPECT_EQ (4096, channel.getQueuedCount());

    // Taking the queue frees all its room at once, before a single event has been dispatched.
    channel.beginBlock (0);
    EXPECT_EQ (0, channel.getQueuedCount());
    // There is no limit per frame: one render dispatches all 4096 events of offset 0.
    channel.render (0);
    ASSERT_EQ (4096u, channel.dispatched.size());
    for (const DispatchedEvent& d : channel.dispatched)
        EXPECT_NE (9999, d.event.note);

    channel.queueEvent (eventAt (0, 1));
    EXPECT_EQ (1, channel.getQueuedCount());
}

TEST (Channel, EventsAreDispatchedAtTheirExactOffsetsInTimeOrder)
{
    TestChannel channel (1);
    channel.queueEvent (eventAt (5, 0));
    channel.queueEvent (eventAt (0, 1));
    channel.queueEvent (eventAt (3, 2));
    channel.queueEvent (eventAt (7, 3));

    // Sorting the times 5, 0, 3, 7 gives 0, 3, 5, 7, which turns the tags 0, 1, 2, 3 into 1, 2, 0,
    // 3.
    renderBlock (channel, 0, 8);
    EXPECT_EQ ((std::vector<int>{ 1, 2, 0, 3 }), dispatchedTags (channel));
    EXPECT_EQ ((std::vector<int>{ 0, 3, 5, 7 }), dispatchedFrames (channel));
}

TEST (Channel, OffsetsCountFromTheBlockStart)
{
    TestChannel channel (1);
    channel.queueEvent (eventAt (2, 0));
    // The event at offset 2 is due in render (1002), and its frame is recorded as 2.
    renderBlock (channel, 1000, 4);
    ASSERT_EQ (1u, channel.dispatched.size());
    EXPECT_EQ (2, channel.dispatched[0].frame);
}

TEST (Channel, SimultaneousEventsAreDispatchedTogetherInQueueOrder)
{
    TestChannel channel (1);
    // A key's note-off and note-on at one offset must come out in the host's order.
    channel.queueEvent ({ SynthBase::noteOff, 4, 60, 0.0, 1.0 });
    channel.queueEvent ({ SynthBase::noteOn, 4, 60, 0.0, 0.5 });
    channel.queueEvent ({ SynthBase::noteOn, 1, 62, 0.0, 0.5 });
    channel.queueEvent ({ SynthBase::noteOff, 4, 62, 0.0, 1.0 });

    // Only the note-on of key 62 moves forward, to offset 1. The three events at offset 4 keep
    // their queue order; if key 60's pair were swapped, the note-off would end the note that had
    // just started.
    renderBlock (channel, 0, 6);
    ASSERT_EQ (4u, channel.dispatched.size());
    EXPECT_EQ (SynthBase::noteOn, channel.dispatched[0].event.type);
    EXPECT_EQ (1, channel.dispatched[0].frame);
    EXPECT_EQ (SynthBase::noteOff, channel.dispatched[1].event.type);
    EXPECT_EQ (60, channel.dispatched[1].event.note);
    EXPECT_EQ (SynthBase::noteOn, channel.dispatched[2].event.type);
    EXPECT_EQ (60, channel.dispatched[2].event.note);
    EXPECT_EQ (62, channel.dispatched[3].event.note);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ (4, channel.dispatched[i].frame);
}

TEST (Channel, ALargeQueueSortsByTimeAndKeepsQueueOrderWithinEachTime)
{
    // Enough events for the merge passes, with many equal times; a fixed pseudo-random sequence.
    for (const int count : { 2, 15, 16, 17, 100, 1000, 4096 })
    {
        SCOPED_TRACE (count);
        TestChannel channel (1);
        // Unsigned arithmetic wraps in a defined way, so the sequence is the same on each
        // platform. Taking the high bits avoids the short cycles of the low ones in such a
        // generator.
        uint32_t state = 12345u;
        for (int i = 0; i < count; ++i)
        {
            state = state * 1103515245u + 12345u;
            // Times run from 0 to 36, so the 40 frames rendered below reach them all, and 4096
            // events share 37 times, which gives plenty of ties. The largest count is exactly the
            // queue's capacity, so nothing is dropped.
            channel.queueEvent (eventAt (static_cast<int> ((state >> 16) % 37u), i));
        }
        renderBlock (channel, 0, 40);
        ASSERT_EQ (static_cast<size_t> (count), channel.dispatched.size());
        for (size_t i = 1; i < channel.dispatched.size(); ++i)
        {
            const DispatchedEvent& a = channel.dispatched[i - 1];
            const DispatchedEvent& b = channel.dispatched[i];
            ASSERT_LE (a.event.time, b.event.time);
            if (a.event.time == b.event.time)
            {
                // The tag is the queue position, so rising tags within one time prove that the
                // sort is stable.
                ASSERT_LT (a.event.note, b.event.note) << "ties keep queue order";
            }
            ASSERT_EQ (b.event.time, b.frame);
        }
    }
}

TEST (Channel, EventsAtOrBeyondTheBlockLengthAreNeverDispatchedAndGoneAfterTheNextBlock)
{
    TestChannel channel (1);
    channel.queueEvent (eventAt (1, 0));
    channel.queueEvent (eventAt (8, 1));
    channel.queueEvent (eventAt (20, 2));
    // Frames 0 to 7 are rendered, so offset 8 is already one past the end.
    renderBlock (channel, 0, 8);
    EXPECT_EQ ((std::vector<int>{ 0 }), dispatchedTags (channel));

    // The next block starts from an empty list: the left-over events are not carried over.
    renderBlock (channel, 0, 32);
    // This block is long enough to reach offsets 8 and 20, so carried-over events would show up
    // here as tags 1 and 2.
    EXPECT_EQ ((std::vector<int>{ 0 }), dispatchedTags (channel));
}

TEST (Channel, ANegativeTimeEventIsNeverDispatchedAndHoldsBackTheRestOfItsBlock)
{
    TestChannel channel (1);
    channel.queueEvent (eventAt (2, 0));
    channel.queueEvent (eventAt (-1, 1));
    channel.queueEvent (eventAt (5, 2));
    // Sorted by time, -1 comes first. No frame has that offset, and as events leave strictly in
    // order, those at 2 and 5 stay stuck behind it.
    renderBlock (channel, 0, 8);
    EXPECT_TRUE (channel.dispatched.empty());

    channel.queueEvent (eventAt (3, 3));
    renderBlock (channel, 0, 8);
    EXPECT_EQ ((std::vector<int>{ 3 }), dispatchedTags (channel)) << "the blocked events were discarded";
}

TEST (Channel, EventsQueuedDuringABlockWaitForTheNextBlock)
{
    TestChannel channel (1);
    channel.beginBlock (0);
    channel.render (0);
    // Frame 1 has not been rendered yet, but the block took its events at beginBlock. The event
    // keeps offset 1 and is dispatched at that offset of the next block.
    channel.queueEvent (eventAt (1, 0));
    channel.render (1);
    EXPECT_TRUE (channel.dispatched.empty());
    renderBlock (channel, 0, 2);
    EXPECT_EQ ((std::vector<int>{ 0 }), dispatchedTags (channel));
}

// ---- MIDI parsing ----

struct MidiCase
{
    // The high four bits give the kind of message and the low four the MIDI channel from 0: 0x93
    // is a note-on for channel 3.
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    RecordedCall::Kind kind;
    int midiChannel;
    // The key or the controller number; a pitch bend has none and reports 0.
    int number;
    // Velocities and controller values are the data byte divided by 127, which exceeds 1 for a
    // byte above 127. A bend runs from -1 to 1.
    float value;
};

TEST (Channel, MidiMessagesBecomeNoteBendAndControllerCalls)
{
    const MidiCase cases[] = {
        { 0x90, 60, 127, RecordedCall::noteOn, 0, 60, 1.0f },
        { 0x93, 69, 64, RecordedCall::noteOn, 3, 69, 64.0f / 127.0f },
        { 0x9F, 0, 1, RecordedCall::noteOn, 15, 0, 1.0f / 127.0f },
        { 0x90, 60, 0, RecordedCall::noteOff, 0, 60, 1.0f },  // velocity 0 is a note-off at full velocity
        { 0x85, 127, 0, RecordedCall::noteOff, 5, 127, 0.0f },
        { 0x80, 61, 100, RecordedCall::noteOff, 0, 61, 100.0f / 127.0f },
        { 0xB0, 64, 64, RecordedCall::controlChange, 0, 64, 64.0f / 127.0f },
        { 0xB2, 64, 63, RecordedCall::controlChange, 2, 64, 63.0f / 127.0f },
        { 0xB0, 7, 127, RecordedCall::controlChange, 0, 7, 1.0f },
        { 0xB0, 200, 255, RecordedCall::controlChange, 0, 200, 255.0f / 127.0f },  // bytes arrive unmasked
        { 0xE0, 0x00, 0x00, RecordedCall::pitchBend, 0, 0, -1.0f },
        { 0xE1, 0x7F, 0x7F, RecordedCall::pitchBend, 1, 0, 1.0f },
    };
    for (const MidiCase& c : cases)
    {
        // The bytes are converted to int because a stream would print a uint8_t as a character.
        SCOPED_TRACE (testing::Message() << std::hex << int (c.status) << " " << int (c.data1) << " " << int (c.data2));
        TestChannel channel (1);
        // The time 17 and the lock flag are arbitrary but distinct from defaults, to show that
        // both are handed on unchanged.
        channel.handleMidi (c.status, c.data1, c.data2, 17, true);
        ASSERT_EQ (1u, channel.calls.size());
        const RecordedCall& call = channel.calls[0];
        EXPECT_EQ (c.kind, call.kind);
        EXPECT_EQ (c.midiChannel, call.midiChannel);
        EXPECT_EQ (c.number, call.number);
        EXPECT_EQ (c.value, call.value);
        EXPECT_EQ (17, call.time);
        EXPECT_TRUE (call.alreadyLocked);
    }
}

TEST (Channel, TheBendCentreIsJustAboveZeroAndControllerSixtyFourStraddlesHalf)
{
    TestChannel channel (1);
    channel.handleMidi (0xE0, 0x00, 0x40, 0, false);
    channel.handleMidi (0xB0, 64, 64, 0, false);
    channel.handleMidi (0xB0, 64, 63, 0, false);
    ASSERT_EQ (3u, channel.calls.size());
    // A bend joins two 7-bit bytes, the second one being the high part: 0x40 * 128 + 0 = 8192.
    // Spread over 0 to 16383 this is 2 * 8192 / 16383 - 1 = 1 / 16383, about 0.000061, so code
    // must not expect a centred wheel to give exactly 0.
    EXPECT_NEAR (0.000061f, channel.calls[0].value, 0.0000005f);
    EXPECT_GT (channel.calls[0].value, 0.0f);
    // 64 / 127 is about 0.504 and 63 / 127 about 0.496, so a comparison with 0.5 separates pedal
    // down from pedal up.
    EXPECT_NEAR (0.504f, channel.calls[1].value, 0.0005f);
    EXPECT_NEAR (0.496f, channel.calls[2].value, 0.0005f);
}

TEST (Channel, OtherMidiKindsAndNotesAbove127AreIgnored)
{
    TestChannel channel (1);
    // The data bytes would make a valid note, so it is the status alone that gets these messages
    // ignored.
    for (const int status : { 0x00, 0x40, 0x7F, 0xA0, 0xC0, 0xD0, 0xF0, 0xF8, 0xFF })
        channel.handleMidi (static_cast<uint8_t> (status), 60, 100, 0, true);
    for (const int note : { 128, 200, 255 })
    {
        channel.handleMidi (0x90, static_cast<uint8_t> (note), 100, 0, true);
        // Velocity 0 takes the note-off path, which must refuse the key as well. Controllers
        // differ: number 200 is accepted in the table above.
        channel.handleMidi (0x90, static_cast<uint8_t> (note), 0, 0, true);
        channel.handleMidi (0x80, static_cast<uint8_t> (note), 100, 0, true);
    }
    EXPECT_TRUE (channel.calls.empty());
    EXPECT_EQ (0, channel.getQueuedCount());
}

// ---- Locking ----

TEST (Channel, TheQueueLockIsReEnteredInsideTheHostsLockAndBalancedAtTheEnd)
{
    // Counts each acquisition and the nesting depth. Since the channel takes the lock again while
    // the host holds it, a real lock passed here must be recursive.
    CountingLock lock;
    TestChannel channel (4, &CountingLock::function, &lock);
    EXPECT_EQ (0, lock.acquisitions) << "construction takes no lock";

    // A block as the processor runs it: the host's callback lock is held throughout.
    CountingLock::function (true, &lock);
    channel.handleMidi (0x90, 60, 100, 0, true);
    channel.handleMidi (0x80, 60, 100, 3, true);
    // The single acquisition is the host's own. Without the flag, the two notes would have raised
    // the count to 3.
    EXPECT_EQ (1, lock.acquisitions) << "note events honour alreadyLocked";
    channel.handleMidi (0xE0, 0x00, 0x40, 1, true);
    channel.handleMidi (0xB0, 64, 127, 2, true);
    EXPECT_EQ (3, lock.acquisitions) << "bend and sustain take the lock again";
    // One level is the host's and one the channel's; the channel never nests its own acquisitions.
    EXPECT_EQ (2, lock.maxDepth);
    channel.beginBlock (0);
    EXPECT_EQ (4, lock.acquisitions) << "taking the queue takes the lock";
    for (int i = 0; i < 4; ++i)
        channel.render (i);
    CountingLock::function (false, &lock);

    // The messages were sent for offsets 0, 3, 1 and 2, so the four rendered frames dispatch them
    // all.
    EXPECT_EQ (4u, channel.dispatched.size());
    EXPECT_EQ (0, lock.depth);
    EXPECT_EQ (lock.acquisitions, lock.releases);
    EXPECT_FALSE (lock.releasedUnheld);

    // From another thread's point of view: a queued event takes the lock itself; an empty block takes none.
    channel.queueEvent (eventAt (0, 0));
    EXPECT_EQ (5, lock.acquisitions);
    EXPECT_EQ (0, lock.depth);
    channel.beginBlock (0);
    channel.beginBlock (0);
    // Only the first beginBlock found an event to take; the second saw an empty queue and added
    // nothing to the count.
    EXPECT_EQ (6, lock.acquisitions);
    EXPECT_EQ (0, lock.depth);
    EXPECT_FALSE (lock.releasedUnheld);
}

// ---- Parameters through the channel ----

TEST (Channel, EachBlockSendsOneNoticePerChangedParameterInTheOrderOfChange)
{
    TestChannel channel (1);
    channel.changeNotices.clear();
    for (int i = 14; i >= 0; --i)
        channel.setParameterRamped (i, 1.0f, 0.01);
    // Parameter 3 is already listed, so this second change adds no notice and does not move it: it
    // stays at position 14 - 3 = 11.
    channel.setParameterRamped (3, 0.0f, 0.01);
    channel.beginBlock (0);

    ASSERT_EQ (15u, channel.changeNotices.size());
    for (int n = 0; n < 15; ++n)
    {
        const int index = 14 - n;
        EXPECT_EQ (index, channel.changeNotices[static_cast<size_t> (n)].index);
        // The ramps have not advanced yet: the notice carries the smoothed plain value.
        EXPECT_EQ (channel.parameters().plain (index).f, channel.changeNotices[static_cast<size_t> (n)].plain);
    }
    // Sending the notices also empties the list, which is why the second beginBlock below has
    // nothing to send.
    EXPECT_EQ (0u, channel.parameters().changed().count);

    channel.changeNotices.clear();
    channel.beginBlock (0);
    EXPECT_TRUE (channel.changeNotices.empty());
}

TEST (Channel, EveryFrameEmptiesTheChangedList)
{
    TestChannel channel (1);
    channel.changeNotices.clear();
    channel.setParameterImmediate (5, 0.9f);
    // Rendering clears the list without sending anything, so a change is announced only if
    // beginBlock comes before the next render.
    channel.render (0);
    channel.beginBlock (0);
    EXPECT_TRUE (channel.changeNotices.empty());
}

TEST (Channel, RenderingAdvancesRampsByOneSamplePerFrame)
{
    // At 1000 Hz a ramp of 0.01 s takes 10 frames, so going from 0 to 1 moves by 0.1 per frame.
    TestChannel channel (1, nullptr, nullptr, 1000.0);
    channel.setParameterImmediate (3, 0.0f);
    channel.setParameterRamped (3, 1.0f, 0.01);  // 10 frames
    // The target changes at once, while the plain value stays at the start of the ramp until
    // frames are rendered.
    EXPECT_EQ (1.0f, channel.getParameterTarget (3));
    EXPECT_EQ (0.0f, channel.getParameterPlain (3).f);
    channel.beginBlock (0);
    for (int i = 0; i < 5; ++i)
        channel.render (i);
    EXPECT_NEAR (0.5f, channel.getParameterPlain (3).f, 1e-6f);
    // Passing true reads the smoothed value, halfway after five frames; false reads the target.
    EXPECT_NEAR (0.5f, channel.getParameterNormalized (3, true), 1e-6f);
    EXPECT_EQ (1.0f, channel.getParameterNormalized (3, false));
    for (int i = 5; i < 11; ++i)
        channel.render (i);
    // Eleven frames have run, one more than the ramp needs. The exact comparison shows that it
    // ends on the target itself, without the rounding error of repeated additions.
    EXPECT_EQ (1.0f, channel.getParameterPlain (3).f);
}

TEST (Channel, PlainSettersGoThroughTheParametersCurve)
{
    TestChannel channel (1, nullptr, nullptr, 1000.0);
    const int resonance = 8;  // 0.03 .. 3
    channel.setPlainParameterImmediate (resonance, ParameterValue::fromFloat (1.515f));
    // The midpoint of the range: (1.515 - 0.03) / 2.97 = 0.5.
    EXPECT_NEAR (0.5f, channel.getParameterTarget (resonance), 1e-6f);
    EXPECT_NEAR (1.515f, channel.getParameterPlain (resonance).f, 1e-6f);

    channel.setPlainParameterRamped (resonance, ParameterValue::fromFloat (3.0f), 0.01);
    EXPECT_NEAR (1.0f, channel.getParameterTarget (resonance), 1e-6f);
    // No frame has been rendered since the ramp began, so only the target has moved.
    EXPECT_NEAR (1.515f, channel.getParameterPlain (resonance).f, 1e-6f);
}

TEST (Channel, ASampleRateChangeJumpsEveryParameterToItsTargetWhileTheSameRateChangesNothing)
{
    TestChannel channel (1);
    channel.setParameterImmediate (4, 0.0f);
    channel.setParameterRamped (4, 1.0f, 1.0);
    channel.beginBlock (0);
    for (int i = 0; i < 10; ++i)
        channel.render (i);
    // Ten frames of a one second ramp at 44100 Hz come to only about 0.0002, which is enough to
    // tell a running ramp from either end.
    const float midway = channel.getParameterPlain (4).f;
    ASSERT_GT (midway, 0.0f);
    ASSERT_LT (midway, 1.0f);

    channel.setSampleRate (44100.0);
    EXPECT_EQ (midway, channel.getParameterPlain (4).f);
    EXPECT_EQ (1u, channel.parameters().entry (4).rampActive);

    // A ramp's length in frames depends on the sample rate, so a new rate ends the running ramp at
    // its target instead of continuing it at the wrong speed.
    channel.setSampleRate (48000.0);
    EXPECT_EQ (48000.0, channel.getSampleRate());
    EXPECT_EQ (48000.0f, channel.parameters().getSampleRate());
    EXPECT_EQ (1.0f, channel.getParameterPlain (4).f);
    EXPECT_EQ (0u, channel.parameters().entry (4).rampActive);

    // NaN is never equal, so it is stored like any new rate.
    channel.setSampleRate (std::nan (""));
    // Tested with isnan because an equality check fails for NaN even when it was stored.
    EXPECT_TRUE (std::isnan (channel.getSampleRate()));
}

// ---- Voices through rendering ----

TEST (Channel, AFrameIsTheSumOfEveryActiveVoiceAddedToWhatTheCallerPassed)
{
    // Each test voice adds its id on the left and minus its id on the right, so the sum tells
    // which voices sound: 7 + 6 = 13, and 18 once voice 5 joins.
    TestChannel channel (8);
    channel.queueEvent ({ SynthBase::noteOn, 0, 60, 0.0, 1.0 });
    channel.queueEvent ({ SynthBase::noteOn, 0, 64, 0.0, 1.0 });
    channel.queueEvent ({ SynthBase::noteOn, 1, 67, 0.0, 1.0 });
    channel.beginBlock (0);
    // The last voice added (id 7) is taken first, then 6, then 5.
    EXPECT_EQ ((std::vector<float>{ 13.0f, -13.0f }), channel.render (0));
    EXPECT_EQ ((std::vector<float>{ 18.0f, -18.0f }), channel.render (1));

    float frame[2] = { 0.5f, 0.25f };
    // The caller's frame is added to, not overwritten: 0.5 + 18 = 18.5 and 0.25 - 18 = -17.75. A
    // caller that wants the voices alone must clear it first.
    channel.renderFrame (2, frame);
    EXPECT_EQ (18.5f, frame[0]);
    EXPECT_EQ (-17.75f, frame[1]);
}

TEST (Channel, AFinishingVoiceStillAddsItsLastFrameAndIsFreeFromTheNextFrameOn)
{
    TestChannel channel (4);
    channel.queueEvent ({ SynthBase::noteOn, 0, 60, 0.0, 1.0 });
    channel.queueEvent ({ SynthBase::noteOff, 2, 60, 0.0, 1.0 });
    // With four voices, the last one, id 3, is the first to be taken, so it can be prepared before
    // the note-on is dispatched.
    TestVoice& v = channel.voice (3);
    v.releaseFrames = 1;  // one frame of release after the stop, then finished
    channel.beginBlock (0);
    EXPECT_EQ (3.0f, channel.render (0)[0]);
    EXPECT_EQ (3.0f, channel.render (1)[0]);
    EXPECT_EQ (3.0f, channel.render (2)[0]);  // stopped here, first frame of release
    EXPECT_FALSE (v.isInFreeList());
    EXPECT_EQ (3.0f, channel.render (3)[0]);  // finishing frame still counts
    EXPECT_TRUE (v.isInFreeList());
    // A finished voice returns to the head of the free list, so it is the next one to be taken.
    EXPECT_EQ (&v, channel.getVoicePool().getFreeHead());
    EXPECT_EQ (nullptr, channel.getVoicePool().getActiveHead());
    EXPECT_EQ (0.0f, channel.render (4)[0]);
    // Frames 0 to 3 were rendered; frame 4 no longer reached the voice.
    EXPECT_EQ (4, v.framesRendered);
}

TEST (Channel, DestructionDeletesEveryVoice)
{
    // Declared outside the channel's scope because the voices count into it while they are being
    // destroyed.
    int deletions = 0;
    {
        TestChannel channel (5);
        EXPECT_EQ (5u, channel.getVoicePool().getVoices().size());
        for (int i = 0; i < 5; ++i)
            channel.voice (i).deletionCounter = &deletions;
        // One voice is sounding and four are free when the channel goes away, so both kinds have
        // to be deleted, each exactly once.
        channel.queueEvent ({ SynthBase::noteOn, 0, 60, 0.0, 1.0 });
        renderBlock (channel, 0, 1);
    }
    EXPECT_EQ (5, deletions);
}
