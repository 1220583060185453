#include "ResonantLowPass.h"

ResonantLowPass::ResonantLowPass (double rate) noexcept : sampleRate (rate)
{
    updateHighestCutoff();
}

void ResonantLowPass::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    updateHighestCutoff();

    // A cutoff that glided in at a higher rate can lie past the new Nyquist and would stay there
    // for many samples of the glide: it starts from the new limit instead.
    if (cutoff > static_cast<double> (highestCutoff))
        cutoff = static_cast<double> (highestCutoff);
}

void ResonantLowPass::updateHighestCutoff() noexcept
{
    // Past Nyquist 1 / tan turns negative and the poles leave the unit circle: keep the cutoff below it.
    const float belowNyquist = static_cast<float> (sampleRate * 0.49);
    highestCutoff = belowNyquist > 0.0f && belowNyquist < maximumCutoff ? belowNyquist : maximumCutoff;
}

void ResonantLowPass::reset() noexcept
{
    x1 = 0.0;
    x2 = 0.0;
    y1 = 0.0;
    y2 = 0.0;
    cutoff = -1.0;
}
