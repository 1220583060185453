#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/** The command line of veln-host:
    veln-host PLUGIN.so [--info] [--midi FILE.mid --out OUT.wav] [--sr RATE] [--block FRAMES]
              [--param INDEX=VALUE ...] [--tail SECONDS]
              [--click X,Y | --drag X1,Y1,X2,Y2 | --wait MS | --screenshot FILE.png ...] */
class HostArguments
{
public:
    /** One step with the plug-in's editor open, in the order given on the command line. */
    struct EditorAction
    {
        enum class Kind
        {
            click,
            drag,
            wait,
            screenshot
        };
        Kind kind = Kind::wait;
        /** click: x, y; drag: x1, y1, x2, y2; wait: milliseconds. */
        std::vector<int> numbers;
        /** screenshot: the PNG file to write. */
        std::string path;
    };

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
    std::vector<EditorAction> editorActions;

    /** Parses the arguments after the program name; false with error set on any mistake. */
    bool parse (const std::vector<std::string>& args);
    const std::string& error() const noexcept { return errorText; }
    bool wantsRender() const noexcept { return !midiPath.empty(); }
    bool wantsEditor() const noexcept { return !editorActions.empty(); }

    static std::string usage();

private:
    bool fail (const std::string& message);
    std::string errorText;
};
