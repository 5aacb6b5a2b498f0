/*
 * Sets up settings and converts their values between real units and a normalised 0..1 range.
 * SettingRecord keeps a plain value clamped to its range at set-up. cParam stores its real value
 * atomically and converts through min, max and a skew power. Choices and switches are steps from 0
 * to count−1 and show their choice texts; continuous values show with their decimals.
 */
#include "processor/SettingParam.h"

#include "processor/NumberText.h"
#include "processor/SafeXml.h"

#include <cmath>

void SettingRecord::init (const juce::String& newName, float defaultValue, int newKind, float newMin,
                          float newMax, int newDecimals, const juce::String& newLabel, float newSkew)
{
    name = newName;
    kind = newKind;
    minValue = newMin;
    maxValue = newMax;
    decimals = newDecimals;
    label = newLabel;
    skew = newSkew;
    // A default outside the range is clamped: a default of 12 with range 0..10 stores 10.
    value = juce::jlimit (minValue, maxValue, defaultValue);
}

void cParam::initSwitch (bool on, const juce::String& newName)
{
    kind = switchKind;
    initChoice (on ? 1 : 0, newName, { "Off", "On" });
}

void cParam::initChoice (int index, const juce::String& newName, const juce::StringArray& newChoices)
{
    kind = choiceKind;
    value.store ((float) index, std::memory_order_relaxed);
    name = newName;
    minValue = 0.0f;
    maxValue = (float) (newChoices.size() - 1);
    skew = 1.0f;
    // The default is index / (count − 1): index 2 of 5 choices gives 0.5. With a single choice,
    // maxValue is 0 and the default is 0, so there is no division by zero.
    defaultValue = maxValue > 0.0f ? (float) juce::jlimit (0, newChoices.size() - 1, index) / maxValue : 0.0f;
    decimals = 0;
    numSteps = newChoices.size();
    label = {};
    choices = newChoices;
}

void cParam::initFloat (float newValue, const juce::String& newName, float newMin, float newMax,
                        int newDecimals, const juce::String& newLabel, float newSkew)
{
    kind = continuousKind;
    name = newName;
    minValue = newMin;
    maxValue = newMax;
    decimals = newDecimals;
    label = newLabel;
    skew = newSkew;
    // The largest int is the step count used for a range with no discrete steps.
    numSteps = 0x7fffffff;
    defaultValue = normalise (juce::jlimit (minValue, maxValue, newValue));
    value.store (newValue, std::memory_order_relaxed);
}

void cParam::setRealValue (float realValue)
{
    setValue (normalise (realValue));
}

float cParam::normalise (float realValue) const noexcept
{
    // An empty or inverted range maps every value to 0.
    if (maxValue <= minValue)
        return 0.0f;

    // Clamped before the power, so a skew never sees a negative base.
    const auto proportion = SafeXml::clampUnit ((realValue - minValue) / (maxValue - minValue));
    // With skew 2, a proportion of 0.25 gives pow(0.25, 0.5) = 0.5; denormalise squares 0.5 back
    // to 0.25.
    return skew == 1.0f ? proportion : SafeXml::clampUnit (std::pow (proportion, 1.0f / skew));
}

float cParam::denormalise (float normalised) const noexcept
{
    const auto n = SafeXml::clampUnit (normalised);
    return minValue + (maxValue - minValue) * (skew == 1.0f ? n : std::pow (n, skew));
}

float cParam::getValue() const                 { return normalise (getRealValue()); }
// The real value is stored, not the normalised one, so getValue normalises it again on each read.
void cParam::setValue (float normalised)       { value.store (denormalise (normalised), std::memory_order_relaxed); }
float cParam::getDefaultValue() const          { return defaultValue; }
juce::String cParam::getName (int) const       { return name; }
juce::String cParam::getLabel() const          { return label; }
int cParam::getNumSteps() const                { return numSteps; }

juce::String cParam::getText (float normalised, int) const
{
    if (kind == continuousKind)
    {
        const auto real = denormalise (normalised);
        return NumberText::withDecimals (real, decimals);
    }

    // An argument outside 0..1 names no choice and shows as an empty text.
    const auto index = juce::roundToInt ((float) (numSteps - 1) * normalised);
    return juce::isPositiveAndBelow (index, choices.size()) ? choices[index] : juce::String();
}

float cParam::getValueForText (const juce::String& text) const
{
    // As typed anywhere else (a decimal comma too); a text without a number reads as 0 as before.
    return normalise (SafeXml::toFloat (NumberText::readTyped (text).value_or (0.0)));
}
