#pragma once

#include "gui/meters/LookAndFeelVU.h"

/** The look of a meter's top-control row: the meter face's colours, and
    click areas that draw nothing at all (no fill, no hover veil), so they
    only catch clicks and show tooltips. */
class LookAndFeelVUTop : public LookAndFeelVU
{
public:
    LookAndFeelVUTop();
    ~LookAndFeelVUTop() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    float knobAlpha = 0.75f;
    float shadeAlpha = 0.2f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelVUTop)
};
