// Text labels bound to processor texts, combo-box stepping and keys, and the
// caption-plus-combo layouts.

#include "WidgetTestHost.h"

#include "gui/widgets/ComboBoxes.h"
#include "gui/widgets/Labels.h"
#include "gui/widgets/SuperComboBoxes.h"

#include <gtest/gtest.h>

namespace
{
    struct BoundText
    {
        juce::String text;
        int writes = 0;

        BoundValue<juce::String> binding()
        {
            // The getter reads `text`; the setter stores the new value and counts the write, so
            // tests can tell a write-back from a display update.
            return Binding::toText ([this] { return text; },
                                    [this] (const juce::String& t) { text = t; ++writes; });
        }
    };

    juce::String typeInto (juce::Label& label, const juce::String& typed)
    {
        // The editor text is set without a change message. `hideEditor (false)` keeps what was
        // typed, so the label commits it. The text returned is the label's after any rewriting.
        label.showEditor();
        if (auto* editor = label.getCurrentTextEditor())
            editor->setText (typed, false);
        label.hideEditor (false);
        return label.getText();
    }
}

TEST (BoundLabels, CommasBecomeFullStopsInTheLabelAndTheProcessor)
{
    BoundText bound { "Take 1,5" };
    // Constructing the label already rewrites the comma and writes the result back to the
    // processor.
    Label_Instance label (bound.binding());
    EXPECT_EQ (label.getText(), "Take 1.5");
    EXPECT_EQ (bound.text, "Take 1.5");

    EXPECT_EQ (typeInto (label, "Vox 3,5"), "Vox 3.5");
    EXPECT_EQ (bound.text, "Vox 3.5");

    // The counter is reset after the first write-back. A poll plus drained messages must then
    // write nothing, because the displayed text already matches the processor's.
    bound.writes = 0;
    PolledBinding::pollAll();
    runPendingMessages();
    EXPECT_EQ (bound.writes, 0);
}

TEST (BoundLabels, AHostChangeShowsWithoutBeingWrittenBackAndWaitsWhileTheUserTypes)
{
    BoundText bound { "Bass" };
    Label_String label (bound.binding());
    bound.writes = 0;

    bound.text = "Drums";
    PolledBinding::pollAll();
    EXPECT_EQ (label.getText(), "Drums");
    // A change coming from the processor only updates the display and must not be sent back as a
    // write.
    EXPECT_EQ (bound.writes, 0);

    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    bound.text = "Keys";
    PolledBinding::pollAll();
    // While the editor is open, a poll must not close it or replace the user's typing.
    EXPECT_TRUE (label.isBeingEdited());
    // `true` discards the typed contents, so the next poll shows the value that changed during the
    // edit.
    label.hideEditor (true);
    PolledBinding::pollAll();
    EXPECT_EQ (label.getText(), "Keys");
}

TEST (BoundLabels, TheInstanceLabelFitsLinesOfTheUiFontAtItsDefaultHeight)
{
    BoundText bound;
    Label_Instance label (bound.binding());
    // The cases fit one line per 14 pixels, floored: 27 gives 1, 28 gives 2, 42 gives 3. 10 and 0
    // still give 1 line.
    for (auto [height, lines] : { std::pair { 27, 1 }, { 28, 2 }, { 10, 1 }, { 0, 1 }, { 42, 3 } })
        EXPECT_EQ (label.maximumLinesFor (height), lines) << height;
}

