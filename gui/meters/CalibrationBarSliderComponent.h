#pragma once

#include "processor/SettingParam.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

/** The reference-level bar: a vertical bar slider that shows and sets the
    calibration level (dB, -24..0) of the selected meter type. Each needle
    meter type has its own calibration setting; the RMS meter has none, and
    while it is selected the bar neither follows nor writes.

    The bar follows the setting of the current type on its own 100 ms timer
    without notifying anyone; only the user's edits of the slider write the
    setting. So a meter-type change can never carry one standard's
    calibration over into another's. */
class CalibrationBarSliderComponent : public juce::Component,
                                      public juce::Timer,
                                      private juce::Slider::Listener
{
public:
    /** The calibration settings by meter type: CalVU, CalDIN, CalBBC,
        CalEBU, CalNordic. */
    using Settings = std::array<cParam*, 5>;

    /** @param meterType  the processor's meter type (0..4 needle meters, 5 RMS)
        @param settings   the five calibration settings, non-null
        Both must outlive the bar. */
    CalibrationBarSliderComponent (const std::atomic<int>& meterType, const Settings& settings);
    ~CalibrationBarSliderComponent() override;

    juce::Slider& getSlider() noexcept { return slider; }

    void resized() override;

    /** One 100 ms step: shows the current type's calibration. */
    void timerCallback() override;

    static constexpr int intervalMs = 100;

private:
    void sliderValueChanged (juce::Slider*) override;

    /** The calibration setting of a meter type, or null for RMS. */
    cParam* settingOf (int meterType) const noexcept;

    const std::atomic<int>& meterTypeSource;
    const Settings settings;
    juce::Slider slider;
    juce::ComboBox frame;   // draws the skin's combo-box frame behind the bar; no items

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalibrationBarSliderComponent)
};
