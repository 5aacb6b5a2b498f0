// The plug-in window: its opening (the first in the process, which decodes the
// pictures and typefaces, and any later one) and one refresh tick with both
// needles moving at GUI size 3 in the dual view (708 x 504 pixels), drawn
// with the software renderer. A tick's figure is the tick itself plus the
// paint of exactly the area it asked to repaint, as the window would draw it.
//
// Its own executable, so that "first opening" really is the process's first.

#include "gui/editor/Editor.h"
#include "processor/Processor.h"

#include <benchmark/benchmark.h>

namespace
{
/** Sits above the editor and collects the areas the editor asks to repaint. */
struct RepaintRecorder : juce::Component
{
    explicit RepaintRecorder (juce::Component& child)
    {
        setCachedComponentImage (new Recorder (region));
        setBounds (child.getLocalBounds());
        addAndMakeVisible (child);
        setVisible (true);
    }

    juce::RectangleList<int> region;

private:
    struct Recorder : juce::CachedComponentImage
    {
        explicit Recorder (juce::RectangleList<int>& r) : into (r) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return false; }
        bool invalidate (const juce::Rectangle<int>& area) override { into.add (area); return false; }
        void releaseResources() override {}
        juce::RectangleList<int>& into;
    };
};

struct WindowScene
{
    juce::ScopedJuceInitialiser_GUI juce;
    Processor processor;

    WindowScene()
    {
        const auto set = [this] (Setting::Id id, bool on) { processor.settings[(size_t) id]->setValue (on ? 1.0f : 0.0f); };
        processor.guiSize = 3;
        processor.skin = 0;
        processor.meterType = 5;   // RMS: the bar meters move too
        set (Setting::ShowDualMeters, true);
        set (Setting::ShowPanel, true);
        set (Setting::ShowHoldNeedle, true);
        set (Setting::ShowInstanceLabel, false);
    }

    /** Opens the window and draws its first frame. */
    void openAndDraw()
    {
        Editor editor (processor);
        juce::Image canvas (juce::Image::RGB, editor.getWidth(), editor.getHeight(), false, juce::SoftwareImageType());
        juce::Graphics g (canvas);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (1, 1));
    }
};

void EditorFirstOpening (benchmark::State& state)
{
    WindowScene scene;
    for (auto _ : state)
        scene.openAndDraw();
}

void EditorLaterOpening (benchmark::State& state)
{
    WindowScene scene;
    scene.openAndDraw();
    for (auto _ : state)
        scene.openAndDraw();
}

void EditorTickBothNeedlesMoving (benchmark::State& state)
{
    WindowScene scene;
    Editor editor (scene.processor);
    RepaintRecorder recorder (editor);
    juce::Image canvas (juce::Image::RGB, editor.getWidth(), editor.getHeight(), false, juce::SoftwareImageType());
    {
        juce::Graphics g (canvas);
        editor.paintEntireComponent (g, true);
    }

    // The needles swing between two positions this far apart (percent of the scale).
    const auto halfSwing = 0.005 * (double) state.range (0);
    int tick = 0;
    double pixels = 0;
    for (auto _ : state)
    {
        // Every tick finds new values: both needles, hold needles and bars move.
        const auto v = (tick++ & 1) != 0 ? 0.5 - halfSwing : 0.5 + halfSwing;
        auto results = scene.processor.readMeters();
        for (int c = 0; c < 2; ++c)
        {
            results.needlePosition[c] = v + 0.05 * c;
            results.holdNeedlePosition[c] = v + 0.1;
            results.rmsPeakLevel[c] = v * 0.5;
            results.peakHold[c] = v * 0.8;
        }
        scene.processor.publishMeterResults (results);

        recorder.region.clear();
        editor.timerCallback();

        juce::Graphics g (canvas);
        g.reduceClipRegion (recorder.region);
        editor.paintEntireComponent (g, true);
        for (auto& r : recorder.region)
            pixels += (double) r.getWidth() * r.getHeight();
        benchmark::ClobberMemory();
    }
    state.counters["repainted_px"] = benchmark::Counter (pixels, benchmark::Counter::kAvgIterations);
}

// A tick with nothing moving: no repaint at all.
void EditorTickStill (benchmark::State& state)
{
    WindowScene scene;
    Editor editor (scene.processor);
    RepaintRecorder recorder (editor);
    for (auto _ : state)
    {
        editor.timerCallback();
        benchmark::ClobberMemory();
    }
    state.counters["repaints"] = (double) recorder.region.getNumRectangles();
}

// The window's 100 ms polls with nothing changed: the main component's refresh
// (view, skin, knob settings, link, rings) and the shared poll of every bound
// control of the window. Neither may ask for a repaint.
void MainRefreshStill (benchmark::State& state)
{
    WindowScene scene;
    Editor editor (scene.processor);
    RepaintRecorder recorder (editor);
    auto& main = editor.getMainComponent();
    main.timerCallback();
    recorder.region.clear();
    for (auto _ : state)
    {
        main.timerCallback();
        benchmark::ClobberMemory();
    }
    state.counters["repaints"] = (double) recorder.region.getNumRectangles();
}

void BoundControlsPollStill (benchmark::State& state)
{
    WindowScene scene;
    Editor editor (scene.processor);
    RepaintRecorder recorder (editor);
    PolledBinding::pollAll();
    recorder.region.clear();
    for (auto _ : state)
    {
        PolledBinding::pollAll();
        benchmark::ClobberMemory();
    }
    state.counters["bound"] = (double) PolledBinding::numBound();
    state.counters["repaints"] = (double) recorder.region.getNumRectangles();
}
} // namespace

BENCHMARK (EditorFirstOpening)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorLaterOpening)->Unit (benchmark::kMillisecond);
// A swing of 2 % of the scale per tick is a needle following music; 30 % is the worst case.
BENCHMARK (EditorTickBothNeedlesMoving)->Arg (2)->Arg (30)->Unit (benchmark::kMicrosecond);
BENCHMARK (EditorTickStill)->Unit (benchmark::kMicrosecond);
// After the openings, so that the first opening stays the process's first.
BENCHMARK (MainRefreshStill)->Unit (benchmark::kMicrosecond);
BENCHMARK (BoundControlsPollStill)->Unit (benchmark::kMicrosecond);
