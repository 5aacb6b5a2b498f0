#pragma once

#include <juce_events/juce_events.h>

#include <mutex>
#include <optional>

/** JUCE's initialiser, made and deleted one at a time: every wrapper's instances and
    entry points hold one of these instead of a juce::ScopedJuceInitialiser_GUI.

    ScopedJuceInitialiser_GUI counts its instances in a plain int, and the first one makes
    the message manager without a lock. Hosts make and delete instances on several threads
    at once (a project loading on worker threads): two counts at the same moment lost one,
    and an instance's going then shut JUCE down while others still lived. The next
    MessageManagerLock (a VST3 component's destructor, the Linux VST2 wrapper's) then spun
    for good with no message manager to ask, or a deleted singleton was used. One lock per
    module around every count keeps it whole; it is held only while JUCE starts up or
    shuts down, never on the audio thread. */
class SerialisedJuceInitialiser
{
public:
    SerialisedJuceInitialiser()
    {
        const std::lock_guard<std::mutex> held (countLock());
        initialiser.emplace();
    }

    ~SerialisedJuceInitialiser()
    {
        const std::lock_guard<std::mutex> held (countLock());
        initialiser.reset();
    }

private:
    static std::mutex& countLock()
    {
        static std::mutex lock;
        return lock;
    }

    std::optional<juce::ScopedJuceInitialiser_GUI> initialiser;

    JUCE_DECLARE_NON_COPYABLE (SerialisedJuceInitialiser)
};
