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

    // A window closed in the middle of a drag sends the slider no mouse-up:
    // the host must still hear the end of the gesture it heard begin, or it
    // keeps the parameter touched and goes on writing automation.
    ~BoundSlider() override { endGesture(); }

    void syncFromBound() override
    {
        // A drag whose mouse went elsewhere without a mouse-up (its window
        // or view taken away under it) ends its gesture at the next poll.
        if (gestureOpen && ! this->isMouseButtonDown (true))
            endGesture();

        const float value = bound.read();
        if (value != (float) this->getValue())
            this->setValue (value, juce::dontSendNotification);
    }

    const BoundValue<float>& boundValue() const noexcept { return bound; }

protected:
    void valueChanged() override
    {
        SliderType::valueChanged();

        // Once a drag is refused (greyed out under the mouse), the rest of it
        // writes nothing: were the control to come back on, the value would
        // jump by the mouse travel made while it was off.
        if (dragRefused)
            syncFromBound();
        else if (! writeEdit (bound, (float) this->getValue()) && dragging)
            dragRefused = true;

        if (dragRefused)
            endGesture();
    }

    // A gesture opens only on an enabled slider, and one that opened is
    // always closed, even when the slider is disabled in the middle of a drag.
    void startedDragging() override
    {
        SliderType::startedDragging();
        dragging = true;
        dragRefused = false;
        gestureOpen = editsAllowed();
        if (gestureOpen)
            bound.begin();
    }

    void stoppedDragging() override
    {
        SliderType::stoppedDragging();
        dragging = false;
        endGesture();
    }

private:
    void endGesture()
    {
        if (std::exchange (gestureOpen, false))
            bound.end();
    }

    BoundValue<float> bound;
    bool gestureOpen = false;
    bool dragging = false, dragRefused = false;
};
