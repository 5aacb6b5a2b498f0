#pragma once

#include "gui/widgets/BoundSlider.h"
#include "gui/widgets/FilmstripSliderComposed.h"

/** The knob bound to a continuous host parameter: it takes the parameter's
    range (start, end, interval, skew), follows the parameter on every poll,
    writes each move back through the host-notifying setter with a gesture
    around every drag and every wheel step, and resets to a float the
    processor keeps (its knob reset value) without a gesture. */
class FilmstripSliderComposed_Param : public BoundSlider<FilmstripSliderComposed>
{
public:
    /** @param resetValue  the processor's reset value of this parameter, in
                           real units; read at each reset, so later changes
                           (a new default) take effect. */
    FilmstripSliderComposed_Param (juce::AudioParameterFloat& parameter, const float& resetValue);
    ~FilmstripSliderComposed_Param() override;

    juce::AudioParameterFloat& getParameter() const noexcept { return parameter; }

protected:
    double resetTarget() const override { return (double) *resetValue; }

private:
    juce::AudioParameterFloat& parameter;
    const float* resetValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripSliderComposed_Param)
};
