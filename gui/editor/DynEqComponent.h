#pragma once

#include "gui/editor/ChannelToolSection.h"
#include "gui/meters/GRmeterComponent.h"
#include "gui/widgets/Labels.h"
#include "gui/widgets/SuperComboBoxes.h"

/** The dynamic EQ band of the channel tools: on switch, frequency and depth
    knobs, filter-type selector, listen button and gain-reduction meter. */
class DynEqComponent : public ChannelToolSection
{
public:
    DynEqComponent (Processor&, const float* guiScale);
    ~DynEqComponent() override;

    void setSkin (int skin) override;
    void resized() override;

    /** The dynamic EQ's gain from the editor's meter snapshot. */
    void setGain (double gain) noexcept { grMeter.setGain (gain); }

    SuperComboBox_Param& getTypeSelector() noexcept { return typeSelector; }
    GlassButton_Param& getListenButton() noexcept { return listenButton; }
    GRmeterComponent& getGainReductionMeter() noexcept { return grMeter; }
    Label_Brimvolde& getDepthCaption() noexcept { return depthCaption; }

private:
    Label_Brimvolde depthCaption { "DEPTH" };
    SuperComboBox_Param typeSelector;
    GlassButton_Param listenButton;
    GRmeterComponent grMeter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynEqComponent)
};
