// Paint cost of the bar meters at GUI size 3 (the default, 321 x 160 pixels):
// one editor tick that moves the level, then the repaint it asks for, drawn
// into a software image and clipped to the area the meter invalidated, as
// the window would draw it. Each iteration alternates between two levels so
// that every one really redraws. The face under the meter is not part of the
// figure (it is a cached image).
#include "gui/meters/KPeakMeter.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr float guiScale = 0.54f;

/** Stands in for the window: keeps the area a child asked to repaint. */
struct DirtyArea : juce::CachedComponentImage
{
    explicit DirtyArea (juce::Rectangle<int>& into) : area (into) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return false; }
    bool invalidate (const juce::Rectangle<int>& r) override
    {
        area = area.isEmpty() ? r : area.getUnion (r);
        return false;
    }
    void releaseResources() override {}
    juce::Rectangle<int>& area;
};

struct BarScene
{
    explicit BarScene (bool marker) : meter (marker)
    {
        window.setBounds (0, 0, juce::roundToInt (594 * guiScale), juce::roundToInt (296 * guiScale));
        window.setCachedComponentImage (new DirtyArea (dirty));
        window.setVisible (true);
        meter.setBounds (window.getLocalBounds());
        meter.setScale (guiScale * 0.985f * 0.661f);
        meter.setZones (0.0f, 12.0f);
        meter.setRmsOffset (1);
        meter.setColours (juce::Colour (0xff3a3a34), juce::Colour (0xffe62f25));
        window.addAndMakeVisible (meter);
    }

    /** One tick: a new level and the repaint it asked for. */
    void update (float level)
    {
        dirty = {};
        meter.setLevel (level);
        if (dirty.isEmpty())
            return;
        juce::Graphics g (canvas);
        g.reduceClipRegion (dirty);
        meter.paintEntireComponent (g, false);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component window;
    KPeakMeter meter;
    juce::Rectangle<int> dirty;
    juce::Image canvas { juce::Image::ARGB, juce::roundToInt (594 * guiScale), juce::roundToInt (296 * guiScale),
                         true, juce::SoftwareImageType() };
};

void alternate (benchmark::State& state, bool marker, float a, float b)
{
    BarScene scene (marker);
    int tick = 0;
    for (auto _ : state)
    {
        scene.update ((tick++ & 1) ? a : b);
        benchmark::ClobberMemory();
    }
}
} // namespace

// A typical tick: the level moves by 0.6 dB in the red zone.
static void BarMeterTickBar (benchmark::State& state) { alternate (state, false, 0.70f, 0.75f); }
BENCHMARK (BarMeterTickBar)->Unit (benchmark::kMicrosecond);

static void BarMeterTickMarker (benchmark::State& state) { alternate (state, true, 0.70f, 0.75f); }
BENCHMARK (BarMeterTickMarker)->Unit (benchmark::kMicrosecond);

// The largest change: from silence to full scale and back, the whole ring.
static void BarMeterTickBarFullSwing (benchmark::State& state) { alternate (state, false, 0.0f, 1.0f); }
BENCHMARK (BarMeterTickBarFullSwing)->Unit (benchmark::kMicrosecond);

// A tick whose level stays below the start of the arc: no repaint, no paint.
static void BarMeterTickUnchanged (benchmark::State& state) { alternate (state, false, 1e-9f, 2e-9f); }
BENCHMARK (BarMeterTickUnchanged);
