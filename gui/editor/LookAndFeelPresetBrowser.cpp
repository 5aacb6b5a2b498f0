/*
 * Draws a text button's label as centred single-line text, half the button's height tall, in its
 * textColourOffId colour, whatever its highlight or pressed state.
 */
#include "gui/editor/LookAndFeelPresetBrowser.h"

LookAndFeelPresetBrowser::LookAndFeelPresetBrowser() = default;
LookAndFeelPresetBrowser::~LookAndFeelPresetBrowser() = default;

void LookAndFeelPresetBrowser::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (fontOfHeight (0.5f * (float) button.getHeight()));
    g.setColour (button.findColour (juce::TextButton::textColourOffId));
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                      juce::Justification::centred, 1, 0.0f);
}
