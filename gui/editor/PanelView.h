#pragma once

#include <juce_core/juce_core.h>

class Processor;

/** Which of its three arrangements the channel-tools panel takes. */
struct PanelView
{
    enum Layout { dual = 0, mono = 1, single = 2 };

    Layout layout = single;
    bool monoView = false;   // one input channel, or ForceMono (also matters in the dual layout)

    /** dual: ShowDualMeters on; mono: off with the mono view; single: off without it. */
    static PanelView read (const Processor&) noexcept;

    bool operator== (const PanelView& o) const noexcept { return layout == o.layout && monoView == o.monoView; }
    bool operator!= (const PanelView& o) const noexcept { return ! operator== (o); }
};
