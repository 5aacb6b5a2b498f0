#pragma once

#include <cstdlib>
#include <cstring>

/*  JUCE connects to display :0 in a process without DISPLAY, and Xlib ends a
    process whose X server goes away. On a machine where tests, helpers and
    window grabs start X servers of their own, one may sit on :0 for a while:
    a test that never asked for a display then shares it and dies with it. So
    the test binaries give a process without DISPLAY a name that no server
    answers to (Xlib refuses it without any lookup), and a test that wants a
    display asks hasDisplay() instead of looking at the variable itself. */
namespace NoDisplay
{
    constexpr const char* name = "none";

    /** Called first in main: fills an unset DISPLAY with the name above
        (Windows windows need no X server). */
    inline void claimUnsetDisplay()
    {
       #if ! defined (_WIN32)
        const auto* display = std::getenv ("DISPLAY");
        if (display == nullptr || *display == 0)
            ::setenv ("DISPLAY", name, 1);
       #endif
    }
}

/** Whether the process was given a real X display to use. */
inline bool hasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0 && std::strcmp (display, NoDisplay::name) != 0;
}
