#pragma once

#include "LaneMath.h"

#include <cmath>

/**
    Two-pole resonant low-pass (bilinear transform of 1 / (s^2 + d s + 1)) whose cutoff glides toward
    its target by one hundredth of the remaining distance per sample. Audio thread only.
*/
class ResonantLowPass
{
public:
    static constexpr float minimumCutoff = 60.0f;     // Hz
    static constexpr float maximumCutoff = 15000.0f;  // Hz

    /** Unset cutoff, damping 0.1, cleared memory, at the given sample rate (Hz). */
    explicit ResonantLowPass (double sampleRate) noexcept;

    /** Sets the sample rate (Hz). */
    void setSampleRate (double rate) noexcept;

    /** Sets the damping d (the lower, the more resonant), used from the next sample. */
    void setDamping (double d) noexcept { damping = d; }

    /** Clears the memory and unsets the cutoff, so the next target is taken at once. */
    void reset() noexcept;

    /**
        Filters one sample toward the target cutoff (Hz, limited to 60..15000, and below 0.49 x the
        sample rate at rates under 30612 Hz, where a cutoff past Nyquist would make the filter unstable).
    */
    void process (float input, float targetCutoff, float& output) noexcept
    {
        output = finish (input, std::tan (prepare (targetCutoff)));
    }

    /** The first half of process: limits and glides the cutoff (Hz) and returns the argument
        pi x cutoff / sample rate whose tangent finish needs. Split so that a caller can take the
        tangents of many filters in one go. */
    double prepare (float targetCutoff) noexcept
    {
        cutoff = glide (cutoff, limit (targetCutoff, highestCutoff));
        return tangentArgument (cutoff, sampleRate);
    }

    /** The second half of process: filters one sample, given the tangent of prepare's argument. */
    float finish (float input, double tangent) noexcept
    {
        const Coefficients k = coefficients (tangent, damping);
        c = k.c;
        a0 = k.a0;
        a1 = k.a1;
        a2 = k.a2;
        b1 = k.b1;
        b2 = k.b2;
        return filter (input, k, x1, x2, y1, y2);
    }

    // The filter's arithmetic, shared with the voices, which keep their filters side by side.

    /** The highest cutoff (Hz) at a sample rate (Hz): 15000, or 0.49 x the rate when that is lower.
        Past Nyquist 1 / tan turns negative and the poles leave the unit circle. */
    static float highestCutoffFor (double rate) noexcept
    {
        const float belowNyquist = static_cast<float> (rate * 0.49);
        return belowNyquist > 0.0f && belowNyquist < maximumCutoff ? belowNyquist : maximumCutoff;
    }

    /** The smoothed cutoff (Hz) at a new sample rate: one that glided in at a higher rate can lie
        past the new Nyquist and would stay there for many samples of the glide, so it starts
        from the new highest cutoff instead. */
    static double startBelowHighest (double smoothed, float highest) noexcept
    {
        return smoothed > static_cast<double> (highest) ? static_cast<double> (highest) : smoothed;
    }

    // For one filter or a pack of them side by side (LaneMath).

    /** A target cutoff (Hz) held within 60 Hz .. highest. */
    template <class P = LaneMath::Pack<1>>
    [[gnu::always_inline]] static typename P::F limit (typename P::F target, typename P::F highest) noexcept
    {
        const typename P::F lowest = P::splat (minimumCutoff);
        return target > highest ? highest : (target < minimumCutoff ? lowest : target);
    }

    /** The smoothed cutoff (Hz) after one sample toward a limited target: the target itself while
        unset (negative), else one hundredth of the remaining distance closer. */
    template <class P = LaneMath::Pack<1>>
    [[gnu::always_inline]] static typename P::D glide (typename P::D smoothed, typename P::F limitedTarget) noexcept
    {
        using D = typename P::D;
        const D target = P::toDouble (limitedTarget);
        const D closer = (target - smoothed) / static_cast<double> (glideDivisor) + smoothed;
        return smoothed < 0.0 ? target : (smoothed != target ? closer : smoothed);
    }

    /** pi x cutoff / sample rate, whose tangent sets the coefficients. */
    template <class P = LaneMath::Pack<1>>
    [[gnu::always_inline]] static typename P::D tangentArgument (typename P::D smoothedCutoff,
                                                                 typename P::D rate) noexcept
    {
        constexpr double pi = 3.141592653589793;
        return smoothedCutoff * pi / rate;
    }

    /** The coefficients of one sample: c = 1 / tangent and the direct form's gains. */
    template <class P = LaneMath::Pack<1>>
    struct CoefficientsOf
    {
        typename P::D c, a0, a1, a2, b1, b2;
    };
    using Coefficients = CoefficientsOf<>;

    template <class P = LaneMath::Pack<1>>
    [[gnu::always_inline]] static CoefficientsOf<P> coefficients (typename P::D tangent, typename P::D d) noexcept
    {
        CoefficientsOf<P> k;
        k.c = 1.0 / tangent;
        const typename P::D cc = k.c * k.c;
        k.a0 = 1.0 / (d * k.c + 1.0 + cc);
        k.a1 = 2.0 * k.a0;
        k.a2 = k.a0;
        k.b1 = (1.0 - cc) * 2.0 * k.a0;
        k.b2 = (1.0 - d * k.c + cc) * k.a0;
        return k;
    }

    /** One sample of the direct form I through the memory x1, x2 (inputs) and y1, y2 (outputs). */
    template <class P = LaneMath::Pack<1>>
    [[gnu::always_inline]] static typename P::F filter (typename P::F input, const CoefficientsOf<P>& k,
                                                        typename P::D& x1, typename P::D& x2, typename P::D& y1,
                                                        typename P::D& y2) noexcept
    {
        const typename P::D x = P::toDouble (input);
        const typename P::D y = x * k.a0 + k.a1 * x1 + k.a2 * x2 - k.b1 * y1 - k.b2 * y2;
        const typename P::F output = P::toFloat (y);

        // The feedback memory holds the 32-bit output, not the 64-bit sum.
        x2 = x1;
        y2 = y1;
        x1 = x;
        y1 = P::toDouble (output);
        return output;
    }

    /** The smoothed cutoff (Hz) of the last sample; negative while unset. */
    double getCutoff() const noexcept { return cutoff; }
    double getDamping() const noexcept { return damping; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    static constexpr float glideDivisor = 100.0f;

    float highestCutoff = maximumCutoff;  // Hz: 15000, or 0.49 x the sample rate when that is lower

    double cutoff = -1.0;
    double damping = static_cast<double> (0.1f);
    double sampleRate;
    double a0 = 0.0, a1 = 0.0, a2 = 0.0, b1 = 0.0, b2 = 0.0;
    double c = 0.0;  // 1 / tan(pi cutoff / sample rate)
    double x1 = 0.0, x2 = 0.0;
    double y1 = 0.0, y2 = 0.0;
};
