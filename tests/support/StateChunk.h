#pragma once

#include <cstdint>
#include <vector>

/** The floats as the little-endian byte chunk the instrument saves its state in. */
std::vector<uint8_t> chunkOf (const std::vector<float>& values);
