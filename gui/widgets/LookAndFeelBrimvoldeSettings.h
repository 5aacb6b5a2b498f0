#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the meter settings page: dark value bars with light text,
    selectors as light-grey pills without an arrow, labels that scale their
    plain font with their height. Independent of the window's skin. */
class LookAndFeelBrimvoldeSettings : public juce::LookAndFeel_V3
{
public:
    LookAndFeelBrimvoldeSettings();
    ~LookAndFeelBrimvoldeSettings() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    juce::Label* createSliderTextBox (juce::Slider&) override;

    /** A label's font height as a share of the label's height. */
    float labelFontRatio = 0.68f;

    /** The pill colour of the selectors. */
    static constexpr juce::uint32 selectorFill = 0xffd3d3d3;

    /** The filled part of the value bars. */
    static constexpr juce::uint32 thumbFill = 0xff5c5c94;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelBrimvoldeSettings)
};
