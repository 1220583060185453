// veln-host: loads a VST 2 instrument, renders a MIDI file through it into a WAV file and prints
// one line of level statistics; with --info, prints what the plug-in says about itself; with
// editor steps, opens its editor on the X display, clicks in it and takes screenshots.

#include "EditorWindow.h"
#include "HostArguments.h"
#include "MidiFile.h"
#include "MidiScheduler.h"
#include "VstHost.h"
#include "WavWriter.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Returns the exit code it is given, so a caller can report and leave in one statement: return
// failWith (...). The message goes to stderr, which keeps stdout for results.
int failWith (const std::string& message, int code = 1)
{
    std::fprintf (stderr, "veln-host: error: %s\n", message.c_str());
    return code;
}

// Reads the ID as four bytes, most significant first, and shows a byte outside printable ASCII as
// '?'. For example 0x41426300 becomes "ABc?".
std::string fourCharacters (int32_t id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // The cast to unsigned keeps a negative ID from dragging its sign bit down during the
        // shift. Bytes from 0x80 up become '?' whether char is signed or not: they are then either
        // below 32 or above 126.
        const auto c = static_cast<char> ((static_cast<uint32_t> (id) >> shift) & 0xFFu);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

// Joins the names of the set bits in table order, such as "editor, synth". Bits missing from the
// table add nothing to the text, so printInfo prints the raw hex value next to it.
std::string flagNames (int32_t flags)
{
    static const std::pair<int32_t, const char*> known[] = {
        { vst2::effFlagsHasEditor, "editor" },
        { vst2::effFlagsCanReplacing, "replacing" },
        { vst2::effFlagsProgramChunks, "program chunks" },
        { vst2::effFlagsIsSynth, "synth" },
        { vst2::effFlagsCanDoubleReplacing, "double replacing" },
    };
    std::string text;
    for (const auto& flag : known)
        if ((flags & flag.first) != 0)
            text += (text.empty() ? "" : ", ") + std::string (flag.second);
    return text;
}

// main calls this before render or the editor steps apply the command line's parameters, so the
// values listed are the ones the plug-in has right after loading.
void printInfo (VstHost& host)
{
    const int32_t id = host.uniqueID();
    std::printf ("name: %s\n", host.name().c_str());
    std::printf ("vendor: %s\n", host.vendor().c_str());
    std::printf ("product: %s\n", host.product().c_str());
    std::printf ("vendor version: %d\n", host.vendorVersion());
    std::printf ("version: %d\n", host.version());
    std::printf ("VST version: %d\n", host.vstVersion());
    std::printf ("unique ID: '%s' (0x%08" PRIx32 ")\n", fourCharacters (id).c_str(), static_cast<uint32_t> (id));
    const int32_t category = host.category();
    std::printf ("category: %d%s\n", category, category == vst2::kPlugCategSynth ? " (synth)" : "");
    std::printf ("flags: 0x%" PRIx32 " (%s)\n", static_cast<uint32_t> (host.flags()), flagNames (host.flags()).c_str());
    std::printf ("inputs: %d, outputs: %d\n", host.numInputs(), host.numOutputs());
    std::printf ("programs: %d, parameters: %d\n", host.numPrograms(), host.numParams());
    std::printf ("initial delay: %d, tail size: %d\n", host.initialDelay(), host.tailSize());
    std::printf ("MIDI channels in: %d, out: %d\n", host.midiInputChannels(), host.midiOutputChannels());
    std::printf ("canDo:");
    for (const char* q : { "receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents", "sendVstMidiEvent", "bypass" })
        std::printf (" %s=%ld", q, static_cast<long> (host.canDo (q)));
    std::printf ("\n");
    // At most 64 outputs are listed, although main accepts plug-ins with up to 1024.
    for (int32_t i = 0; i < host.numOutputs() && i < 64; ++i)
    {
        const VstHost::PinProperties pin = host.outputProperties (i);
        if (pin.supported)
            std::printf ("output %d: \"%s\" (\"%s\") flags 0x%" PRIx32 " arrangement %d\n", i, pin.label.c_str(),
                         pin.shortLabel.c_str(), static_cast<uint32_t> (pin.flags), pin.arrangementType);
        else
            std::printf ("output %d: no properties\n", i);
    }
    std::printf ("parameters:\n");
    for (int32_t i = 0; i < host.numParams(); ++i)
    {
        const std::string label = host.getParameterLabel (i);
        std::printf ("  %2d \"%s\" = %.6f (%s%s%s)\n", i, host.getParameterName (i).c_str(),
                     static_cast<double> (host.getParameter (i)), host.getParameterDisplay (i).c_str(),
                     label.empty() ? "" : " ", label.c_str());
    }
}

// Running totals for one written channel. render feeds it block by block and turns sumOfSquares
// into an RMS value only at the end, so no samples need to be kept.
struct ChannelStats
{
    double peak = 0.0;
    double sumOfSquares = 0.0;
    uint64_t nonFinite = 0;

    void add (const float* samples, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const double x = static_cast<double> (samples[i]);
            // A single NaN or infinity would spoil the sum for the rest of the render, so such
            // samples are only counted. Samples 0.5, -1.0 and NaN give peak 1.0, sumOfSquares 1.25
            // and nonFinite 1.
            if (!std::isfinite (x))
            {
                ++nonFinite;
                continue;
            }
            peak = std::max (peak, std::fabs (x));
            sumOfSquares += x * x;
        }
    }
};

