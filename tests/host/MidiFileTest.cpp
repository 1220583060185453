/*
 * Builds MIDI files byte by byte in memory and checks what the parser makes of them. The helpers
 * nest: events get an end-of-track marker, become a track chunk with its length, and follow a
 * header. A successful parse gives the channel messages of the tracks merged in time order, each
 * with its time in seconds from the start, worked out from the division and the tempo changes. A
 * failed one returns false, leaves an error text and keeps no events.
 */
#include "MidiFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// MIDI files store numbers with the highest byte first, so 6 becomes 00 00 00 06 on any machine.
void append32 (Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back (static_cast<uint8_t> ((v >> shift) & 0xFFu));
}

// The length is 6 for the three 16-bit fields. A division with its top bit clear is ticks per
// quarter note; with it set, the high byte is the negative frame rate and the low byte the ticks
// per frame.
Bytes header (uint16_t format, uint16_t tracks, uint16_t division)
{
    Bytes out{ 'M', 'T', 'h', 'd' };
    append32 (out, 6);
    out.push_back (static_cast<uint8_t> (format >> 8));
    out.push_back (static_cast<uint8_t> (format & 0xFF));
    out.push_back (static_cast<uint8_t> (tracks >> 8));
    out.push_back (static_cast<uint8_t> (tracks & 0xFF));
    out.push_back (static_cast<uint8_t> (division >> 8));
    out.push_back (static_cast<uint8_t> (division & 0xFF));
    return out;
}

// The id must have at least four characters, and only the first four are written. The length
// counts the body alone, not these eight leading bytes.
Bytes chunk (const char* id, const Bytes& body)
{
    Bytes out (id, id + 4);
    append32 (out, static_cast<uint32_t> (body.size()));
    out.insert (out.end(), body.begin(), body.end());
    return out;
}

Bytes track (const Bytes& events)
{
    return chunk ("MTrk", events);
}

// The chunks are not checked against the track count in the header, so a test can make the two
// disagree.
Bytes file (Bytes head, const std::vector<Bytes>& chunks)
{
    for (const Bytes& c : chunks)
        head.insert (head.end(), c.begin(), c.end());
    return head;
}

// Delta time 0, then the meta event 0x2F with length 0.
const Bytes kEndOfTrack{ 0x00, 0xFF, 0x2F, 0x00 };

// The marker falls on the tick of the last event, so a track closed this way lasts exactly until
// that event.
Bytes withEnd (Bytes events)
{
    events.insert (events.end(), kEndOfTrack.begin(), kEndOfTrack.end());
    return events;
}

// The bytes include the status even where the file left it out through running status.
struct Expected
{
    double seconds;
    Bytes bytes;
};

void expectEvents (const MidiFile& midi, const std::vector<Expected>& expected)
{
    // A failed assertion leaves only this helper, which is enough to keep the loop from indexing
    // past the shorter list.
    ASSERT_EQ (midi.events().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (midi.events()[i].seconds, expected[i].seconds, 1e-12) << "event " << i;
        EXPECT_EQ (midi.events()[i].bytes, expected[i].bytes) << "event " << i;
    }
}
}  // namespace

TEST (MidiFile, RunningStatusRepeatsTheLastStatusAtTheDefaultTempo)
{
    // 96 ticks per quarter at the default 120 bpm: 96 ticks are half a second.
    const Bytes data = file (header (0, 1, 96),
                             { track (withEnd ({ 0x00, 0x90, 60, 100, 0x60, 64, 90,        // running status note-on
                                                 0x60, 60, 0,                              // running status, velocity 0
                                                 0x00, 0xB0, 64, 127, 0x30, 64, 0 })) });  // running status controller
    MidiFile midi;
    ASSERT_TRUE (midi.parse (data.data(), data.size())) << midi.error();
    EXPECT_EQ (midi.format(), 0);
    EXPECT_EQ (midi.numTracks(), 1);
    // A note-on with velocity 0 is passed on as it is, not turned into a 0x80 note-off. The last
    // delta, 0x30, is 48 ticks or a quarter of a second.
    expectEvents (midi, { { 0.0, { 0x90, 60, 100 } },
                          { 0.5, { 0x90, 64, 90 } },
                          { 1.0, { 0x90, 60, 0 } },
                          { 1.0, { 0xB0, 64, 127 } },
                          { 1.25, { 0xB0, 64, 0 } } });
    EXPECT_NEAR (midi.durationSeconds(), 1.25, 1e-12);
}

