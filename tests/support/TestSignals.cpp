/*
 * Plain measures over vectors of samples, without shared state; they take one channel, which
 * channelOf can first pick out of interleaved frames.
 */
#include "TestSignals.h"

#include <algorithm>
#include <cmath>

std::vector<float> channelOf (const std::vector<float>& interleaved, size_t channel, size_t channels)
{
    std::vector<float> samples;
    samples.reserve (interleaved.size() / channels);
    for (size_t i = channel; i < interleaved.size(); i += channels)
        samples.push_back (interleaved[i]);
    return samples;
}

bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float s) { return std::isfinite (s); });
}

double zeroCrossingFrequency (const std::vector<float>& samples, size_t from, size_t to, double rate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (size_t i = std::max<size_t> (from, 1); i < std::min (to, samples.size()); ++i)
    {
        const auto a = static_cast<double> (samples[i - 1]);
        const auto b = static_cast<double> (samples[i]);
        // Strictly below 0, then at or above it: a sample of exactly 0 on the way up counts once.
        if (a < 0.0 && b >= 0.0)
        {
            // Where the line from a to b meets 0: with a = -0.25 at index 9 and b = 0.75 at index
            // 10, the crossing is at 9.25.
            const double at = static_cast<double> (i - 1) + a / (a - b);
            if (crossings == 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    // Crossings enclose one period fewer than their number: 5 of them spanning 400 frames at 44100
    // Hz give 4 * 44100 / 400 = 441 Hz.
    return crossings < 2 ? 0.0 : static_cast<double> (crossings - 1) * rate / (last - first);
}

float peak (const std::vector<float>& samples, size_t from, size_t to)
{
    float m = 0.0f;
    // A NaN is passed over, since std::max keeps m when the comparison is false; allFinite has to
    // find those.
    for (size_t i = from; i < std::min (to, samples.size()); ++i)
        m = std::max (m, std::fabs (samples[i]));
    return m;
}

size_t firstNonZero (const std::vector<float>& samples, size_t from)
{
    for (size_t i = from; i < samples.size(); ++i)
        if (samples[i] != 0.0f)
            return i;
    return samples.size();
}

size_t lastNonZero (const std::vector<float>& samples)
{
    for (size_t i = samples.size(); i > 0; --i)
        if (samples[i - 1] != 0.0f)
            return i - 1;
    return samples.size();
}
