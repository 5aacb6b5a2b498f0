#pragma once

#include "support/PendingMessages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace knobtest
{
    inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                        juce::Point<float> downPosition, juce::ModifierKeys mods,
                                        int clicks = 1, juce::Time when = juce::Time::getCurrentTime())
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &target, &target, when, downPosition, when, clicks, position != downPosition);
    }

    /** A press at `from`, drags through each point, then a release, with the
        left button held (plus `mods`). */
    inline void drag (juce::Component& target, juce::Point<float> from, std::initializer_list<juce::Point<float>> path,
                      juce::ModifierKeys mods = {})
    {
        const auto held = mods.withFlags (juce::ModifierKeys::leftButtonModifier);
        target.mouseDown (mouseEvent (target, from, from, held));
        auto last = from;
        for (auto point : path)
        {
            target.mouseDrag (mouseEvent (target, point, from, held));
            last = point;
        }
        target.mouseUp (mouseEvent (target, last, from, mods));
    }

    /** One press and release, as the n-th click of a series. */
    inline void click (juce::Component& target, juce::ModifierKeys mods = {}, int clickNumber = 1)
    {
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        target.mouseDown (mouseEvent (target, centre, centre, mods.withFlags (juce::ModifierKeys::leftButtonModifier),
                                      clickNumber));
        target.mouseUp (mouseEvent (target, centre, centre, mods, clickNumber));
    }

    /** One wheel notch (deltaY in JUCE's wheel units). Each call has its own
        time stamp, since the slider drops repeated events of one instant. */
    inline void wheel (juce::Component& target, float deltaY, juce::ModifierKeys mods = {})
    {
        static juce::int64 tick = 1000;
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        target.mouseWheelMove (mouseEvent (target, centre, centre, mods, 1, juce::Time (++tick)), details);
    }
}
