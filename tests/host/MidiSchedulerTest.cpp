/*
 * Checks how timed MIDI events become frame positions and are handed out block by block. Each test
 * builds a scheduler from a list of times and a sample rate, then compares its positions, or the
 * messages of a block, with frames worked out by hand. A block is named by its start frame and
 * length, and its messages carry offsets from that start.
 */
#include "MidiScheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The note number counts up from 60, so the second byte of a message tells which time it came
// from: the third time carries note 62.
std::vector<MidiFileEvent> eventsAt (const std::vector<double>& seconds)
{
    std::vector<MidiFileEvent> events;
    uint8_t note = 60;
    for (double s : seconds)
        events.push_back ({ s, { 0x90, note++, 100 } });
    return events;
}
}  // namespace

TEST (MidiScheduler, PlacesEventsAtTheirFrameInsideTheirBlock)
{
    // At 44100 Hz: frames 0, 511, 512, 22050 and 44100 (a file time such as 0.5 s lands on its frame).
    const MidiScheduler scheduler (eventsAt ({ 0.0, 511.0 / 44100.0, 512.0 / 44100.0, 0.5, 1.0 }), 44100.0);
    EXPECT_EQ (scheduler.positions(), (std::vector<int64_t>{ 0, 511, 512, 22050, 44100 }));

    const auto first = scheduler.block (0, 512);
    ASSERT_EQ (first.size(), 2u);
    EXPECT_EQ (first[0].deltaFrames, 0);
    EXPECT_EQ (first[1].deltaFrames, 511);
    EXPECT_EQ (first[1].bytes, (std::vector<uint8_t>{ 0x90, 61, 100 }));

    const auto second = scheduler.block (512, 512);
    ASSERT_EQ (second.size(), 1u);
    EXPECT_EQ (second[0].deltaFrames, 0);
    EXPECT_EQ (second[0].bytes[1], 62);

    // 22050 = 43 * 512 + 34; 44100 = 86 * 512 + 68.
    const auto middle = scheduler.block (43 * 512, 512);
    ASSERT_EQ (middle.size(), 1u);
    EXPECT_EQ (middle[0].deltaFrames, 34);
    const auto last = scheduler.block (86 * 512, 512);
    ASSERT_EQ (last.size(), 1u);
    EXPECT_EQ (last[0].deltaFrames, 68);

    // Frames 1024 to 1535 lie between the events at 512 and 22050. A block of zero frames is empty
    // even though an event sits on frame 0.
    EXPECT_TRUE (scheduler.block (1024, 512).empty());
    EXPECT_TRUE (scheduler.block (0, 0).empty());
}

TEST (MidiScheduler, TimesBetweenFramesGoToTheNearestFrame)
{
    const double rate = 44100.0;
    // 999.6 rounds up and 1000.4 rounds down, so two events share frame 1000. Truncation would put
    // the first at 999.
    const MidiScheduler scheduler (eventsAt ({ 999.6 / rate, 1000.4 / rate, 1700.6 / rate, 2000.49 / rate }), rate);
    EXPECT_EQ (scheduler.positions(), (std::vector<int64_t>{ 1000, 1000, 1701, 2000 }));
}

TEST (MidiScheduler, EveryEventIsHandedOutExactlyOnceWhateverTheBlockSize)
{
    std::vector<double> times;
    for (int i = 0; i < 200; ++i)
        times.push_back (0.0137 * i);
    // At 48000 Hz the times are 657.6 frames apart, so events fall at shifting offsets and the
    // smaller sizes also meet empty blocks.
    const MidiScheduler scheduler (eventsAt (times), 48000.0);
    for (int32_t block : { 1, 7, 64, 512, 4096 })
    {
        std::vector<int64_t> seen;
        for (int64_t start = 0; start < scheduler.framesToCover (0.0); start += block)
            for (const auto& m : scheduler.block (start, block))
            {
                EXPECT_GE (m.deltaFrames, 0);
                EXPECT_LT (m.deltaFrames, block);
                seen.push_back (start + m.deltaFrames);
            }
        EXPECT_EQ (seen, scheduler.positions()) << "block " << block;
    }
}

TEST (MidiScheduler, SimultaneousEventsKeepTheirOrderAndTheLengthCoversTheFile)
{
    // 0.25 s at 1000 Hz is frame 250, which is offset 50 in the block that starts at 200.
    const MidiScheduler scheduler (eventsAt ({ 0.25, 0.25, 0.25 }), 1000.0);
    const auto block = scheduler.block (200, 100);
    ASSERT_EQ (block.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (block[i].deltaFrames, 50);
        EXPECT_EQ (block[i].bytes[1], static_cast<uint8_t> (60 + i));
    }
    EXPECT_EQ (scheduler.framesToCover (0.0), 251);      // the last event's frame is inside
    EXPECT_EQ (scheduler.framesToCover (2.0001), 2001);  // a duration rounds up to whole frames
}
