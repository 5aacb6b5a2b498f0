#include "gui/editor/AttachedMenu.h"

AttachedMenu::AttachedMenu (juce::Component& o) : owner (o) {}

AttachedMenu::~AttachedMenu()
{
    dismiss();
}

void AttachedMenu::show (juce::PopupMenu& menu, std::function<void (int)> onChoice)
{
    dismiss();

    auto& modal = *juce::ModalComponentManager::getInstance();
    const int modalBefore = modal.getNumModalComponents();

    // The default options place the menu at the mouse.
    menu.showMenuAsync (juce::PopupMenu::Options().withDeletionCheck (owner),
                        [safe = juce::Component::SafePointer<juce::Component> (&owner),
                         choice = std::move (onChoice)] (int result)
                        {
                            if (safe != nullptr && choice != nullptr)
                                choice (result);
                        });

    // The menu's window has just become the topmost modal component (an
    // empty menu opens none).
    if (modal.getNumModalComponents() > modalBefore)
        window = juce::Component::getCurrentlyModalComponent();
}

void AttachedMenu::dismiss()
{
    if (auto* menuWindow = window.getComponent())
    {
        // Hidden at once; JUCE deletes the window, and any submenu open
        // from it, when it runs the menu's callbacks on the next message.
        menuWindow->setVisible (false);
        menuWindow->exitModalState (0);
    }

    window = nullptr;
}
