#include "WavetableOscillator.h"

#include <cmath>

WavetableOscillator::WavetableOscillator(double rate) noexcept
    : sampleRate(rate), increment(static_cast<double>(tableSize) / rate)
{
}

void WavetableOscillator::setSampleRate(double rate) noexcept
{
    sampleRate = rate;
    increment = static_cast<double>(tableSize) / rate;
}

double WavetableOscillator::wrapFar(double p) noexcept
{
    constexpr double size = static_cast<double>(tableSize);
    if (!std::isfinite(p))
        return 0.0;

    // The remainder is exact: the same result as subtracting the table size until below it.
    double r = std::fmod(p, size);
    if (r < 0.0)
    {
        // A negative frequency runs the phase backwards; a tiny negative remainder can round up to size.
        r += size;
        if (r >= size)
            r = 0.0;
    }
    return r;
}
