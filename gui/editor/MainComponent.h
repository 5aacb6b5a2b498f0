#pragma once

#include "gui/editor/Background.h"
#include "gui/widgets/LookAndFeelSkins.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Processor;

/** The window's top layer, above the meters: it covers the whole editor and
    carries the painted background (whose open meter windows let the meters
    beneath show) and, in time, the controls and panels. Clicks fall through
    wherever it has no control, so the meter faces' own buttons stay usable.

    It follows the processor's skin and view by polling every 100 ms and
    repaints the background only when one of them changed. */
class MainComponent : public juce::Component, private juce::Timer
{
public:
    /** guiScale points at the editor's GUI scale, read at every layout. */
    MainComponent (Processor& processor, const float* guiScale);
    ~MainComponent() override;

    void resized() override;

    /** Takes the skin's look and repaints the background for it. */
    void setSkin (int skin);

private:
    void timerCallback() override;

    /** The skin and the switches that change the background's drawing. */
    int backgroundKey() const noexcept;

    Processor& processor;
    const float* guiScale;
    std::unique_ptr<LookAndFeelSkin> look;
    Background background;
    int cachedBackgroundKey = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
