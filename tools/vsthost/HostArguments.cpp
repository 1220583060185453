/*
 * Turns the command line's arguments into typed settings and refuses the whole line at the first
 * mistake, with a message for the caller to show. One forward pass walks the arguments; an option
 * that takes values moves the shared index past them, and small helpers check each number as a
 * complete string before it is narrowed to its field. Out-of-range numbers are refused, not
 * clamped. Rules about how options combine are checked after the pass, so that options may come in
 * any order.
 */
#include "HostArguments.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
// These limits are inclusive, and the whole-number ones fit the 32-bit fields that parsed values
// are cast to.
constexpr long kMinSampleRate = 1000;
constexpr long kMaxSampleRate = 768000;
constexpr long kMaxBlockSize = 1 << 20;
constexpr double kMaxTailSeconds = 3600.0;

// Whole-string parses: "12abc", "" and out-of-range values are refused.
bool parseLong (const std::string& text, long& out)
{
    // For "" strtol would leave end at the terminator and errno at 0, so empty text would pass as
    // the number 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    out = std::strtol (text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

bool parseDouble (const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod (text.c_str(), &end);
    // strtod reads "inf" and "nan" without reporting an error, hence the extra test for a finite
    // result.
    return errno == 0 && end != nullptr && *end == '\0' && std::isfinite (out);
}

// "12,34" into { 12, 34 }: exactly `count` whole numbers from 0 to 100000.
bool parseNumberList (const std::string& text, size_t count, std::vector<int>& out)
{
    out.clear();
    size_t start = 0;
    // The comparison is <= so that a trailing comma still yields an empty last item, which
    // parseLong refuses. For "12,34" start goes 0, 3, 6 and the loop ends; for "12," it reaches 3,
    // the text's size, and fails there.
    while (start <= text.size())
    {
        const size_t comma = std::min (text.find (',', start), text.size());
        long number = 0;
        if (!parseLong (text.substr (start, comma - start), number) || number < 0 || number > 100000)
            return false;
        out.push_back (static_cast<int> (number));
        start = comma + 1;
    }
    return out.size() == count;
}

// Decides where a --param list ends: at the next "--" option or at an argument without '=', such
// as the plug-in's path. "-1=0.5" still counts as a parameter, so it is reported as a bad index,
// not as an unknown option.
bool looksLikeParameter (const std::string& text)
{
    return text.find ('=') != std::string::npos && text.rfind ("--", 0) != 0;
}
}  // namespace

bool HostArguments::fail (const std::string& message)
{
    errorText = message;
    return false;
}

