#pragma once

#include "gui/widgets/LookAndFeelBrimvolde.h"

/** The look of the compact controls of the meters-only view: combo texts use
    the whole box, and slider text boxes ignore the mouse wheel and show no
    outline. Its owner sets the label corner factor (0.2) and, at each layout,
    the menu font height. */
class LookAndFeelMetersOnlyControls : public LookAndFeelBrimvolde
{
public:
    /** The slider text box of this look: wheel turns over it do nothing. */
    class SliderLabelComp3 : public juce::Label
    {
    public:
        SliderLabelComp3() : juce::Label ({}, {}) {}
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLabelComp3)
    };

    LookAndFeelMetersOnlyControls();
    ~LookAndFeelMetersOnlyControls() override;

    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelMetersOnlyControls)
};
