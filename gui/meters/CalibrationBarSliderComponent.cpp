/*
 * Builds the reference-level bar: a frame drawn behind a vertical bar slider whose bound value is
 * the calibration setting of whichever meter type is current, looked up afresh on every read and
 * write. The atomic constructor wraps the meter type in a relaxed load and hands it to the
 * function constructor. The RMS type has no setting, so the bar keeps its own value.
 */
#include "CalibrationBarSliderComponent.h"

#include "processor/dsp/Ballistics.h"

CalibrationBarSliderComponent::CalibrationBarSliderComponent (const std::atomic<int>& meterType,
                                                              const Settings& calibrationSettings)
    : CalibrationBarSliderComponent ([&meterType] { return meterType.load (std::memory_order_relaxed); }, calibrationSettings)
{
}

// The slider is declared after meterTypeSource and settings, so both exist before its bound value
// is built.
CalibrationBarSliderComponent::CalibrationBarSliderComponent (std::function<int()> meterType,
                                                              const Settings& calibrationSettings)
    : meterTypeSource (std::move (meterType)), settings (calibrationSettings), slider (calibrationOfCurrentType())
{
    // Added before the slider, so the frame stays behind it.
    addAndMakeVisible (frame);

    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    slider.setRange (-24.0, 0.0, 0.1);
    slider.setVelocityBasedMode (true);
    slider.setVelocityModeParameters (1.0, 1, 0.05, false);
    // A fully transparent colour hides the text box outline.
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    slider.setTooltip ("click or click/drag to set the refererence level for the selected meter type ");
    addAndMakeVisible (slider);
}

CalibrationBarSliderComponent::~CalibrationBarSliderComponent() = default;

cParam* CalibrationBarSliderComponent::shownSetting (int meterType) const noexcept
{
    if (meterType == MeterType::rms)
        return nullptr;
    // A type outside the settings' range, for example 7 or -1, falls back to index 0, CalVU.
    return settings[juce::isPositiveAndBelow (meterType, (int) settings.size()) ? (size_t) meterType : 0];
}

BoundValue<float> CalibrationBarSliderComponent::calibrationOfCurrentType()
{
    BoundValue<float> value;
    value.read = [this]
    {
        // With RMS the bar keeps what it shows.
        const auto* setting = shownSetting (meterTypeSource());
        return setting != nullptr ? setting->getRealValue() : (float) slider.getValue();
    };
    value.write = [this] (float decibels)
    {
        // Only a type with a calibration of its own takes the edit; a type
        // out of range is not taken for VU here, where it would overwrite CalVU.
        const auto type = meterTypeSource();
        // RMS and any out-of-range type drop the edit, so the slider moves but no setting changes.
        if (juce::isPositiveAndBelow (type, (int) settings.size()))
            settings[(size_t) type]->setRealValue (decibels);
    };
    return value;
}

void CalibrationBarSliderComponent::resized()
{
    frame.setBounds (getLocalBounds());
    // The slider spans 21.6 % to 68.6 % of the height: at a height of 100 it sits at y 21, 47
    // pixels tall.
    slider.setBounds (0, (int) (getHeight() * 0.216), getWidth(), (int) (getHeight() * 0.47));
}
