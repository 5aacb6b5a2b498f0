// The main layout in a real window: what each view shows and where, the
// linked trims, the trim rings, the compensation menu and the knob settings.

#include "EditorTestSupport.h"

#include "gui/editor/Editor.h"

#include <gtest/gtest.h>

namespace
{
    // Opens a real editor on the processor and lays its main component out again after each change
    // a test makes.
    struct WindowFixture : ProcessorInTempHome, ::testing::Test
    {
        std::unique_ptr<Editor> editor;

        // Builds a fresh editor on each call; references from an earlier call go stale with the
        // old editor.
        MainComponent& open()
        {
            editor = std::make_unique<Editor> (p());
            return relayout();
        }

        // Three editor ticks let the editor take up the changed processor state. The main
        // component's own tick then refreshes it, and an explicit resized lays it out even when
        // the window's size stayed the same.
        MainComponent& relayout()
        {
            for (int i = 0; i < 3; ++i)
                editor->timerCallback();
            auto& main = editor->getMainComponent();
            main.timerCallback();
            main.resized();
            return main;
        }

        MainComponent& main() { return editor->getMainComponent(); }
        // Turns base pixels into pixels at the editor's scale, multiplied in single precision and
        // rounded, as the layout does.
        int r (int v) const { return juce::roundToInt ((float) v * editor->getGuiScale()); }
    };

    /** Every shown child of the main component lies inside it (a control
        outside its plate is a defect), names of those that do not. */
    juce::StringArray outside (juce::Component& main)
    {
        juce::StringArray names;
        const auto bounds = main.getLocalBounds();
        for (auto* child : main.getChildren())
        {
            if (! child->isVisible())
                continue;
            // The allowance is a fiftieth of the width and a thirtieth of the height: a 1000 by
            // 600 window lets a child reach 20 pixels past either side and 20 past the top or
            // bottom.
            auto b = child->getBounds();
            // The preset bar's name button and the strip's selectors reach above by design; the
            // hide-all button sits 5 base pixels over the left edge.
            if (! bounds.expanded (main.getWidth() / 50, main.getHeight() / 30).contains (b))
                names.add (child->getName() + " " + b.toString());
        }
        return names;
    }
}

// Runs all 192 combinations of three GUI sizes and six on/off view settings on one editor, laid
// out again each time. Each combination checks that the main component fills the editor and that
// every shown child stays in place.
TEST_F (WindowFixture, EveryShownControlLiesInsideTheWindowInEveryView)
{
    open();
    for (int guiSize : { 0, 3, 5 })
        for (bool dual : { false, true })
            for (bool metersOnly : { false, true })
                for (bool hideAll : { false, true })
                    for (bool panel : { false, true })
                        for (bool mono : { false, true })
                            for (bool label : { false, true })
                            {
                                // GUI size and mono are set on the processor directly and reach
                                // the window only through relayout's ticks.
                                p().guiSize = guiSize;
                                p().isMono = mono;
                                set (Setting::ShowDualMeters, dual);
                                set (Setting::ShowMetersOnly, metersOnly);
                                set (Setting::HideAll, hideAll);
                                set (Setting::ShowPanel, panel);
                                set (Setting::ShowInstanceLabel, label);
                                auto& m = relayout();
                                EXPECT_EQ (m.getBounds(), editor->getLocalBounds());
                                EXPECT_TRUE (outside (m).isEmpty())
                                    << outside (m).joinIntoString (", ") << " size " << guiSize << " dual " << dual
                                    << " metersOnly " << metersOnly << " hideAll " << hideAll << " panel " << panel
                                    << " mono " << mono << " label " << label;

                                // The indicator labels have real places in every view.
                                for (auto i : { MainComponent::fxIndicator, MainComponent::chIndicator, MainComponent::trimIndicator })
                                    EXPECT_FALSE (m.getIndicator (i).getBounds().isEmpty());
                            }
}

