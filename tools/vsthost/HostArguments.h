#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/** The command line of veln-host:
    veln-host PLUGIN.so [--info] [--midi FILE.mid --out OUT.wav] [--sr RATE] [--block FRAMES]
              [--param INDEX=VALUE ...] [--tail SECONDS] */
class HostArguments
{
public:
    std::string pluginPath;
    std::string midiPath;
    std::string outPath;
    uint32_t sampleRate = 44100;
    int32_t blockSize = 512;
    /** Silence rendered after the MIDI file ends, in seconds. */
    double tailSeconds = 2.0;
    /** Parameter index and normalized value, applied in the order given. */
    std::vector<std::pair<int32_t, float>> parameters;
    bool info = false;
    bool help = false;

    /** Parses the arguments after the program name; false with error set on any mistake. */
    bool parse (const std::vector<std::string>& args);
    const std::string& error() const noexcept { return errorText; }
    bool wantsRender() const noexcept { return !midiPath.empty(); }

    static std::string usage();

private:
    bool fail (const std::string& message);
    std::string errorText;
};
