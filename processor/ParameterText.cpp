#include "processor/ParameterText.h"

#include "processor/NumberText.h"

#include <limits>

namespace ParameterText
{
namespace
{
    juce::String cutAndAppend (const juce::String& number, int maximumLength, const char* unit)
    {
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
    return typed.has_value() ? (float) juce::jlimit ((double) std::numeric_limits<float>::lowest(), (double) std::numeric_limits<float>::max(), *typed)
                             : std::numeric_limits<float>::quiet_NaN();
}
}