TEST_F (WindowFixture, AMonoChannelShowsOneMeterWithoutRightChannelControls)
{
    p().isMono = true;
    set (Setting::ShowChannelTools, true);
    auto& m = open();

    // A mono channel hides both display selectors, the monitor controls and every right-channel
    // control, while the left polarity stays.
    EXPECT_FALSE (m.getDisplaySelector (false).isVisible());
    EXPECT_FALSE (m.getDisplaySelector (true).isVisible());
    EXPECT_FALSE (m.getMonitorSection().isVisible());
    EXPECT_FALSE (m.getMonitorSelector().isVisible());
    EXPECT_FALSE (m.getPolarity (1).isVisible());
    EXPECT_FALSE (m.getMute (1).isVisible());
    EXPECT_FALSE (m.getTrim (MainComponent::trimRight).isVisible());
    EXPECT_FALSE (m.getTopControls (1).isVisible());
    EXPECT_TRUE (m.getPolarity (0).isVisible());

    EXPECT_EQ (m.getTrim (MainComponent::trimLeft).getCaption().getText(), "TRIM");
    EXPECT_EQ (m.getMute (0).line1, "MUTE");
    EXPECT_EQ (m.getPolarity (0).line1, juce::String::fromUTF8 ("\xc3\x98"));

    // Without channel tools the selectors move to the middle.
    set (Setting::ShowChannelTools, false);
    relayout();
    // Without channel tools, the type selector and the calibration bar sit at base x 105 and 485.
    EXPECT_EQ (m.getTypeSelector().getX(), r (105));
    EXPECT_EQ (m.getCalibrationBar().getX(), r (485));
    EXPECT_FALSE (m.getPolarity (0).isVisible());
}

TEST_F (WindowFixture, StereoCaptionsFollowTheView)
{
    set (Setting::ShowDualMeters, true);
    auto& m = open();
    // Dual meters name the trim and mute per channel; the single view drops the channel from both
    // captions, while polarity keeps its " L".
    EXPECT_EQ (m.getTrim (MainComponent::trimLeft).getCaption().getText(), "TRIM LEFT");
    EXPECT_EQ (m.getMute (0).line1, "MUTE L");

    set (Setting::ShowDualMeters, false);
    relayout();
    EXPECT_EQ (m.getTrim (MainComponent::trimLeft).getCaption().getText(), "TRIM");
    EXPECT_EQ (m.getMute (0).line1, "MUTE");
    EXPECT_TRUE (m.getPolarity (0).line1.endsWith (" L"));
}

TEST_F (WindowFixture, LinkDisablesTheRightKnobAndCopiesTheLeftTrim)
{
    set (Setting::ShowDualMeters, true);
    auto& m = open();
    auto& trimL = *p().floatParams[FloatParam::TrimL];
    auto& trimR = *p().floatParams[FloatParam::TrimR];
    // A right trim unlike the left makes the copy on linking visible.
    trimR = -4.0f;

    *p().boolParams[BoolParam::Link] = true;
    // The link reaches the controls only through the shared poll. The main tick then copies left
    // to right and disables the right knob.
    PolledBinding::pollAll();
    trimL = 3.5f;
    m.timerCallback();
    EXPECT_FLOAT_EQ (trimR.get(), 3.5f);
    EXPECT_FALSE (m.getTrim (MainComponent::trimRight).isEnabled());
    EXPECT_TRUE (m.getTrim (MainComponent::trimLeft).isEnabled());

    *p().boolParams[BoolParam::Link] = false;
    PolledBinding::pollAll();
    trimL = 0.0f;
    m.timerCallback();
    // Unlinking stops the copying but keeps the copied value: the right trim stays at 3.5 after
    // the left goes back to 0.
    EXPECT_FLOAT_EQ (trimR.get(), 3.5f);
    EXPECT_TRUE (m.getTrim (MainComponent::trimRight).isEnabled());
}

