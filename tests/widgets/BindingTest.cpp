// The road of a bound value: host -> widget by polling (silently), user ->
// host through the one write path, with gestures only where a knob drags.

#include "WidgetTestHost.h"

#include "gui/widgets/BoundSlider.h"
#include "gui/widgets/ComboBoxes.h"
#include "gui/widgets/TextButtons.h"

#include <gtest/gtest.h>

namespace
{
    using Events = std::vector<HostEvent>;

    void addItems (juce::ComboBox& box, int count)
    {
        for (int i = 0; i < count; ++i)
            box.addItem ("item " + juce::String (i), 10 + i);   // ids unlike positions
    }

    /** One poll as the shared timer does it, and the messages it may cause. */
    void pollOnce()
    {
        // The messages a poll posts are run at once, so a test looks at the widgets only after
        // their asynchronous updates have landed.
        PolledBinding::pollAll();
        runPendingMessages();
    }

    class BindingTest : public ::testing::Test
    {
    protected:
        WidgetTestHost host;
    };
}

TEST_F (BindingTest, HostAutomationShowsAfterOnePollAndSendsNothingBack)
{
    ComboBox_Param combo (*host.monitor);
    addItems (combo, 4);
    TextButton_Param button (*host.link);
    BoundSlider<juce::Slider> knob (Binding::toFloat (*host.trim));
    knob.setRange (-12.0, 12.0, 0.1);
    pollOnce();
    host.events.clear();

    // Normalised 1.0 is the last choice, index 3 of the four items; the trim value goes in through
    // the parameter's own conversion, so the knob can be checked in real units.
    host.automate (WidgetTestHost::choiceIndex, 1.0f);
    host.automate (WidgetTestHost::boolIndex, 1.0f);
    host.automate (WidgetTestHost::floatIndex, host.trim->convertTo0to1 (-3.5f));
    // A second poll that finds nothing new must not send anything either.
    pollOnce();
    pollOnce();

    EXPECT_EQ (combo.getSelectedItemIndex(), 3);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_FLOAT_EQ ((float) knob.getValue(), -3.5f);
    EXPECT_EQ (host.events, Events {});
}

TEST_F (BindingTest, EachUserEditReachesTheHostOnceWithGesturesOnlyAroundKnobSteps)
{
    ComboBox_Param combo (*host.monitor);
    addItems (combo, 4);
    TextButton_Param button (*host.link);
    BoundSlider<juce::Slider> knob (Binding::toFloat (*host.trim));
    knob.setRange (-12.0, 12.0, 0.1);
    knob.setBounds (0, 0, 50, 50);
    pollOnce();
    host.events.clear();

    combo.setSelectedItemIndex (2, juce::sendNotificationAsync);
    runPendingMessages();
    // Index 2 of four choices reaches the host normalised, as 2 / 3.
    EXPECT_EQ (host.events, (Events { { HostEvent::value, WidgetTestHost::choiceIndex, 2.0f / 3.0f } }));
    EXPECT_EQ (host.monitor->getIndex(), 2);

    host.events.clear();
    button.triggerClick();
    runPendingMessages();
    EXPECT_EQ (host.events, (Events { { HostEvent::value, WidgetTestHost::boolIndex, 1.0f } }));

    host.events.clear();
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.1f;
    // A wheel step is a knob step, so it alone is wrapped in begin and end gestures.
    knob.mouseWheelMove (mouseEventOver (knob, {}), wheel);
    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events.front().kind, HostEvent::begin);
    EXPECT_EQ (host.events[1].kind, HostEvent::value);
    EXPECT_EQ (host.events.back().kind, HostEvent::end);
    EXPECT_GT (host.trim->get(), 0.0f);

    host.events.clear();
    // Polls after the user's edits find the host already agreeing with every widget, so they write
    // nothing back.
    pollOnce();
    pollOnce();
    EXPECT_EQ (host.events, Events {});
}

