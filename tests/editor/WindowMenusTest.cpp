// The window's menus and dialogs go with it: a host that closes the window,
// or deletes the instance as well, finds nothing of ours left on the screen.

#include "OnScreenFixture.h"

#include "gui/editor/Editor.h"

#include <gtest/gtest.h>

namespace
{
    [[maybe_unused]] auto* const menuScreen = ::testing::AddGlobalTestEnvironment (new ScreenForSuites ({ "WindowMenuTest" }));

    struct WindowMenuTest : OnScreenFixture
    {
        static int numModal() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }
        static int numOnDesktop() { return juce::Desktop::getInstance().getNumComponents(); }
    };

    struct Opener
    {
        const char* what;
        bool isMenu;
        void (*open) (MainComponent&);
        int windowsOpened = 1;
    };

    void openPresetMenu (MainComponent& m) { m.getPresetBrowser().getNameButton().triggerClick(); }

    const Opener openers[] = {
        { "preset menu", true, openPresetMenu },
        { "preset menu with its load submenu", true, [] (MainComponent& m)
          {
              openPresetMenu (m);
              runPendingMessages();
              // The keys of the menu: the first item, "load", then its submenu.
              auto* menu = juce::Component::getCurrentlyModalComponent();
              ASSERT_NE (menu, nullptr);
              menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
              menu->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
          }, 2 },
        { "compensation menu", true, [] (MainComponent& m) { m.getCompensationButton().triggerClick(); } },
        { "preset file dialog", false, [] (MainComponent& m)
          {
              auto& browser = m.getPresetBrowser();
              browser.useNativeFileDialogs = false;   // the framework's own dialog, a window of this process
              browser.handlePresetMenuResult (PresetBrowserComponent::loadFromFile);
          } },
        { "global settings page", false, [] (MainComponent& m) { m.getSettingsButton().triggerClick(); } },
    };
}

TEST_F (WindowMenuTest, WhatTheWindowOpensClosesWithIt)
{
    for (const bool instanceDeletedToo : { false, true })
    {
        for (const auto& opener : openers)
        {
            SCOPED_TRACE (juce::String (opener.what) + (instanceDeletedToo ? ", instance deleted too" : ""));
            if (processor == nullptr)
                processor = std::make_unique<Processor>();
            p().meterType = 5;   // the compensation button is there for the RMS meter
            ASSERT_TRUE (takeForeground()) << "no window of the process got the keyboard focus";

            const int onDesktopBefore = numOnDesktop();
            auto editor = std::make_unique<Editor> (p());
            opener.open (editor->getMainComponent());
            runPendingMessages();
            ASSERT_EQ (numModal(), opener.windowsOpened) << "it did not open";
            ASSERT_GT (numOnDesktop(), onDesktopBefore);

            if (opener.isMenu)
            {
                // Opened at the mouse: a corner of the menu lies where it points.
                const auto menu = juce::Component::getCurrentlyModalComponent (opener.windowsOpened - 1)->getScreenBounds();
                EXPECT_TRUE (menu.expanded (3).contains (juce::Desktop::getMousePosition()))
                    << menu.toString() << ", mouse at " << juce::Desktop::getMousePosition().toString();
            }

            editor.reset();
            if (instanceDeletedToo)
                processor.reset();
            runPendingMessages();

            EXPECT_EQ (numModal(), 0);
            EXPECT_EQ (numOnDesktop(), onDesktopBefore);
        }
    }
}
