#pragma once

#include "gui/widgets/WidgetBinding.h"

/** The styled combo box: text centred, not editable, no keyboard focus and
    keys ignored, wheel stepping on. A left press opens the menu at once; a
    right press steps to the next item (wrapping), with Alt to the previous
    one. Steps notify asynchronously, as a menu choice does. While it or a
    parent is disabled, it opens no menu and neither presses nor the wheel
    step it (JUCE hands a disabled combo box both). */
class ComboBox_Brimvolde : public juce::ComboBox
{
public:
    explicit ComboBox_Brimvolde (const juce::String& componentName = {});
    ~ComboBox_Brimvolde() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

    /** Opens the menu, unless disabled (every road to the menu ends here). */
    void showPopup() override;

    /** The right-click step: forwards, or backwards with Alt. */
    void stepSelection (bool backwards);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBox_Brimvolde)
};

/** The bound tier of a combo box: it selects the item at the bound index
    (by position, whatever the item ids; nothing when no item has it) and
    writes the index of a user's selection back. Only a user's selection is
    written: a bound value outside the items, or items not added yet, never
    write -1 or index 0 into the processor. */
class BoundComboBox : public ComboBox_Brimvolde, public PolledBinding, private juce::ComboBox::Listener
{
public:
    BoundComboBox (BoundValue<int> index, const juce::String& componentName);
    ~BoundComboBox() override;

    void syncFromBound() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;

    BoundValue<int> bound;
    int lastSeenIndex = -1;   // the selection after the last poll or user write

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoundComboBox)
};

/** A combo box bound to a host choice parameter, named after it. Its owner
    adds the items and then calls syncFromBound(). */
class ComboBox_Param : public BoundComboBox
{
public:
    explicit ComboBox_Param (juce::AudioParameterChoice& parameter);
    ~ComboBox_Param() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBox_Param)
};

/** A combo box bound to a display field of the processor. */
class ComboBox_Int : public BoundComboBox
{
public:
    explicit ComboBox_Int (std::atomic<int>& field);
    explicit ComboBox_Int (BoundValue<int> index);
    ~ComboBox_Int() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBox_Int)
};
