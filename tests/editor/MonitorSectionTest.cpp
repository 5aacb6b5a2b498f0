// The monitor block: modes, the second click back to L-R, in-place on and
// off, and host changes of Monitor.

#include "EditorTestSupport.h"

#include "gui/editor/MonitorSectionComponent.h"

#include <gtest/gtest.h>

namespace
{
    // monitor is declared before section, so the parameter reference exists when the section is
    // built from it and from the processor's inPlaceButtonState.
    struct MonitorFixture : ProcessorInTempHome, ::testing::Test
    {
        juce::AudioParameterChoice& monitor = *p().choiceParams[ChoiceParam::Monitor];
        MonitorSectionComponent section { monitor, p().inPlaceButtonState };

        // Real bounds give the mode buttons a layout for the bounds test.
        MonitorFixture() { section.setBounds (0, 0, 212, 200); }

        void click (juce::Button& button)
        {
            button.triggerClick();
            // triggerClick posts its click as a message, so pending messages are run for the click
            // to take effect before the checks.
            runPendingMessages();
        }

        // True only when 4, 5 and 8 all show and 2, 3 and 7 are all hidden; any mix counts as
        // false.
        bool centredShown()
        {
            for (int m : { 4, 5, 8 })
                if (! section.getModeButton (m).isVisible())
                    return false;
            for (int m : { 2, 3, 7 })
                if (section.getModeButton (m).isVisible())
                    return false;
            return true;
        }
    };
}

TEST_F (MonitorFixture, InPlaceOnAndOffSwapsTheSingleChannelModes)
{
    // The processor starts with in-place on, so the in-place buttons 2, 3 and 7 show.
    ASSERT_TRUE (p().inPlaceButtonState.load());
    EXPECT_FALSE (centredShown());

    click (section.getModeButton (2));
    EXPECT_EQ (monitor.getIndex(), 2);

    click (section.getInPlaceButton());   // off: left only becomes left centred
    EXPECT_FALSE (p().inPlaceButtonState.load());
    EXPECT_EQ (monitor.getIndex(), 4);
    EXPECT_TRUE (centredShown());
    EXPECT_FALSE (section.getInPlaceLamp().getToggleState());

    click (section.getInPlaceLamp());     // on again through the lamp
    EXPECT_TRUE (p().inPlaceButtonState.load());
    // Turning in-place back on maps 4 back to 2.
    EXPECT_EQ (monitor.getIndex(), 2);
    EXPECT_FALSE (centredShown());
    EXPECT_TRUE (section.getInPlaceButton().getToggleState());

    // Side: 7 in place, 8 centred; R-L and Mid are left alone.
    struct Case
    {
        int mode;
        bool inPlace;
        int expected;
    };
    // Partners swap with in-place: 2 and 4, 3 and 5, 7 and 8; here 7 off gives 8, 8 on gives 7, 5
    // on gives 3, 3 off gives 5, while 1 and 6 stay put.
    const Case cases[] = { { 7, false, 8 }, { 8, true, 7 }, { 1, false, 1 }, { 6, false, 6 }, { 5, true, 3 }, { 3, false, 5 } };
    for (const auto& c : cases)
    {
        monitor = c.mode;
        // The opposite state is set first so the click toggles into c.inPlace; timerCallback then
        // takes the host-set mode and state into the section.
        p().inPlaceButtonState = ! c.inPlace;
        section.timerCallback();
        click (section.getInPlaceButton());
        EXPECT_EQ (p().inPlaceButtonState.load(), c.inPlace);
        EXPECT_EQ (monitor.getIndex(), c.expected) << c.mode;
    }
}

TEST_F (MonitorFixture, ASecondClickOnTheActiveModeReturnsToStereo)
{
    click (section.getModeButton (6));
    EXPECT_EQ (monitor.getIndex(), 6);
    click (section.getModeButton (6));
    // A second click on the active mode 6 goes back to 0.
    EXPECT_EQ (monitor.getIndex(), 0);
    EXPECT_TRUE (section.getModeButton (0).getToggleState());
    click (section.getModeButton (6));   // the remembered mode is still M
    EXPECT_EQ (monitor.getIndex(), 0);
    // Clicking another mode replaces the remembered one, so 6 works again afterwards.
    click (section.getModeButton (7));
    click (section.getModeButton (6));
    EXPECT_EQ (monitor.getIndex(), 6);
    click (section.getModeButton (0));
    // Clicking 0 twice stays on 0.
    click (section.getModeButton (0));
    EXPECT_EQ (monitor.getIndex(), 0);
}

TEST_F (MonitorFixture, HostChangesShowWithinOnePollWithoutTouchingInPlace)
{
    // A host assignment plus one poll selects the mode and shows the centred set, leaving in-place
    // as it was.
    monitor = 8;
    section.timerCallback();
    EXPECT_TRUE (section.getModeButton (8).getToggleState());
    EXPECT_TRUE (centredShown());
    EXPECT_TRUE (p().inPlaceButtonState.load());
    EXPECT_TRUE (section.getInPlaceButton().getToggleState());

    monitor = 3;
    section.timerCallback();
    EXPECT_TRUE (section.getModeButton (3).getToggleState());
    EXPECT_FALSE (section.getModeButton (8).getToggleState());
    EXPECT_FALSE (centredShown());

    // In-place changed elsewhere reaches both the button and the lamp on the next poll.
    p().inPlaceButtonState = false;
    section.timerCallback();
    EXPECT_FALSE (section.getInPlaceButton().getToggleState());
    EXPECT_FALSE (section.getInPlaceLamp().getToggleState());
}

TEST_F (MonitorFixture, CentredButtonsLieExactlyOnTheirInPlacePartners)
{
    // Each centred button takes exactly its in-place partner's place: 4 on 2, 5 on 3, 8 on 7.
    EXPECT_EQ (section.getModeButton (4).getBounds(), section.getModeButton (2).getBounds());
    EXPECT_EQ (section.getModeButton (5).getBounds(), section.getModeButton (3).getBounds());
    EXPECT_EQ (section.getModeButton (8).getBounds(), section.getModeButton (7).getBounds());
    // Every mode button lies inside the section's 212 by 200 area.
    for (int m = 0; m < MonitorSectionComponent::numModes; ++m)
        EXPECT_TRUE (section.getLocalBounds().contains (section.getModeButton (m).getBounds())) << m;
}
