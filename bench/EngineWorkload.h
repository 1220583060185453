#pragma once

// The engine workload of the benchmarks and the profile: notes held across the keyboard, blocks of
// 512 frames at 44.1 kHz rendered the way the processor renders them.
#include "InstrumentChannel.h"

#include <memory>

namespace EngineWorkload
{
constexpr int blockSize = 512;
constexpr double sampleRate = 44100.0;

inline void noLock (bool, void*) {}

/** A channel at 44.1 kHz, its queue unlocked (one thread). */
inline std::unique_ptr<InstrumentChannel> makeChannel()
{
    return std::make_unique<InstrumentChannel> (&noLock, nullptr, static_cast<float> (sampleRate));
}

/** Queues `voices` notes across the keyboard for the next block, at velocities from 0.5 up. */
inline void holdNotes (InstrumentChannel& channel, int voices)
{
    for (int i = 0; i < voices; ++i)
        channel.noteOn (0, 36 + (i * 7) % 60, 0.5f + 0.015f * static_cast<float> (i), i, false);
}

/** One block: every parameter set to glide over it, the frames rendered together; returns a sum of
    the samples, so that nothing can be left out. */
inline float renderBlock (InstrumentChannel& channel)
{
    for (int p = 0; p < channel.getNumParameters(); ++p)
        channel.setParameterRamped (p, channel.getParameterTarget (p), blockSize / sampleRate);
    channel.beginBlock (0);
    float left[blockSize];
    float right[blockSize];
    channel.renderFrames (0, blockSize, left, right);
    float sum = 0.0f;
    for (int i = 0; i < blockSize; ++i)
        sum += left[i] + right[i];
    return sum;
}
}  // namespace EngineWorkload
