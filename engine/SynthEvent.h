#pragma once

#include <cstdint>

namespace SynthBase
{

/** Kind of a queued event; also the index of its handler in the concrete channel. */
enum SynthEventType : uint32_t
{
    noteOn = 0,
    noteOff = 1,
    sustain = 2,
    pitchBend = 3
};

/** A time-stamped engine event, copied by value through the queue. */
struct SynthEvent
{
    SynthEventType type;
    int32_t time;   ///< sample offset within the block; 0 is the block's first frame
    int32_t note;   ///< MIDI note for noteOn and noteOff, else 0
    double valueA;  ///< frequency in Hz (notes), pedal value 0..1 (sustain) or bend -1..+1
    double valueB;  ///< velocity 0..1 for notes, else 0
};

static_assert (sizeof (SynthEvent) == 32, "the queue is sized for 32-byte events");

}  // namespace SynthBase
