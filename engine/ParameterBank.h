#pragma once

#include "ParameterTable.h"

#include <cstdint>

/** The smoothed state of one parameter: normalized target and value, and their plain images. */
struct SmoothedParameter
{
    ParameterValue minimum;  ///< plain
    ParameterValue maximum;  ///< plain
    float target;            ///< normalized
    uint32_t inRampList;
    float current;      ///< normalized, smoothed
    float step;         ///< change of `current` per sample while a ramp runs
    float rampSeconds;  ///< length of the last ramp requested
    uint32_t rampActive;
    ParameterValue plainCurrent;  ///< plain image of `current`: what the engine reads
    ParameterValue plainTarget;   ///< plain image of `target`
    ParameterCurve curve;
    const char* name;  ///< not owned
    uint32_t inChangedList;

    /** Maps `target` to `plainTarget`; the integer curve also sets `plainCurrent`. */
    void updatePlainTarget() noexcept;

    /** The normalized value of a plain value under this entry's curve and range. */
    float normalize (ParameterValue plain) const noexcept;

    /** Maps `current` to `plainCurrent`; used by the per-sample advance. */
    void updatePlainCurrent() noexcept
    {
        switch (curve)
        {
            case ParameterCurve::linear:
                plainCurrent.f = (maximum.f - minimum.f) * current + minimum.f;
                break;
            case ParameterCurve::squared:
                plainCurrent.f = (maximum.f - minimum.f) * (current * current) + minimum.f;
                break;
            case ParameterCurve::integer:
                plainCurrent.i = integerPlain (current);
                break;
        }
    }

    int32_t integerPlain (float normalized) const noexcept
    {
        const int32_t range = maximum.i - minimum.i;
        return static_cast<int32_t> (static_cast<float> (range) * normalized + static_cast<float> (minimum.i));
    }
};

/**
    The engine's parameters with per-sample linear glides in normalized units.
    Used on the audio thread without a lock; only setSampleRate also arrives from the host's thread.
    Indexes are not validated: callers stay below size().
*/
class ParameterBank
{
public:
    /** Index list returned by takeChanged(); valid until the next takeChanged(). */
    struct IndexList
    {
        const int32_t* indexes;
        uint32_t count;
    };

    /** Allocates every array for `count` entries, all zero; sampleRate in Hz. */
    ParameterBank (uint32_t count, float sampleRate);

    ~ParameterBank();

    ParameterBank (const ParameterBank&) = delete;
    ParameterBank& operator= (const ParameterBank&) = delete;

    /** Defines entry `index` from a table row: value at its default, no ramp, on no list. */
    void define (int index, const ParameterInfo& info) noexcept;

    /** One sample of every running ramp; call once per frame before the parameters are read.
        False when no value could have changed. */
    bool advanceRamps() noexcept
    {
        // A ramp with a step of 0 that has been advanced once since it was set is still: adding 0
        // again and remapping the same value change no bit. The processor sets such a ramp for
        // every unchanged parameter in every block, so most frames have nothing to advance.
        if (rampsStill)
            return false;
        bool moving = false;
        for (uint32_t n = 0; n < rampCount; ++n)
        {
            const int32_t index = rampList[n];
            SmoothedParameter& e = entries[index];
            if (e.rampActive == 0 || still[index] != 0)
                continue;
            e.current += e.step;
            if ((e.step > 0.0f && e.current > e.target) || (e.step < 0.0f && e.current < e.target))
            {
                e.current = e.target;
                e.step = 0.0f;
                e.rampActive = 0;
            }
            e.updatePlainCurrent();
            if (e.rampActive != 0)
            {
                if (e.step == 0.0f)
                    still[index] = 1;
                else
                    moving = true;
            }
        }
        rampsStill = !moving;
        return true;
    }

    /** Sets the normalized target; with `ramp` and the entry on the ramp list, glides to it over its rampSeconds. */
    void setNormalized (int index, float value, bool ramp) noexcept;

    /** Sets every entry at once to values[i]; the changed list is left alone. */
    void setAllImmediate (const float* values) noexcept;

    bool canRamp (int index) const noexcept { return entries[index].curve != ParameterCurve::integer; }

    /** Puts the entry on the ramp list (once) and stores the ramp length in seconds. */
    void enableRamp (int index, float seconds) noexcept;

    /** Every entry's normalized target, in the bank's scratch array. */
    const float* collectTargets() noexcept;

    /** Stores the plain bounds and remaps the target; the smoothed value follows at the next set or advance. */
    void setRange (int index, ParameterValue minimum, ParameterValue maximum) noexcept;

    void setRampSeconds (int index, float seconds) noexcept { entries[index].rampSeconds = seconds; }

    /**
        Glides to `normalized` over `seconds` and marks the entry changed. An integer entry is set at
        once instead and not marked. A new request while a ramp runs restarts it from the present value.
    */
    void setRamped (int index, float normalized, float seconds) noexcept;

    /** Sets the entry at once, cancelling its ramp, and marks it changed. */
    void setImmediate (int index, float normalized) noexcept;

    /** New rate in Hz: every ramp is cancelled and every value jumps to its target. */
    void setSampleRate (float newSampleRate) noexcept;

    /** The smoothed plain value; the voices read this every sample. */
    ParameterValue plain (int index) const noexcept { return entries[index].plainCurrent; }

    /** The normalized target. */
    float target (int index) const noexcept { return entries[index].target; }

    const SmoothedParameter& entry (int index) const noexcept { return entries[index]; }

    uint32_t size() const noexcept { return count; }
    float getSampleRate() const noexcept { return sampleRate; }

    void addChanged (int index) noexcept
    {
        SmoothedParameter& e = entries[index];
        if (e.inChangedList == 0)
        {
            e.inChangedList = 1;
            changedList[changedCount++] = index;
        }
    }

    /** Takes the changed indexes in the order they were added and empties the list. */
    IndexList takeChanged() noexcept;

    void clearChanged() noexcept
    {
        for (uint32_t n = 0; n < changedCount; ++n)
            entries[changedList[n]].inChangedList = 0;
        changedCount = 0;
    }

    IndexList changed() const noexcept { return { changedList, changedCount }; }
    IndexList ramping() const noexcept { return { rampList, rampCount }; }

private:
    /** Target and value at once, the ramp cancelled; no change notice. */
    void setAtOnce (int index, float normalized) noexcept;

    /** Every change of an entry's value, step, range or ramp makes its next advance count again. */
    void unsettle (int index) noexcept
    {
        still[index] = 0;
        rampsStill = false;
    }

    // Owned arrays of `count` elements, allocated once at construction.
    SmoothedParameter* entries;
    int32_t* changedList;
    uint32_t changedCount = 0;
    int32_t* rampList;
    uint32_t rampCount = 0;
    float sampleRate;
    uint32_t count;
    float* targets;
    // Holds the list handed out by takeChanged(), so that notices sent from it may mark entries again.
    int32_t* takenList;
    // 1 where a running ramp is still (see advanceRamps); rampsStill when no running ramp moves.
    uint8_t* still;
    bool rampsStill = false;
};
