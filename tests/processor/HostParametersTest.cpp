/*
 * These tests check the parameter list a host sees: 23 parameters in table order, each with its ID
 * as name, an empty label, its built-in default and that default's text. They also check that the
 * floatParams, choiceParams and boolParams slot arrays reach the parameters of matching IDs, and
 * they check ranges, choice lists and how texts are cut to a host's length limit. Further tests
 * cover resetting to default, BoolParameter storing only 0 or 1, and gainToDecibels. The helpers
 * param and textAt go through RangedAudioParameter so that tests can work in real units.
 */
#include "ProcessorFixture.h"

#include "processor/ParameterText.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    // Each row is one host parameter, listed in host order.
    struct Expected
    {
        const char* id;
        float real;            // built-in default, real units
        const char* text;      // host text of the default
    };

    // The host order, with each parameter's default and its text.
    const Expected expected[] = {
        { "TrimL", 0, "0.0 dB" },      { "TrimR", 0, "0.0 dB" },       { "TrimMid", 0, "0.0 dB" },
        { "TrimSide", 0, "0.0 dB" },   { "Link", 0, "Off" },           { "Monitor", 0, "LR" },
        { "PolarityL", 0, "Off" },     { "PolarityR", 0, "Off" },      { "MuteL", 0, "Off" },
        { "MuteR", 0, "Off" },         { "FilterOn", 0, "Off" },       { "FilterHPFtype", 1, "6dB" },
        { "FilterHPF", 20, "20 Hz" },  { "FilterLPFtype", 1, "6dB" },  { "FilterLPF", 20000, "20000 Hz" },
        { "DynEqOn", 0, "Off" },       { "DynEqListen", 0, "Off" },    { "DynEqType", 0, "BPF narrow" },
        { "DynEqFreq", 2400, "2400 Hz" }, { "DynEqDepth", 0, "0 %" },  { "MonoMakerOn", 0, "Off" },
        { "MonoMakerFreq", 80, "80 Hz" }, { "MonoMakerAmountPct", 0, "0 %" },
    };

    // Each host parameter is assumed to be a RangedAudioParameter; the cast result is dereferenced
    // directly.
    juce::RangedAudioParameter& param (Processor& p, int index)
    {
        return *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[index]);
    }

    // Converts the real value to normalised before asking for text; the default length of 1024 is
    // longer than any expected text.
    juce::String textAt (juce::RangedAudioParameter& p, float real, int maximumLength = 1024)
    {
        return p.getText (p.convertTo0to1 (real), maximumLength);
    }
}

TEST_F (ProcessorTest, HostSeesTwentyThreeParametersInTableOrderAtTheirDefaults)
{
    Processor p;
    ASSERT_EQ (p.getParameters().size(), 23);
    // No parameter is offered to the host as bypass.
    EXPECT_EQ (p.getBypassParameter(), nullptr);

    for (int i = 0; i < 23; ++i)
    {
        auto& param = ::param (p, i);
        SCOPED_TRACE (expected[i].id);
        EXPECT_EQ (param.getParameterID(), expected[i].id);
        EXPECT_EQ (param.getName (100), expected[i].id);
        EXPECT_EQ (param.getLabel(), "");
        EXPECT_FLOAT_EQ (param.convertFrom0to1 (param.getValue()), expected[i].real);
        // A fresh instance's current value equals its normalised default, so reset-to-default in a
        // host lands on the built-in value.
        EXPECT_FLOAT_EQ (param.getDefaultValue(), param.getValue());
        EXPECT_EQ (param.getCurrentValueAsText(), expected[i].text);
    }
}

TEST_F (ProcessorTest, ParameterSlotsPointAtTheParametersOfTheirName)
{
    Processor p;
    const char* floats[] = { "TrimL", "TrimR", "TrimMid", "TrimSide", "FilterHPF", "FilterLPF",
                             "DynEqFreq", "DynEqDepth", "MonoMakerFreq", "MonoMakerAmountPct" };
    const char* choices[] = { "Monitor", "FilterHPFtype", "FilterLPFtype", "DynEqType" };
    const char* bools[] = { "Link", "PolarityL", "PolarityR", "MuteL", "MuteR", "FilterOn",
                            "DynEqOn", "DynEqListen", "MonoMakerOn" };

    // The order of each name list must match the slot index order of its enum.
    for (size_t i = 0; i < p.floatParams.size(); ++i)
        EXPECT_EQ (p.floatParams[i]->paramID, floats[i]);
    for (size_t i = 0; i < p.choiceParams.size(); ++i)
        EXPECT_EQ (p.choiceParams[i]->paramID, choices[i]);
    for (size_t i = 0; i < p.boolParams.size(); ++i)
        EXPECT_EQ (p.boolParams[i]->paramID, bools[i]);
}

