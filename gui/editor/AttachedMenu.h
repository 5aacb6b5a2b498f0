#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Pop-up menus of one component of the window, tied to its life.

    A menu shown asynchronously is a desktop window of its own and modal;
    nothing ties it to the window it came from, so it would stay on screen
    after the host closes the window, and even after the host unloads the
    library whose code it runs. A component that shows menus keeps one of
    these as a member: each menu opens at the mouse, as a plain pop-up menu
    does, and the one still open when the component goes is closed with it,
    its choice unmade. Message thread only. */
class AttachedMenu
{
public:
    explicit AttachedMenu (juce::Component& owner);
    ~AttachedMenu();

    /** Shows the menu at the mouse, closing one shown before. onChoice gets
        the chosen item id, or 0 when the menu is dismissed; it is never
        called once the owner has gone. */
    void show (juce::PopupMenu& menu, std::function<void (int)> onChoice);

    /** Closes the menu shown here, if it is still open. */
    void dismiss();

private:
    juce::Component& owner;
    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AttachedMenu)
};
