/*
 * Builds the knob for a float parameter: binds it, copies the parameter's range onto the slider
 * before the first poll, then shows the current value.
 */
#include "gui/widgets/FilmstripSliderComposed_Param.h"

FilmstripSliderComposed_Param::FilmstripSliderComposed_Param (juce::AudioParameterFloat& p, const float& reset)
    : BoundSlider<FilmstripSliderComposed> (Binding::toFloat (p), p.getName (256)),
      parameter (p),
      resetValue (&reset)
{
    const auto& range = parameter.range;
    setNormalisableRange ({ (double) range.start, (double) range.end, (double) range.interval, (double) range.skew });
    syncFromBound();
}

FilmstripSliderComposed_Param::~FilmstripSliderComposed_Param() = default;
