#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Processor;

/** The window's background behind the meters, the top controls and the
    channel-tools panel: the embedded picture of a picture skin (0..3),
    stretched over the window, or the vector frames and panel plates of a
    vector skin (4..7), plus the dots and the lettering. The meter windows
    are left open, so the faces and needles beneath show through.

    Colours come from the look-and-feel in effect: T = Label::textColourId,
    P1 = ProgressBar::backgroundColourId, P2 = ProgressBar::foregroundColourId.
    The owner sizes it and repaints it when the skin or the view changes. */
class Background : public juce::Component
{
public:
    /** guiScale points at the editor's GUI scale, read at every paint. */
    Background (Processor& processor, const float* guiScale);

    void paint (juce::Graphics&) override;

private:
    Processor& processor;
    const float* guiScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Background)
};
