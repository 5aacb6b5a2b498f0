#pragma once

#include "gui/widgets/LookAndFeelBrimvolde.h"

/** The preset bar's look: the name button is bare text at half its height in
    its textColourOffId colour, whatever its state or the mouse; the preset
    menu takes the skin's button colours (set by the bar). */
class LookAndFeelPresetBrowser : public LookAndFeelBrimvolde
{
public:
    LookAndFeelPresetBrowser();
    ~LookAndFeelPresetBrowser() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelPresetBrowser)
};
