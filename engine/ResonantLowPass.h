#pragma once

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
        constexpr double pi = 3.141592653589793;

        float g = targetCutoff;
        if (g > highestCutoff)
            g = highestCutoff;
        else if (g < minimumCutoff)
            g = minimumCutoff;

        const double target = static_cast<double> (g);
        if (cutoff < 0.0)
            cutoff = target;
        else if (cutoff != target)
            cutoff = (target - cutoff) / static_cast<double> (glideDivisor) + cutoff;

        return cutoff * pi / sampleRate;
    }

    /** The second half of process: filters one sample, given the tangent of prepare's argument. */
    float finish (float input, double tangent) noexcept
    {
        c = 1.0 / tangent;
        const double cc = c * c;
        a0 = 1.0 / (damping * c + 1.0 + cc);
        a1 = 2.0 * a0;
        a2 = a0;
        b1 = (1.0 - cc) * 2.0 * a0;
        b2 = (1.0 - damping * c + cc) * a0;

        const double x = static_cast<double> (input);
        const double y = x * a0 + a1 * x1 + a2 * x2 - b1 * y1 - b2 * y2;
        const float output = static_cast<float> (y);

        // The feedback memory holds the 32-bit output, not the 64-bit sum.
        x2 = x1;
        y2 = y1;
        x1 = x;
        y1 = static_cast<double> (output);
        return output;
    }

    /** The smoothed cutoff (Hz) of the last sample; negative while unset. */
    double getCutoff() const noexcept { return cutoff; }
    double getDamping() const noexcept { return damping; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    static constexpr float glideDivisor = 100.0f;

    void updateHighestCutoff() noexcept;

    float highestCutoff = maximumCutoff;  // Hz: 15000, or 0.49 x the sample rate when that is lower

    double cutoff = -1.0;
    double damping = static_cast<double> (0.1f);
    double sampleRate;
    double a0 = 0.0, a1 = 0.0, a2 = 0.0, b1 = 0.0, b2 = 0.0;
    double c = 0.0;  // 1 / tan(pi cutoff / sample rate)
    double x1 = 0.0, x2 = 0.0;
    double y1 = 0.0, y2 = 0.0;
};
