#pragma once

#include <juce_events/juce_events.h>

#include <memory>

/** The message manager's lock for a thread other than the message thread that takes it,
    does its work and lets go of it: the plug-in wrappers' calls that hosts make on their
    own threads (deleting an instance, opening, scaling and closing a window), in place of
    a juce::MessageManagerLock on that thread's stack.

    JUCE's lock is taken by a message it posts: on the message thread that message sets the
    lock's flag and then signals the lock's event. The waiting thread returns as soon as it
    reads the flag, without waiting for the event if the flag was set already, so it could
    do its work, let go of the lock and destroy it while the message thread was still
    inside that signal: the event was destroyed under it (ThreadSanitizer: pthread_cond_destroy
    beside pthread_cond_broadcast in the lock's message).

    This one shares its JUCE lock with a message posted once the lock is let go of. Messages
    run in order, so that message runs, and the lock goes, on the message thread after the
    message that took it has returned; if JUCE shuts down first, it goes with the queue. The
    message can be posted while the instance that takes the lock keeps JUCE up (see
    SerialisedJuceInitialiser.h); were it refused, the lock would go at once, as JUCE's own
    does. On the message thread, or on a thread that holds the lock already, JUCE takes it
    without a message, and the one posted only lets go of it later.

    Takes one allocation and posts one message. For threads about to wait for the message
    thread anyway; never the audio thread. */
class MessageLockOutlivingItsSignal
{
public:
    MessageLockOutlivingItsSignal() { lock->enter(); }

    ~MessageLockOutlivingItsSignal()
    {
        lock->exit();
        juce::MessageManager::callAsync ([kept = std::move (lock)] {});
    }

    MessageLockOutlivingItsSignal (const MessageLockOutlivingItsSignal&) = delete;
    MessageLockOutlivingItsSignal& operator= (const MessageLockOutlivingItsSignal&) = delete;

private:
    std::shared_ptr<juce::MessageManager::Lock> lock = std::make_shared<juce::MessageManager::Lock>();
};
