#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Processor;

/** Opens the two settings pages of one window as modal dialogs launched
    asynchronously ("Meter Settings" and "Global Settings"), and keeps hold
    of the dialogs still open.

    A dialog deletes itself, and its page, when it is dismissed. The window
    owns one SettingsPages; when the window goes, the dialogs still open go
    with it, so no page outlives the processor it edits (a host closes the
    window before it deletes the instance). Message thread only. */
class SettingsPages
{
public:
    explicit SettingsPages (Processor&);
    ~SettingsPages();

    /** Opens the meter settings page; returns its dialog. */
    juce::DialogWindow* openMeterSettings();

    /** Opens the global settings page; returns its dialog. */
    juce::DialogWindow* openGlobalSettings();

    /** Closes and deletes every dialog still open. */
    void closeAll();

    /** Dialogs opened here and not dismissed yet. */
    int numOpen() const;

    /** The colour behind both pages' dialogs. */
    static constexpr juce::uint32 dialogBackground = 0xff0e345a;

private:
    juce::DialogWindow* launch (std::unique_ptr<juce::Component> page, const juce::String& title);

    Processor& processor;
    juce::Array<juce::Component::SafePointer<juce::DialogWindow>> dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPages)
};
