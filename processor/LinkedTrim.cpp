#include "processor/LinkedTrim.h"

namespace
{
constexpr int tickMs = 20;
}

LinkedTrim::LinkedTrim (juce::AudioParameterFloat& trim) : trimR (trim)
{
    startTimer (tickMs);
}

LinkedTrim::~LinkedTrim()
{
    stopTimer();
}

void LinkedTrim::follow (float trimL) noexcept
{
    if (trimR.get() == trimL)
        return;
    // The value the host-notifying setter would store; the notification alone waits.
    static_cast<juce::AudioProcessorParameter&> (trimR).setValue (trimR.convertTo0to1 (trimL));
    pending.store (true, std::memory_order_release);
}

void LinkedTrim::timerCallback()
{
    // The value is in place already: setting it again through setValueNotifyingHost could
    // move it by a rounding step and set the audio thread off once more.
    if (pending.exchange (false, std::memory_order_acq_rel))
        trimR.sendValueChangedMessageToListeners (static_cast<juce::AudioProcessorParameter&> (trimR).getValue());
}
