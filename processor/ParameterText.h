#pragma once

#include <juce_core/juce_core.h>

/** Value-to-text functions of the host parameters: value in real units and
    the host's maximum length. The number text is cut to the maximum length
    (when above 0) before the unit is appended, so a result may exceed the
    maximum by the unit's length. */
namespace ParameterText
{
    /** One decimal place and " dB": "-3.5 dB", "0.0 dB". */
    juce::String formatDecibels (float value, int maximumLength);

    /** Up to six significant digits, no trailing zeros, and " Hz": "2400 Hz". */
    juce::String formatHertz (float value, int maximumLength);

    /** As formatHertz, with " %". */
    juce::String formatPercent (float value, int maximumLength);

    /** The real value of a text typed for a parameter, in the host's field or
        the window's, as NumberText::readTyped reads it (inHertz: "kHz" counts
        in thousands), as a float within float's range; NaN when the text holds
        no number, which every wrapper refuses, so the value stays. */
    float readValue (const juce::String& text, bool inHertz);
}
