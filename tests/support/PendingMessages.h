#pragma once

#include <juce_events/juce_events.h>

#include <functional>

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

/** Runs the queued messages until the condition holds, for what comes from
    outside the process at a time it does not control (an X server's events,
    another thread's posts); gives up after the deadline, which only a broken
    run reaches. Returns whether the condition held. */
inline bool runMessagesUntil (const std::function<bool()>& condition, double deadlineSeconds = 60.0)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + deadlineSeconds * 1000.0;

    for (;;)
    {
        runPendingMessages();
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::Thread::sleep (2);   // the event comes from elsewhere: let it
    }
}
