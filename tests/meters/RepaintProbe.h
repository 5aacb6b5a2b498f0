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
        setCachedComponentImage (new Counter (*this));
        setBounds (child.getBounds().withPosition (0, 0));
        child.setTopLeftPosition (0, 0);
        addAndMakeVisible (child);
        setVisible (true);
        reset();
    }

    void reset()
    {
        repaints = 0;
        area = {};
    }

    /** Repaint requests since construction or the last reset. */
    int repaints = 0;

    /** The union of the areas they asked for (probe and child share their origin). */
    juce::Rectangle<int> area;

private:
    struct Counter : juce::CachedComponentImage
    {
        explicit Counter (RepaintProbe& owner) : probe (owner) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return invalidate (probe.getLocalBounds()); }
        bool invalidate (const juce::Rectangle<int>& r) override
        {
            ++probe.repaints;
            probe.area = probe.area.isEmpty() ? r : probe.area.getUnion (r);
            return false;
        }
        void releaseResources() override {}
        RepaintProbe& probe;
    };
};
