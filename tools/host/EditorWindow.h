#pragma once

#include "AudioRun.h"

/** What the "editor" command shows and for how long. */
struct EditorSettings
{
    double seconds = 3.0;        // how long the window stays open
    juce::File picture;          // where the window's pixels go (PNG); none when empty
    juce::Point<int> click { -1, -1 };   // a left click at this point of the window, once it has shown; none when negative
    juce::Point<int> drag { -1, -1 };    // a left button pressed there once the window has shown, moved up and held
                                         // while the window closes; none when negative
    juce::String dialogTitle;    // the title of a dialog the click opens, to grab into dialogPicture
    juce::File dialogPicture;    // where the dialog's pixels go (PNG); none when empty
    bool secondWindow = false;   // a second instance's window over this one, closed after half a second
};

/** Opens the plug-in's own editor in a top-level window, as a DAW does,
    while an audio thread runs a slowly swelling tone through the plug-in in
    real time (so the needles keep moving). After the given seconds it grabs
    the window's pixels from the X server (on Windows from the window's device
    context) into a PNG and prints the window's size and the CPU time the
    process spent while the window was open, with the audio thread's share
    apart. Needs an X display (under wine too).

    With a click, a left button press and release reach the window at that
    point a second after it opened (opening a settings page, say); a dialog
    with the given title is then grabbed too, beside the window. With a
    drag, the button pressed there at that time moves up and is still held
    when the window closes. Last it prints the change gestures the host
    heard begin and end, the window gone, and the parameters whose change
    it heard, with the values it holds for them.

    With a second window, another instance of the plug-in in the same
    state opens its window over this one and closes it half a second
    later, as a user closes one of several plug-in windows: the windows of
    a host share its event loop, and the one left open must go on. */
bool runEditor (HostedPlugin& plugin, const RunSettings& run, const EditorSettings& settings, juce::String& error);

/** Makes Xlib safe for the plug-in's own threads and keeps a display
    without a window manager from killing the process over a harmless
    request error. Call first thing in main when the editor is to be shown. */
void prepareXlibForEditor();