// Starts from the defaults, so nothing survives from an earlier call. A repeated single-value
// option overwrites the earlier one, while parameters and editor steps accumulate. After a failure
// the fields keep what was read up to the mistake.
bool HostArguments::parse (const std::vector<std::string>& args)
{
    *this = HostArguments{};

    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // Takes the next argument as it stands, even with a leading dash, so "--tail -1" gets the
        // range message. It advances the loop's own i, which keeps the value from being read again
        // as an option.
        const auto value = [&] (std::string& out)
        {
            if (i + 1 >= args.size())
                return fail (arg + " needs a value");
            out = args[++i];
            return true;
        };

        if (arg == "--help" || arg == "-h")
        {
            help = true;
        }
        else if (arg == "--info")
        {
            info = true;
        }
        else if (arg == "--midi")
        {
            if (!value (midiPath))
                return false;
        }
        else if (arg == "--out")
        {
            if (!value (outPath))
                return false;
        }
        else if (arg == "--sr")
        {
            std::string text;
            long rate = 0;
            if (!value (text))
                return false;
            if (!parseLong (text, rate) || rate < kMinSampleRate || rate > kMaxSampleRate)
                return fail ("--sr wants a whole number of Hz from " + std::to_string (kMinSampleRate) + " to " +
                             std::to_string (kMaxSampleRate) + ", not '" + text + "'");
            sampleRate = static_cast<uint32_t> (rate);
        }
        else if (arg == "--block")
        {
            std::string text;
            long frames = 0;
            if (!value (text))
                return false;
            if (!parseLong (text, frames) || frames < 1 || frames > kMaxBlockSize)
                return fail ("--block wants a whole number of frames from 1 to " + std::to_string (kMaxBlockSize) +
                             ", not '" + text + "'");
            blockSize = static_cast<int32_t> (frames);
        }
        else if (arg == "--tail")
        {
            std::string text;
            if (!value (text))
                return false;
            // The 3600 in the message is written by hand and must follow kMaxTailSeconds.
            if (!parseDouble (text, tailSeconds) || tailSeconds < 0.0 || tailSeconds > kMaxTailSeconds)
                return fail ("--tail wants seconds from 0 to 3600, not '" + text + "'");
        }
        else if (arg == "--param")
        {
            if (i + 1 >= args.size() || !looksLikeParameter (args[i + 1]))
                return fail ("--param needs at least one INDEX=VALUE");
            // Looks ahead before advancing, so i stops on the last pair taken: in "--param 0=0.5
            // 3=1 --info" it rests on "3=1" and the outer loop goes on with --info.
            while (i + 1 < args.size() && looksLikeParameter (args[i + 1]))
            {
                const std::string& item = args[++i];
                const size_t eq = item.find ('=');
                long index = 0;
                double number = 0.0;
                // The upper bound is the largest int32_t, so the cast below keeps the index.
                if (!parseLong (item.substr (0, eq), index) || index < 0 || index > 0x7FFFFFFF)
                    return fail ("bad parameter index in '" + item + "'");
                // 3.0e38 lies just under the largest float, so narrowing the double cannot
                // overflow to infinity.
                if (!parseDouble (item.substr (eq + 1), number) || std::fabs (number) > 3.0e38)
                    return fail ("bad parameter value in '" + item + "'");
                parameters.emplace_back (static_cast<int32_t> (index), static_cast<float> (number));
            }
        }
        else if (arg == "--click" || arg == "--drag" || arg == "--wait")
        {
            EditorAction action;
            action.kind = arg == "--click"  ? EditorAction::Kind::click
                          : arg == "--drag" ? EditorAction::Kind::drag
                                            : EditorAction::Kind::wait;
            const size_t count = arg == "--click" ? 2 : arg == "--drag" ? 4 : 1;
            std::string text;
            if (!value (text))
                return false;
            if (!parseNumberList (text, count, action.numbers))
                return fail (arg + " wants " +
                             (count == 1   ? "milliseconds"
                              : count == 2 ? "X,Y"
                                           : "X1,Y1,X2,Y2") +
                             " in whole pixels or milliseconds, not '" + text + "'");
            editorActions.push_back (action);
        }
        else if (arg == "--screenshot")
        {
            EditorAction action;
            action.kind = EditorAction::Kind::screenshot;
            if (!value (action.path))
                return false;
            editorActions.push_back (action);
        }
        else if (!arg.empty() && arg[0] == '-')
        {
            // Reached after the known options and before the plug-in path, so a path that begins
            // with a dash has to be written like "./-name.so".
            return fail ("unknown option " + arg);
        }
        else if (pluginPath.empty())
        {
            pluginPath = arg;
        }
        else
        {
            return fail ("unexpected argument '" + arg + "' (the plug-in is already " + pluginPath + ")");
        }
    }

    // Help needs no plug-in or work to do, so it skips the checks below; a mistake elsewhere on
    // the line has already failed.
    if (help)
        return true;
    if (pluginPath.empty())
        return fail ("no plug-in given");
    // True when exactly one of the two paths is given; the empty one picks the message.
    if (midiPath.empty() != outPath.empty())
        return fail (midiPath.empty() ? "--out needs --midi" : "--midi needs --out");
    // Both paths are set or both are empty by now, so testing one is enough.
    if (midiPath.empty() && !info && editorActions.empty())
        return fail ("nothing to do: give --midi FILE --out FILE, --info or editor steps");
    return true;
}

// The defaults quoted here are plain text and must be kept equal to the member initialisers in the
// header.
std::string HostArguments::usage()
{
    return "usage: veln-host PLUGIN.so [--info] [--midi FILE.mid --out OUT.wav] [--sr RATE] [--block FRAMES]\n"
           "                 [--param INDEX=VALUE ...] [--tail SECONDS]\n"
           "                 [--click X,Y | --drag X1,Y1,X2,Y2 | --wait MS | --screenshot FILE.png ...]\n"
           "  --info            print the plug-in's identity and parameters\n"
           "  --midi, --out     render the MIDI file (all tracks) to a 32-bit float WAV file\n"
           "  --sr RATE         sample rate in Hz (default 44100)\n"
           "  --block FRAMES    block size (default 512)\n"
           "  --param I=V ...   set parameter I to the normalized value V before playing\n"
           "  --tail SECONDS    silence rendered after the MIDI file ends (default 2)\n"
           "  editor steps      open the editor on the X display and, in the order given: click or drag\n"
           "                    the left button at window positions, wait, or write the window to a PNG\n";
}