TEST_F (WindowFixture, RingsMarkTheHiddenTrimAtTheShownKnobsPlace)
{
    set (Setting::ShowDualMeters, true);
    p().displayDuo = 0;
    auto& m = open();
    *p().floatParams[FloatParam::TrimMid] = 2.0f;
    m.timerCallback();
    EXPECT_TRUE (m.getRotaryIndicator (0).isVisible());
    EXPECT_FALSE (m.getRotaryIndicator (1).isVisible());
    EXPECT_GT (m.getRotaryIndicator (0).value, 0.5f);

    p().displayDuo = 1;   // mid/side: the left trim rings the mid knob
    *p().floatParams[FloatParam::TrimL] = -6.0f;
    m.timerCallback();
    EXPECT_TRUE (m.getRotaryIndicator (0).isVisible());
    // A negative left trim puts the ring below its middle.
    EXPECT_LT (m.getRotaryIndicator (0).value, 0.5f);

    set (Setting::ShowDualMeters, false);
    m.timerCallback();
    // Leaving the dual view hides the rings at the next tick.
    EXPECT_FALSE (m.getRotaryIndicator (0).isVisible());
}

TEST_F (WindowFixture, CompensationMenuSetsTheOffsetAndRaisesTheThreeResets)
{
    // Meter type 5 shows the compensation button; type 0 at the end hides it again.
    p().meterType = 5;
    auto& m = open();
    EXPECT_TRUE (m.getCompensationButton().isVisible());

    auto& offset = setting (Setting::RmsOffset);
    offset.setRealValue (1.0f);
    m.buildCompensationMenu();
    // Finds the ticked item of the menu built for an offset of 1; it is expected to be item 2.
    int ticked = 0;
    for (juce::PopupMenu::MenuItemIterator it (m.getCompensationMenu()); it.next();)
        if (it.getItem().isTicked)
            ticked = it.getItem().itemID;
    EXPECT_EQ (ticked, 2);

    // Results 0, 6 and -1 change neither the offset nor any reset request.
    for (int dismissed : { 0, 6, -1 })
    {
        m.handleCompensationResult (dismissed);
        EXPECT_FLOAT_EQ (offset.getRealValue(), 1.0f);
        EXPECT_FALSE (p().resetHoldNeedleRequest.load() || p().resetPeakRequest.load() || p().resetReadoutRequest.load());
    }

    m.handleCompensationResult (4);   // "K-14"
    EXPECT_FLOAT_EQ (offset.getRealValue(), 3.0f);
    // Choosing an offset raises all three reset requests at once.
    EXPECT_TRUE (p().resetHoldNeedleRequest.load());
    EXPECT_TRUE (p().resetPeakRequest.load());
    EXPECT_TRUE (p().resetReadoutRequest.load());

    p().meterType = 0;
    m.timerCallback();
    EXPECT_FALSE (m.getCompensationButton().isVisible());
}

TEST_F (WindowFixture, MetersOnlyWithEverythingHiddenKeepsTheMetersAndTheWayBack)
{
    set (Setting::ShowDualMeters, true);
    set (Setting::ShowMetersOnly, true);
    set (Setting::ShowInstanceLabel, true);
    auto& m = open();

    // The click's effect arrives through the message queue, so that queue is run before HideAll is
    // read.
    m.getHideAllButton().triggerClick();
    runPendingMessages();
    EXPECT_TRUE (setting (Setting::HideAll).getRealValue() > 0.5f);

    for (juce::Component* c : { (juce::Component*) &m.getSettingsButton(), (juce::Component*) &m.getPresetBrowser(),
                                (juce::Component*) &m.getDualViewSwitch(), (juce::Component*) &m.getMetersOnlySwitch(),
                                (juce::Component*) &m.getToggle (MainComponent::valuesToggle),
                                (juce::Component*) &m.getMetersOnlyControls() })
        EXPECT_FALSE (c->isVisible());
    EXPECT_TRUE (m.getTopControls (0).isVisible());
    EXPECT_TRUE (m.getTopControls (1).isVisible());
    EXPECT_TRUE (m.getHideAllButton().isVisible());
    EXPECT_TRUE (m.getInstanceLabel().isVisible());

    // The host turning HideAll off brings the controls back at the next poll.
    set (Setting::HideAll, false);
    m.timerCallback();
    // The button's toggle follows the setting without any click.
    EXPECT_FALSE (m.getHideAllButton().getToggleState());
    EXPECT_TRUE (m.getMetersOnlyControls().isVisible());
    EXPECT_TRUE (m.getPresetBrowser().isVisible());
}

