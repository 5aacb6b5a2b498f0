// Paint cost of the bar meters at GUI size 3 (the default): one editor tick
// that moves the level, followed by the repaint it asks for, drawn into a
// software image the size of the meter (321 x 160 pixels). Each iteration
// alternates between two levels so that every one really redraws. The face
// under the meter is not part of the figure (it is a cached image).
#include "gui/meters/KPeakMeter.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr float guiScale = 0.54f;

struct BarScene
{
    BarScene()
    {
        for (auto* meter : { &bar, &marker })
        {
            meter->setBounds (0, 0, juce::roundToInt (594 * guiScale), juce::roundToInt (296 * guiScale));
            meter->setScale (guiScale * 0.985f * 0.661f);
            meter->setZones (0.0f, 12.0f);
            meter->setRmsOffset (1);
            meter->setColours (juce::Colour (0xff3a3a34), juce::Colour (0xffe62f25));
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    KPeakMeter bar { false }, marker { true };
    juce::Image canvas { juce::Image::ARGB, juce::roundToInt (594 * guiScale), juce::roundToInt (296 * guiScale),
                         true, juce::SoftwareImageType() };
};

// A level in the red zone, so the bar draws all three of its segments.
constexpr float levels[2] = { 0.7f, 0.75f };

void paintUpdate (benchmark::State& state, bool withBar, bool withMarker)
{
    BarScene scene;
    int tick = 0;
    for (auto _ : state)
    {
        const auto level = levels[tick++ & 1];
        juce::Graphics g (scene.canvas);
        if (withBar)
        {
            scene.bar.setLevel (level);
            scene.bar.paintEntireComponent (g, false);
        }
        if (withMarker)
        {
            scene.marker.setLevel (level);
            scene.marker.paintEntireComponent (g, false);
        }
        benchmark::ClobberMemory();
    }
}
} // namespace

static void BarMeterUpdateBarGuiSize3 (benchmark::State& state) { paintUpdate (state, true, false); }
BENCHMARK (BarMeterUpdateBarGuiSize3)->Unit (benchmark::kMicrosecond);

static void BarMeterUpdateMarkerGuiSize3 (benchmark::State& state) { paintUpdate (state, false, true); }
BENCHMARK (BarMeterUpdateMarkerGuiSize3)->Unit (benchmark::kMicrosecond);

static void BarMeterUpdateBothKindsGuiSize3 (benchmark::State& state) { paintUpdate (state, true, true); }
BENCHMARK (BarMeterUpdateBothKindsGuiSize3)->Unit (benchmark::kMicrosecond);

// A tick whose level moves below the start of the arc: no repaint, no paint.
static void BarMeterUnchangedTick (benchmark::State& state)
{
    BarScene scene;
    int tick = 0;
    for (auto _ : state)
    {
        scene.bar.setLevel ((tick++ & 1) ? 1e-9f : 2e-9f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BarMeterUnchangedTick);
