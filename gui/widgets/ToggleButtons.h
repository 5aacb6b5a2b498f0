#pragma once

#include "gui/widgets/BoundToggle.h"

/** The styled tick box: a round tick and its text, drawn by the look-and-feel;
    toggles on click, no keyboard focus. */
class ToggleButton_Brimvolde : public juce::ToggleButton
{
public:
    explicit ToggleButton_Brimvolde (const juce::String& buttonText = {});
    ~ToggleButton_Brimvolde() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButton_Brimvolde)
};

/** A tick box bound to an on/off setting; with plainSet a click writes the
    setting without telling its listeners (the view switches of the window). */
class ToggleButton_Param : public BoundToggle<ToggleButton_Brimvolde>
{
public:
    ToggleButton_Param (const juce::String& buttonText, cParam& setting, bool plainSet);
    ~ToggleButton_Param() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButton_Param)
};
