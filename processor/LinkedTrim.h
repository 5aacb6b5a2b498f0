#pragma once

#include "processor/ProcessTick.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The right trim following the left one while Link is on. Telling the host about a
    parameter change takes JUCE's listener lock and runs the host's own code, so the audio
    thread never does it: it only sets the right trim's value (an atomic store) and notes
    the value it set, and the process's tick on the message thread tells the host.

    The host hears only what the follow set: a value the host gave the right trim itself
    meanwhile (its automation, a VST3 host syncing its controller) is the host's own and
    is never reported back to it as the plug-in's edit. */
class LinkedTrim : private ProcessTick::Client
{
public:
    /** The parameter must outlive this object (the processor owns both). Joins the
        process's tick as a part of `processor`; any thread but the audio thread. */
    LinkedTrim (juce::AudioProcessor& processor, juce::AudioParameterFloat& trimR);
    ~LinkedTrim();

    /** Audio thread, lock-free: gives the right trim the left trim's value (in dB) when
        it differs, and has the host told on the next tick. */
    void follow (float trimL) noexcept;

    /** This instance's part of the tick (message thread): tells the host about the right
        trim's value if the follow set it and it still holds it (VST2: audioMasterAutomate,
        inside this call; VST3: performEdit, once this call has returned). What a host of
        either format may do from inside that notification, and which host locks it must
        not hold while deleting this instance or any other (on Linux): see
        ProcessTick::Client::processTick and ProcessTick::leave. */
    void tick();

private:
    void processTick() override { tick(); }

    static constexpr float nothingFollowed = -1.0f;   // normalised values are 0..1

    juce::AudioParameterFloat& trimR;
    std::atomic<float> followed { nothingFollowed };   // the normalised value the follow last set, until told

    JUCE_DECLARE_NON_COPYABLE (LinkedTrim)
};
