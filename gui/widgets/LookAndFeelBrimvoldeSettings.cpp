/*
 * Styles the meter settings page independently of the skinned look: the constructor makes combo,
 * text-editor and label backgrounds transparent and sets dark slider and grey button colours.
 * Combo boxes become a filled pill in selectorFill with the text over the whole box. Labels paint
 * their own rounded background and plain text scaled by labelFontRatio. Slider text boxes come
 * from SliderLabelComp1 with a focus outline matching the slider's outline colour.
 */
#include "gui/widgets/LookAndFeelBrimvoldeSettings.h"

#include "gui/widgets/Labels.h"

LookAndFeelBrimvoldeSettings::LookAndFeelBrimvoldeSettings()
{
    const auto clear = juce::Colours::transparentBlack;

    // Because the label background is transparent in this table, drawLabel's rounded fill shows
    // only on labels that set their own background colour.
    for (const int id : std::initializer_list<int> { juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId,
                           juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId,
                           juce::TextEditor::backgroundColourId, juce::TextEditor::focusedOutlineColourId,
                           juce::Label::backgroundColourId })
        setColour (id, clear);

    setColour (juce::Slider::backgroundColourId, juce::Colour (0xff282828));
    // A darker bar than JUCE's lavender, so the light value text over the
    // filled part stays legible.
    setColour (juce::Slider::thumbColourId, juce::Colour (thumbFill));
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffc7c7c7));
    setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xffc7c7c7));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff3f3f3f));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xffd28829));
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff808080));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xfff5f5f5));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xff000000));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffd28829));
}

LookAndFeelBrimvoldeSettings::~LookAndFeelBrimvoldeSettings() = default;

void LookAndFeelBrimvoldeSettings::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                                 juce::ComboBox&)
{
    g.setColour (juce::Colour (selectorFill));
    // The corner radius of half the height makes round ends: a box 24 high gets a radius of 12. No
    // arrow is drawn, and the enabled and pressed states are ignored.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, (float) height * 0.5f);
}

void LookAndFeelBrimvoldeSettings::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Unlike the base look's inset, the text label covers the whole box.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
}

void LookAndFeelBrimvoldeSettings::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds().toFloat();
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    // The corners are a third of the label height, and this fill is drawn even while the label is
    // being edited.
    g.fillRoundedRectangle (bounds, bounds.getHeight() / 3.0f);

    // While the text is being typed, its editor shows it.
    if (label.isBeingEdited())
        return;

    // The label uses the default typeface at labelFontRatio of its height: 25 x 0.68 = 17.
    const juce::Font font ((float) label.getHeight() * labelFontRatio);
    // Text is placed inside the label's border insets, and the line count is how many font heights
    // fit there, at least one; disabled labels draw at half alpha.
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    g.setFont (font);
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.drawFittedText (label.getText(), area, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
}

juce::Label* LookAndFeelBrimvoldeSettings::createSliderTextBox (juce::Slider& slider)
{
    auto* box = SliderLabelComp1::createFor (slider);
    // The text box shows the slider's outline colour as its focus outline while it is edited.
    box->setColour (juce::TextEditor::focusedOutlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    return box;
}
