// Cost of making each embedded typeface, which the first editor of a process
// pays once per face: the outline typeface read from its embedded stream
// (every glyph and kerning pair decompressed and built at once).

#include "OxloArt.h"

#include <juce_graphics/juce_graphics.h>

#include <benchmark/benchmark.h>

namespace
{
void typefaceLoad (benchmark::State& state)
{
    struct Face
    {
        const char* name;
        const char* data;
        int size;
    };
    static const Face faces[] = {
        { "ui", OxloArt::fontUi_typeface, OxloArt::fontUi_typefaceSize },
        { "label", OxloArt::fontLabel_typeface, OxloArt::fontLabel_typefaceSize },
        { "script", OxloArt::fontScript_typeface, OxloArt::fontScript_typefaceSize },
    };
    const auto& face = faces[state.range (0)];
    state.SetLabel (face.name);
    for (auto _ : state)
    {
        juce::MemoryInputStream in (face.data, (size_t) face.size, false);
        juce::CustomTypeface typeface (in);
        benchmark::DoNotOptimize (typeface.getAscent());
    }
}
}

BENCHMARK (typefaceLoad)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
