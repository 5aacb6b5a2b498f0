#pragma once

#include "EditorTestSupport.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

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
        runPendingMessages();
    }
};
