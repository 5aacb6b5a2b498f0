#pragma once

#include <juce_events/juce_events.h>

#include <mutex>
#include <optional>
#include <tuple>

namespace SerialisedJuceDetail
{
/** One per module: every count of JUCE's users, whatever else comes with it. */
inline std::mutex& countLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace SerialisedJuceDetail

/** JUCE's initialiser, made and deleted one at a time, together with the process-wide
    objects that must come and go with JUCE itself: every wrapper's instances and entry
    points hold one of these instead of a juce::ScopedJuceInitialiser_GUI.

    ScopedJuceInitialiser_GUI counts its instances in a plain int, and the first one makes
    the message manager without a lock. Hosts make and delete instances on several threads
    at once (a project loading on worker threads): two counts at the same moment lost one,
    and an instance's going then shut JUCE down while others still lived. The next
    MessageManagerLock (a VST3 component's destructor, the Linux VST2 wrapper's) then spun
    for good with no message manager to ask, or a deleted singleton was used. One lock per
    module around every count keeps it whole.

    AlsoShared are juce::SharedResourcePointer objects counted under the same lock, made
    after JUCE starts and released before it shuts down. On Linux the wrappers' plug-in
    message thread is one: the last one to go posts the message manager's quit message,
    which is meant for the message manager's own end. Released apart from JUCE's count, it
    went while another thread counted itself into JUCE: the message manager then lived on
    with its quit flag set, refused every message after it, and every MessageManagerLock
    spun for good. Under one lock the last message thread goes only together with the
    message manager, and a new one comes only with a message manager that takes messages.

    Any thread but the audio thread may make and delete these. The lock is held only while
    JUCE, or what comes with it, starts up or shuts down: on Linux the last one's going
    waits under it for JUCE's plug-in message thread to finish the message it runs and
    end, and a thread making the next instance meanwhile waits for that too. So the last
    instance must not go on that message thread itself (from inside one of its
    notifications): it would wait for itself. */
template <typename... AlsoShared>
class SerialisedJuceInitialiserWith
{
public:
    SerialisedJuceInitialiserWith()
    {
        const std::lock_guard<std::mutex> held (SerialisedJuceDetail::countLock());
        initialiser.emplace();
        shared.emplace();
    }

    ~SerialisedJuceInitialiserWith()
    {
        const std::lock_guard<std::mutex> held (SerialisedJuceDetail::countLock());
        shared.reset();
        initialiser.reset();
    }

private:
    std::optional<juce::ScopedJuceInitialiser_GUI> initialiser;
    std::optional<std::tuple<juce::SharedResourcePointer<AlsoShared>...>> shared;

    JUCE_DECLARE_NON_COPYABLE (SerialisedJuceInitialiserWith)
};

using SerialisedJuceInitialiser = SerialisedJuceInitialiserWith<>;
