/*
 * Opens the meter and global settings pages as dialogs through SettingsPages or through an
 * editor's buttons. Tests close them with their own buttons, Escape or the title bar, and delete
 * the instance while pages are still open. They check that the meter page puts back the meter type
 * it changed, that only saving writes settings.xml, and that a saved setting reaches every open
 * editor on its next state check.
 */
#include "SettingsPageFixture.h"

#include "gui/editor/Editor.h"
#include "gui/editor/GlobalSettingsComponent.h"
#include "gui/editor/MeterSettingsComponent.h"
#include "gui/editor/SettingsPages.h"
#include "VirtualDisplay.h"

namespace
{
    // Registers a screen environment for this suite only; the pointer is kept just so the
    // registration runs during static initialisation.
    [[maybe_unused]] auto* const dialogScreen = ::testing::AddGlobalTestEnvironment (new ScreenForSuites ({ "SettingsDialogTest" }));
}

/** The pages in their dialogs, on a screen of their own when there is none. */
class SettingsDialogTest : public SettingsPageTest
{
protected:
    void SetUp() override
    {
        // Skips every test in the suite when no display or no screen is available for real dialog
        // windows.
        if (! VirtualDisplay::ensureDisplay() || ! VirtualDisplay::juceHasScreen())
            GTEST_SKIP() << "no X display for dialog windows";
    }
};

TEST_F (SettingsDialogTest, PagesOpenAsDialogsAndCloseFromTheirButtons)
{
    SettingsPages pages (*processor);
    auto* meterDialog = pages.openMeterSettings();
    auto* globalDialog = pages.openGlobalSettings();
    ASSERT_NE (meterDialog, nullptr);
    ASSERT_NE (globalDialog, nullptr);
    EXPECT_EQ (pages.numOpen(), 2);
    EXPECT_EQ (meterDialog->getName(), "Meter Settings");
    EXPECT_EQ (globalDialog->getName(), "Global Settings");
    // At least one of the two dialogs must hold the modal state.
    EXPECT_TRUE (meterDialog->isCurrentlyModal (false) || globalDialog->isCurrentlyModal (false));

    auto* meterPage = dynamic_cast<MeterSettingsComponent*> (meterDialog->getContentComponent());
    auto* globalPage = dynamic_cast<GlobalSettingsComponent*> (globalDialog->getContentComponent());
    ASSERT_NE (meterPage, nullptr);
    ASSERT_NE (globalPage, nullptr);
    EXPECT_EQ (meterPage->getWidth(), 450);
    EXPECT_EQ (globalPage->getHeight(), 490);
    EXPECT_FALSE (meterDialog->isResizable());

    // The close button closes only the meter page and leaves the global page open.
    click (child<juce::TextButton> (*meterPage, "close"));
    EXPECT_EQ (pages.numOpen(), 1);

    // The save button writes the settings file and closes the last open page.
    click (child<juce::TextButton> (*globalPage, "buttonSetSave"));
    EXPECT_EQ (pages.numOpen(), 0);
    EXPECT_TRUE (settingsFile().existsAsFile());
}

TEST_F (SettingsDialogTest, InstanceDeletedWithItsPagesOpen)
{
    // The host closes the window, then deletes the instance: the pages go
    // with the window, and the meter page puts its type back while the
    // processor is still there.
    processor->meterType = 5;
    auto pages = std::make_unique<SettingsPages> (*processor);
    auto* dialog = pages->openMeterSettings();
    pages->openGlobalSettings();
    // Picking VU on the open meter page sets the processor's meter type at once.
    click (child<juce::TextButton> (*dialog->getContentComponent(), "VU"));
    EXPECT_EQ (processor->meterType.load(), 0);

    pages.reset();
    // Destroying the pages puts back the meter type that was in place when the page opened.
    EXPECT_EQ (processor->meterType.load(), 5);
    processor.reset();
    runPendingMessages();   // the modal manager's late clean-up finds nothing to delete
    // No modal component is left behind once both pages are gone.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (SettingsDialogTest, EscapeAndTheTitleBarCloseDismissWithoutSaving)
{
    SettingsPages pages (*processor);

    for (const bool escape : { true, false })
    {
        SCOPED_TRACE (escape ? "escape" : "title bar");
        for (auto* dialog : { pages.openGlobalSettings(), pages.openMeterSettings() })
        {
            if (escape)
                static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            else
                dialog->closeButtonPressed();
            runPendingMessages();
        }

        EXPECT_EQ (pages.numOpen(), 0);
        // Neither way of dismissing writes a settings file.
        EXPECT_FALSE (settingsFile().exists());
    }
}

TEST_F (SettingsDialogTest, SavingFromOneWindowReachesEveryOpenWindow)
{
    auto other = std::make_unique<Processor>();
    auto window = std::make_unique<Editor> (*processor);
    auto otherWindow = std::make_unique<Editor> (*other);
    // Before the save the second window has no tooltip window.
    EXPECT_FALSE (otherWindow->hasTooltipWindow());

    click (window->getMainComponent().getSettingsButton());
    auto* page = dynamic_cast<GlobalSettingsComponent*> (
        dynamic_cast<juce::DialogWindow&> (*juce::Component::getCurrentlyModalComponent()).getContentComponent());
    ASSERT_NE (page, nullptr);
    click (child<juce::ToggleButton> (*page, "toggleButtonTooltips"));
    // Index 3 is expected to give a period of 1000 / 16, which is 62 ms in integer arithmetic.
    child<juce::ComboBox> (*page, "comboboxNeedleRefreshRate").setSelectedItemIndex (3, juce::sendNotificationSync);
    click (child<juce::TextButton> (*page, "buttonSetSave"));
    // Saving closes the page that the settings button opened.
    EXPECT_EQ (window->getMainComponent().getSettingsPages().numOpen(), 0);

    // Each window takes the new values on its own state check (every third tick).
    for (auto* w : { window.get(), otherWindow.get() })
    {
        for (int i = 0; i < 3; ++i)
            w->timerCallback();

        EXPECT_TRUE (w->hasTooltipWindow());
        EXPECT_EQ (w->getTimerInterval(), 1000 / 16);
    }

    // Each editor is destroyed before its processor.
    otherWindow.reset();
    other.reset();
}

TEST_F (SettingsDialogTest, InstanceDeletedWhileItsWindowHasBothPagesOpen)
{
    processor->meterType = 5;
    auto window = std::make_unique<Editor> (*processor);
    auto* settingsArea = window->getMainComponent().getTopControls (0).getSettingsArea();
    ASSERT_NE (settingsArea, nullptr);
    // The settings area in the top controls opens the meter settings page.
    click (*settingsArea);

    auto* meterDialog = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (meterDialog, nullptr);
    click (child<juce::TextButton> (*meterDialog->getContentComponent(), "DIN"));
    // Choosing DIN sets the processor's meter type to 1.
    EXPECT_EQ (processor->meterType.load(), 1);
    click (window->getMainComponent().getSettingsButton());
    // The settings button opens the global page as well, so both pages are open together.
    EXPECT_EQ (window->getMainComponent().getSettingsPages().numOpen(), 2);

    // The host closes the window, then deletes the instance.
    window.reset();
    // Destroying the editor closes both pages, and the meter page puts back type 5.
    EXPECT_EQ (processor->meterType.load(), 5);
    processor.reset();
    runPendingMessages();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
