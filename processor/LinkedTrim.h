#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The right trim following the left one while Link is on. Telling the host about a
    parameter change takes JUCE's listener lock and runs the host's own code, so the audio
    thread never does it: it only sets the right trim's value (an atomic store) and raises
    a flag, and this timer, on the message thread, tells the host. */
class LinkedTrim : private juce::Timer
{
public:
    /** trimR must outlive this object (the processor owns both). Starts the timer; call
        on the message thread. */
    explicit LinkedTrim (juce::AudioParameterFloat& trimR);
    ~LinkedTrim() override;

    /** Audio thread, lock-free: gives the right trim the left trim's value (in dB) when
        it differs, and has the host told on the next tick. */
    void follow (float trimL) noexcept;

    /** True while a change waits for the tick. */
    bool hostNotificationPending() const noexcept { return pending.load (std::memory_order_acquire); }

    /** The tick: tells the host about the right trim's value if it was changed. */
    void timerCallback() override;

private:
    juce::AudioParameterFloat& trimR;
    std::atomic<bool> pending { false };

    JUCE_DECLARE_NON_COPYABLE (LinkedTrim)
};
