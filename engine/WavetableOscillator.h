#pragma once

#include "LaneMath.h"
#include "PositionWrap.h"

#include <cstdint>

/**
    Reads a 256-sample single-cycle table at a given frequency with linear interpolation.
    The phase is never reset, so a new note continues where the last one left it.
    Audio thread only; the table belongs to the caller.
*/
class WavetableOscillator
{
public:
    static constexpr int32_t tableSize = 256;

    /** Starts at phase 0 for the given sample rate (Hz). */
    explicit WavetableOscillator (double sampleRate) noexcept;

    /** Sets the sample rate (Hz); the phase is kept. */
    void setSampleRate (double rate) noexcept;

    /** Advances the phase by one sample at frequency (Hz) and returns the interpolated table value. */
    float tick (const float* table, double frequency) noexcept
    {
        phase = wrap (phase + frequency * increment);
        return read (table, phase);
    }

    // The oscillator's arithmetic, shared with the voices, which keep their phases side by side.

    /** Table samples per Hz per sample at a sample rate (Hz). */
    static double incrementFor (double rate) noexcept { return static_cast<double> (tableSize) / rate; }

    /** A phase brought into [0, 256) as subtracting 256 while at or above it would bring it; a
        negative or non-finite phase as wrapPositionFar does. */
    static double wrap (double phase) noexcept
    {
        constexpr double size = static_cast<double> (tableSize);
        if (phase >= size)
        {
            // Each subtraction is exact, so the short loop and the remainder agree bit for bit.
            if (phase < loopLimit)
            {
                do
                    phase -= size;
                while (phase >= size);
                return phase;
            }
            return wrapFar (phase);
        }
        if (!(phase >= 0.0))
            return wrapFar (phase);
        return phase;
    }

    /** The table read at a phase in [0, 256), interpolated linearly between neighbouring samples. */
    static float read (const float* table, double phase) noexcept
    {
        const auto i = static_cast<int32_t> (phase);
        return interpolate (fraction (phase), table[i], table[(i + 1) & (tableSize - 1)]);
    }

    // For one oscillator or a pack of them (LaneMath).

    /** How far a phase in [0, 256) lies past its table sample, 0 to 1. */
    template <class P = LaneMath::Pack<1>>
    [[gnu::always_inline]] static typename P::F fraction (typename P::D phase) noexcept
    {
        return P::toFloat (phase - P::toDouble (P::toFloat (P::truncate (phase))));
    }

    /** Between a table sample and the one after it, a fraction of the way. */
    template <class P = LaneMath::Pack<1>>
    [[gnu::always_inline]] static typename P::F interpolate (typename P::F frac, typename P::F sample,
                                                             typename P::F nextSample) noexcept
    {
        return (1.0f - frac) * sample + frac * nextSample;
    }

    /** Read position in table samples, in [0, 256). */
    double getPhase() const noexcept { return phase; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    // Beyond this many cycles in one sample the remainder replaces the loop.
    static constexpr double loopLimit = 32.0 * static_cast<double> (tableSize);

    static double wrapFar (double p) noexcept { return wrapPositionFar (p, static_cast<double> (tableSize)); }

    double sampleRate;
    double increment;  // phase advance per Hz: table size / sample rate
    double phase = 0.0;
};
