#pragma once

#include "gui/widgets/WidgetBinding.h"

/** The bound tier of a two-state button: the toggle state follows a
    BoundValue<bool>, and a click writes the new state back once, only when
    the bound value does not already agree (so a click that crossed a host
    change sends nothing). ButtonType is a styled button that toggles on
    click; its constructor arguments follow the bound value. */
template <class ButtonType>
class BoundToggle : public ButtonType, public PolledBinding
{
public:
    template <typename... ButtonArgs>
    explicit BoundToggle (BoundValue<bool> value, ButtonArgs&&... buttonArgs)
        : ButtonType (std::forward<ButtonArgs> (buttonArgs)...), PolledBinding (this), bound (std::move (value))
    {
        syncFromBound();
    }

    void syncFromBound() override
    {
        const bool on = bound.read();
        if (on != this->getToggleState())
            this->setToggleState (on, juce::dontSendNotification);
    }

protected:
    using ButtonType::clicked;

    // JUCE calls this before the owner's button listeners, so they see the new value.
    void clicked() override
    {
        ButtonType::clicked();
        const bool on = this->getToggleState();
        if (bound.read() != on)
            writeEdit (bound, on);
    }

private:
    BoundValue<bool> bound;
};