// Deltas of 128 ticks or more take several bytes with seven bits each, the top bit saying that
// another follows: 0x83 0x60 is 3 * 128 + 96 = 480, and 0x87 0x40 is 7 * 128 + 64 = 960. The last
// event lies 1440 ticks, three quarters, after the tempo change at one second.
TEST (MidiFile, TempoChangesApplyFromTheirTickOn)
{
    // 480 ppq. Tempo 500000 us (0.5 s per quarter) until tick 960, then 250000 us.
    const Bytes data =
        file (header (0, 1, 480),
              { track (withEnd ({ 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0x90, 60, 100,  // tick 480
                                  0x83, 0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,                       // tick 960
                                  0x83, 0x60, 0x80, 60,   0,                                            // tick 1440
                                  0x87, 0x40, 0x90, 62,   1 })) });                                     // tick 2400
    MidiFile midi;
    ASSERT_TRUE (midi.parse (data.data(), data.size())) << midi.error();
    expectEvents (midi,
                  { { 0.5, { 0x90, 60, 100 } }, { 1.0 + 0.25, { 0x80, 60, 0 } }, { 1.0 + 3 * 0.25, { 0x90, 62, 1 } } });
}

TEST (MidiFile, FormatOneMergesTracksUnderTheConductorTempoMap)
{
    // Track 1 holds only tempo: 1 s per quarter from the start, 0.25 s per quarter from tick 200.
    const Bytes conductor =
        withEnd ({ 0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x81, 0x48, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90 });
    // The first 0x81 on the second row belongs to the delta, 128 + 72 = 200 ticks; the one after
    // 0x48 is a note-off status. Only the position tells them apart.
    const Bytes melody = withEnd ({ 0x64, 0x91, 72, 80,          // tick 100
                                    0x81, 0x48, 0x81, 72, 0 });  // tick 300
    // Program change and channel pressure carry one data byte. Reading two would swallow the next
    // delta and put the rest of the track out of step.
    const Bytes bass = withEnd ({ 0x00, 0xC2, 0x05,              // program change, 2 bytes
                                  0x64, 0xE2, 0x00, 0x60,        // pitch bend at tick 100, same tick as the melody
                                  0x81, 0x48, 0xD2, 0x40 });     // channel pressure at tick 300
    const Bytes data = file (header (1, 3, 100), { track (conductor), track (melody), track (bass) });

    MidiFile midi;
    ASSERT_TRUE (midi.parse (data.data(), data.size())) << midi.error();
    EXPECT_EQ (midi.format(), 1);
    // The conductor track counts although it yields no events.
    EXPECT_EQ (midi.numTracks(), 3);
    // Tick 300 = 2 s (200 ticks at 1 s per 100) + 100 ticks at 0.25 s per 100.
    expectEvents (midi, { { 0.0, { 0xC2, 0x05 } },
                          { 1.0, { 0x91, 72, 80 } },  // same tick: the earlier track first
                          { 1.0, { 0xE2, 0x00, 0x60 } },
                          { 2.25, { 0x81, 72, 0 } },
                          { 2.25, { 0xD2, 0x40 } } });
}

TEST (MidiFile, SystemExclusiveMetaAndUnknownChunksAreSkipped)
{
    const Bytes events = withEnd ({ 0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7,                                  // sysex
                                    0x00, 0x90, 60,   100,  0x00, 0xFF, 0x01, 0x04, 't', 'e', 'x', 't',  // text meta
                                    0x00, 62,   100,         // running status survives the meta event
                                    0x00, 0xF7, 0x01, 0x42,  // escape sequence
                                    0x00, 0xB0, 20,   5 });
    // The unknown chunk comes first and must not count as the one announced track. Its body has an
    // odd length and no padding, so the track starts right after its third byte.
    const Bytes data = file (header (0, 1, 96), { chunk ("XFIH", { 1, 2, 3 }), track (events) });
    MidiFile midi;
    ASSERT_TRUE (midi.parse (data.data(), data.size())) << midi.error();
    expectEvents (midi, { { 0.0, { 0x90, 60, 100 } }, { 0.0, { 0x90, 62, 100 } }, { 0.0, { 0xB0, 20, 5 } } });
}

// 25 * 40 gives 1000 ticks per second, and the delta 0x87 0x68 is 7 * 128 + 104 = 1000 ticks, so
// one second. The tempo event before it must have no effect.
TEST (MidiFile, SmpteDivisionCountsTicksPerFrame)
{
    // 25 frames per second (0xE7 = -25), 40 ticks per frame: one tick is 1 ms whatever the tempo.
    const Bytes data = file (
        header (0, 1, 0xE728),
        { track (withEnd ({ 0x00, 0xFF, 0x51, 0x03, 0x01, 0x00, 0x00, 0x87, 0x68, 0x90, 60, 100 })) });  // tick 1000
    MidiFile midi;
    ASSERT_TRUE (midi.parse (data.data(), data.size())) << midi.error();
    expectEvents (midi, { { 1.0, { 0x90, 60, 100 } } });
}

