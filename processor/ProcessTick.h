#pragma once

#include <juce_events/juce_events.h>

#include <functional>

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

            The VST3 edit controller tells the host (performEdit, restartComponent) once the
            callback has returned (afterCallback), on this same thread. The VST2 wrapper
            tells it (audioMasterAutomate) inside the callback, around the framework's code:
            JUCE holds the parameter's listener lock across the call and lets go of it after
            the host returns. So, from inside a notification of either format, a host may
            make instances and close any other instance; from inside a VST2 one not the
            instance that notifies: its parameters would be deleted under JUCE's lock and
            used after (the formats' rules forbid it too). On Linux, in both formats, the
            plug-in's message thread, which makes these calls, ends with JUCE's last user,
            so neither may a host close there the last instance JUCE counts (only possible
            once the notifying instance's VST3 component was released before its edit
            controller): the thread would wait for itself. */
        virtual void processTick() = 0;

    protected:
        virtual ~Client() = default;
    };

    /** Any thread but the audio thread. `instance` is what the client belongs to (its
        juce::AudioProcessor), for withoutCallbacksOf. */
    static void join (Client&, const void* instance);

    /** Any thread but the audio thread. Returns once the tick is no longer inside this
        client's callback on another thread; after it, the client is not called again.

        This and withoutCallbacksOf are the one wait for the message thread that making
        and deleting an instance have in our code, and it stays: an instance deleted (a
        VST3 edit controller connected or terminated) while its own notification runs on
        the message thread goes on only once that notification has returned, since the
        framework uses the instance's parameter and listeners until then. No other
        instance's callback is waited for, and no VST3 callback waits for the host: its
        calls into the host come after it (afterCallback). A VST2 notification calls the
        host inside it, so a VST2 host must not hold, while it deletes an instance, a lock
        of its own that it takes in that same instance's audioMasterAutomate: the
        notification would wait for the host's lock and the deletion for the
        notification.

        The framework adds waits of its own on Linux, in both formats: it closes a VST2
        instance, and lets go of a VST3 component's members, under the message manager's
        lock, which waits for the message thread to end its current message, and that
        may be the tick telling the host of any instance (audioMasterAutomate; VST3
        performEdit or restartComponent, after the callback). So on Linux a host must
        not hold, while it closes a VST2 instance or releases a VST3 component, a lock of
        its own that it takes in any of those calls. Terminating, disconnecting or
        releasing a VST3 edit controller, and clearing its handler, wait for no host. */
    static void leave (Client&);

    /** Any thread but the audio thread. Runs `change` while no callback of a client of
        `instance` runs on another thread and none can start; waits only while the tick is
        inside such a callback. For what those callbacks read without a lock: JUCE tells a
        processor's own listeners (a VST3 edit controller) after walking their list
        unlocked, and calls each after letting go of the list's lock, so a listener added
        or removed on a host thread (the controller connected or terminated) would race
        with the tick, and a terminated controller be called after. `change` runs under
        the tick's lock: it must not join or leave. */
    static void withoutCallbacksOf (const void* instance, const std::function<void()>& change);

    /** Any thread. On the thread that runs a client's callback (the message thread), inside
        that callback, keeps `call` and runs it once the callback has returned, on the same
        thread, with no lock of the tick held and the client no longer current; anywhere
        else (outside a callback, or on any other thread: a host's worker restoring a state),
        runs it now. For calls into the host (the VST3 edit controller's performEdit): the
        host may take a lock of its own there that it holds while it deletes an instance, so
        no wait of ours for a callback (leave, withoutCallbacksOf) may wait for the host.
        Whatever `call` needs it must hold itself: the client may be gone by then. */
    static void afterCallback (std::function<void()> call);

    /** Any thread: true inside a client's callback on this thread, where afterCallback
        keeps its calls for later. */
    static bool isInsideCallback();

    /** True while any client has joined. */
    static bool isRunning();
};
