#pragma once

#include "PositionWrap.h"

#include <cstdint>

/**
    Walks through the embedded grain recording (786432 samples at 44100 Hz, looped) one host sample
    at a time and lends the voice the samples it passes. Audio thread only; the samples belong to
    the channel and must hold at least `length` values.
*/
class GrainPlayer
{
public:
    static constexpr double sourceRate = 44100.0;  // Hz, the recording's own rate
    static constexpr int32_t length = 786432;      // source samples
    static constexpr int32_t channelCount = 1;

    /** Starts at position 0 reading the given samples at the host rate (Hz). */
    GrainPlayer (const float* grainSamples, double sampleRate) noexcept;

    /** Sets the host rate (Hz); the position is kept. */
    void setSampleRate (double rate) noexcept;

    /** Advances by one host sample and returns the recording's sample there. */
    float next() noexcept
    {
        position = wrap (position + step);
        return samples[channelCount * static_cast<int32_t> (position)];
    }

    /**
        The sample offsetSeconds x host rate ahead of the position, wrapped; the position does not move.
        The offset is scaled by the host rate while the position counts source samples.
    */
    float sampleAhead (double offsetSeconds) const noexcept
    {
        const double p = wrap (sampleRate * offsetSeconds + position);
        return samples[channelCount * static_cast<int32_t> (p)];
    }

    /** Read position in source samples, in [0, length). */
    double getPosition() const noexcept { return position; }
    double getStep() const noexcept { return step; }

private:
    static constexpr double loopLimit = 32.0 * static_cast<double> (length);

    /** Into [0, length): subtract the length while at or above it, then add it while below 0. */
    static double wrap (double p) noexcept
    {
        constexpr double size = static_cast<double> (length);
        if (p >= size)
        {
            if (p < loopLimit)
            {
                // The same as subtracting the length until below it, k subtractions at once: every
                // one of them is exact, and so is p - k x length. The estimate of k may be one off.
                const auto k = static_cast<int64_t> (p * (1.0 / size));
                double r = p - size * static_cast<double> (k);
                if (r < 0.0)
                    r += size;
                else if (r >= size)
                    r -= size;
                return r;
            }
            return wrapFar (p);
        }
        if (!(p >= 0.0))
            return wrapFar (p);
        return p;
    }

    static double wrapFar (double p) noexcept { return wrapPositionFar (p, static_cast<double> (length)); }

    double sampleRate;
    double step;  // source samples per host sample
    double position = 0.0;
    const float* samples;
};
