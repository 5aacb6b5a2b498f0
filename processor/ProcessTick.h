#pragma once

#include <juce_events/juce_events.h>

/** The process's one tick on the message thread, every intervalMs while any client has
    joined: the wrappers' host values set on the audio thread and the Link follow tell their
    listeners from it, since telling them there would make the audio thread wait.

    Hosts make and delete instances on any thread, also while the message thread waits for
    them and runs no events: so clients join and leave under the tick's own lock, never the
    message manager's, and the tick itself (one juce::Timer) lives as long as the module is
    loaded, so no callback can run in a deleted timer. It stops when the last client
    leaves, and when JUCE shuts down (the last instance of the process goes), since JUCE
    then deletes its timer thread, which a timer left running would outlive. Joining and
    leaving take the timer thread's lock too (JUCE's start and stop of a timer, the first
    start making that thread); none of it is for the audio thread. */
class ProcessTick
{
public:
    static constexpr int intervalMs = 20;

    /** One instance's part of the tick. */
    class Client
    {
    public:
        /** Message thread, without the tick's lock held: a host may hold a lock of its own
            while it makes or deletes an instance, and need it in a notification. The client
            may leave (its instance be deleted) from inside. */
        virtual void processTick() = 0;

    protected:
        virtual ~Client() = default;
    };

    /** Any thread but the audio thread. */
    static void join (Client&);

    /** Any thread but the audio thread. Returns once the tick is no longer inside this
        client's callback on another thread; after it, the client is not called again. */
    static void leave (Client&);

    /** True while any client has joined. */
    static bool isRunning();
};
