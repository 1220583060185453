#include "GrainPlayer.h"

#include <cmath>

GrainPlayer::GrainPlayer(const float* grainSamples, double rate) noexcept
    : sampleRate(rate), step(sourceRate / rate), samples(grainSamples)
{
}

void GrainPlayer::setSampleRate(double rate) noexcept
{
    sampleRate = rate;
    step = sourceRate / rate;
}

double GrainPlayer::wrapFar(double p) noexcept
{
    constexpr double size = static_cast<double>(length);
    if (!std::isfinite(p))
        return 0.0;

    // The remainder is exact, as every single subtraction of the length is.
    double r = std::fmod(p, size);
    if (r < 0.0)
    {
        // As adding the length until not below 0; a tiny negative value rounds up to the length itself.
        r += size;
        if (r >= size)
            r = 0.0;
    }
    return r;
}
