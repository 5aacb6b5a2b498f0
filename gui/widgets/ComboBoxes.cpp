/*
 * Gives the styled combo box its mouse handling and binds it to an int index that a poll reads and
 * a user's selection writes. BoundComboBox's listener and syncFromBound share lastSeenIndex. That
 * lets a poll tell a selection still waiting for its asynchronous notification from a shown item
 * the bound value should replace. The Param and Int kinds only choose the binding; the Int kind
 * syncs at once.
 */
#include "gui/widgets/ComboBoxes.h"

ComboBox_Brimvolde::ComboBox_Brimvolde (const juce::String& name) : juce::ComboBox (name)
{
    setBufferedToImage (true);
    setEditableText (false);
    setWantsKeyboardFocus (false);
    setJustificationType (juce::Justification::centred);
    setScrollWheelEnabled (true);
}

ComboBox_Brimvolde::~ComboBox_Brimvolde() = default;

void ComboBox_Brimvolde::mouseDown (const juce::MouseEvent& e)
{
    // The base handler is never called, so a disabled press, or one with neither left nor right
    // button, does nothing.
    if (! isEnabled())
        return;

    if (e.mods.isLeftButtonDown())
        showPopup();
    else if (e.mods.isRightButtonDown())
        stepSelection (e.mods.isAltDown());
}

void ComboBox_Brimvolde::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // As a disabled slider does: the turn goes on to the parent.
    if (isEnabled())
        juce::ComboBox::mouseWheelMove (e, wheel);
    else
        juce::Component::mouseWheelMove (e, wheel);
}

void ComboBox_Brimvolde::showPopup()
{
    if (isEnabled())
        juce::ComboBox::showPopup();
}

void ComboBox_Brimvolde::stepSelection (bool backwards)
{
    const int count = getNumItems();
    if (count == 0)
        return;

    const int current = getSelectedItemIndex();
    int next = 0;
    // With 3 items, backwards from 0 or from no selection (-1) goes to 2. Forwards from 2 or from
    // -1 goes to 0.
    if (backwards)
        next = current <= 0 ? count - 1 : current - 1;
    else
        next = current < 0 || current >= count - 1 ? 0 : current + 1;

    // The step moves by position but selects by id. The asynchronous notice lets the bound
    // listener write it on a later pass, as a menu choice would.
    setSelectedId (getItemId (next), juce::sendNotificationAsync);
}

//==============================================================================
BoundComboBox::BoundComboBox (BoundValue<int> index, const juce::String& name)
    : ComboBox_Brimvolde (name), PolledBinding (this), bound (std::move (index))
{
    addListener (this);   // first listener: the value is written before the owner hears of it
}

BoundComboBox::~BoundComboBox()
{
    removeListener (this);
}

void BoundComboBox::syncFromBound()
{
    const int shown = getSelectedItemIndex();

    // A user's selection notifies one message-loop pass later; until it has,
    // the shown item is newer than the bound value, so this round leaves it.
    if (shown != lastSeenIndex)
    {
        lastSeenIndex = shown;
        return;
    }

    const int boundIndex = bound.read();
    if (boundIndex == shown)
        return;

    // A bound index outside the items selects id 0, which leaves nothing selected. lastSeenIndex
    // then records -1, so the next poll does not take this for a user's pick.
    const int itemId = juce::isPositiveAndBelow (boundIndex, getNumItems()) ? getItemId (boundIndex) : 0;
    setSelectedId (itemId, juce::dontSendNotification);
    lastSeenIndex = getSelectedItemIndex();
}

void BoundComboBox::comboBoxChanged (juce::ComboBox*)
{
    const int index = getSelectedItemIndex();
    lastSeenIndex = index;
    // No selection (-1) is never written, and re-picking the item the bound value already holds
    // writes nothing.
    if (index >= 0 && index != bound.read())
        writeEdit (bound, index);
}

//==============================================================================
ComboBox_Param::ComboBox_Param (juce::AudioParameterChoice& parameter)
    : BoundComboBox (Binding::toChoice (parameter), parameter.getName (256))
{
}

ComboBox_Param::~ComboBox_Param() = default;

//==============================================================================
ComboBox_Int::ComboBox_Int (std::atomic<int>& field) : ComboBox_Int (Binding::toInt (field))
{
}

ComboBox_Int::ComboBox_Int (BoundValue<int> index) : BoundComboBox (std::move (index), {})
{
    // With no items added yet, this only records the empty selection, or clears it.
    syncFromBound();
}

ComboBox_Int::~ComboBox_Int() = default;
