/*
 * Builds a captioned row of glass buttons in one radio group and ties it to an integer field. A
 * click writes the clicked button's position through writeEdit, and syncFromBound turns on the
 * button that matches the field. The OwnedArray owns the buttons, and the row listens to each one
 * until the destructor detaches it.
 */
#include "gui/widgets/RadioButton_Int.h"

RadioButton_Int::RadioButton_Int (std::atomic<int>& field, int count, const juce::String& captionText,
                                  const juce::StringArray& buttonTexts)
    : PolledBinding (this), bound (Binding::toInt (field)), caption (captionText)
{
    setBufferedToImage (true);

    caption.setEditable (false, false, false);
    caption.setJustificationType (juce::Justification::centredTop);
    addAndMakeVisible (caption);

    for (int i = 0; i < count; ++i)
    {
        auto* button = buttons.add (new GlassButton());
        button->setTextLines (buttonTexts[i], {});
        button->textScale = 0.35f;
        button->setRadioGroupId (radioGroup);
        button->addListener (this);
        addAndMakeVisible (button);
    }

    setSize (95, 100);
}

RadioButton_Int::~RadioButton_Int()
{
    for (auto* button : buttons)
        button->removeListener (this);
}

void RadioButton_Int::setSkin (int skinIndex)
{
    for (auto* button : buttons)
        button->applySkin (skinIndex);
}

void RadioButton_Int::resized()
{
    const int w = getWidth(), h = getHeight();
    const int count = buttons.size();
    // The caption height scales with the row's height. Example: with h = 100 and captionHeight 30,
    // 100 / 105 * 30 * 1.25 = 35.7, truncated to 35.
    const int captionPixels = (int) ((float) h / 105.0f * captionHeight * 1.25f);
    caption.setBounds (0, 0, w, captionPixels);

    if (count == 0)
        return;

    const int side = w / count;
    // Example: with w = 95 and 3 buttons, side = 31 and scale = 95 / 216 = 0.44. That gives top =
    // 35 - 4 = 31, so the buttons overlap the caption by 10 scaled base pixels.
    scale = (float) w / (72.0f * (float) count);
    const int top = captionPixels - (int) (10.0f * scale);
    for (int i = 0; i < count; ++i)
        buttons[i]->setBounds (i * side, top, side, side);
}

void RadioButton_Int::syncFromBound()
{
    const int index = bound.read();
    // Out-of-range values are ignored, and an already-lit button is not set again.
    if (juce::isPositiveAndBelow (index, buttons.size()) && ! buttons[index]->getToggleState())
        buttons[index]->setToggleState (true, juce::dontSendNotification);
}

void RadioButton_Int::buttonClicked (juce::Button* button)
{
    // indexOf gives -1 for a button that is not in the row, so nothing is written.
    const int index = buttons.indexOf (static_cast<GlassButton*> (button));
    if (index >= 0)
        writeEdit (bound, index);
}
