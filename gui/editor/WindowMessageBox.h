#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A message box that belongs to a part of the window: shown over it and
    closed with it, so no answer ever reaches a window that is gone.
    One box at a time; a new one replaces the one showing. Message thread
    only. */
class WindowMessageBox
{
public:
    /** Receives the index of the chosen button among the options' buttons,
        or -1 when the box was closed without one. */
    using Answer = std::function<void (int button)>;

    explicit WindowMessageBox (juce::Component& owner);
    ~WindowMessageBox();

    /** Shows the options' title, message and buttons (the first answers
        Return, the last Escape); the answer may be empty. */
    void show (const juce::MessageBoxOptions& options, Answer answer);

    bool isShowing() const noexcept { return box != nullptr; }

    /** The message as shown: a run of more than maxUnbrokenLength characters
        without a space is broken onto lines of that length, and nothing is
        left out. */
    static juce::String withLongWordsBroken (const juce::String& message);

    /** The longest run without a space that the narrowest box still holds. */
    static constexpr int maxUnbrokenLength = 32;

    /** When set, every box goes here instead of the screen, with the message
        as it would be shown: tests answer as the user would. */
    std::function<void (const juce::MessageBoxOptions&, Answer)> standIn;

private:
    juce::Component& owner;
    std::unique_ptr<juce::AlertWindow> box;

    JUCE_DECLARE_NON_COPYABLE (WindowMessageBox)
};
