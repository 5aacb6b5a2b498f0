#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The shaded round cap behind a chicken-head knob: a shadowed circle with a
    bevelled rim, the shine and a soft light from above, in the look-and-feel's
    knob outline colour (half alpha when disabled). Square; buffered to an
    image by its owner. */
class ChickenheadDome : public juce::Component
{
public:
    ChickenheadDome() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChickenheadDome)
};
