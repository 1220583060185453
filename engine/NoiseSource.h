#pragma once

#include <cstdint>

/**
    The engine's pseudo-random numbers for the voices' noise: an xorshift64* generator owned by one
    channel, so that no lock is taken (the C library's rand takes a process-wide one) and the same
    input renders the same output on every run. Values are uniform over 0 to 2^31 - 1.
    Audio thread only.
*/
class NoiseSource
{
public:
    static constexpr uint32_t maximum = 0x7FFFFFFFu;

    /** The next value, 0 to maximum. */
    uint32_t next() noexcept
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<uint32_t> ((state * 0x2545F4914F6CDD1DULL) >> 33);
    }

private:
    uint64_t state = 0x9E3779B97F4A7C15ULL;  // any non-zero seed; fixed so renders repeat
};
