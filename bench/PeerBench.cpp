// veln-peer-bench: one timed render of a held-notes workload through any VST 2 instrument, with
// our own host. tools/bench-peers.sh runs it for Veln and the synths it is compared with.
//
//   veln-peer-bench PLUGIN.so --notes N [--seconds 10] [--sr 44100] [--block 512] [--out FILE.wav]
//
// The N notes start in the first block and are held to the end, at each plug-in's own default
// sound. Prints one line: "<real-time factor> <peak> <frames>", where the factor is seconds of
// audio per second spent in the plug-in's process and event calls (loading is not counted).
#include "VstHost.h"
#include "WavWriter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct Options
{
    std::string plugin;
    std::string out;
    int notes = 32;
    double seconds = 10.0;
    double sampleRate = 44100.0;
    int blockSize = 512;
};

int usage()
{
    std::fprintf (stderr,
                  "usage: veln-peer-bench PLUGIN.so --notes N [--seconds S] [--sr RATE] [--block FRAMES] "
                  "[--out FILE.wav]\n");
    return 2;
}

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--notes" && hasValue)
            options.notes = std::atoi (argv[++i]);
        else if (arg == "--seconds" && hasValue)
            options.seconds = std::atof (argv[++i]);
        else if (arg == "--sr" && hasValue)
            options.sampleRate = std::atof (argv[++i]);
        else if (arg == "--block" && hasValue)
            options.blockSize = std::atoi (argv[++i]);
        else if (arg == "--out" && hasValue)
            options.out = argv[++i];
        else if (options.plugin.empty() && arg.rfind ("--", 0) != 0)
            options.plugin = arg;
        else
            return false;
    }
    return !options.plugin.empty() && options.notes >= 1 && options.notes <= 64 && options.seconds > 0.0 &&
           options.sampleRate >= 1000.0 && options.blockSize >= 1 && options.blockSize <= (1 << 20);
}

/** Distinct keys across five octaves, velocities 64 and up: the notes of the engine's benchmarks. */
std::vector<VstHost::MidiMessage> noteOns (int notes, int blockSize)
{
    std::vector<VstHost::MidiMessage> messages;
    for (int i = 0; i < notes; ++i)
        messages.push_back (
            { i % blockSize, { 0x90, static_cast<uint8_t> (36 + (i * 7) % 60), static_cast<uint8_t> (64 + i % 64) } });
    return messages;
}
}  // namespace

int main (int argc, char** argv)
{
    Options options;
    if (!parse (argc, argv, options))
        return usage();

    VstHost host;
    if (!host.load (options.plugin))
    {
        std::fprintf (stderr, "veln-peer-bench: %s\n", host.error().c_str());
        return 1;
    }
    const int outputs = host.numOutputs();
    if (outputs < 1 || outputs > 64)
    {
        std::fprintf (stderr, "veln-peer-bench: the plug-in reports %d outputs\n", outputs);
        return 1;
    }

    host.setSampleRate (options.sampleRate);
    host.setBlockSize (options.blockSize);
    host.resume();

    WavWriter wav;
    const auto written = static_cast<uint16_t> (std::min (outputs, 2));
    if (!options.out.empty() && !wav.open (options.out, static_cast<uint32_t> (options.sampleRate), written))
    {
        std::fprintf (stderr, "veln-peer-bench: %s\n", wav.error().c_str());
        return 1;
    }

    const auto blockFrames = static_cast<size_t> (options.blockSize);
    std::vector<std::vector<float>> buffers (static_cast<size_t> (outputs), std::vector<float> (blockFrames, 0.0f));
    std::vector<float*> pointers;
    for (auto& b : buffers)
        pointers.push_back (b.data());

    const auto totalFrames = static_cast<int64_t> (std::llround (options.seconds * options.sampleRate));
    const std::vector<VstHost::MidiMessage> notes = noteOns (options.notes, options.blockSize);
    double peak = 0.0;
    std::chrono::steady_clock::duration spent{};
    for (int64_t start = 0; start < totalFrames; start += options.blockSize)
    {
        const auto frames = static_cast<int32_t> (std::min<int64_t> (options.blockSize, totalFrames - start));
        const auto before = std::chrono::steady_clock::now();
        if (start == 0)
            host.sendMidi (notes);
        host.process (frames, pointers.data(), outputs);
        spent += std::chrono::steady_clock::now() - before;

        for (size_t c = 0; c < written; ++c)
            for (int32_t i = 0; i < frames; ++i)
                peak = std::max (peak, static_cast<double> (std::fabs (pointers[c][i])));
        if (!options.out.empty() && !wav.write (pointers.data(), static_cast<size_t> (frames)))
        {
            std::fprintf (stderr, "veln-peer-bench: %s\n", wav.error().c_str());
            return 1;
        }
    }
    host.suspend();
    host.unload();
    if (!options.out.empty() && !wav.close())
    {
        std::fprintf (stderr, "veln-peer-bench: %s\n", wav.error().c_str());
        return 1;
    }

    const double seconds = std::chrono::duration<double> (spent).count();
    std::printf ("%.4f %.6f %lld\n", static_cast<double> (totalFrames) / options.sampleRate / seconds, peak,
                 static_cast<long long> (totalFrames));
    return 0;
}
