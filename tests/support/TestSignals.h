#pragma once

#include <cstddef>
#include <vector>

// Measures of rendered audio that the tests of every layer share. Samples are one channel's,
// frames are indexes into it; ranges are [from, to), cut to the samples there are.

/** One channel of interleaved frames. */
std::vector<float> channelOf (const std::vector<float>& interleaved, size_t channel, size_t channels = 2);

/** Whether every sample is finite. */
bool allFinite (const std::vector<float>& samples);

/** The frequency in Hz of a periodic signal from its upward zero crossings in [from, to), each
    crossing placed by linear interpolation; 0 with fewer than two crossings. */
double zeroCrossingFrequency (const std::vector<float>& samples, size_t from, size_t to, double rate);

/** The largest magnitude in [from, to). */
float peak (const std::vector<float>& samples, size_t from, size_t to);

/** The index of the first sample at or after `from` that is not exactly 0, or samples.size(). */
size_t firstNonZero (const std::vector<float>& samples, size_t from = 0);
/** The index of the last sample that is not exactly 0, or samples.size() when all are 0. */
size_t lastNonZero (const std::vector<float>& samples);
