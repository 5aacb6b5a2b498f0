/*
 * Maps one row of four meter colours onto the look-and-feel's colour slots, so every component
 * that reads colours through it is re-coloured by one call; the constructor also sets the base
 * class's text scale and label corner factor.
 */
#include "LookAndFeelVU.h"

LookAndFeelVU::LookAndFeelVU()
{
    setTextScale (0.75f);
    setLabelCornerFactor (0.2f);
}

void LookAndFeelVU::setColourScheme (juce::uint32 first, juce::uint32 second, juce::uint32 third,
                                     juce::uint32 fourth)
{
    setColour (juce::ProgressBar::backgroundColourId, juce::Colour (third));
    setColour (juce::ProgressBar::foregroundColourId, juce::Colour (fourth));
    setColour (juce::Label::textColourId, juce::Colour (first));
    setColour (juce::Label::textWhenEditingColourId, juce::Colour (second));
    // Button text reuses the ink just stored under the label slot, so it must be set after that
    // slot; both button fills are fully transparent, letting the face show through.
    setColour (juce::TextButton::textColourOffId, findColour (juce::Label::textColourId));
    setColour (juce::TextButton::textColourOnId, findColour (juce::Label::textColourId));
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
}
