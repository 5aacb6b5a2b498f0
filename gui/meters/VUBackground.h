#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The face's background: a flat fill in the face colour, or, where the skin's
    shade differs from it, a radial gradient brightest at the middle of the
    lower edge that reaches the shade one face height away. Colours from the
    look-and-feel chain (ProgressBar background and foreground). */
class VUBackground : public juce::Component
{
public:
    VUBackground();
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUBackground)
};
