// The editor's cost in-process: at display scales 1 and 2, building it as the host's effEditOpen
// does and painting it whole for the first time, and one full repaint of an open editor; and one
// poll while nothing changes. Both paint into an image of the window's physical size (1000 x 320 times the scale),
// as JUCE's window does before it hands the pixels to the X server. Needs an X display: the
// display scale is the desktop's global scale factor only while there is one.
#include "VelnAudioProcessor.h"
#include "VelnAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace
{
juce::AudioProcessorEditor* makeEditor (VelnAudioProcessor& p)
{
    return new VelnAudioProcessorEditor (p);
}

struct Scale
{
    explicit Scale (float s) { juce::Desktop::getInstance().setGlobalScaleFactor (s); }
    ~Scale() { juce::Desktop::getInstance().setGlobalScaleFactor (1.0f); }
    Scale (const Scale&) = delete;
    Scale& operator= (const Scale&) = delete;
};

/** The whole editor painted as its window paints it at display scale s. */
void paintWhole (juce::Component& editor, juce::Image& into, float s)
{
    juce::Graphics g (into);
    g.addTransform (juce::AffineTransform::scale (s));
    editor.paintEntireComponent (g, true);
}

juce::Image windowImage (float s)
{
    return juce::Image (juce::Image::RGB, static_cast<int> (1000 * s), static_cast<int> (320 * s), false);
}

void BM_EditorOpenToFirstPaint (benchmark::State& state)
{
    const float s = static_cast<float> (state.range (0));
    const Scale scale (s);
    VelnAudioProcessor::setEditorFactory (&makeEditor);
    VelnAudioProcessor processor;
    auto image = windowImage (s);
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        paintWhole (*editor, image, s);
        benchmark::DoNotOptimize (image.getPixelAt (500, 160));
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetLabel ("scale " + std::to_string (state.range (0)) + ", target under 100 ms");
}
BENCHMARK (BM_EditorOpenToFirstPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->MinTime (2.0);

void BM_EditorFullRepaint (benchmark::State& state)
{
    const float s = static_cast<float> (state.range (0));
    const Scale scale (s);
    VelnAudioProcessor::setEditorFactory (&makeEditor);
    VelnAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto image = windowImage (s);
    paintWhole (*editor, image, s);
    for (auto _ : state)
    {
        paintWhole (*editor, image, s);
        benchmark::DoNotOptimize (image.getPixelAt (500, 160));
    }
    state.SetLabel ("scale " + std::to_string (state.range (0)));
}
BENCHMARK (BM_EditorFullRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->MinTime (2.0);

// The editor's own work while nothing changes: one poll of the 15 parameters that finds every
// control equal and writes nothing. The counter is its share of one core at the poll's 62.5 Hz.
void BM_EditorPollWithNothingChanging (benchmark::State& state)
{
    VelnAudioProcessor::setEditorFactory (&makeEditor);
    VelnAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto& poll = dynamic_cast<VelnAudioProcessorEditor&> (*editor);
    poll.timerCallback();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        poll.timerCallback();
    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    const double perPoll = seconds / static_cast<double> (state.iterations());
    state.counters["cpu_percent_of_a_core"] = 100.0 * perPoll * (1000.0 / 16.0);
    state.SetLabel ("target under 0.5 %");
}
BENCHMARK (BM_EditorPollWithNothingChanging)->Unit (benchmark::kNanosecond);
}  // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::fprintf (stderr, "veln_editor_bench needs an X display (run it under tools/with-xvfb.sh)\n");
        return 1;
    }
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
