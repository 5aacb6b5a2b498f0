#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The 23 host parameters, in host order: the index is the parameter's
    index in the host and in the processor's parameter list. Id and name are
    the same text. */
namespace HostParam
{
    enum Index : int
    {
        TrimL, TrimR, TrimMid, TrimSide, Link, Monitor, PolarityL, PolarityR, MuteL, MuteR,
        FilterOn, FilterHPFtype, FilterHPF, FilterLPFtype, FilterLPF,
        DynEqOn, DynEqListen, DynEqType, DynEqFreq, DynEqDepth,
        MonoMakerOn, MonoMakerFreq, MonoMakerAmountPct,
        count
    };

    enum class Kind { floating, boolean, choice };

    using TextFunction = juce::String (*) (float value, int maximumLength);

    struct Description
    {
        const char* id;
        Kind kind;
        int slot;                      // index into floatParams, choiceParams or boolParams
        float start, end, interval, skew;   // floats only
        const char* defaultText;       // the built-in default, as the state element holds it
        TextFunction text;             // floats only
    };

    extern const std::array<Description, count> table;

    /** The choices of a choice parameter. */
    juce::StringArray choicesOf (Index index);

    /** The range of a float parameter. */
    juce::NormalisableRange<float> rangeOf (const Description&);

    /** The host index of a parameter id; -1 when the id is not one of ours. */
    int indexOf (juce::StringRef id);
}

/** Slots of the processor's floatParams, e.g. floatParams[FloatParam::TrimL]. */
namespace FloatParam
{
    enum Index : int
    {
        TrimL, TrimR, TrimMid, TrimSide, FilterHPF, FilterLPF, DynEqFreq, DynEqDepth,
        MonoMakerFreq, MonoMakerAmountPct,
        count
    };
}

/** Slots of the processor's choiceParams. */
namespace ChoiceParam
{
    enum Index : int { Monitor, FilterHPFtype, FilterLPFtype, DynEqType, count };
}

/** Slots of the processor's boolParams. */
namespace BoolParam
{
    enum Index : int
    {
        Link, PolarityL, PolarityR, MuteL, MuteR, FilterOn, DynEqOn, DynEqListen, MonoMakerOn,
        count
    };
}
