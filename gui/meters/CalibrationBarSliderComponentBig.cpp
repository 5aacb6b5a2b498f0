/*
 * Stacks the "CAL" caption above the calibration bar. Both constructors end in the function one,
 * which passes the meter type and settings straight to the bar.
 */
#include "CalibrationBarSliderComponentBig.h"

CalibrationBarSliderComponentBig::CalibrationBarSliderComponentBig (
    const std::atomic<int>& meterType, const CalibrationBarSliderComponent::Settings& settings)
    : CalibrationBarSliderComponentBig ([&meterType] { return meterType.load (std::memory_order_relaxed); }, settings)
{
}

CalibrationBarSliderComponentBig::CalibrationBarSliderComponentBig (
    std::function<int()> meterType, const CalibrationBarSliderComponent::Settings& settings)
    : bar (std::move (meterType), settings)
{
    caption.setEditable (false, false, false);
    caption.setJustificationType (juce::Justification::centredTop);
    addAndMakeVisible (caption);
    addAndMakeVisible (bar);
}

void CalibrationBarSliderComponentBig::resized()
{
    // With an empty caption the bar fills the whole box.
    if (caption.getText().isEmpty())
    {
        bar.setBounds (getLocalBounds());
        return;
    }

    // At a width of 55 and height of 94 the caption is 38 tall and the bar 31 tall at y 63.
    const auto layoutScale = (float) getHeight() / 94.0f;
    caption.setBounds (0, 0, getWidth(), (int) (layoutScale * 38.0f));
    const auto barHeight = (int) (getWidth() * 0.563636364);
    bar.setBounds (0, getHeight() - barHeight, getWidth(), barHeight);
}
