#pragma once

#include "gui/widgets/LookAndFeelBrimvolde.h"

/*  The meter face's look-and-feel and colour store. Every part of a face
    (background, both scale layers and their shadows, the name label, the
    glass buttons) reads its colours through the look-and-feel chain, so one
    setColourScheme re-colours the whole face.

    Colour slots: ProgressBar background/foreground = face colour and its
    shade; Label text = ink; Label text-when-editing = the red zone.
*/
class LookAndFeelVU : public LookAndFeelBrimvolde
{
public:
    LookAndFeelVU();

    /** One row of the meter colour tables, ARGB: ink, red zone, face, face shade. */
    void setColourScheme (juce::uint32 first, juce::uint32 second, juce::uint32 third, juce::uint32 fourth);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelVU)
};
