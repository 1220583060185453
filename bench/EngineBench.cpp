// Engine speed and size: nanoseconds per voice-sample, the real-time factor of a 512-sample block,
// two channels on two threads against one, and the memory one channel takes.
#include "EngineWorkload.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>

#include <memory>

namespace
{
/** Bytes the C library's allocator has handed out, in use now. */
size_t allocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

using EngineWorkload::blockSize;
using EngineWorkload::renderBlock;
using EngineWorkload::sampleRate;

/** A channel with `voices` notes held across the keyboard, past their attacks. */
std::unique_ptr<InstrumentChannel> sounding (int voices)
{
    auto channel = EngineWorkload::makeChannel();
    EngineWorkload::holdNotes (*channel, voices);
    return channel;
}

void voiceSamples (benchmark::State& state)
{
    const int voices = static_cast<int> (state.range (0));
    auto channel = sounding (voices);
    for (int i = 0; i < 20; ++i)
        renderBlock (*channel);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize (renderBlock (*channel));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const double blocks = static_cast<double> (state.iterations());
    state.counters["ns_per_voice_sample"] = elapsed.count() * 1e9 / (blocks * blockSize * voices);
    // Seconds of audio rendered per second of time.
    state.counters["realtime_factor"] = blocks * blockSize / sampleRate / elapsed.count();
}
BENCHMARK (voiceSamples)->ArgName ("voices")->Arg (1)->Arg (4)->Arg (8)->Arg (32)->Unit (benchmark::kMicrosecond);

// Each thread renders its own channel: with no shared state or lock, two threads cost what one does.
void channelsOnThreads (benchmark::State& state)
{
    auto channel = sounding (32);
    double blocks = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (renderBlock (*channel));
        blocks += 1.0;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Each thread reports its own figure; the average is shown.
    state.counters["ns_per_voice_sample"] =
        benchmark::Counter (elapsed.count() * 1e9 / (blocks * blockSize * 32), benchmark::Counter::kAvgThreads);
}
BENCHMARK (channelsOnThreads)->Threads (1)->Threads (2)->UseRealTime()->Unit (benchmark::kMicrosecond);

void memoryPerChannel (benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state)
    {
        const size_t before = allocatedBytes();
        auto channel = EngineWorkload::makeChannel();
        bytes = allocatedBytes() - before;
        benchmark::DoNotOptimize (channel.get());
    }
    state.counters["bytes_per_channel"] = static_cast<double> (bytes);
    state.counters["MiB_per_channel"] = static_cast<double> (bytes) / (1024.0 * 1024.0);
}
BENCHMARK (memoryPerChannel)->Iterations (3)->Unit (benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