// The silence between the last note and the end marker counts. The markers are written out here
// because withEnd would put them at delta 0.
TEST (MidiFile, DurationIsTheLatestEndOfTrack)
{
    const Bytes data =
        file (header (1, 2, 96), { track ({ 0x00, 0x90, 60, 100, 0x60, 0xFF, 0x2F, 0x00 }),           // ends at 0.5 s
                                   track ({ 0x00, 0x90, 64, 100, 0x83, 0x00, 0xFF, 0x2F, 0x00 }) });  // 384 ticks: 2 s
    MidiFile midi;
    ASSERT_TRUE (midi.parse (data.data(), data.size())) << midi.error();
    EXPECT_NEAR (midi.durationSeconds(), 2.0, 1e-12);
}

TEST (MidiFile, EveryTruncationOfAValidFileIsRefusedWithAnError)
{
    // Two tracks are announced, so even a cut exactly between the tracks is an error. The other
    // cuts fall inside the header, the tempo, a pitch bend and a system exclusive message.
    const Bytes data =
        file (header (1, 2, 96),
              { track (withEnd ({ 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 })),
                track (withEnd ({ 0x00, 0x90, 60, 100, 0x60, 0xE0, 0x00, 0x40, 0x00, 0xF0, 0x01, 0xF7 })) });
    MidiFile midi;
    ASSERT_TRUE (midi.parse (data.data(), data.size())) << midi.error();
    // The object has just parsed the whole file, so the empty event list also shows that a failed
    // parse drops earlier results.
    for (size_t size = 0; size < data.size(); ++size)
    {
        EXPECT_FALSE (midi.parse (data.data(), size)) << "prefix of " << size << " bytes";
        EXPECT_FALSE (midi.error().empty());
        EXPECT_TRUE (midi.events().empty());
    }
    // A null pointer has to be refused before the size beside it is believed.
    EXPECT_FALSE (midi.parse (nullptr, 100));
}

TEST (MidiFile, MalformedFilesAreRefusedWithAnError)
{
    // Each entry breaks one rule. 0xE9 is -23, which is not one of the SMPTE rates 24, 25, 29 and
    // 30. A delta may have at most four bytes, and four with the top bit set ask for a fifth. The
    // long meta event claims 16 bytes where one is left, the system exclusive 127. In the last
    // case the unknown chunk does not make up for a missing track.
    const struct
    {
        const char* what;
        Bytes data;
    } cases[] = {
        { "no header", file ({ 'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96 }, {}) },
        { "format 2", file (header (2, 1, 96), { track (kEndOfTrack) }) },
        { "zero division", file (header (0, 1, 0), { track (kEndOfTrack) }) },
        { "unknown SMPTE rate", file (header (0, 1, 0xE928), { track (kEndOfTrack) }) },
        { "zero ticks per frame", file (header (0, 1, 0xE700), { track (kEndOfTrack) }) },
        { "five-byte delta", file (header (0, 1, 96), { track ({ 0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1 }) }) },
        { "data byte first", file (header (0, 1, 96), { track ({ 0x00, 60, 100 }) }) },
        { "status inside a message", file (header (0, 1, 96), { track ({ 0x00, 0x90, 60, 0x80 }) }) },
        { "short tempo", file (header (0, 1, 96), { track ({ 0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1 }) }) },
        { "meta longer than its track", file (header (0, 1, 96), { track ({ 0x00, 0xFF, 0x01, 0x10, 'a' }) }) },
        { "sysex longer than its track", file (header (0, 1, 96), { track ({ 0x00, 0xF0, 0x7F, 0x01 }) }) },
        { "system common status", file (header (0, 1, 96), { track ({ 0x00, 0xF2, 0x00, 0x00 }) }) },
        { "fewer tracks than announced", file (header (1, 3, 96), { track (kEndOfTrack), chunk ("XXXX", {}) }) },
    };
    for (const auto& c : cases)
    {
        MidiFile midi;
        EXPECT_FALSE (midi.parse (c.data.data(), c.data.size())) << c.what;
        EXPECT_FALSE (midi.error().empty()) << c.what;
    }
}

TEST (MidiFile, LoadReadsAFileAndReportsAMissingOne)
{
    const Bytes data = file (header (0, 1, 96), { track (withEnd ({ 0x00, 0x90, 60, 100 })) });
    const std::string path = ::testing::TempDir() + "veln_midifile_test.mid";
    // Binary mode, so that no byte is translated as a line ending on the way to disk.
    std::FILE* f = std::fopen (path.c_str(), "wb");
    ASSERT_NE (f, nullptr);
    std::fwrite (data.data(), 1, data.size(), f);
    std::fclose (f);

    MidiFile midi;
    EXPECT_TRUE (midi.load (path)) << midi.error();
    EXPECT_EQ (midi.events().size(), 1u);
    // Removing the file turns the same path into the missing one for the second load, whose
    // message must name it.
    std::remove (path.c_str());

    EXPECT_FALSE (midi.load (path));
    EXPECT_NE (midi.error().find (path), std::string::npos);
}
