/*
 * Adapts the base look for the compact meters-only controls by overriding two hooks: combo text
 * fills the whole box, and slider value boxes are SliderLabelComp3 labels set up here with centred
 * text, colours and a decimal keyboard type. Everything else is drawn by LookAndFeelBrimvolde.
 */
#include "gui/widgets/LookAndFeelMetersOnlyControls.h"

LookAndFeelMetersOnlyControls::LookAndFeelMetersOnlyControls() = default;
LookAndFeelMetersOnlyControls::~LookAndFeelMetersOnlyControls() = default;

void LookAndFeelMetersOnlyControls::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Replaces the base look's 18%/13% inset, so the text may use the full box.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
}

juce::Label* LookAndFeelMetersOnlyControls::createSliderTextBox (juce::Slider& slider)
{
    // The slider takes over this label as its value box, and the label ignores wheel turns.
    auto* box = new SliderLabelComp3();
    box->setJustificationType (juce::Justification::centred);
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    // The slider's text-box text colour is used both for the shown text and for the text typed in
    // the editor, so the two match.
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
    box->setColour (juce::Label::textColourId, text);
    box->setColour (juce::TextEditor::textColourId, text);
    // Without outlines or background, only the value text shows until editing starts.
    box->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    box->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    box->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff000000));
    box->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffff7f50));
    return box;
}
