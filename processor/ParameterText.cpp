#include "processor/ParameterText.h"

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
    return cutAndAppend (juce::String (value, 1), maximumLength, " dB");
}

juce::String formatHertz (float value, int maximumLength)
{
    return cutAndAppend (juce::String (value), maximumLength, " Hz");
}

juce::String formatPercent (float value, int maximumLength)
{
    return cutAndAppend (juce::String (value), maximumLength, " %");
}
}
