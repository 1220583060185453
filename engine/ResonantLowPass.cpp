/*
 * Keeps the cutoff ceiling in step with the sample rate and resets the state that the per-sample
 * code carries from call to call.
 */
#include "ResonantLowPass.h"

ResonantLowPass::ResonantLowPass (double rate) noexcept : highestCutoff (highestCutoffFor (rate)), sampleRate (rate) {}

void ResonantLowPass::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    highestCutoff = highestCutoffFor (rate);
    cutoff = startBelowHighest (cutoff, highestCutoff);
}

void ResonantLowPass::reset() noexcept
{
    x1 = 0.0;
    x2 = 0.0;
    y1 = 0.0;
    y2 = 0.0;
    cutoff = -1.0;
}
