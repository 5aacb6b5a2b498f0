// Cost of one knob paint at the largest GUI size: what a drag or a wheel step
// re-renders for each new value. A trim knob at GUI size 5 (scale 0.70) is a
// 123 x 139 composed knob around an 87-pixel knob.
//
// knobPaint: the knob alone painted into an image of its size.
// composedKnobStep: a value change of the knob inside its composed knob, and
// the composed knob drawn again: the knob re-renders, the caption, cap
// picture, dome and value label come from their buffers.

#include "gui/widgets/FilmstripSliderComposed.h"
#include "gui/widgets/KnobSkins.h"
#include "gui/widgets/LookAndFeelSkins.h"
#include "gui/widgets/SuperKnobComposed_Param.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int knobSide = 87;
constexpr int composedWidth = 123, composedHeight = 139;

const char* lookName (int skin)
{
    static const char* const names[] = { "filmstrip (skin 0)", "filmstrip, face, pointer strip (skin 1)", "", "",
                                         "chicken-head (skin 4)", "ring, dot (skin 5)", "arc (skin 6)",
                                         "ring, dot, bar (skin 7)" };
    return names[skin];
}

void knobPaint (benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    const int skin = (int) state.range (0);
    auto look = makeSkinLook (skin);

    FilmstripSliderComposed knob ("knob");
    knob.setLookAndFeel (look.get());
    knob.setRange (-24.0, 24.0, 0.1);
    knob.setSize (knobSide, knobSide);
    KnobSkins::apply (knob, skin);

    juce::Image buffer (juce::Image::ARGB, knobSide, knobSide, true);
    double value = -24.0;
    for (auto _ : state)
    {
        value = value >= 24.0 ? -24.0 : value + 0.7;
        knob.setValue (value, juce::dontSendNotification);
        buffer.clear (buffer.getBounds());
        juce::Graphics g (buffer);
        knob.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (buffer.getPixelData());
    }
    knob.setLookAndFeel (nullptr);
    state.SetLabel (lookName (skin));
}

void composedKnobStep (benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    const int skin = (int) state.range (0);
    auto look = makeSkinLook (skin);
    juce::AudioParameterFloat trim ({ "TrimL", 1 }, "TrimL", { -24.0f, 24.0f, 0.1f }, 0.0f);
    const float resetValue = 0.0f;

    juce::Component holder;   // the buffered panel the knob sits in
    holder.setBufferedToImage (true);
    SuperKnobComposed_Param composed (trim, resetValue);
    composed.setLookAndFeel (look.get());
    composed.setCaption ("TRIM LEFT");
    composed.applySkin (skin);
    holder.addAndMakeVisible (composed);
    holder.setSize (composedWidth, composedHeight);
    composed.setSize (composedWidth, composedHeight);
    composed.syncFromBound();

    juce::Image screen (juce::Image::ARGB, composedWidth, composedHeight, true);
    auto draw = [&] { juce::Graphics g (screen); holder.paintEntireComponent (g, true); };
    draw();

    float value = -24.0f;
    for (auto _ : state)
    {
        value = value >= 24.0f ? -24.0f : value + 0.7f;
        composed.getKnob().setValue (value, juce::dontSendNotification);
        draw();
        benchmark::DoNotOptimize (screen.getPixelData());
    }
    composed.setLookAndFeel (nullptr);
    state.SetLabel (lookName (skin));
}
}

BENCHMARK (knobPaint)->Arg (0)->Arg (1)->Arg (4)->Arg (5)->Arg (6)->Arg (7)->Unit (benchmark::kMicrosecond);
BENCHMARK (composedKnobStep)->Arg (0)->Arg (1)->Arg (4)->Arg (6)->Unit (benchmark::kMicrosecond);
