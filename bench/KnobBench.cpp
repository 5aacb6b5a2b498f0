// Cost of one knob paint at the largest GUI size: what a drag or a wheel step
// re-renders into the knob's buffer for each new value. A trim knob at GUI
// size 5 (scale 0.70) is a 123-pixel composed knob around an 87-pixel knob.

#include "gui/widgets/FilmstripSliderComposed.h"
#include "gui/widgets/KnobSkins.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int knobSide = 87;

    void knobPaint (benchmark::State& state)
    {
        static juce::ScopedJuceInitialiser_GUI juce;
        const int skin = (int) state.range (0);

        FilmstripSliderComposed knob ("knob");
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
        static const char* const looks[] = { "filmstrip (skin 0)", "filmstrip, face, pointer strip (skin 1)", "", "",
                                             "chicken-head (skin 4)", "ring, dot (skin 5)", "arc (skin 6)",
                                             "ring, dot, bar (skin 7)" };
        state.SetLabel (looks[skin]);
    }
}

BENCHMARK (knobPaint)->Arg (0)->Arg (1)->Arg (4)->Arg (5)->Arg (6)->Arg (7)->Unit (benchmark::kMicrosecond);
