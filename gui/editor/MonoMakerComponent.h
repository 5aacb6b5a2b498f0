#pragma once

#include "gui/editor/ChannelToolSection.h"
#include "gui/widgets/Labels.h"

/** The mono maker of the channel tools: on switch, frequency and amount
    knobs with their captions. */
class MonoMakerComponent : public ChannelToolSection
{
public:
    MonoMakerComponent (Processor&, const float* guiScale);
    ~MonoMakerComponent() override;

    void resized() override;

private:
    Label_Brimvolde freqCaption { "FREQ" }, amountCaption { "AMOUNT" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonoMakerComponent)
};
