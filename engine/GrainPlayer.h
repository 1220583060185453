#pragma once

#include "LaneMath.h"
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
        return read (samples, position);
    }

    /**
        The sample offsetSeconds x host rate ahead of the position, wrapped; the position does not move.
        The offset is scaled by the host rate while the position counts source samples.
    */
    float sampleAhead (double offsetSeconds) const noexcept
    {
        return read (samples, wrap (sampleRate * offsetSeconds + position));
    }

    /** Read position in source samples, in [0, length). */
    double getPosition() const noexcept { return position; }
    double getStep() const noexcept { return step; }

    // The player's arithmetic, shared with the voices, which keep their positions side by side.

    /** Source samples per host sample at a host rate (Hz). */
    static double stepFor (double rate) noexcept { return sourceRate / rate; }

    /** The recording's sample at a position in [0, length). */
    static float read (const float* grainSamples, double p) noexcept
    {
        return grainSamples[channelCount * static_cast<int32_t> (p)];
    }

    /** Beyond this position the remainder of wrapPositionFar replaces wrapNear. */
    static constexpr double loopLimit = 32.0 * static_cast<double> (length);

    /** Into [0, length): subtract the length while at or above it, then add it while below 0. */
    static double wrap (double p) noexcept
    {
        if (p >= static_cast<double> (length))
            return p < loopLimit ? wrapNear (p) : wrapFar (p);
        if (!(p >= 0.0))
            return wrapFar (p);
        return p;
    }

    /**
        wrap for a position from the length up to loopLimit, in arithmetic alone (other positions
        come back unchanged): the same as subtracting the length until below it, k subtractions at
        once. Every one of them is exact, and so is p - k x length. The estimate of k may be one off.
        For one position or a pack of them (LaneMath).
    */
    template <class P = LaneMath::Pack<1>>
    [[gnu::always_inline]] static typename P::D wrapNear (typename P::D p) noexcept
    {
        // Each choice tests one comparison, which vector units select on directly.
        using D = typename P::D;
        constexpr double size = static_cast<double> (length);
        const D belowLimit = p < loopLimit ? p : P::splat (size);
        const D q = p >= size ? belowLimit : P::splat (size);  // keeps the conversion below in range
        const D r = q - size * P::toDouble (P::truncate (q * (1.0 / size)));
        const D up = r + size;
        const D raised = r < 0.0 ? up : r;
        const D down = raised - size;
        const D lowered = raised >= size ? down : raised;
        const D nearOrFar = p < loopLimit ? lowered : p;
        return p >= size ? nearOrFar : p;
    }

private:
    static double wrapFar (double p) noexcept { return wrapPositionFar (p, static_cast<double> (length)); }

    double sampleRate;
    double step;  // source samples per host sample
    double position = 0.0;
    const float* samples;
};
