#pragma once

#include "gui/widgets/BoundSlider.h"
#include "gui/widgets/ComboBoxes.h"
#include "processor/SettingParam.h"

#include <array>
#include <atomic>
#include <functional>

/** The reference-level bar: a vertical bar slider that shows and sets the
    calibration level (dB, -24..0) of the selected meter type. Each needle
    meter type has its own calibration setting; the RMS meter has none, and
    while it is selected the bar neither follows nor writes.

    The slider is a bound widget whose bound value is the setting of the
    current meter type: the shared poll shows it without notifying anyone,
    and only the user's edits write it. So a meter-type change can never
    carry one standard's calibration over into another's. */
class CalibrationBarSliderComponent : public juce::Component
{
public:
    /** The calibration settings by meter type: CalVU, CalDIN, CalBBC,
        CalEBU, CalNordic. */
    using Settings = std::array<cParam*, 5>;

    /** @param meterType  the processor's meter type (0..4 needle meters, 5 RMS)
        @param settings   the five calibration settings, non-null
        Both must outlive the bar. */
    CalibrationBarSliderComponent (std::function<int()> meterType, const Settings& settings);
    CalibrationBarSliderComponent (const std::atomic<int>& meterType, const Settings& settings);
    ~CalibrationBarSliderComponent() override;

    BoundSlider<juce::Slider>& getSlider() noexcept { return slider; }

    void resized() override;

private:
    /** The bound value: the current type's calibration, read and written. */
    BoundValue<float> calibrationOfCurrentType();

    /** The calibration setting shown for a meter type: null for RMS; a type
        outside 0..5 shows CalVU. */
    cParam* shownSetting (int meterType) const noexcept;

    std::function<int()> meterTypeSource;
    const Settings settings;
    ComboBox_Brimvolde frame;   // draws the skin's combo-box frame behind the bar; no items
    BoundSlider<juce::Slider> slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalibrationBarSliderComponent)
};
