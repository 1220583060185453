#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/** One channel message of a MIDI file, at its time from the start of the file. */
struct MidiFileEvent
{
    double seconds = 0.0;
    /** The complete message with its status byte: 2 or 3 bytes (program change and channel
        pressure have 2). */
    std::vector<uint8_t> bytes;
};

/** Reads a standard MIDI file of format 0 or 1 into one time-ordered list of channel messages.

    All tracks are merged; messages at the same tick keep track order, then file order. Tempo
    changes (meta FF 51) from any track form one tempo map, the default being 120 beats per
    minute; SMPTE time division is honoured too. Running status is kept across meta and system
    exclusive events, as many writers expect. System exclusive and other meta events are
    skipped. A malformed or truncated file is refused as a whole with an error text. */
class MidiFile
{
public:
    bool load (const std::string& path);
    bool parse (const uint8_t* data, size_t size);

    const std::string& error() const noexcept { return errorText; }
    const std::vector<MidiFileEvent>& events() const noexcept { return eventList; }
    /** The time of the latest end-of-track (or event, when a track has no end marker). */
    double durationSeconds() const noexcept { return duration; }
    int format() const noexcept { return fileFormat; }
    int numTracks() const noexcept { return trackCount; }

private:
    bool fail (const std::string& message);

    std::string errorText;
    std::vector<MidiFileEvent> eventList;
    double duration = 0.0;
    int fileFormat = 0;
    int trackCount = 0;
};
