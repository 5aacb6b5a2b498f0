#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's own loop step on Linux (what runDispatchLoopUntil is made of);
    // that function itself is only there with modal loops switched on.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Runs every message already queued (asynchronous notifications, clicks,
    modal dismissals), without waiting for new ones. The guard stops a message
    that keeps posting itself from hanging the test. */
inline void runPendingMessages()
{
    for (int guard = 0; guard < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++guard)
    {
    }
}
