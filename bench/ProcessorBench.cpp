// Processor speed and size: processBlock with 32 voices against the engine rendered the same way
// without the processor, the time from dlopen to a ready effect through our host, and the memory
// one instance takes.
#include "InstrumentChannel.h"
#include "VelnAudioProcessor.h"
#include "VstHost.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#ifndef VELN_PLUGIN_PATH
#error "VELN_PLUGIN_PATH must name the built Veln.so"
#endif

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double sampleRate = 44100.0;
constexpr int voices = 32;

/** Bytes the C library's allocator has handed out, in use now. */
size_t allocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void noLock (bool, void*) {}

/** The 32 notes every render starts with: distinct keys across five octaves. */
int noteOf (int i)
{
    return 36 + (i * 7) % 60;
}
uint8_t velocityOf (int i)
{
    return static_cast<uint8_t> (64 + i);
}

int activeVoices (const InstrumentChannel& channel)
{
    int count = 0;
    for (const SynthBase::Voice* v = channel.getVoicePool().getActiveHead(); v != nullptr; v = v->getNext())
        ++count;
    return count;
}

/** The processor as the VST 2 wrapper drives it: prepared, one stereo bus, the callback lock
    held around processBlock, 32 notes sounding past their attacks. */
struct ProcessorRig
{
    explicit ProcessorRig (int blockSize) : buffer (2, blockSize)
    {
        processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        for (int i = 0; i < voices; ++i)
            midi.addEvent (juce::MidiMessage::noteOn (1, noteOf (i), velocityOf (i)), i % blockSize);
        for (int i = 0; i < 200; ++i)
            render();
    }

    float render()
    {
        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
        }
        midi.clear();
        return buffer.getSample (0, 0) + buffer.getSample (1, buffer.getNumSamples() - 1);
    }

    int sounding() { return activeVoices (processor.getChannel()); }

    VelnAudioProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

/** The engine alone, rendered the way processBlock renders it: every parameter set to glide over
    the block, the MIDI of the block parsed, the block begun and its frames rendered to two outputs. */
struct EngineRig
{
    explicit EngineRig (int size)
        : blockSize (size), left (static_cast<size_t> (size)), right (static_cast<size_t> (size))
    {
        for (int i = 0; i < channel.getNumParameters(); ++i)
            values[static_cast<size_t> (i)] = channel.getParameterTarget (i);
        for (int i = 0; i < voices; ++i)
            channel.handleMidi (0x90, static_cast<uint8_t> (noteOf (i)), velocityOf (i), i % blockSize, true);
        for (int i = 0; i < 200; ++i)
            render();
    }

    float render()
    {
        const double glideSeconds = static_cast<double> (blockSize) / channel.getSampleRate();
        for (int i = 0; i < channel.getNumParameters(); ++i)
            channel.setParameterRamped (i, values[static_cast<size_t> (i)], glideSeconds);
        channel.beginBlock (0);
        channel.renderFrames (0, blockSize, left.data(), right.data());
        return left.front() + right.back();
    }

    int sounding() const { return activeVoices (channel); }

    InstrumentChannel channel{ &noLock, nullptr, static_cast<float> (sampleRate) };
    int blockSize;
    std::array<float, parameterCount> values{};
    std::vector<float> left;
    std::vector<float> right;
};

template <typename Rig>
void renderBlocks (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    Rig rig (blockSize);
    if (rig.sounding() != voices)
    {
        state.SkipWithError ("not all 32 notes are sounding");
        return;
    }

    const auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize (rig.render());
    const std::chrono::duration<double> elapsed = Clock::now() - start;

    const double samples = static_cast<double> (state.iterations()) * blockSize;
    state.counters["ns_per_sample"] = elapsed.count() * 1e9 / samples;
    state.counters["realtime_factor"] = samples / sampleRate / elapsed.count();
}

void engineAlone (benchmark::State& state)
{
    renderBlocks<EngineRig> (state);
}
void processBlock (benchmark::State& state)
{
    renderBlocks<ProcessorRig> (state);
}

// Both rigs in one loop, a block of each in turn, so that they share the same cache and clock
// conditions on a shared machine: the ratio is the processor's cost over the engine's.
void processorOverEngine (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    ProcessorRig processor (blockSize);
    EngineRig engine (blockSize);
    if (processor.sounding() != voices || engine.sounding() != voices)
    {
        state.SkipWithError ("not all 32 notes are sounding");
        return;
    }

    Clock::duration processorTime{};
    Clock::duration engineTime{};
    bool processorFirst = true;
    for (auto _ : state)
    {
        // The order alternates: whichever runs second finds the caches filled by the other.
        Clock::duration& firstTime = processorFirst ? processorTime : engineTime;
        Clock::duration& secondTime = processorFirst ? engineTime : processorTime;
        const auto a = Clock::now();
        benchmark::DoNotOptimize (processorFirst ? processor.render() : engine.render());
        const auto b = Clock::now();
        benchmark::DoNotOptimize (processorFirst ? engine.render() : processor.render());
        const auto c = Clock::now();
        firstTime += b - a;
        secondTime += c - b;
        processorFirst = !processorFirst;
    }

    const double samples = static_cast<double> (state.iterations()) * blockSize;
    const double processorNs = std::chrono::duration<double, std::nano> (processorTime).count();
    const double engineNs = std::chrono::duration<double, std::nano> (engineTime).count();
    state.counters["processor_ns_per_sample"] = processorNs / samples;
    state.counters["engine_ns_per_sample"] = engineNs / samples;
    state.counters["overhead_ns_per_sample"] = (processorNs - engineNs) / samples;
    state.counters["ratio"] = processorNs / engineNs;
}

