// The channel-tools panel: its arrangement per view, its sections following
// their on switches, skins and knob behaviour.

#include "EditorTestSupport.h"

#include "gui/editor/Panel.h"

#include <gtest/gtest.h>

namespace
{
    // scale is a fixture member, so the pointer handed to each Panel stays valid for the whole
    // test.
    struct PanelFixture : ProcessorInTempHome, ::testing::Test
    {
        float scale = 1.0f;

        std::unique_ptr<Panel> makePanel (int width = 1300, int height = 278)
        {
            // Skin 0 is one of the picture skins (0–3) that carry separator images.
            auto panel = std::make_unique<Panel> (p(), &scale);
            panel->setSkin (0);
            panel->setBounds (0, 0, width, height);
            return panel;
        }
    };
}

// With one view in mono, the mono maker and the second separator are hidden, and the dynamic EQ
// starts one 12-pixel gap after the filters: 12 + 323 + 12 = 347.
TEST_F (PanelFixture, MonoLayoutShowsTwoWideSectionsAndTheMonoMakerReturnsWithTheDualView)
{
    p().isMono = true;
    set (Setting::ShowDualMeters, false);
    auto panel = makePanel (700, 232);

    EXPECT_FALSE (panel->getMonoMaker().isVisible());
    EXPECT_FALSE (panel->getSeparator (1).isVisible());
    EXPECT_EQ (panel->getFilters().getBounds(), juce::Rectangle<int> (12, 15, 323, 206));
    EXPECT_EQ (panel->getDynEq().getX(), 12 + 323 + 12);

    set (Setting::ShowDualMeters, true);
    // The panel picks up the setting change only in its timer; after that, the mono maker sits at
    // 21 + 840 + 24 = 885 and is 420 wide.
    panel->timerCallback();
    EXPECT_TRUE (panel->getMonoMaker().isVisible());
    EXPECT_TRUE (panel->getSeparator (1).isVisible());
    EXPECT_EQ (panel->getMonoMaker().getBounds(), juce::Rectangle<int> (21 + 840 + 24, 15, 420, 250));
}

TEST_F (PanelFixture, SectionsFollowTheirSwitchesFromAutomationAndFromClicks)
{
    auto panel = makePanel();
    auto& filters = panel->getFilters();
    auto& dynEq = panel->getDynEq();
    auto& monoMaker = panel->getMonoMaker();

    struct Case
    {
        ChannelToolSection* section;
        juce::AudioParameterBool* on;
    };
    // Each section is paired with the bool parameter that is its on switch.
    const Case cases[] = { { &filters, p().boolParams[BoolParam::FilterOn] },
                           { &dynEq, p().boolParams[BoolParam::DynEqOn] },
                           { &monoMaker, p().boolParams[BoolParam::MonoMakerOn] } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.section->getTitleButton().getButtonText());
        // The sequence true, false, true checks both directions and the way back.
        for (bool on : { true, false, true })
        {
            automate (*c.on, on ? 1.0f : 0.0f);
            // The section's timer reads the parameter for its dependents, and pollAll brings the
            // power button's toggle state in line.
            c.section->timerCallback();
            PolledBinding::pollAll();
            for (auto* dependent : c.section->getDependents())
                EXPECT_EQ (dependent->isEnabled(), on);
            EXPECT_EQ (c.section->getPowerButton().getToggleState(), on);
        }

        // A click on the title turns the section off at once, and writes the switch.
        c.section->getTitleButton().triggerClick();
        // The click is handled asynchronously, so pending messages must run before the parameter
        // is read.
        runPendingMessages();
        EXPECT_FALSE (c.on->get());
        for (auto* dependent : c.section->getDependents())
            EXPECT_FALSE (dependent->isEnabled());

        PolledBinding::pollAll();   // the power button shows the switch at the next poll
        // The power button turns the section back on, and the dependents are enabled again.
        c.section->getPowerButton().triggerClick();
        runPendingMessages();
        EXPECT_TRUE (c.on->get());
        for (auto* dependent : c.section->getDependents())
            EXPECT_TRUE (dependent->isEnabled());
    }

    // The dynamic EQ's gain-reduction meter and listen button are among its dependents.
    EXPECT_TRUE (dynEq.getDependents().contains (&dynEq.getGainReductionMeter()));
    EXPECT_TRUE (dynEq.getDependents().contains (&dynEq.getListenButton()));
}

// Skins 0–3 have separator images and 4–7 have none; a number outside 0–7 keeps the same
// look-and-feel object.
TEST_F (PanelFixture, SeparatorsOnlyOnPictureSkinsAndUnknownSkinsLeaveTheLook)
{
    auto panel = makePanel();
    for (int skin = 0; skin < 8; ++skin)
    {
        panel->setSkin (skin);
        EXPECT_EQ (panel->getSeparator (0).getImage().isValid(), skin < 4) << skin;
        EXPECT_EQ (panel->getSeparator (1).getImage().isValid(), skin < 4) << skin;
    }

    auto* look = &panel->getLookAndFeel();
    for (int outside : { -1, 8, 1000 })
    {
        panel->setSkin (outside);
        EXPECT_EQ (&panel->getLookAndFeel(), look);
    }
}

// Mode 0 is vertical drag, 1 horizontal and 2 both; sensitivity sets the drag distance only in
// mode 0.
TEST_F (PanelFixture, KnobSensitivityAppliesOnlyInVerticalModeAndIsClamped)
{
    auto panel = makePanel();
    auto& knob = panel->getDynEq().getRightKnob().getKnob();
    auto& settings = *p().globalSettings;

    struct Case
    {
        int mode;
        float sensitivity;
        juce::Slider::SliderStyle style;
        int distance;
    };
    // The cases run in order and build on one another: 2.5 and 0.1 land on the bounds 900 and 150,
    // 1.0 gives 500, and modes 1 and 7 must keep that 500.
    const Case cases[] = {
        { 0, 2.5f, juce::Slider::RotaryVerticalDrag, 900 },
        { 0, 0.1f, juce::Slider::RotaryVerticalDrag, 150 },
        { 0, 1.0f, juce::Slider::RotaryVerticalDrag, 500 },
        { 1, 1.8f, juce::Slider::RotaryHorizontalDrag, 500 },          // keeps the last distance
        { 2, 0.3f, juce::Slider::RotaryHorizontalVerticalDrag, 500 },
        { 7, 0.3f, juce::Slider::RotaryHorizontalVerticalDrag, 500 },  // unknown mode: nothing changes
    };

    for (const auto& c : cases)
    {
        settings.knobMode = c.mode;
        settings.knobSensitivity = c.sensitivity;
        panel->applyKnobSettings();
        EXPECT_EQ (knob.getSliderStyle(), c.style) << c.mode << " " << c.sensitivity;
        EXPECT_EQ (knob.getMouseDragSensitivity(), c.distance) << c.mode << " " << c.sensitivity;
    }
}
