/*
 * Turns host parameter values into text and typed text back into values. The three formatters
 * share one helper that cuts the number and appends the unit. The readers trim the text and match
 * words ignoring ASCII case, or fall back on NumberText::readTyped, which passes over what follows
 * the number.
 */
#include "processor/ParameterText.h"

#include "processor/AsciiText.h"
#include "processor/NumberText.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace ParameterText
{
namespace
{
    juce::String cutAndAppend (const juce::String& number, int maximumLength, const char* unit)
    {
        // A maximum of 0 or below means no cut. The cut counts characters and the unit comes after
        // it: "-12.5" with 3 gives "-12 dB".
        return (maximumLength > 0 ? number.substring (0, maximumLength) : number) + unit;
    }
}

juce::String formatDecibels (float value, int maximumLength)
{
    return cutAndAppend (NumberText::format (value, 1), maximumLength, " dB");
}

juce::String formatHertz (float value, int maximumLength)
{
    return cutAndAppend (NumberText::format (value), maximumLength, " Hz");
}

juce::String formatPercent (float value, int maximumLength)
{
    return cutAndAppend (NumberText::format (value), maximumLength, " %");
}

float readValue (const juce::String& text, bool inHertz)
{
    const auto typed = NumberText::readTyped (text, inHertz);
    // Clamping keeps an out-of-range reading finite: "1e999" reads as infinity and becomes float's
    // largest value. Only text without digits gives NaN.
    return typed.has_value() ? (float) juce::jlimit ((double) std::numeric_limits<float>::lowest(), (double) std::numeric_limits<float>::max(), *typed)
                             : std::numeric_limits<float>::quiet_NaN();
}

int readChoice (const juce::StringArray& choices, const juce::String& text)
{
    const auto typed = text.trim();

    // With duplicate choices, the first match wins.
    for (int i = 0; i < choices.size(); ++i)
        if (AsciiText::equalsIgnoringCase (choices[i], typed))
            return i;

    return -1;
}

float readSwitch (const juce::String& text)
{
    const auto typed = text.trim();
    const auto isOneOf = [&typed] (std::initializer_list<const char*> words)
    {
        return std::any_of (words.begin(), words.end(), [&typed] (const char* w) { return AsciiText::equalsIgnoringCase (typed, w); });
    };

    if (isOneOf ({ "on", "yes", "true" }))
        return 1.0f;

    if (isOneOf ({ "off", "no", "false" }))
        return 0.0f;

    // The words are tried first. A number is true when it is not 0: "2" and "-1" give 1, "0.0"
    // gives 0, and "1e-400" underflows to 0 and gives 0.
    const auto number = NumberText::readTyped (typed);
    return number.has_value() ? (*number != 0.0 ? 1.0f : 0.0f) : std::numeric_limits<float>::quiet_NaN();
}
}