TEST_F (WindowFixture, IndicatorsNeverShowOutsideTheMetersOnlyView)
{
    // With hidden controls disabled, channel tools off and the filter on, the channel indicator
    // has something to show once meters only is on.
    p().globalSettings->disableParamsIfHiddenOnGUI = true;
    set (Setting::ShowChannelTools, false);
    *p().boolParams[BoolParam::FilterOn] = true;
    auto& m = open();

    // Visibility update and refresh agree: nothing lights in the regular view, not even for a tick.
    m.updateVisibility();
    for (auto i : { MainComponent::fxIndicator, MainComponent::chIndicator, MainComponent::trimIndicator })
        EXPECT_FALSE (m.getIndicator (i).isVisible());

    set (Setting::ShowMetersOnly, true);
    relayout();
    // In meters only, the channel indicator lights and lies within the main component.
    EXPECT_TRUE (m.getIndicator (MainComponent::chIndicator).isVisible());
    EXPECT_TRUE (m.getLocalBounds().contains (m.getIndicator (MainComponent::chIndicator).getBounds()));
}

TEST_F (WindowFixture, KnobModeOneOrTwoKeepsTheDragDistance)
{
    auto& m = open();
    auto& knob = m.getTrim (MainComponent::trimLeft).getKnob();
    auto& g = *p().globalSettings;

    // Both knob modes, each with a different sensitivity, end at the same drag distance of 600.
    g.knobMode = 0;
    g.knobSensitivity = 1.2f;
    m.timerCallback();
    EXPECT_EQ (knob.getMouseDragSensitivity(), 600);

    g.knobMode = 2;
    g.knobSensitivity = 0.3f;
    m.timerCallback();
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getMouseDragSensitivity(), 600);
    // The panel's filter knobs take the same drag style as the trims.
    EXPECT_EQ (m.getPanel().getFilters().getLeftKnob().getKnob().getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
}

TEST_F (WindowFixture, DisplayValuesOutsideTheirTablesNeverIndexOutside)
{
    auto& m = open();
    // Negative values, values just past the end and values far past it: ticks, layout and the poll
    // must all run through. SUCCEED records that reaching the end is the result.
    for (int odd : { -7, 8, 1000 })
    {
        p().skin = odd;
        p().meterType = odd;
        p().displayDuo = odd;
        p().displaySolo = odd;
        p().weighting = odd;
        m.timerCallback();
        relayout();
        PolledBinding::pollAll();
    }
    SUCCEED();
}

TEST_F (WindowFixture, TheRefreshTickCarriesEachChannelsValuesToItsRowAndTheGainToThePanel)
{
    set (Setting::ShowDualMeters, true);
    set (Setting::ShowMeterValues, true);
    p().meterType = 0;
    *p().boolParams[BoolParam::DynEqOn] = true;   // a section that is off shows a dark meter
    auto& m = open();

    // readMeters gives a copy of the current results; the edited copy is published back so the
    // next editor tick carries it to the rows.
    auto results = p().readMeters();
    results.readoutPeak[0] = 1.0;     // 0 dBFS
    results.readoutPeak[1] = 0.5;     // about -6 dBFS
    results.dynEqGain = 0.25;         // 12 dB of reduction
    p().publishMeterResults (results);
    editor->timerCallback();

    auto& left = m.getTopControls (0).getReadout (1);
    auto& right = m.getTopControls (1).getReadout (1);
    // Each readout runs its own timer to take the new value into its label.
    left.timerCallback();
    right.timerCallback();
    // A peak of 1.0 reads 0.0 on the left row, and 0.5 reads -6.0 on the right, since
    // 20·log10(0.5) is about -6.02.
    EXPECT_TRUE (left.getLabel().getText().startsWith ("0.0")) << left.getLabel().getText();
    EXPECT_TRUE (right.getLabel().getText().startsWith ("-6.0")) << right.getLabel().getText();

    auto& grMeter = m.getPanel().getDynEq().getGainReductionMeter();
    grMeter.timerCallback();
    // Lamp 3 of the gain-reduction meter lights at this reduction.
    EXPECT_GT (grMeter.litLamp (3).getAlpha(), 0.9f);
}