TEST_F (BindingTest, AClickThatFindsTheHostAlreadyAgreeingSendsNothing)
{
    TextButton_Param button (*host.link);
    host.automate (WidgetTestHost::boolIndex, 1.0f);   // not polled yet: the button still shows off

    // The click turns the button on, and the host already holds on, so there is nothing to write.
    button.triggerClick();
    runPendingMessages();

    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (host.events, Events {});
}

TEST_F (BindingTest, ASelectionMadeJustBeforeAPollIsNotUndoneByIt)
{
    ComboBox_Param combo (*host.monitor);
    addItems (combo, 4);
    pollOnce();

    combo.setSelectedItemIndex (3, juce::sendNotificationAsync);   // menu choice, notification pending
    // The poll falls between the selection and its notification; if it reset the combo to the
    // host's old value, the combo would not end at 3.
    PolledBinding::pollAll();
    runPendingMessages();
    pollOnce();

    EXPECT_EQ (combo.getSelectedItemIndex(), 3);
    EXPECT_EQ (host.monitor->getIndex(), 3);
}

TEST_F (BindingTest, ABoundValueOutsideTheItemsIsShownAsNothingAndNeverWrittenBack)
{
    // The owner added fewer items than the parameter has: index 3 has no item.
    ComboBox_Param combo (*host.monitor);
    // Only two items, while the parameter has four choices.
    addItems (combo, 2);
    host.automate (WidgetTestHost::choiceIndex, 0.0f);
    pollOnce();
    ASSERT_EQ (combo.getSelectedItemIndex(), 0);

    host.events.clear();
    // Normalised 1.0 is index 3, beyond items 0 and 1: the combo shows no selection (-1), and the
    // parameter keeps 3 because nothing is written back.
    host.automate (WidgetTestHost::choiceIndex, 1.0f);
    pollOnce();
    pollOnce();
    EXPECT_EQ (combo.getSelectedItemIndex(), -1);
    EXPECT_EQ (host.monitor->getIndex(), 3);
    EXPECT_EQ (host.events, Events {});

    ComboBox_Int display (host.displayField);
    addItems (display, 3);
    host.displayField = 1;
    pollOnce();
    ASSERT_EQ (display.getSelectedItemIndex(), 1);
    // Values above the items and negative ones alike show nothing and leave the field as it was.
    for (int outside : { 7, -1, -5 })
    {
        host.displayField = outside;
        pollOnce();
        pollOnce();
        EXPECT_EQ (display.getSelectedItemIndex(), -1) << outside;
        EXPECT_EQ (host.displayField.load(), outside);
    }
}

TEST_F (BindingTest, AComboBoxMadeBeforeItsItemsSelectsOnTheFirstPollAfterThem)
{
    host.displayField = 2;
    // Made before any items exist, the combo cannot show 2 yet; the first poll after the items are
    // added selects it.
    ComboBox_Int display (host.displayField);
    EXPECT_EQ (display.getSelectedItemIndex(), -1);

    addItems (display, 3);
    pollOnce();
    EXPECT_EQ (display.getSelectedItemIndex(), 2);
    EXPECT_EQ (host.displayField.load(), 2);
}

TEST_F (BindingTest, TheSharedPollLivesOnlyWhileBoundWidgetsDo)
{
    EXPECT_EQ (PolledBinding::numBound(), 0);
    {
        ComboBox_Int a (host.displayField);
        auto b = std::make_unique<TextButton_Param> (*host.link);
        // numBound counts the widgets that are alive, and it drops as soon as one of them is
        // destroyed.
        EXPECT_EQ (PolledBinding::numBound(), 2);
        b.reset();
        EXPECT_EQ (PolledBinding::numBound(), 1);
    }
    EXPECT_EQ (PolledBinding::numBound(), 0);
    // With nothing bound, pollAll must simply return.
    PolledBinding::pollAll();   // nothing left to call
}
