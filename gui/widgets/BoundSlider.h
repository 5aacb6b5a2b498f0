#pragma once

#include "gui/widgets/WidgetBinding.h"

/** The bound tier of a slider or knob: the slider follows a BoundValue<float>
    (real units), a user move writes the value back, and the gestures of the
    bound value bracket every drag and every wheel step (JUCE's Slider calls
    startedDragging/stoppedDragging around both). Resets and typed values
    reach the value without a gesture. SliderType is a juce::Slider subclass;
    its constructor arguments follow the bound value. The owner copies the
    range onto the slider before the first poll. */
template <class SliderType>
class BoundSlider : public SliderType, public PolledBinding
{
public:
    template <typename... SliderArgs>
    explicit BoundSlider (BoundValue<float> value, SliderArgs&&... sliderArgs)
        : SliderType (std::forward<SliderArgs> (sliderArgs)...), PolledBinding (this), bound (std::move (value))
    {
    }

    void syncFromBound() override
    {
        const float value = bound.read();
        if (value != (float) this->getValue())
            this->setValue (value, juce::dontSendNotification);
    }

    const BoundValue<float>& boundValue() const noexcept { return bound; }

protected:
    void valueChanged() override
    {
        SliderType::valueChanged();
        writeEdit (bound, (float) this->getValue());
    }

    // A gesture opens only on an enabled slider, and one that opened is
    // always closed, even when the slider is disabled in the middle of a drag.
    void startedDragging() override
    {
        SliderType::startedDragging();
        gestureOpen = editsAllowed();
        if (gestureOpen)
            bound.begin();
    }

    void stoppedDragging() override
    {
        SliderType::stoppedDragging();
        if (std::exchange (gestureOpen, false))
            bound.end();
    }

private:
    BoundValue<float> bound;
    bool gestureOpen = false;
};
