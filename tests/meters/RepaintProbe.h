#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds one component as its only child and counts the repaint requests
    that reach it from the child, so a test can tell whether a change made the
    child ask to be drawn again. Needs no window: the requests stop here. */
class RepaintProbe : public juce::Component
{
public:
    /** The child stays owned by the caller. */
    explicit RepaintProbe (juce::Component& child)
    {
        setCachedComponentImage (new Counter (repaints));
        setBounds (child.getBounds().withPosition (0, 0));
        child.setTopLeftPosition (0, 0);
        addAndMakeVisible (child);
        setVisible (true);
        repaints = 0;
    }

    /** Repaint requests since construction or the last reset. */
    int repaints = 0;

private:
    struct Counter : juce::CachedComponentImage
    {
        explicit Counter (int& countTo) : count (countTo) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++count; return false; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
        void releaseResources() override {}
        int& count;
    };
};
