#pragma once

#include "EditorTestSupport.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <memory>

/** A small window of this process that takes the keyboard focus, as the
    host's window has it once the user has clicked into it. JUCE's popup menu
    closes itself at its first tick (twenty a second) whenever the process is
    not the foreground one, and under X11 a process becomes that only when one
    of its windows is handed the input focus: a test that opens a menu by a
    call rather than a click must first make its process so, or the menu lives
    only until its first tick runs, which on a busy machine may come before the
    test looks at it. */
class FocusedWindow
{
public:
    FocusedWindow()
    {
        window.setBounds (0, 0, 24, 24);   // a corner, away from where the pointer starts
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~FocusedWindow() { window.removeFromDesktop(); }

    bool take() { return takeFocus (window); }

    /** Hands the desktop window the input focus and waits until the X server
        has given it and JUCE counts the process as the foreground one. */
    static bool takeFocus (juce::Component& desktopWindow)
    {
        return runMessagesUntil ([&desktopWindow]
        {
            auto* peer = desktopWindow.getPeer();
            if (peer == nullptr)
                return false;
            peer->grabFocus();   // takes only once the server shows the window
            return peer->isFocused() && juce::Process::isForegroundProcess();
        });
    }

private:
    juce::Component window { "focused window" };
};

/** A processor in a home of its own, for tests whose windows (menus,
    dialogs) must really open on a screen: skipped when no X display can be
    had. The suite registers a ScreenForSuites with its name so the private
    server is up before JUCE first looks for screens. */
struct OnScreenFixture : ProcessorInTempHome, ::testing::Test
{
    void SetUp() override
    {
        if (! VirtualDisplay::ensureDisplay() || ! VirtualDisplay::juceHasScreen())
            GTEST_SKIP() << "no X display for menu and dialog windows";
        VirtualDisplay::ignoreXErrors();   // also on a server given from outside
    }

    void TearDown() override
    {
        // What a failing case leaves open must not reach the next one.
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        focusedWindow.reset();
        runPendingMessages();
    }

    /** Makes the process the foreground one, as a user's click into the
        host's window does, before a test opens a menu by a call: again after
        a dialog of the process took the focus and closed. */
    bool takeForeground()
    {
        if (focusedWindow == nullptr)
            focusedWindow = std::make_unique<FocusedWindow>();
        return focusedWindow->take();
    }

    std::unique_ptr<FocusedWindow> focusedWindow;
};
