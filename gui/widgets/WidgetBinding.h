#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <utility>

class cParam;

/*  How a widget is bound to a value of the processor.

    Binding is pulled, never pushed: every bound widget is polled on the
    message thread at least every 100 ms, compares the bound value with what
    it shows and, only on a difference, updates itself without notification.
    A user edit goes back through the one write path of its BoundValue (the
    host-notifying setter for host parameters). The processor knows nothing of
    the widgets.

    To bind a new widget:
      1. derive from the styled widget and from PolledBinding (or use one of
         the ready tiers: BoundToggle<Button> in BoundToggle.h, BoundSlider<Slider>
         in BoundSlider.h, the combo boxes and labels in their own files);
      2. keep a BoundValue<T> made by one of the Binding:: functions below;
      3. override syncFromBound(): read, compare with the shown value, update
         with juce::dontSendNotification only when they differ;
      4. in the widget's user-edit callback write through writeEdit() (and
         open a gesture only when editsAllowed()), never from syncFromBound();
      5. call syncFromBound() once at the end of the constructor when the
         widget should show its value before the first poll.
    Registration with the shared 100 ms poll happens in PolledBinding's
    constructor and ends in its destructor. Tests call syncFromBound() or
    PolledBinding::pollAll() instead of waiting for the timer.
*/

/** One bound value as the widget sees it: how to read it for a poll and how
    to write a user edit back. All four run on the message thread only. */
template <typename T>
struct BoundValue
{
    std::function<T()> read;
    std::function<void (T)> write;
    std::function<void()> beginGesture;   // empty: the value has no gestures
    std::function<void()> endGesture;

    void begin() const { if (beginGesture) beginGesture(); }
    void end() const   { if (endGesture) endGesture(); }
};

namespace Binding
{
    /** A host float in real units; writes snap to the range and notify the host
        (nothing is sent when the value is unchanged); gestures are the host's. */
    BoundValue<float> toFloat (juce::AudioParameterFloat& parameter);

    /** A host choice as its index; writes notify the host when the index changes. */
    BoundValue<int> toChoice (juce::AudioParameterChoice& parameter);

    /** A host switch (on at 0.5 and above); writes 0 or 1 and notifies the host. */
    BoundValue<bool> toBool (juce::AudioParameterBool& parameter);

    /** An on/off setting (on above 0.5). With plainSet the setting is written
        without telling its listeners; otherwise they are told as for a host value. */
    BoundValue<bool> toSwitch (cParam& setting, bool plainSet);

    /** A continuous setting in real units, clamped to its range on writing. */
    BoundValue<float> toSetting (cParam& setting, bool plainSet);

    /** A display field of the processor (skin, GUI size, display modes, ...):
        relaxed loads and stores, since the audio thread reads it too. */
    BoundValue<int> toInt (std::atomic<int>& field);

    /** A text of the processor, reached through its thread-safe getter and setter. */
    BoundValue<juce::String> toText (std::function<juce::String()> getter,
                                     std::function<void (const juce::String&)> setter);
}

/** The poll side of every bound widget: one shared 100 ms timer calls
    syncFromBound() of every live PolledBinding, in creation order. */
class PolledBinding
{
public:
    static constexpr int pollIntervalMs = 100;

    /** Shows the bound value, without notification, when it differs from the
        widget. Never writes the bound value. */
    virtual void syncFromBound() = 0;

    /** Polls every bound widget at once, as the shared timer does. */
    static void pollAll();

    /** Bound widgets alive now (each registered once). */
    static int numBound();

    /** A further condition for user edits, checked at each write: the state
        the owner greys the widget out by, which the widget's enabled flag
        follows only at the owner's next poll. */
    void setEditGate (std::function<bool()> allowed) { gate = std::move (allowed); }

protected:
    /** @param widget  the component the user edits (never null): while it
                       or a parent is not enabled, it writes nothing. */
    explicit PolledBinding (juce::Component* widget);
    virtual ~PolledBinding();

    /** The gate every user edit of a bound widget passes. A greyed-out widget
        is inert, yet JUCE still hands a disabled component its mouse and
        wheel events, and a label being typed into commits its text when the
        focus leaves it as its section is switched off; so whatever the road
        of an edit, it stops here while the widget or one of its parents is
        not enabled, and the widget shows the bound value again at once,
        leaving no trace of the refused edit. */
    bool editsAllowed();

    /** Writes a user's edit through the bound value when editsAllowed(). */
    template <typename T>
    bool writeEdit (const BoundValue<T>& value, T edited)
    {
        if (! editsAllowed())
            return false;
        value.write (std::move (edited));
        return true;
    }

    PolledBinding (const PolledBinding&) = delete;
    PolledBinding& operator= (const PolledBinding&) = delete;

private:
    juce::Component& widget;
    std::function<bool()> gate;
};
