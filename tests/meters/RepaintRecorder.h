#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Stands in for a window's screen: installed as the top component's cached
    image, it records every area a child asks to have repainted. */
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++wholeRepaints;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

    void clear()
    {
        areas.clear();
        wholeRepaints = 0;
    }

    juce::RectangleList<int> areas;
    int wholeRepaints = 0;
};

/** Counts how often it is painted; laid over a component, it shows whether
    that component was drawn again or came from its cached image. */
struct PaintProbe : juce::Component
{
    PaintProbe() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override { ++paints; }
    int paints = 0;
};
