/*
 * Decodes a MIDI file in two stages, because a tempo change in a later track can alter the timing
 * of events already read. The first stage walks the chunks and collects channel messages and tempo
 * changes with their absolute ticks. The second sorts the tempo changes into segments of constant
 * speed, then sorts the messages and converts their ticks to seconds through those segments. Each
 * read is checked against the bounds of the file or its chunk, and an error at any point discards
 * the events gathered so far.
 */
#include "MidiFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace
{
constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;  // 120 beats per minute

struct RawEvent
{
    uint64_t tick = 0;
    std::vector<uint8_t> bytes;
};

struct TempoChange
{
    uint64_t tick = 0;
    uint32_t microsecondsPerQuarter = kDefaultMicrosecondsPerQuarter;
};

/** Bounds-checked big-endian reading over [pos, end). */
struct Reader
{
    // Both positions are offsets from the start of the whole file, even in a reader limited to one
    // track, so error messages can give file positions.
    const uint8_t* data;
    size_t pos;
    size_t end;

    // Compares with the remaining length, since pos + count could wrap for a huge count; this
    // relies on pos never exceeding end.
    bool has (size_t count) const { return count <= end - pos; }

    bool byte (uint8_t& out)
    {
        if (!has (1))
            return false;
        out = data[pos++];
        return true;
    }

    // Reads at most four bytes into out, most significant first; when too few remain, pos stays
    // where it was.
    bool be (size_t count, uint32_t& out)
    {
        if (!has (count))
            return false;
        out = 0;
        for (size_t i = 0; i < count; ++i)
            out = (out << 8) | data[pos++];
        return true;
    }

    /** A variable-length quantity: at most four bytes, seven bits each. */
    bool vlq (uint32_t& out)
    {
        // The high bit marks that another byte follows: 0x81 0x48 gives (1 << 7) | 0x48 = 200. A
        // fourth byte that still has it set is refused.
        out = 0;
        for (int i = 0; i < 4; ++i)
        {
            uint8_t b = 0;
            if (!byte (b))
                return false;
            out = (out << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0)
                return true;
        }
        return false;
    }
};
}  // namespace

bool MidiFile::fail (const std::string& message)
{
    errorText = message;
    eventList.clear();
    duration = 0.0;
    return false;
}

bool MidiFile::load (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (!in)
        return fail ("cannot open MIDI file " + path);
    const std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return fail ("cannot read MIDI file " + path);
    // parse leaves its reason in errorText; the path is put in front of it here, as parse knows
    // only the bytes.
    if (!parse (bytes.data(), bytes.size()))
        return fail (path + ": " + errorText);
    return true;
}