// Formats a linear level with its decibel value: 0.5 gives "0.500000 (-6.02 dBFS)". Zero takes its
// own branch because its logarithm is not finite.
std::string levelText (double linear)
{
    char text[64];
    if (linear > 0.0)
        std::snprintf (text, sizeof (text), "%.6f (%.2f dBFS)", linear, 20.0 * std::log10 (linear));
    else
        std::snprintf (text, sizeof (text), "%.6f (-inf dBFS)", linear);
    return text;
}

// Returns 0 on success, 1 on failure and 3 when the file was written but contains non-finite
// samples. Relies on main having checked the output count and the parameter indices.
int render (VstHost& host, const HostArguments& args)
{
    MidiFile midi;
    if (!midi.load (args.midiPath))
        return failWith (midi.error());

    const double rate = static_cast<double> (args.sampleRate);
    const MidiScheduler scheduler (midi.events(), rate);
    // The length is the MIDI file's duration plus the tail, rounded to whole frames: a 0.5 s tail
    // at 44100 Hz adds 22050 frames.
    const int64_t totalFrames = scheduler.framesToCover (midi.durationSeconds()) +
                                static_cast<int64_t> (std::llround (args.tailSeconds * rate));

    const int32_t outputs = host.numOutputs();
    // The file is mono or stereo: a plug-in with 8 outputs has its first two written. main has
    // already refused fewer than one output.
    const auto written = static_cast<uint16_t> (std::min (outputs, 2));
    WavWriter wav;
    if (!wav.open (args.outPath, args.sampleRate, written))
        return failWith (wav.error());

    // Rate, block size and parameters are set before resume, so the plug-in starts processing with
    // its final configuration.
    host.setSampleRate (rate);
    host.setBlockSize (args.blockSize);
    for (const auto& p : args.parameters)
        host.setParameter (p.first, p.second);
    host.resume();

    const auto blockFrames = static_cast<size_t> (args.blockSize);
    // Each output gets a buffer, even those that are not written, because process receives a
    // pointer for every one. The buffers must not be resized after this, or the collected pointers
    // would dangle.
    std::vector<std::vector<float>> buffers (static_cast<size_t> (outputs), std::vector<float> (blockFrames, 0.0f));
    std::vector<float*> pointers;
    for (auto& b : buffers)
        pointers.push_back (b.data());
    std::vector<ChannelStats> stats (written);

    double renderSeconds = 0.0;
    for (int64_t start = 0; start < totalFrames; start += args.blockSize)
    {
        // The last block may be shorter: 1000 frames in blocks of 512 run as 512 and then 488.
        const auto frames = static_cast<int32_t> (std::min<int64_t> (args.blockSize, totalFrames - start));
        const std::vector<VstHost::MidiMessage> events = scheduler.block (start, frames);

        // Only MIDI delivery and processing are timed. Scheduling, statistics and file writing
        // stay out of the speed figure.
        const auto before = std::chrono::steady_clock::now();
        // Events must go in before the process call for the block they belong to.
        if (!events.empty())
            host.sendMidi (events);
        const bool processed = host.process (frames, pointers.data(), outputs);
        renderSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - before).count();
        if (!processed)
            return failWith ("the plug-in cannot process (no processReplacing)");

        // Counts only the frames of this block, since a short last block leaves older samples at
        // the end of the buffers.
        for (size_t c = 0; c < written; ++c)
            stats[c].add (pointers[c], static_cast<size_t> (frames));
        if (!wav.write (pointers.data(), static_cast<size_t> (frames)))
            return failWith (wav.error());
    }
    host.suspend();
    // The header sizes are filled in here, so this can still fail after every write succeeded. The
    // statistics line is printed only once it has passed.
    if (!wav.close())
        return failWith (wav.error());

    const double seconds = static_cast<double> (totalFrames) / rate;
    char length[64];
    std::snprintf (length, sizeof (length), ": %.3f s", seconds);
    std::string line = args.outPath + length;
    uint64_t nonFinite = 0;
    static const char* const names[] = { "L", "R" };
    for (size_t c = 0; c < written; ++c)
    {
        // An empty render would divide zero by zero, so its RMS is set to 0.
        const double rms =
            totalFrames > 0 ? std::sqrt (stats[c].sumOfSquares / static_cast<double> (totalFrames)) : 0.0;
        line += std::string (", ") + (written == 1 ? "mono" : names[c]) + " peak " + levelText (stats[c].peak) +
                " rms " + levelText (rms);
        nonFinite += stats[c].nonFinite;
    }
    char speed[64];
    // Ten seconds of audio rendered in 0.5 s prints "20.0x real time". The time can be zero when
    // no block ran.
    if (renderSeconds > 0.0)
        std::snprintf (speed, sizeof (speed), ", %.1fx real time", seconds / renderSeconds);
    else
        std::snprintf (speed, sizeof (speed), ", real time factor unmeasurable");
    line += speed;
    if (nonFinite > 0)
        line += ", " + std::to_string (nonFinite) + " NON-FINITE SAMPLES (left out of peak and rms)";
    std::printf ("%s\n", line.c_str());
    // A separate code lets scripts tell bad samples from a failed run; main also skips the editor
    // steps on it.
    return nonFinite > 0 ? 3 : 0;
}
// Runs the actions in list order on one window, so each screenshot shows the effect of the clicks,
// drags and waits before it.
int runEditor (VstHost& host, const HostArguments& args)
{
    EditorWindow window (host);
    if (!window.open())
        return failWith (window.error());
    // Long enough for the first paint to reach the screen.
    window.idle (300);
    using Kind = HostArguments::EditorAction::Kind;
    for (const auto& action : args.editorActions)
    {
        // How many numbers count depends on the kind: two for a click, four for a drag, one for a
        // wait. A screenshot uses the path instead.
        const auto& n = action.numbers;
        switch (action.kind)
        {
            case Kind::click:
                window.click (n[0], n[1]);
                break;
            case Kind::drag:
                window.drag (n[0], n[1], n[2], n[3]);
                break;
            case Kind::wait:
                window.idle (n[0]);
                break;
            case Kind::screenshot:
                // Repaints follow changes within a frame or two.
                window.idle (100);
                if (!writePng (window.capture(), action.path))
                    return failWith ("cannot write " + action.path);
                std::printf ("%s: %d x %d editor screenshot\n", action.path.c_str(), window.width(), window.height());
                break;
        }
    }
    window.close();
    return 0;
}
}  // namespace

