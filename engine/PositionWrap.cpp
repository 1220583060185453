#include "PositionWrap.h"

#include <cmath>

double wrapPositionFar (double position, double size) noexcept
{
    if (!std::isfinite (position))
        return 0.0;

    double r = std::fmod (position, size);
    if (r < 0.0)
    {
        // A position running backwards; a tiny negative remainder can round up to size itself.
        r += size;
        if (r >= size)
            r = 0.0;
    }
    return r;
}