TEST_F (ProcessorTest, FloatRangesIntervalsAndSkews)
{
    struct Range { int slot; float start, end, interval, skew; };
    // The default skew is 1; the HPF, LPF and dynamic-EQ frequencies use 0.5, and MonoMakerFreq
    // uses the float nearest one third.
    const Range ranges[] = {
        { FloatParam::TrimL, -24, 24, 0.1f, 1 },          { FloatParam::TrimSide, -24, 24, 0.1f, 1 },
        { FloatParam::FilterHPF, 5, 3600, 1, 0.5f },      { FloatParam::FilterLPF, 600, 24000, 1, 0.5f },
        { FloatParam::DynEqFreq, 20, 12000, 1, 0.5f },    { FloatParam::DynEqDepth, 0, 100, 1, 1 },
        { FloatParam::MonoMakerFreq, 20, 20000, 1, 0.333333343f },
        { FloatParam::MonoMakerAmountPct, 0, 100, 1, 1 },
    };

    Processor p;

    for (const auto& r : ranges)
    {
        const auto& range = p.floatParams[(size_t) r.slot]->getNormalisableRange();
        SCOPED_TRACE (p.floatParams[(size_t) r.slot]->paramID);
        EXPECT_EQ (range.start, r.start);
        EXPECT_EQ (range.end, r.end);
        EXPECT_EQ (range.interval, r.interval);
        EXPECT_EQ (range.skew, r.skew);
    }

    EXPECT_EQ (p.choiceParams[ChoiceParam::Monitor]->choices,
               juce::StringArray ({ "LR", "RL", "L", "R", "Lc", "Rc", "M", "S", "Sc" }));
    EXPECT_EQ (p.choiceParams[ChoiceParam::FilterLPFtype]->choices,
               juce::StringArray ({ "OFF", "6dB", "12dB", "18dB", "24dB" }));
    EXPECT_EQ (p.choiceParams[ChoiceParam::DynEqType]->choices,
               juce::StringArray ({ "BPF narrow", "BPF wide", "HPF", "LPF" }));
}

TEST_F (ProcessorTest, ValueTextsCutTheNumberToTheHostsMaximumBeforeTheUnit)
{
    Processor p;
    auto& trimL = param (p, HostParam::TrimL);

    // With a limit of 3, "-12.5" becomes "-12" before " dB" is added; a limit of 0 means uncut.
    EXPECT_EQ (textAt (trimL, -12.5f, 3), "-12 dB");
    EXPECT_EQ (textAt (trimL, -12.5f, 0), "-12.5 dB");
    // Trims keep one decimal even on whole values, while Hz and % show whole numbers.
    EXPECT_EQ (textAt (trimL, 24.0f), "24.0 dB");
    EXPECT_EQ (textAt (param (p, HostParam::FilterLPF), 20000.0f), "20000 Hz");
    // Cutting drops digits rather than rescaling: 20000 with a limit of 3 shows as "200 Hz".
    EXPECT_EQ (textAt (param (p, HostParam::FilterLPF), 20000.0f, 3), "200 Hz");
    EXPECT_EQ (textAt (param (p, HostParam::DynEqDepth), 35.0f), "35 %");
    EXPECT_EQ (textAt (param (p, HostParam::MonoMakerFreq), 123.0f), "123 Hz");

    // Off the interval grid, as a host may ask: six significant digits, no trailing zeros.
    EXPECT_EQ (ParameterText::formatHertz (1234.5678f, 0), "1234.57 Hz");
    // The percent formatter follows the same rule as hertz, so 0.5 keeps its single decimal.
    EXPECT_EQ (ParameterText::formatPercent (0.5f, 0), "0.5 %");
}

TEST_F (ProcessorTest, ResetToDefaultReturnsToTheBuiltInDefault)
{
    Processor p;
    auto* hpf = p.floatParams[FloatParam::FilterHPF];
    hpf->setValueNotifyingHost (hpf->convertTo0to1 (400.0f));
    ASSERT_EQ (hpf->get(), 400.0f);

    // getDefaultValue is normalised, so setting it back gives the real default of 20 Hz.
    hpf->setValueNotifyingHost (static_cast<juce::AudioProcessorParameter*> (hpf)->getDefaultValue());
    EXPECT_EQ (hpf->get(), 20.0f);
}

// The audio thread reads a switch at any moment: a NaN stored even until it is put back
// reads as off for a block. What the parameter holds whenever it tells itself of a change
// shows whether a NaN was ever stored; infinities count as the nearer end.
TEST (BoolParameter, StoresExactlyOffOrOnAndNeverANaN)
{
    // Records the stored value at each valueChanged callback, to catch a NaN that was stored and
    // then replaced.
    struct Watched : HostParam::BoolParameter
    {
        using BoolParameter::BoolParameter;
        std::vector<float> held;

        void valueChanged (bool) override { held.push_back (static_cast<juce::AudioProcessorParameter&> (*this).getValue()); }
    };

    // Starts on, so the first NaN must keep it at 1.
    Watched on { juce::ParameterID { "Link", 1 }, "Link", true };
    auto& host = static_cast<juce::AudioProcessorParameter&> (on);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    // A NaN leaves the value as it was (1 after on, 0 after off); 0.5 rounds up to on and 0.49
    // down to off.
    const struct { float set, held; } steps[] = { { nan, 1.0f }, { 0.0f, 0.0f }, { nan, 0.0f }, { inf, 1.0f },
                                                  { -inf, 0.0f }, { 0.7f, 1.0f }, { 0.3f, 0.0f },
                                                  { -nan, 0.0f }, { 0.5f, 1.0f }, { 0.49f, 0.0f } };

    for (const auto& step : steps)
    {
        host.setValue (step.set);
        EXPECT_EQ (host.getValue(), step.held) << "set to " << step.set;
    }

    // Every value the parameter ever reported to itself must be a number.
    for (const auto value : on.held)
        EXPECT_FALSE (std::isnan (value));
}

// Gain is converted to decibels as 20·log10 of its magnitude.
TEST (GainToDecibels, IsTheNaturalLogScaledWithoutFloor)
{
    EXPECT_FLOAT_EQ (gainToDecibels (1.0f), 0.0f);
    EXPECT_NEAR (gainToDecibels (0.5f), -6.0206f, 1e-4f);
    // A gain of -2 gives +6.0206, so the sign of the gain is ignored.
    EXPECT_NEAR (gainToDecibels (-2.0f), 6.0206f, 1e-4f);
    EXPECT_NEAR (gainToDecibels (0.125892541f), -18.0f, 1e-4f);
    // Zero is not floored to some minimum; it gives negative infinity.
    EXPECT_EQ (gainToDecibels (0.0f), -std::numeric_limits<float>::infinity());
}
