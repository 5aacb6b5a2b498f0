// Cost of one needle move as a window pays it: the editor tick sets a new
// position, the needle asks for its old and new area to be repainted, and the
// screen paints the meter clipped to that area into a software image (the
// face comes from its cached image). At GUI sizes 3 (default) and 5 (largest),
// with the creme skin's needle (rounded bar over a needle picture) and the
// blue skin's plain vector shape. Each iteration alternates between two
// positions a typical tick apart (2 % of the scale), and between the two ends
// of the arc for a full swing. For scale: the cost of redrawing the face
// itself, which a needle move never asks for.
#include "gui/meters/NeedleStyle.h"
#include "gui/meters/VUneedleComponent.h"
#include "gui/meters/VuComponent.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr float guiScales[] = { 0.31f, 0.38f, 0.44f, 0.54f, 0.64f, 0.70f };

/** Stands in for the screen: records what the meter asks to have redrawn. */
struct DirtyArea : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        dirty = dirty.isEmpty() ? area : dirty.getUnion (area);
        return true;
    }
    void releaseResources() override {}
    juce::Rectangle<int> dirty;
};

struct NeedleScene
{
    NeedleScene (int guiSize, int skin)
    {
        const auto scale = guiScales[guiSize];
        const auto sc = [scale] (int v) { return juce::roundToInt ((float) v * scale); };
        window.setCachedComponentImage (screen = new DirtyArea());
        window.setVisible (true);
        window.addAndMakeVisible (meter);
        meter.addAndMakeVisible (face);
        meter.addAndMakeVisible (needle);

        face.setBounds (0, 0, sc (594), sc (296));
        face.applySkinColours (skin);
        needle.setBoundsAndRebuild (sc (113) - sc (50), sc (192) - sc (118), sc (460), sc (229));
        NeedleStyle::forSkin (skin, false).applyTo (needle);
        needle.setNeedleColour (0xff3a3a34);
        meter.setBounds (face.getBounds());
        window.setBounds (meter.getBounds());

        canvas = juce::Image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true, juce::SoftwareImageType());
        paint (meter.getLocalBounds());
    }

    void paint (juce::Rectangle<int> area)
    {
        juce::Graphics g (canvas);
        g.reduceClipRegion (area);
        meter.paintEntireComponent (g, false);
    }

    /** One tick: move, then paint what the move asked for. */
    void move (float value)
    {
        screen->dirty = {};
        needle.setValue (value);
        paint (screen->dirty);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component window, meter;
    VuComponent face { 0 };
    VUneedleComponent needle;
    DirtyArea* screen = nullptr;
    juce::Image canvas;
};

void needleMove (benchmark::State& state, int guiSize, int skin, float from, float to)
{
    NeedleScene scene (guiSize, skin);
    int tick = 0;
    long pixels = 0;
    for (auto _ : state)
    {
        scene.move ((tick++ & 1) ? to : from);
        pixels += scene.screen->dirty.getWidth() * scene.screen->dirty.getHeight();
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter ((double) pixels / (double) std::max (tick, 1));
}

void faceRedraw (benchmark::State& state, int guiSize)
{
    NeedleScene scene (guiSize, 0);
    int type = 0;
    for (auto _ : state)
    {
        scene.face.setMeterType ((type++ & 1) ? 1 : 0);
        scene.paint (scene.meter.getLocalBounds());
        benchmark::ClobberMemory();
    }
}
} // namespace

static void NeedleMoveTickGuiSize3 (benchmark::State& s) { needleMove (s, 3, 0, 0.50f, 0.52f); }
static void NeedleMoveTickGuiSize5 (benchmark::State& s) { needleMove (s, 5, 0, 0.50f, 0.52f); }
static void NeedleMoveTickVectorGuiSize3 (benchmark::State& s) { needleMove (s, 3, 1, 0.50f, 0.52f); }
static void NeedleMoveTickVectorGuiSize5 (benchmark::State& s) { needleMove (s, 5, 1, 0.50f, 0.52f); }
static void NeedleMoveFullSwingGuiSize3 (benchmark::State& s) { needleMove (s, 3, 0, 0.0f, 1.0f); }
static void NeedleMoveFullSwingGuiSize5 (benchmark::State& s) { needleMove (s, 5, 0, 0.0f, 1.0f); }
static void FaceRedrawGuiSize3 (benchmark::State& s) { faceRedraw (s, 3); }
static void FaceRedrawGuiSize5 (benchmark::State& s) { faceRedraw (s, 5); }

BENCHMARK (NeedleMoveTickGuiSize3)->Unit (benchmark::kMicrosecond);
BENCHMARK (NeedleMoveTickGuiSize5)->Unit (benchmark::kMicrosecond);
BENCHMARK (NeedleMoveTickVectorGuiSize3)->Unit (benchmark::kMicrosecond);
BENCHMARK (NeedleMoveTickVectorGuiSize5)->Unit (benchmark::kMicrosecond);
BENCHMARK (NeedleMoveFullSwingGuiSize3)->Unit (benchmark::kMicrosecond);
BENCHMARK (NeedleMoveFullSwingGuiSize5)->Unit (benchmark::kMicrosecond);
BENCHMARK (FaceRedrawGuiSize3)->Unit (benchmark::kMicrosecond);
BENCHMARK (FaceRedrawGuiSize5)->Unit (benchmark::kMicrosecond);
