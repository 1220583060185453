#pragma once

/**
    Wraps a read position into [0, size) with the result of subtracting size while at or above it,
    then adding it while below 0, for positions the callers' short loops do not handle cheaply:
    far above the range, negative, or not finite (which give 0). The remainder is exact, as every
    single subtraction is. Audio thread; allocates nothing.
*/
double wrapPositionFar (double position, double size) noexcept;