// Exit codes: 0 for success, 1 for a failure at run time, 2 for a bad command line, 3 for
// non-finite samples in the render.
int main (int argc, char** argv)
{
    HostArguments args;
    if (!args.parse (std::vector<std::string> (argv + 1, argv + argc)))
    {
        std::fprintf (stderr, "veln-host: error: %s\n%s", args.error().c_str(), HostArguments::usage().c_str());
        return 2;
    }
    if (args.help)
    {
        std::printf ("%s", HostArguments::usage().c_str());
        return 0;
    }

    // Before the plug-in loads: it may talk to X from threads of its own.
    if (args.wantsEditor() && !EditorWindow::prepareDisplay())
        return failWith ("the editor steps need an X display (is DISPLAY set?)");

    VstHost host;
    if (!host.load (args.pluginPath))
        return failWith (host.error());
    // render needs at least one output for its file and allocates a block buffer per output, so
    // the count is bounded before anything uses it.
    if (host.numOutputs() < 1 || host.numOutputs() > 1024)
        return failWith ("the plug-in reports " + std::to_string (host.numOutputs()) + " outputs");
    // The number of parameters is known only after loading, so this check cannot be part of
    // argument parsing.
    for (const auto& p : args.parameters)
        if (p.first >= host.numParams())
            return failWith ("parameter index " + std::to_string (p.first) + " out of range (the plug-in has " +
                             std::to_string (host.numParams()) + ")");

    if (args.info)
        printInfo (host);
    int result = 0;
    if (args.wantsRender())
        result = render (host, args);
    if (result == 0 && args.wantsEditor())
    {
        // render has already applied the parameters when it ran; without it they must be set here
        // for the editor to show them.
        if (!args.wantsRender())
            for (const auto& p : args.parameters)
                host.setParameter (p.first, p.second);
        result = runEditor (host, args);
    }
    // runEditor has closed its window by the time it returns 0, so the plug-in is unloaded after
    // its editor is gone.
    host.unload();
    return result;
}
