/*
 * Sets up the styled text buttons so they toggle on click and take no keyboard focus. The
 * two-state button paints itself instead of leaving it to the look-and-feel: first an optional
 * rounded fill, then a hover veil, then the text for its state.
 */
#include "gui/widgets/TextButtons.h"

TextButton_Brimvolde::TextButton_Brimvolde (const juce::String& name) : juce::TextButton (name)
{
    setWantsKeyboardFocus (false);
    setClickingTogglesState (true);
    // Sets the shown text to the name.
    setButtonText (name);
}

TextButton_Brimvolde::~TextButton_Brimvolde() = default;

//==============================================================================
TextButton_Param::TextButton_Param (juce::AudioParameterBool& parameter)
    : BoundToggle (Binding::toBool (parameter), parameter.getName (256))
{
}

TextButton_Param::~TextButton_Param() = default;

//==============================================================================
TextButton_TwoStates_Brimvolde::TextButton_TwoStates_Brimvolde (const juce::String& name)
    : juce::TextButton (name), font (18.0f, juce::Font::plain)
{
    // Caches its painting, so a repaint only redraws when the button itself changes.
    setBufferedToImage (true);
    setWantsKeyboardFocus (false);
    setClickingTogglesState (true);
}

TextButton_TwoStates_Brimvolde::~TextButton_TwoStates_Brimvolde() = default;

void TextButton_TwoStates_Brimvolde::setStateTexts (const juce::String& textWhenOff, const juce::String& textWhenOn)
{
    offText = textWhenOff;
    onText = textWhenOn;
}

void TextButton_TwoStates_Brimvolde::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    // The corner radius is a fifth of the shorter side: a 100 x 30 button gets 6.
    const auto radius = 0.2f * juce::jmin (bounds.getWidth(), bounds.getHeight());

    // The default transparent fill skips the fill entirely.
    if (fillColour != juce::Colour (0x00000000))
    {
        g.setColour (fillColour);
        g.fillRoundedRectangle (bounds, radius);
    }

    if (highlighted)
    {
        // Alpha 0x19 is about 10% white over the fill.
        g.setColour (juce::Colour (0x19ffffff));
        g.fillRoundedRectangle (bounds, radius);
    }

    // The clamp keeps the font height positive when the button or textHeightFactor is zero. A
    // 30-high button with factor 0.6 gives 18.
    g.setFont (font.withHeight (juce::jlimit (0.1f, 10000.0f, bounds.getHeight() * textHeightFactor)));
    g.setColour (findColour (juce::TextButton::textColourOffId));
    // Shrinks the text to fit, using at most two lines.
    g.drawFittedText (getToggleState() ? onText : offText, getLocalBounds(), juce::Justification::centred, 2);
}
