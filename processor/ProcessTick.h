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
            while it makes an instance, or deletes another one, and need it in a
            notification.

            As far as the tick goes, any client may join or leave from inside, this one
            included: the tick reads nothing of a client after its callback, and a client
            leaving from inside its own callback does not wait for itself.

            A callback that tells the host (the Link follow, the wrappers' host values:
            VST2 audioMasterAutomate, VST3 performEdit) runs the framework's code around
            the host's: JUCE holds the parameter's listener lock across the call and lets
            go of it after the host returns. So, from inside such a notification, a host
            may make instances and close any other instance, but not the instance that
            notifies: its parameters would be deleted under JUCE's lock and used after
            (the formats' rules forbid it too). On Linux the plug-in's message thread ends
            with JUCE's last user, so neither may a host close there the last instance
            JUCE counts (only possible once the notifying instance's VST3 component was
            released before its edit controller): the thread would wait for itself. */
        virtual void processTick() = 0;

    protected:
        virtual ~Client() = default;
    };

    /** Any thread but the audio thread. */
    static void join (Client&);

    /** Any thread but the audio thread. Returns once the tick is no longer inside this
        client's callback on another thread; after it, the client is not called again.

        This is the one wait for the message thread that deleting an instance has in our
        code, and it stays: an instance deleted while its own notification runs on the
        message thread goes only once that notification has returned, since the framework
        uses the instance's parameter until then. No other client's callback is waited
        for. So a host must not hold, while it deletes an instance, a lock of its own that
        it takes in that same instance's notifications: the notification would wait for
        the host's lock and the deletion for the notification. */
    static void leave (Client&);

    /** True while any client has joined. */
    static bool isRunning();
};
