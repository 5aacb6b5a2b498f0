#include "processor/LinkedTrim.h"

// The process's one tick for all instances. Instances join and leave from the threads
// that make and delete processors; the tick runs on the message thread. Neither is the
// audio thread, so a lock keeps the list.
class LinkedTrim::Ticker : private juce::Timer
{
public:
    ~Ticker() override { stopTimer(); }

    void join (LinkedTrim& trim)
    {
        const juce::ScopedLock sl (lock);
        trims.add (&trim);
        if (trim.link.get())
            setInterval (linkedTickMs);
        else if (! isTimerRunning())
            startTimer (idleTickMs);
    }

    void leave (LinkedTrim& trim)
    {
        const juce::ScopedLock sl (lock);
        trims.removeAllInstancesOf (&trim);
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

private:
    void timerCallback() override
    {
        const juce::ScopedLock sl (lock); // recursive: a host may delete an instance from its notification
        bool quick = false;
        for (int i = 0; i < trims.size(); ++i)
        {
            auto& trim = *trims.getUnchecked (i);
            trim.tick();
            quick = quick || trim.link.get() || trim.hostNotificationPending();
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
};

LinkedTrim::LinkedTrim (juce::AudioParameterFloat& trimRIn, juce::AudioParameterBool& linkIn)
    : trimR (trimRIn), link (linkIn)
{
    ticker->join (*this);
    link.addListener (this);
}

LinkedTrim::~LinkedTrim()
{
    link.removeListener (this);
    ticker->leave (*this);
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
    if (newValue >= 0.5f && juce::MessageManager::existsAndIsCurrentThread())
        ticker->hurry();
}
