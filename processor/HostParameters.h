#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <type_traits>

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

    /** A host value of NaN leaves every parameter at its previous value, and one beyond
        0..1 (an infinity) counts as the nearer end, whoever sets it: a host through any
        wrapper, a preset or the processor. Every value passes through the parameter's
        setValue, which the framework keeps private, so the check sits in what setValue
        calls: the float and choice parameters convert the value through their range, whose
        conversion from 0..1 here maps a NaN to the current value, so no NaN is ever stored
        (a text that reads as no number still converts to NaN, for a wrapper to refuse); the bool
        parameter overrides setValue, refuses a NaN before anything is stored and stores any
        other value as exactly off or on. */
    juce::NormalisableRange<float> rangeKeepingValueOnNaN (const juce::NormalisableRange<float>& range,
                                                          std::function<float()> currentValue);

    /** juce::AudioParameterFloat or juce::AudioParameterChoice with the range that keeps
        the value on a NaN. */
    template <typename Base>
    class RangedParameter : public Base
    {
    public:
        template <typename... Args>
        explicit RangedParameter (Args&&... args) : Base (std::forward<Args> (args)...) {}

        const juce::NormalisableRange<float>& getNormalisableRange() const override { return guarded; }

    private:
        float current() const noexcept
        {
            if constexpr (std::is_same_v<Base, juce::AudioParameterChoice>)
                return (float) this->getIndex();
            else
                return this->get();
        }

        const juce::NormalisableRange<float> guarded = rangeKeepingValueOnNaN (Base::getNormalisableRange(), [this] { return current(); });
    };

    using FloatParameter = RangedParameter<juce::AudioParameterFloat>;

    class ChoiceParameter : public RangedParameter<juce::AudioParameterChoice>
    {
    public:
        using RangedParameter::RangedParameter;

    private:
        // The framework's selects the first choice for a text that names none; this
        // gives NaN, which every wrapper refuses, so the choice stays.
        float getValueForText (const juce::String& text) const override;
    };

    class BoolParameter : public juce::AudioParameterBool
    {
    public:
        template <typename... Args>
        explicit BoolParameter (Args&&... args) : juce::AudioParameterBool (std::forward<Args> (args)...) {}

    private:
        // Private in the framework's class too; every wrapper and setter reaches it through
        // the base's public setValue.
        void setValue (float newValue) override;

        // The framework's reads any text that is no word of a switch as off; this gives
        // NaN for it, which every wrapper refuses, so the switch stays.
        float getValueForText (const juce::String& text) const override;
    };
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
