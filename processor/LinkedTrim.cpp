#include "processor/LinkedTrim.h"

// The process's one tick for all instances. Instances join and leave from the threads
// that make and delete processors; the tick runs on the message thread. Neither is the
// audio thread, so a lock keeps the list. The tick tells hosts about changes without
// holding it: a host may hold a lock of its own while it makes or deletes an instance on
// another thread, and need that lock in the notification.
class LinkedTrim::Ticker : private juce::Timer
{
public:
    ~Ticker() override { stopTimer(); }

    void join (LinkedTrim& trim)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            messageThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);

        const juce::ScopedLock sl (lock);
        trims.add (&trim);
        // The first tick comes quickly even while idle: until it has run, the listeners
        // cannot tell the message thread and leave Link switched on to the idle look.
        if (trim.link.get() || ! isTimerRunning())
            setInterval (linkedTickMs);
    }

    /** True when no instance is left: the caller then holds a reference to this tick that
        it must let go of where no callback can run (see ~LinkedTrim). Any other instance
        lets go of its reference here, while the instances still in the list hold theirs: so
        the last reference never goes with an instance that found others in the list. */
    bool leave (LinkedTrim& trim)
    {
        const juce::ScopedLock sl (lock);
        trims.removeAllInstancesOf (&trim);

        // A host may delete the instance from inside its own notification; then the tick
        // just does not read it again. Deleted on another thread meanwhile, it has to
        // stay until its notification has returned.
        while (notifying == &trim && notifyingThread != juce::Thread::getCurrentThreadId())
        {
            const juce::ScopedUnlock unlocked (lock);
            notified.wait (1);
        }

        if (trims.isEmpty())
            return true;

        trim.ticker.reset();
        return false;
    }

    void hurry()
    {
        const juce::ScopedLock sl (lock);
        setInterval (linkedTickMs);
    }

    int interval() const
    {
        const juce::ScopedLock sl (lock);
        return getTimerInterval();
    }

    /** Lock-free, so the audio thread may ask: the thread the tick last ran on, or that
        an instance joined from while it was the message thread. */
    bool isMessageThread() const noexcept
    {
        return juce::Thread::getCurrentThreadId() == messageThread.load (std::memory_order_relaxed);
    }

private:
    void timerCallback() override
    {
        // The last instance may be deleted inside its notification, and with it the last
        // reference to this tick: this one keeps it until the callback is done with it.
        const juce::SharedResourcePointer<Ticker> keptUntilReturn;
        messageThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
        const juce::ScopedLock sl (lock);

        // A host running a modal loop inside a notification lets the next tick in early.
        if (notifying != nullptr)
            return;

        bool quick = false;
        for (int i = 0; i < trims.size(); ++i)
        {
            auto* trim = trims.getUnchecked (i);
            notifying = trim;
            notifyingThread = juce::Thread::getCurrentThreadId();
            {
                const juce::ScopedUnlock unlocked (lock);
                trim->tick();
            }
            notifying = nullptr;
            notified.signal();

            // Gone from the list: deleted during its notification (it must not be read),
            // or leaving on another thread. Instances joining or leaving meanwhile move the
            // others; one passed over now is told on the next tick.
            const int at = trims.indexOf (trim);
            if (at < 0)
            {
                i = juce::jmin (i, trims.size()) - 1;
                continue;
            }

            i = at;
            quick = quick || trim->link.get() || trim->hostNotificationPending();
        }
        setInterval (quick ? linkedTickMs : idleTickMs);
    }

    void setInterval (int ms)
    {
        if (getTimerInterval() != ms)
            startTimer (ms);
    }

    juce::CriticalSection lock;
    juce::Array<LinkedTrim*> trims;
    LinkedTrim* notifying = nullptr;              // the instance the tick is telling the host about
    juce::Thread::ThreadID notifyingThread {};
    juce::WaitableEvent notified;
    std::atomic<juce::Thread::ThreadID> messageThread { nullptr };
};

LinkedTrim::LinkedTrim (juce::AudioParameterFloat& trimRIn, juce::AudioParameterBool& linkIn)
    : trimR (trimRIn), link (linkIn)
{
    ticker.emplace();
    (*ticker)->join (*this);
    link.addListener (this);
}

LinkedTrim::~LinkedTrim()
{
    link.removeListener (this);

    // Any other instance has let go of its reference in leave().
    if (! (*ticker)->leave (*this))
        return;

    // The last instance deletes the shared timer, on whatever thread the host deletes it.
    // JUCE's timer thread lets go of its own lock before the message thread calls a timer
    // back, so the timer may only be deleted where no callback can be running: on the
    // message thread, or holding its lock (as JUCE's wrappers on Linux delete every
    // processor). Only the last one waits for the lock: a host may keep its message thread
    // waiting while it deletes instances on another.
    const juce::MessageManagerLock messageThread;
    ticker.reset();
}

int LinkedTrim::tickIntervalMs()
{
    // Made for the call when no instance holds it: then it has never been started.
    const juce::SharedResourcePointer<Ticker> t;
    return t->interval();
}

void LinkedTrim::follow (float trimL) noexcept
{
    if (trimR.get() == trimL)
        return;
    // The value the host-notifying setter would store; the notification alone waits.
    static_cast<juce::AudioProcessorParameter&> (trimR).setValue (trimR.convertTo0to1 (trimL));
    pending.store (true, std::memory_order_release);
}

void LinkedTrim::tick()
{
    // The value is in place already: setting it again through setValueNotifyingHost could
    // move it by a rounding step and set the audio thread off once more.
    if (pending.exchange (false, std::memory_order_acq_rel))
        trimR.sendValueChangedMessageToListeners (static_cast<juce::AudioProcessorParameter&> (trimR).getValue());
}

void LinkedTrim::parameterValueChanged (int, float newValue)
{
    // May come from the audio thread (a host's automation): there the tick's look finds it.
    // The message manager's own question takes a lock that the message thread holds on
    // every event of a host's run loop, so the tick's note of its thread answers instead.
    if (newValue >= 0.5f && (*ticker)->isMessageThread())
        (*ticker)->hurry();
}
