#include "processor/HostParameters.h"

#include "processor/ParameterText.h"

#include <cmath>
#include <limits>

namespace HostParam
{
namespace
{
    using ParameterText::formatDecibels;
    using ParameterText::formatHertz;
    using ParameterText::formatPercent;

    constexpr auto F = Kind::floating;
    constexpr auto B = Kind::boolean;
    constexpr auto C = Kind::choice;

    // The float nearest 1/3.
    constexpr float third = 0.333333343f;

    // The framework's bool parameter stores its value in a private member that its private
    // setValue writes; BoolParameter's setValue replaces that one, so it has to write the
    // member itself. An explicit instantiation may name a private member (access is not
    // checked there); it hands the member pointer out through a friend function.
    using StoredValue = std::atomic<float> juce::AudioParameterBool::*;

    struct StoredValueTag
    {
        friend StoredValue storedValue (StoredValueTag);
    };

    template <StoredValue member>
    struct StoredValueAccess
    {
        friend StoredValue storedValue (StoredValueTag) { return member; }
    };

    template struct StoredValueAccess<&juce::AudioParameterBool::value>;
}

const std::array<Description, count> table { {
    { "TrimL",              F, FloatParam::TrimL,              -24, 24,    0.1f, 1,     "0",     formatDecibels },
    { "TrimR",              F, FloatParam::TrimR,              -24, 24,    0.1f, 1,     "0",     formatDecibels },
    { "TrimMid",            F, FloatParam::TrimMid,            -24, 24,    0.1f, 1,     "0",     formatDecibels },
    { "TrimSide",           F, FloatParam::TrimSide,           -24, 24,    0.1f, 1,     "0",     formatDecibels },
    { "Link",               B, BoolParam::Link,                0,   0,     0,    0,     "0",     nullptr },
    { "Monitor",            C, ChoiceParam::Monitor,           0,   0,     0,    0,     "0",     nullptr },
    { "PolarityL",          B, BoolParam::PolarityL,           0,   0,     0,    0,     "0",     nullptr },
    { "PolarityR",          B, BoolParam::PolarityR,           0,   0,     0,    0,     "0",     nullptr },
    { "MuteL",              B, BoolParam::MuteL,               0,   0,     0,    0,     "0",     nullptr },
    { "MuteR",              B, BoolParam::MuteR,               0,   0,     0,    0,     "0",     nullptr },
    { "FilterOn",           B, BoolParam::FilterOn,            0,   0,     0,    0,     "0",     nullptr },
    { "FilterHPFtype",      C, ChoiceParam::FilterHPFtype,     0,   0,     0,    0,     "1",     nullptr },
    { "FilterHPF",          F, FloatParam::FilterHPF,          5,   3600,  1,    0.5f,  "20",    formatHertz },
    { "FilterLPFtype",      C, ChoiceParam::FilterLPFtype,     0,   0,     0,    0,     "1",     nullptr },
    { "FilterLPF",          F, FloatParam::FilterLPF,          600, 24000, 1,    0.5f,  "20000", formatHertz },
    { "DynEqOn",            B, BoolParam::DynEqOn,             0,   0,     0,    0,     "0",     nullptr },
    { "DynEqListen",        B, BoolParam::DynEqListen,         0,   0,     0,    0,     "0",     nullptr },
    { "DynEqType",          C, ChoiceParam::DynEqType,         0,   0,     0,    0,     "0",     nullptr },
    { "DynEqFreq",          F, FloatParam::DynEqFreq,          20,  12000, 1,    0.5f,  "2400",  formatHertz },
    { "DynEqDepth",         F, FloatParam::DynEqDepth,         0,   100,   1,    1,     "0",     formatPercent },
    { "MonoMakerOn",        B, BoolParam::MonoMakerOn,         0,   0,     0,    0,     "0",     nullptr },
    { "MonoMakerFreq",      F, FloatParam::MonoMakerFreq,      20,  20000, 1,    third, "80",    formatHertz },
    { "MonoMakerAmountPct", F, FloatParam::MonoMakerAmountPct, 0,   100,   1,    1,     "0",     formatPercent },
} };

juce::StringArray choicesOf (Index index)
{
    switch (index)
    {
        case Monitor:       return { "LR", "RL", "L", "R", "Lc", "Rc", "M", "S", "Sc" };
        case FilterHPFtype:
        case FilterLPFtype: return { "OFF", "6dB", "12dB", "18dB", "24dB" };
        case DynEqType:     return { "BPF narrow", "BPF wide", "HPF", "LPF" };
        default:            return {};
    }
}

juce::NormalisableRange<float> rangeOf (const Description& d)
{
    return { d.start, d.end, d.interval, d.skew };
}

int indexOf (juce::StringRef id)
{
    for (int i = 0; i < count; ++i)
        if (id == juce::StringRef (table[(size_t) i].id))
            return i;

    return -1;
}

juce::NormalisableRange<float> rangeKeepingValueOnNaN (const juce::NormalisableRange<float>& range, std::function<float()> currentValue)
{
    // The range's own conversions, bit for bit; only a NaN normalised value differs. The
    // guard sits on the way from a normalised value to the stored one (setValue), not in the
    // snapping, so a text that reads as no number still converts to NaN and can be refused
    // as such by a wrapper.
    juce::NormalisableRange<float> guarded {
        range.start, range.end,
        [range, currentValue = std::move (currentValue)] (float, float, float proportion) {
            return std::isnan (proportion) ? currentValue() : range.convertFrom0to1 (proportion);
        },
        [range] (float, float, float value) { return range.convertTo0to1 (value); },
        [range] (float, float, float value) { return range.snapToLegalValue (value); }
    };
    guarded.interval = range.interval;
    guarded.skew = range.skew;
    guarded.symmetricSkew = range.symmetricSkew;
    return guarded;
}

float ChoiceParameter::getValueForText (const juce::String& text) const
{
    const auto index = ParameterText::readChoice (choices, text);
    return index < 0 ? std::numeric_limits<float>::quiet_NaN() : convertTo0to1 ((float) index);
}

float BoolParameter::getValueForText (const juce::String& text) const
{
    return ParameterText::readSwitch (text);
}

void BoolParameter::setValue (float newValue)
{
    // Refused before it is stored: the audio thread reads the switch at any moment, and a
    // NaN stored even for an instant would read as off for a block.
    if (std::isnan (newValue))
        return;

    // A switch is off or on. A value in between is stored as the state it selects, so that
    // a host reading it back, and a state written and read again, find exactly 0 or 1.
    this->*storedValue (StoredValueTag {}) = newValue >= 0.5f ? 1.0f : 0.0f;
    valueChanged (get());
}
}
