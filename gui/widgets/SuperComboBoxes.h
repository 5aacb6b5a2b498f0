#pragma once

#include "gui/widgets/ComboBoxes.h"
#include "gui/widgets/Labels.h"

/** A caption over (or beside) a combo box bound to a host choice parameter.
    The owner adds the items to getComboBox() and sets the caption; without a
    caption the combo box fills the component. */
class SuperComboBox_Param : public juce::Component
{
public:
    SuperComboBox_Param (juce::AudioParameterChoice& parameter, bool sideCaption, bool captionRight);
    ~SuperComboBox_Param() override;

    void setCaption (const juce::String& text) { caption.setText (text, juce::dontSendNotification); }

    ComboBox_Param& getComboBox() noexcept { return combo; }
    Label_Brimvolde& getCaption() noexcept { return caption; }

    void resized() override;

private:
    ComboBox_Param combo;
    Label_Brimvolde caption;
    bool sideCaption, captionRight;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuperComboBox_Param)
};

/** A caption over (or left of) a combo box bound to a display field. With a
    side caption and showCaption off, the combo box sits alone at the left. */
class SuperComboBox_Int : public juce::Component
{
public:
    SuperComboBox_Int (std::atomic<int>& field, bool sideCaption);
    SuperComboBox_Int (BoundValue<int> index, bool sideCaption);
    ~SuperComboBox_Int() override;

    void setCaption (const juce::String& text) { caption.setText (text, juce::dontSendNotification); }

    ComboBox_Int& getComboBox() noexcept { return combo; }
    Label_Brimvolde& getCaption() noexcept { return caption; }

    void paint (juce::Graphics&) override {}
    void resized() override;

    bool showCaption = true;

private:
    ComboBox_Int combo;
    bool sideCaption;
    float scale = 1.0f;
    Label_Brimvolde caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuperComboBox_Int)
};
