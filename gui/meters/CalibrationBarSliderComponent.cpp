#include "CalibrationBarSliderComponent.h"

namespace
{
constexpr int rmsType = 5;
}

CalibrationBarSliderComponent::CalibrationBarSliderComponent (const std::atomic<int>& meterType,
                                                              const Settings& calibrationSettings)
    : meterTypeSource (meterType), settings (calibrationSettings)
{
    addAndMakeVisible (frame);

    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    slider.setRange (-24.0, 0.0, 0.1);
    slider.setVelocityBasedMode (true);
    slider.setVelocityModeParameters (1.0, 1, 0.05, false);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    slider.setTooltip ("click or click/drag to set the refererence level for the selected meter type ");
    slider.addListener (this);
    addAndMakeVisible (slider);

    startTimer (intervalMs);
}

CalibrationBarSliderComponent::~CalibrationBarSliderComponent()
{
    slider.removeListener (this);
}

cParam* CalibrationBarSliderComponent::settingOf (int meterType) const noexcept
{
    if (meterType == rmsType)
        return nullptr;
    return settings[juce::isPositiveAndBelow (meterType, (int) settings.size()) ? (size_t) meterType : 0];
}

void CalibrationBarSliderComponent::resized()
{
    frame.setBounds (getLocalBounds());
    slider.setBounds (0, (int) (getHeight() * 0.216), getWidth(), (int) (getHeight() * 0.47));
}

void CalibrationBarSliderComponent::timerCallback()
{
    if (auto* setting = settingOf (meterTypeSource.load (std::memory_order_relaxed)))
    {
        const auto calibration = (double) setting->getRealValue();
        if (slider.getValue() != calibration)
            slider.setValue (calibration, juce::dontSendNotification);
    }
}

void CalibrationBarSliderComponent::sliderValueChanged (juce::Slider* changed)
{
    if (changed != &slider)
        return;

    // Only a type with a calibration of its own takes the edit; a type out
    // of range is not taken for VU here, where it would overwrite CalVU.
    const auto type = meterTypeSource.load (std::memory_order_relaxed);
    if (juce::isPositiveAndBelow (type, (int) settings.size()))
        settings[(size_t) type]->setRealValue ((float) slider.getValue());
}
