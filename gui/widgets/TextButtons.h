#pragma once

#include "gui/widgets/BoundToggle.h"

/** The styled text button: toggles on click, no keyboard focus, its text the
    name it is given. Drawn by the look-and-feel (text at half alpha while off). */
class TextButton_Brimvolde : public juce::TextButton
{
public:
    explicit TextButton_Brimvolde (const juce::String& name = {});
    ~TextButton_Brimvolde() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButton_Brimvolde)
};

/** A text button bound to a host switch, named and labelled after it. */
class TextButton_Param : public BoundToggle<TextButton_Brimvolde>
{
public:
    explicit TextButton_Param (juce::AudioParameterBool& parameter);
    ~TextButton_Param() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButton_Param)
};

/** A text button that paints one of two texts by its toggle state (off text
    first), in the colour textColourOffId in both states, with an optional
    rounded fill and a white hover veil. */
class TextButton_TwoStates_Brimvolde : public juce::TextButton
{
public:
    explicit TextButton_TwoStates_Brimvolde (const juce::String& name = {});
    ~TextButton_TwoStates_Brimvolde() override;

    void setStateTexts (const juce::String& textWhenOff, const juce::String& textWhenOn);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    juce::String onText { "ON" };
    juce::String offText { "OFF" };
    float textHeightFactor = 1.0f;   // text height as a fraction of the button height
    juce::Font font;
    juce::Colour fillColour { 0x00000000 };   // transparent black: no fill

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButton_TwoStates_Brimvolde)
};
