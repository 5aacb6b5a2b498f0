#pragma once

#include "gui/widgets/ComboBoxes.h"
#include "gui/widgets/LookAndFeelBrimvoldeSettings.h"
#include "gui/widgets/NumberSlider.h"
#include "gui/widgets/ToggleButtons.h"
#include "processor/SettingTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class Processor;

/** The meter settings page: the ballistics and display settings no other
    control reaches (rise and fall times per meter type, VU mode and
    overshoot, RMS window, red threshold, comfort zone and analog behaviour,
    LED levels and hold times). A fixed 450 x 330 pixels, not scaled with the
    window, drawn with its own look.

    The row of meter-type buttons switches the plug-in's live meter while the
    page is open and shows that type's controls only. When the page goes, the
    meter type found at opening comes back, unless the type was changed
    elsewhere (host, preset) after the page last set it: that change wins.

    Edits are written straight into the processor's settings. A 100 ms timer
    pulls what the host or another window changed meanwhile, except the rise
    and fall times, which are read only at opening. Nothing is written back
    without a user's edit, so opening the page never moves a setting onto a
    slider's step. Message thread only; the page must not outlive its
    processor (SettingsPages closes it with the window). */
class MeterSettingsComponent : public juce::Component,
                               public juce::Timer,
                               public juce::Button::Listener,
                               public juce::Slider::Listener,
                               public juce::ComboBox::Listener
{
public:
    explicit MeterSettingsComponent (Processor&);
    ~MeterSettingsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox*) override;

    /** Shows the controls of the current meter type and VU mode, and enables
        each hold-time slider exactly while its "inf" is off. */
    void updateVisibility();

    static constexpr int pageWidth = 450;
    static constexpr int pageHeight = 330;

private:
    /** A slider and the setting it edits; polled ones follow the setting. */
    struct SliderBinding
    {
        juce::Slider* slider;
        Setting::Id setting;
        bool polled;
    };

    /** A switch toggle, its setting and the time slider it disables. */
    struct ToggleBinding
    {
        juce::Button* toggle;
        Setting::Id setting;
        juce::Slider* timeSlider;
    };

    void setUpSlider (juce::Slider&, Setting::Id, double minimum, double maximum, double step, bool polled);
    void setUpCaption (juce::Label&, const juce::String& text, bool leftAligned);
    void setUpToggle (juce::Button&, Setting::Id, juce::Slider* timeSlider);

    /** Brings the polled sliders, the toggles and the VU mode to the settings. */
    void pullSettings();

    float settingValue (Setting::Id) const;

    LookAndFeelBrimvoldeSettings look;   // first member: the children draw with it until they go
    Processor& processor;

    const juce::Colour lightGrey { 0xffd3d3d3 };
    const juce::Colour darkGrey { 0xff555555 };
    const juce::Colour orange { 0xffffa500 };

    int meterTypeAtOpening;   // written back when the page goes
    int meterTypeLastSet;     // the type this page last wrote (or found)

    std::array<juce::TextButton, 6> meterTypeButtons;
    juce::Label vuModeCaption, riseCaption, integrationCaption, fallbackCaption, minus24Caption, overshootCaption,
        rmsWindowCaption, redThresholdCaption, comfortCaption;
    ComboBox_Brimvolde vuModeSelector;
    std::array<NumberSlider, 5> riseSliders, fallSliders;   // VU, DIN, BBC, EBU, Nordic
    NumberSlider overshootSlider, rmsWindowSlider, redThresholdSlider, comfortZoneSlider;
    NumberSlider peakLedSlider, clipLedSlider, clipHoldSlider, holdNeedleSlider, readoutHoldSlider;
    ToggleButton_Brimvolde analogToggle { "analog behavior" };
    ToggleButton_Brimvolde clipHoldInfToggle { "inf" };
    ToggleButton_Brimvolde holdNeedleInfToggle { "inf" };
    juce::ToggleButton readoutHoldInfToggle { "inf" };
    juce::TextButton closeButton;

    std::vector<SliderBinding> sliders;
    std::vector<ToggleBinding> toggles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterSettingsComponent)
};