TEST (ComboStepping, RightClickStepsForwardAndAltRightClickBackWithWrap)
{
    struct Case
    {
        int items, selected;
        bool alt;
        int expected;
    };
    // A selection of -1 means nothing is selected. Forward stepping then picks the first item, and
    // backward the last. A single item stays put, and an empty box stays at -1.
    const Case cases[] {
        { 3, 0, false, 1 }, { 3, 2, false, 0 }, { 3, -1, false, 0 },
        { 3, 1, true, 0 },  { 3, 0, true, 2 },  { 3, -1, true, 2 },
        { 1, 0, false, 0 }, { 0, -1, false, -1 }, { 0, -1, true, -1 },
    };

    for (const auto& c : cases)
    {
        ComboBox_Brimvolde box;
        box.setSize (110, 62);
        for (int i = 0; i < c.items; ++i)
            box.addItem ("item " + juce::String (i), 7 * (i + 1));
        box.setSelectedItemIndex (c.selected, juce::dontSendNotification);

        int notified = 0;
        box.onChange = [&] { ++notified; };
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier
                                              | (c.alt ? juce::ModifierKeys::altModifier : 0));
        box.mouseDown (mouseEventOver (box, mods));
        EXPECT_EQ (box.getSelectedItemIndex(), c.expected) << c.items << " " << c.selected << " " << c.alt;

        // Messages are drained before counting, so an asynchronous change notification is counted
        // too. Exactly one is expected when the index moved, none when it did not.
        runPendingMessages();
        EXPECT_EQ (notified, c.expected != c.selected ? 1 : 0);
    }
}

TEST (ComboStepping, KeysNeverChangeAComboBoxAndItTakesNoFocus)
{
    ComboBox_Brimvolde box;
    box.addItemList ({ "VU", "PPM DIN", "RMS" }, 1);
    box.setSelectedItemIndex (1, juce::dontSendNotification);
    for (auto key : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey,
                      juce::KeyPress::rightKey, juce::KeyPress::returnKey })
    {
        // Returning false hands the key on to other components instead of consuming it.
        EXPECT_FALSE (box.keyPressed (juce::KeyPress (key)));
        EXPECT_EQ (box.getSelectedItemIndex(), 1);
    }
    EXPECT_FALSE (box.getWantsKeyboardFocus());
}

TEST (CaptionedCombos, LayoutsFollowTheCaptionAndItsSide)
{
    WidgetTestHost host;

    SuperComboBox_Param monitor (*host.monitor, false, false);
    EXPECT_EQ (monitor.getCaption().getText(), "Monitor");   // the identifier until the owner sets one
    monitor.setCaption ({});
    monitor.resized();
    // With an empty caption, the combo takes the whole 112 × 94 area.
    EXPECT_EQ (monitor.getComboBox().getBounds(), juce::Rectangle<int> (0, 0, 112, 94));

    monitor.setCaption ("MONITOR");
    monitor.resized();
    EXPECT_EQ (monitor.getCaption().getBounds(), juce::Rectangle<int> (0, 0, 112, 38));
    // The combo height is 112 × 31 / 55 = 63.1, truncated to 63, and bottom-aligned at 94 − 63 =
    // 31. The caption takes the top 38 rows.
    EXPECT_EQ (monitor.getComboBox().getBounds(), juce::Rectangle<int> (0, 94 - 63, 112, 63));

    SuperComboBox_Param right (*host.monitor, true, true);
    right.setCaption ("MON");
    right.setSize (200, 62);
    // The combo keeps the picture's 55:31 proportions, truncated: 62 x 1.7741935 gives 109.
    EXPECT_EQ (right.getComboBox().getBounds(), juce::Rectangle<int> (0, 0, 109, 62));
    // The caption fills the remaining width to the right of the combo, 200 − 109 = 91 pixels.
    EXPECT_EQ (right.getCaption().getBounds(), juce::Rectangle<int> (109, 11, 91, 37));

    SuperComboBox_Int skin (host.displayField, true);
    skin.setCaption ("SKIN:");
    skin.setSize (166, 62);
    EXPECT_EQ (skin.getCaption().getBounds(), juce::Rectangle<int> (0, 11, 57, 37));
    // The caption ends at x 57 and the combo starts at 54, so the two overlap by 3 pixels.
    EXPECT_EQ (skin.getComboBox().getBounds(), juce::Rectangle<int> (54, 0, 109, 62));

    skin.showCaption = false;
    skin.setSize (110, 62);
    skin.resized();
    // With the caption hidden, the combo moves back to the left edge at the same proportional
    // width.
    EXPECT_EQ (skin.getComboBox().getBounds(), juce::Rectangle<int> (0, 0, 109, 62));
}
