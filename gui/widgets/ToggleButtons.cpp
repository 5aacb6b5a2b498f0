/*
 * Gives the styled tick boxes click toggling and no keyboard focus, and binds one to an on/off
 * setting.
 */
#include "gui/widgets/ToggleButtons.h"

ToggleButton_Brimvolde::ToggleButton_Brimvolde (const juce::String& buttonText) : juce::ToggleButton (buttonText)
{
    setWantsKeyboardFocus (false);
    setClickingTogglesState (true);
}

ToggleButton_Brimvolde::~ToggleButton_Brimvolde() = default;

// plainSet is passed through to the binding, which then skips telling the setting's listeners.
ToggleButton_Param::ToggleButton_Param (const juce::String& buttonText, cParam& setting, bool plainSet)
    : BoundToggle (Binding::toSwitch (setting, plainSet), buttonText)
{
}

ToggleButton_Param::~ToggleButton_Param() = default;
