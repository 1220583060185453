#pragma once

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
        constexpr double size = static_cast<double> (tableSize);
        phase = phase + frequency * increment;
        if (phase >= size)
        {
            // Each subtraction is exact, so the short loop and the remainder agree bit for bit.
            if (phase < loopLimit)
            {
                do
                    phase -= size;
                while (phase >= size);
            }
            else
            {
                phase = wrapFar (phase);
            }
        }
        else if (!(phase >= 0.0))
        {
            phase = wrapFar (phase);
        }

        const int32_t i = static_cast<int32_t> (phase);
        const float frac = static_cast<float> (phase - static_cast<double> (static_cast<float> (i)));
        return (1.0f - frac) * table[i] + frac * table[(i + 1) % tableSize];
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