BENCHMARK (engineAlone)->ArgName ("block")->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlock)->ArgName ("block")->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (processorOverEngine)->ArgName ("block")->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);

/** dlopen, VSTPluginMain, effOpen, sample rate, block size and resume: a host's way to a playable effect. */
bool loadReady (VstHost& host)
{
    if (!host.load (VELN_PLUGIN_PATH))
        return false;
    host.setSampleRate (sampleRate);
    host.setBlockSize (512);
    host.resume();
    return true;
}

struct ColdLoad
{
    double seconds = 0.0;
    size_t bytes = 0;
    bool ok = false;
};

// JUCE's module is never unmapped once loaded (dlclose leaves it in place), so a first load can
// happen only once per process: each measurement runs in a fresh child process.
ColdLoad coldLoadInChild()
{
    ColdLoad result;
    int fds[2];
    if (::pipe (fds) != 0)
        return result;

    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close (fds[0]);
        ColdLoad measured;
        const size_t before = allocatedBytes();
        const auto start = Clock::now();
        VstHost host;
        measured.ok = loadReady (host);
        measured.seconds = std::chrono::duration<double> (Clock::now() - start).count();
        measured.bytes = allocatedBytes() - before;
        const ssize_t written = ::write (fds[1], &measured, sizeof (measured));
        // No unload, no destructors: the measurement is all the child is for.
        ::_exit (written == static_cast<ssize_t> (sizeof (measured)) ? 0 : 1);
    }

    ::close (fds[1]);
    if (child > 0)
    {
        if (::read (fds[0], &result, sizeof (result)) != static_cast<ssize_t> (sizeof (result)))
            result.ok = false;
        int status = 0;
        ::waitpid (child, &status, 0);
    }
    ::close (fds[0]);
    return result;
}

// Registered before every benchmark that loads the module into this process, so that each child
// is forked without it.
void dlopenToReadyFirstLoad (benchmark::State& state)
{
    double seconds = 0.0;
    double bytes = 0.0;
    for (auto _ : state)
    {
        const ColdLoad load = coldLoadInChild();
        if (!load.ok)
        {
            state.SkipWithError ("the plug-in did not load in the child process");
            return;
        }
        state.SetIterationTime (load.seconds);
        seconds += load.seconds;
        bytes += static_cast<double> (load.bytes);
    }
    const double n = static_cast<double> (state.iterations());
    state.counters["ms_to_ready"] = seconds * 1e3 / n;
    state.counters["MiB_first_instance"] = bytes / n / (1024.0 * 1024.0);
}
BENCHMARK (dlopenToReadyFirstLoad)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);

// With the module already mapped (another instance open), a further instance costs VSTPluginMain,
// effOpen and resume on top of a reference-counted dlopen.
void dlopenToReadyFurtherInstance (benchmark::State& state)
{
    VstHost keeper;
    if (!loadReady (keeper))
    {
        state.SkipWithError (keeper.error().c_str());
        return;
    }

    double bytes = 0.0;
    for (auto _ : state)
    {
        const size_t before = allocatedBytes();
        const auto start = Clock::now();
        VstHost host;
        const bool ok = loadReady (host);
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        bytes += static_cast<double> (allocatedBytes() - before);
        if (!ok)
        {
            state.SkipWithError (host.error().c_str());
            return;
        }
        state.PauseTiming();
        host.unload();
        state.ResumeTiming();
    }
    state.counters["MiB_per_instance"] = bytes / static_cast<double> (state.iterations()) / (1024.0 * 1024.0);
}
BENCHMARK (dlopenToReadyFurtherInstance)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);

void memoryPerProcessor (benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state)
    {
        const size_t before = allocatedBytes();
        auto processor = std::make_unique<VelnAudioProcessor>();
        bytes = allocatedBytes() - before;
        benchmark::DoNotOptimize (processor.get());
    }
    state.counters["bytes_per_processor"] = static_cast<double> (bytes);
    state.counters["MiB_per_processor"] = static_cast<double> (bytes) / (1024.0 * 1024.0);
}
BENCHMARK (memoryPerProcessor)->Iterations (3)->Unit (benchmark::kMillisecond);
}  // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    // The processor's parameters and messages need JUCE set up; the plug-in sets up its own copy.
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
