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

    /** The index of the choice a text names, in the host's field: spaces around it
        and the case of ASCII letters do not count; -1 when it names none, which
        the parameter turns into NaN for the wrappers to refuse. */
    int readChoice (const juce::StringArray& choices, const juce::String& text);

    /** A switch typed in the host's field: 1 for "on", "yes", "true" or a number
        other than 0, 0 for "off", "no", "false" or 0 (case and spaces around it
        aside); NaN for a text that is none of these. */
    float readSwitch (const juce::String& text);
}