bool MidiFile::parse (const uint8_t* data, size_t size)
{
    errorText.clear();
    eventList.clear();
    duration = 0.0;
    fileFormat = 0;
    trackCount = 0;
    if (data == nullptr)
        size = 0;

    Reader file{ data, 0, size };
    uint32_t headerLength = 0, format = 0, tracks = 0, division = 0;
    // Eight bytes hold the chunk's tag and its length; the size test comes first because the tag
    // is read straight from data.
    if (!file.has (8) || std::string (reinterpret_cast<const char*> (data), 4) != "MThd")
        return fail ("not a MIDI file (no MThd header)");
    file.pos = 4;
    if (!file.be (4, headerLength) || headerLength < 6 || !file.has (headerLength))
        return fail ("truncated MIDI header");
    // The length may exceed the six bytes used here; the rest is skipped. The check above covers
    // the three reads below, so their results need no test.
    const size_t afterHeader = file.pos + headerLength;
    file.be (2, format);
    file.be (2, tracks);
    file.be (2, division);
    file.pos = afterHeader;
    if (format > 1)
        return fail ("MIDI file format " + std::to_string (format) + " is not supported (only 0 and 1)");

    // Seconds per tick for SMPTE division; for a quarter-note division the tempo map decides.
    double smpteSecondsPerTick = 0.0;
    if ((division & 0x8000u) != 0)
    {
        // The upper byte is the negated frame rate in two's complement. A division of 0xE728 gives
        // 256 - 231 = 25 frames of 0x28 = 40 ticks each, so one tick lasts 1 ms.
        const int framesPerSecond = 256 - static_cast<int> (division >> 8);
        const uint32_t ticksPerFrame = division & 0xFFu;
        double rate = 0.0;
        switch (framesPerSecond)
        {
            case 24:
                rate = 24.0;
                break;
            case 25:
                rate = 25.0;
                break;
            case 29:
                // The code 29 stands for the 29.97 drop-frame rate, which is exactly 30000 / 1001.
                rate = 30000.0 / 1001.0;
                break;
            case 30:
                rate = 30.0;
                break;
            default:
                return fail ("unknown SMPTE frame rate in MIDI header");
        }
        if (ticksPerFrame == 0)
            return fail ("zero ticks per SMPTE frame in MIDI header");
        smpteSecondsPerTick = 1.0 / (rate * static_cast<double> (ticksPerFrame));
    }
    else if (division == 0)
    {
        return fail ("zero ticks per quarter note in MIDI header");
    }

    std::vector<RawEvent> raw;
    std::vector<TempoChange> tempos;
    uint64_t lastTick = 0;

    // The counter moves only after an MTrk chunk, so skipped chunks do not use up the header's
    // track count. Each pass still consumes at least eight bytes or fails, so the loop ends.
    for (uint32_t track = 0; track < tracks;)
    {
        uint32_t chunkLength = 0;
        if (!file.has (8))
            return fail ("truncated: track " + std::to_string (track + 1) + " of " + std::to_string (tracks) +
                         " missing");
        const std::string chunkId (reinterpret_cast<const char*> (data + file.pos), 4);
        file.pos += 4;
        file.be (4, chunkLength);
        if (!file.has (chunkLength))
            return fail ("truncated chunk at byte " + std::to_string (file.pos - 8));
        // The track gets its own reader, so an event cannot run on into the next chunk. The file
        // reader moves past the chunk at once and stays right even when the track ends early.
        Reader t{ data, file.pos, file.pos + chunkLength };
        file.pos += chunkLength;
        if (chunkId != "MTrk")
            continue;  // unknown chunks are allowed and skipped

        uint64_t tick = 0;
        // 0 means that this track has had no channel message yet; running status does not carry
        // over from one track to the next.
        uint8_t running = 0;
        while (t.pos < t.end)
        {
            uint32_t delta = 0;
            uint8_t status = 0;
            if (!t.vlq (delta) || !t.byte (status))
                return fail ("truncated event in track " + std::to_string (track + 1));
            tick += delta;
            // Counts every event, meta and end-of-track included, so silence before the end marker
            // is part of the duration.
            lastTick = std::max (lastTick, tick);

            if (status < 0x80)
            {
                if (running == 0)
                    return fail ("data byte without status at byte " + std::to_string (t.pos - 1));
                // After 90 3C 40, the bytes 00 3E 40 are a delta of 0 and another note-on: 3E was
                // read as the status, so step back and reuse 90.
                --t.pos;  // running status: this byte is the first data byte
                status = running;
            }

            if (status == 0xFF)
            {
                uint8_t type = 0;
                uint32_t length = 0;
                if (!t.byte (type) || !t.vlq (length) || !t.has (length))
                    return fail ("truncated meta event in track " + std::to_string (track + 1));
                if (type == 0x51)
                {
                    if (length < 3)
                        return fail ("short tempo event in track " + std::to_string (track + 1));
                    // Three big-endian bytes of microseconds per quarter note: 07 A1 20 is 500000,
                    // or 120 beats per minute.
                    const uint32_t tempo =
                        (uint32_t{ data[t.pos] } << 16) | (uint32_t{ data[t.pos + 1] } << 8) | data[t.pos + 2];
                    tempos.push_back ({ tick, tempo });
                }
                // Skips by the stated length, which also passes over unused types and surplus
                // tempo bytes.
                t.pos += length;
                if (type == 0x2F)
                    break;
            }
            else if (status == 0xF0 || status == 0xF7)
            {
                uint32_t length = 0;
                if (!t.vlq (length) || !t.has (length))
                    return fail ("truncated system exclusive event in track " + std::to_string (track + 1));
                t.pos += length;
            }
            else if (status >= 0xF1)
            {
                return fail ("unexpected status byte in track " + std::to_string (track + 1));
            }
            else
            {
                const uint8_t kind = status & 0xF0u;
                const size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                RawEvent event;
                event.tick = tick;
                event.bytes.push_back (status);
                for (size_t i = 0; i < dataBytes; ++i)
                {
                    uint8_t b = 0;
                    if (!t.byte (b))
                        return fail ("truncated channel message in track " + std::to_string (track + 1));
                    if (b >= 0x80)
                        return fail ("status byte inside a channel message in track " + std::to_string (track + 1));
                    event.bytes.push_back (b);
                }
                raw.push_back (std::move (event));
                // Set only here, so the running status is always a channel status and meta or
                // exclusive events leave it unchanged.
                running = status;
            }
        }
        ++track;
    }

    // The tempo map: segments that start at a tick with the seconds elapsed until then.
    std::stable_sort (tempos.begin(), tempos.end(),
                      [] (const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    struct Segment
    {
        uint64_t tick;
        double seconds;
        double secondsPerTick;
    };
    std::vector<Segment> segments;
    const double ticksPerQuarter = static_cast<double> (division);
    // The default tempo holds from tick 0 until the first change. This entry also guarantees that
    // each tick has a segment at or before it.
    segments.push_back ({ 0, 0.0, kDefaultMicrosecondsPerQuarter / 1.0e6 / ticksPerQuarter });
    if (smpteSecondsPerTick > 0.0)
    {
        // Under SMPTE division a tick has a fixed length, so this replaces the quarter-note value
        // and the collected tempo changes are ignored.
        segments.back().secondsPerTick = smpteSecondsPerTick;
    }
    else
    {
        for (const TempoChange& change : tempos)
        {
            const Segment& previous = segments.back();
            // With 480 ticks per quarter, a change to 250000 at tick 960 starts at 960 * 0.5 / 480
            // = 1 s, and tick 1440 then falls at 1.25 s. Compute this before push_back, which may
            // move the segment that previous refers to.
            const double start =
                previous.seconds + static_cast<double> (change.tick - previous.tick) * previous.secondsPerTick;
            segments.push_back ({ change.tick, start, change.microsecondsPerQuarter / 1.0e6 / ticksPerQuarter });
        }
    }
    const auto toSeconds = [&segments] (uint64_t tick)
    {
        // The last segment starting at or before the tick; of several at one tick, the last wins.
        auto it = std::upper_bound (segments.begin(), segments.end(), tick,
                                    [] (uint64_t value, const Segment& s) { return value < s.tick; });
        // upper_bound cannot return begin, because the first segment starts at tick 0, so it - 1
        // is valid.
        const Segment& s = *(it - 1);
        return s.seconds + static_cast<double> (tick - s.tick) * s.secondsPerTick;
    };

    // Tracks were read one after another, so a stable sort by tick keeps track order, then file order.
    std::stable_sort (raw.begin(), raw.end(), [] (const RawEvent& a, const RawEvent& b) { return a.tick < b.tick; });
    eventList.reserve (raw.size());
    for (RawEvent& event : raw)
        eventList.push_back ({ toSeconds (event.tick), std::move (event.bytes) });

    duration = toSeconds (lastTick);
    fileFormat = static_cast<int> (format);
    trackCount = static_cast<int> (tracks);
    return true;
}
