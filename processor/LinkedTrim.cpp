#include "processor/LinkedTrim.h"

LinkedTrim::LinkedTrim (juce::AudioProcessor& processor, juce::AudioParameterFloat& trimRIn)
    : trimR (trimRIn)
{
    ProcessTick::join (*this, &processor);
}

LinkedTrim::~LinkedTrim()
{
    ProcessTick::leave (*this);
}

void LinkedTrim::follow (float trimL) noexcept
{
    if (trimR.get() == trimL)
        return;
    // The value the host-notifying setter would store; the notification alone waits.
    auto& parameter = static_cast<juce::AudioProcessorParameter&> (trimR);
    parameter.setValue (trimR.convertTo0to1 (trimL));
    // As the parameter gives it back: the tick compares with what it reads then.
    followed.store (parameter.getValue(), std::memory_order_release);
}

void LinkedTrim::tick()
{
    const auto value = followed.exchange (nothingFollowed, std::memory_order_acq_rel);

    // Anything else the right trim holds now came from the host, which knows it already.
    // The value is in place: setting it again through setValueNotifyingHost could move it
    // by a rounding step and set the audio thread off once more.
    if (value != nothingFollowed && static_cast<juce::AudioProcessorParameter&> (trimR).getValue() == value)
        trimR.sendValueChangedMessageToListeners (value);
}
