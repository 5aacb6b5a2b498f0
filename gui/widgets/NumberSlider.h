#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider whose text box shows its value as every other number of the
    plug-in (a decimal point, no grouping, whatever locale the host set for
    the process) and reads a typed text as the parameters' fields do: a
    decimal point or comma, the unit passed over. A typed text holding no
    number, or none that is finite, changes nothing. */
class NumberSlider : public juce::Slider
{
public:
    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;
};
