#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <optional>

/** The right trim following the left one while Link is on. Telling the host about a
    parameter change takes JUCE's listener lock and runs the host's own code, so the audio
    thread never does it: it only sets the right trim's value (an atomic store) and raises
    a flag, and a tick on the message thread tells the host.

    One tick serves every instance of the process. It is quick (linkedTickMs) while Link
    is on in some instance or a notification waits, and otherwise only looks now and then
    (idleTickMs): Link may be switched on where the tick may neither be started (a lock)
    nor sent a message (a lock and an allocation), so the message thread has to look for
    it. Link switched on from the message thread (the window, a preset, a state, a host's
    automation, whose listeners the wrappers tell there) makes the tick quick at once. */
class LinkedTrim : private juce::AudioProcessorParameter::Listener
{
public:
    /** Both parameters must outlive this object (the processor owns all three). Joins
        the shared tick; call on the message thread. */
    LinkedTrim (juce::AudioParameterFloat& trimR, juce::AudioParameterBool& link);
    ~LinkedTrim() override;

    /** Audio thread, lock-free: gives the right trim the left trim's value (in dB) when
        it differs, and has the host told on the next tick. */
    void follow (float trimL) noexcept;

    /** True while a change waits for the tick. */
    bool hostNotificationPending() const noexcept { return pending.load (std::memory_order_acquire); }

    /** This instance's part of the tick (message thread): tells the host about the right
        trim's value if it was changed. */
    void tick();

    static constexpr int linkedTickMs = 20;   // while Link is on somewhere or a change waits
    static constexpr int idleTickMs = 1000;   // otherwise: a look for Link switched on by automation

    /** The shared tick's interval in ms now; 0 while no instance exists. Message thread. */
    static int tickIntervalMs();

private:
    class Ticker;

    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    juce::AudioParameterFloat& trimR;
    juce::AudioParameterBool& link;
    std::atomic<bool> pending { false };
    std::optional<juce::SharedResourcePointer<Ticker>> ticker;   // released in Ticker::leave or the destructor, see there

    JUCE_DECLARE_NON_COPYABLE (LinkedTrim)
};
