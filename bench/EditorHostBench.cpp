// The editor of the built Veln.so as a host sees it: the time from effEditOpen to the first
// complete paint on the X server, and the CPU the open editor takes while nothing changes. While
// the editor is open JUCE's wrapper runs its message loop only inside the host's effEditIdle calls,
// so the paint arrives during the idle calls that follow effEditOpen. Needs an X display.
#include "EditorWindow.h"
#include "VstHost.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <thread>

#ifndef VELN_PLUGIN_PATH
#error "VELN_PLUGIN_PATH must name the built Veln.so"
#endif

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int32_t effEditIdle = 19;

bool samePixels (const EditorWindow::Capture& a, const EditorWindow::Capture& b)
{
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

/** Seconds of CPU the whole process has used, every thread included. */
double processCpuSeconds()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t)
    { return static_cast<double> (t.tv_sec) + 1e-6 * static_cast<double> (t.tv_usec); };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

/** Loads Veln.so and opens its editor, idling it until it has settled; false (the benchmark
    skipped) when either fails. */
bool loadAndOpen (benchmark::State& state, VstHost& host, EditorWindow& window, int settleMilliseconds)
{
    if (!host.load (VELN_PLUGIN_PATH))
    {
        state.SkipWithError (host.error().c_str());
        return false;
    }
    if (!window.open (settleMilliseconds))
    {
        state.SkipWithError (window.error().c_str());
        return false;
    }
    return true;
}

// From effEditOpen (the host's window created and mapped first, the editor's size already asked,
// as hosts do) until the screen shows the editor exactly as it stands once settled. The host
// sends effEditIdle and looks at the screen as fast as it can; a look takes a few milliseconds,
// which bounds the resolution.
void BM_HostEditorOpenToFirstCompletePaint (benchmark::State& state)
{
    VstHost host;
    EditorWindow window (host);
    if (!loadAndOpen (state, host, window, 500))
        return;
    const auto settled = window.capture();
    window.close();
    int errors = 0;
    for (auto _ : state)
    {
        (void)host.editorRect();
        const auto start = Clock::now();
        window.open (0, EditorWindow::SizeRequest::rememberFromBefore);
        bool painted = false;
        while (!painted && Clock::now() - start < std::chrono::seconds (5))
        {
            host.dispatch (effEditIdle);
            painted = samePixels (window.capture(), settled);
        }
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        errors += painted ? 0 : 1;
        window.close();
        window.idle (100);
    }
    if (errors > 0)
        state.SkipWithError ("the editor never showed its settled picture");
    state.SetLabel ("scale 1, target under 100 ms");
}
BENCHMARK (BM_HostEditorOpenToFirstCompletePaint)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);

// The open editor idling for five seconds with nothing changing, the host calling effEditIdle at
// 30 Hz: the process's CPU time over the wall time, in percent of one core, every thread of the
// plug-in and the host's idle calls included; and the plug-in's part of it alone: its own threads
// and the time inside effEditIdle, without the host's loop around the calls.
void BM_HostEditorIdleCpu (benchmark::State& state)
{
    VstHost host;
    EditorWindow window (host);
    if (!loadAndOpen (state, host, window, 1000))
        return;
    const auto percent = [] (double cpu, Clock::time_point start)
    { return 100.0 * cpu / std::chrono::duration<double> (Clock::now() - start).count(); };
    double open = 0.0;
    double openPlugin = 0.0;
    double closed = 0.0;
    for (auto _ : state)
    {
        const double processBefore = processCpuSeconds();
        const double hostThreadBefore = threadCpuSeconds();
        const double idleCallsBefore = window.idleCallCpuSeconds();
        auto start = Clock::now();
        window.idle (5000);
        const double process = processCpuSeconds() - processBefore;
        const double otherThreads = process - (threadCpuSeconds() - hostThreadBefore);
        open = percent (process, start);
        openPlugin = percent (otherThreads + window.idleCallCpuSeconds() - idleCallsBefore, start);
        window.close();

        // For comparison: the plug-in loaded, no editor, a host that only waits. JUCE's own
        // message thread then runs between host calls.
        const double closedBefore = processCpuSeconds();
        start = Clock::now();
        std::this_thread::sleep_for (std::chrono::seconds (5));
        closed = percent (processCpuSeconds() - closedBefore, start);
    }
    state.counters["cpu_percent_of_a_core"] = open;
    state.counters["cpu_percent_plugin_only"] = openPlugin;
    state.counters["cpu_percent_editor_closed"] = closed;
    state.SetLabel ("target under 0.5 %");
}
BENCHMARK (BM_HostEditorIdleCpu)->Iterations (1)->Unit (benchmark::kMillisecond);
}  // namespace

int main (int argc, char** argv)
{
    if (!EditorWindow::prepareDisplay())
    {
        std::fprintf (stderr, "veln_editor_host_bench needs an X display (run it under tools/with-xvfb.sh)\n");
        return 1;
    }
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
