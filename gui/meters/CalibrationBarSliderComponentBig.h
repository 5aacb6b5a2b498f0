#pragma once

#include "CalibrationBarSliderComponent.h"
#include "gui/widgets/Labels.h"

/** The reference-level bar with its caption "CAL" above it: the bar is a box
    whose height is 31/55 of its width, standing on the bottom edge. */
class CalibrationBarSliderComponentBig : public juce::Component
{
public:
    /** Arguments as for CalibrationBarSliderComponent. */
    CalibrationBarSliderComponentBig (std::function<int()> meterType,
                                      const CalibrationBarSliderComponent::Settings& settings);
    CalibrationBarSliderComponentBig (const std::atomic<int>& meterType,
                                      const CalibrationBarSliderComponent::Settings& settings);

    CalibrationBarSliderComponent& getBar() noexcept { return bar; }
    Label_Brimvolde& getCaption() noexcept { return caption; }

    void resized() override;

private:
    CalibrationBarSliderComponent bar;
    Label_Brimvolde caption { "CAL" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalibrationBarSliderComponentBig)
};
