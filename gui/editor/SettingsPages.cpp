#include "gui/editor/SettingsPages.h"

#include "gui/editor/GlobalSettingsComponent.h"
#include "gui/editor/MeterSettingsComponent.h"

SettingsPages::SettingsPages (Processor& p) : processor (p) {}

SettingsPages::~SettingsPages()
{
    closeAll();
}

juce::DialogWindow* SettingsPages::openMeterSettings()
{
    return launch (std::make_unique<MeterSettingsComponent> (processor), "Meter Settings");
}

juce::DialogWindow* SettingsPages::openGlobalSettings()
{
    return launch (std::make_unique<GlobalSettingsComponent> (processor), "Global Settings");
}

juce::DialogWindow* SettingsPages::launch (std::unique_ptr<juce::Component> page, const juce::String& title)
{
    const auto pageSize = page->getBounds().withZeroOrigin();

    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned (page.release());
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colour (dialogBackground);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.componentToCentreAround = nullptr;   // centred on the screen

    auto* dialog = options.launchAsync();

    // The dialog is sized around its page before it swaps JUCE's title bar
    // for the native one, which would leave the page that much larger than
    // its fixed size.
    dialog->setContentComponentSize (pageSize.getWidth(), pageSize.getHeight());
    dialog->centreWithSize (dialog->getWidth(), dialog->getHeight());
    dialogs.removeIf ([] (const auto& d) { return d == nullptr; });
    dialogs.add (dialog);
    return dialog;
}

void SettingsPages::closeAll()
{
    // Deleting a modal dialog ends its modal state; its page goes with it
    // while the processor is still there.
    for (auto& dialog : dialogs)
        delete dialog.getComponent();

    dialogs.clear();
}

int SettingsPages::numOpen() const
{
    int count = 0;

    for (const auto& dialog : dialogs)
        if (dialog != nullptr)
            ++count;

    return count;
}
