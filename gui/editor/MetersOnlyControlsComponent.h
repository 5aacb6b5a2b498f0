#pragma once

#include "gui/widgets/ComboBoxes.h"
#include "gui/widgets/LookAndFeelMetersOnlyControls.h"
#include "gui/widgets/NumberSlider.h"

class Processor;

/** The strip of compact selectors at the foot of the meters-only view:
    meter type, reference level (or the weighting, for the RMS meter),
    display mode, skin and size. */
class MetersOnlyControlsComponent : public juce::Component,
                                    public juce::ComboBox::Listener,
                                    public juce::Slider::Listener,
                                    public juce::Timer
{
public:
    explicit MetersOnlyControlsComponent (Processor&);
    ~MetersOnlyControlsComponent() override;

    void resized() override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

    /** Takes the text and background colours of the skin's combo boxes from
        the skin's look-and-feel, for the selectors, the reference slider's
        text box and the menus. */
    void applySkinColours (juce::LookAndFeel& skinLook);

    /** The calibration setting of a meter type 0..4 (VU, DIN, BBC, EBU,
        Nordic); none for RMS or a value outside the table. */
    static int calibrationSettingOf (int meterType) noexcept;

    LookAndFeelMetersOnlyControls& getLook() noexcept { return look; }
    juce::Slider& getReferenceSlider() noexcept { return referenceSlider; }
    ComboBox_Int& getTypeSelector() noexcept { return typeSelector; }
    ComboBox_Int& getSkinSelector() noexcept { return skinSelector; }
    ComboBox_Int& getSizeSelector() noexcept { return sizeSelector; }
    ComboBox_Int& getSingleDisplaySelector() noexcept { return singleDisplaySelector; }
    ComboBox_Int& getDualDisplaySelector() noexcept { return dualDisplaySelector; }
    ComboBox_Int& getWeightingSelector() noexcept { return weightingSelector; }

private:
    Processor& processor;
    LookAndFeelMetersOnlyControls look;
    NumberSlider referenceSlider;
    ComboBox_Int typeSelector, skinSelector, sizeSelector, singleDisplaySelector, dualDisplaySelector, weightingSelector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetersOnlyControlsComponent)
};
