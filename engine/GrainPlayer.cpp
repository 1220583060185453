/*
 * Derives the walk's step from the host rate; a rate change leaves the position alone.
 */
#include "GrainPlayer.h"

GrainPlayer::GrainPlayer (const float* grainSamples, double rate) noexcept
    : sampleRate (rate), step (stepFor (rate)), samples (grainSamples)
{
}

void GrainPlayer::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    step = stepFor (rate);
}
