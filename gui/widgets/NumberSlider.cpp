#include "gui/widgets/NumberSlider.h"

#include "processor/NumberText.h"

#include <cmath>

juce::String NumberSlider::getTextFromValue (double value)
{
    // The framework's digits: the interval's decimal places, or a whole number.
    return NumberText::withDecimals (value, getNumDecimalPlacesToDisplay()) + getTextValueSuffix();
}

double NumberSlider::getValueFromText (const juce::String& text)
{
    // A number the slider would pin to its range and write into the setting
    // only when the text holds one.
    const auto typed = NumberText::readTyped (text);
    return typed.has_value() && std::isfinite (*typed) ? *typed : getValue();
}
