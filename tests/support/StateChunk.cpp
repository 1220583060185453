/*
 * Packs floats into bytes by shifting their bit patterns, so the order does not depend on the
 * machine: 1.0f (0x3F800000) becomes 00 00 80 3F.
 */
#include "StateChunk.h"

#include <cstring>

std::vector<uint8_t> chunkOf (const std::vector<float>& values)
{
    std::vector<uint8_t> bytes (values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i)
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &values[i], 4);
        for (size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<uint8_t> (bits >> (8 * b));
    }
    return bytes;
}
