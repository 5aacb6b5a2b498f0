#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A soft coloured dot on a circle around a knob, marking a position 0..1
    over the knob's sweep (0 lower left, 1 lower right, over the top). The
    owner writes value and colour and repaints. */
class RotaryIndicatorComponent : public juce::Component
{
public:
    RotaryIndicatorComponent();

    void paint (juce::Graphics& g) override;

    /** Position over the sweep, 0..1. */
    float value = 0.0f;

    juce::Colour colour { 0xffff0000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryIndicatorComponent)
};
