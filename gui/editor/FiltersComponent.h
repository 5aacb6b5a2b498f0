#pragma once

#include "gui/editor/ChannelToolSection.h"
#include "gui/widgets/SuperComboBoxes.h"

/** The high- and low-pass filters of the channel tools: on switch, two
    slope selectors and two corner-frequency knobs. */
class FiltersComponent : public ChannelToolSection
{
public:
    FiltersComponent (Processor&, const float* guiScale);
    ~FiltersComponent() override;

    void resized() override;

    SuperComboBox_Param& getHpfSlope() noexcept { return hpfSlope; }
    SuperComboBox_Param& getLpfSlope() noexcept { return lpfSlope; }

private:
    SuperComboBox_Param hpfSlope, lpfSlope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltersComponent)
};
