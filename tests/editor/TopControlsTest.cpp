// The rows over the meter faces and the meters-only strip.

#include "EditorTestSupport.h"

#include "gui/editor/MetersOnlyControlsComponent.h"
#include "gui/editor/VuTopControlsComponent.h"

#include <gtest/gtest.h>

namespace
{
    // Each test gets the processor helpers p(), set() and setting() from ProcessorInTempHome,
    // combined with the gtest fixture.
    struct TopControlsFixture : ProcessorInTempHome, ::testing::Test
    {
        void click (juce::Button& button)
        {
            // JUCE's triggerClick posts the click as a message rather than calling the handlers at
            // once, so nothing happens until runPendingMessages() delivers it.
            button.triggerClick();
            runPendingMessages();
        }
    };
}

TEST_F (TopControlsFixture, EitherRowRaisesTheSingleResetRequests)
{
    for (int channel : { 0, 1 })
    {
        VuTopControlsComponent row (p(), channel);
        row.setBounds (0, 0, 560, 265);

        struct Case
        {
            juce::Button* area;
            std::atomic<bool>* request;
        };
        // Both readout areas, index 0 and 1, are expected to raise the same readout request, so
        // that request appears twice in the table.
        const Case cases[] = { { &row.getLedResetArea(), &p().resetPeakRequest },
                               { &row.getHoldResetArea(), &p().resetHoldNeedleRequest },
                               { &row.getReadoutResetArea (0), &p().resetReadoutRequest },
                               { &row.getReadoutResetArea (1), &p().resetReadoutRequest } };
        for (const auto& c : cases)
        {
            p().resetPeakRequest = p().resetHoldNeedleRequest = p().resetReadoutRequest = false;
            click (*c.area);
            EXPECT_TRUE (c.request->load()) << channel;
            const int raised = (int) p().resetPeakRequest.load() + (int) p().resetHoldNeedleRequest.load()
                               + (int) p().resetReadoutRequest.load();
            // A sum of exactly 1 means each area raises its own request and no other. A second
            // raised flag would make the sum 2.
            EXPECT_EQ (raised, 1);
        }
        // Only the channel 0 row has a settings area; for channel 1 it is null.
        EXPECT_EQ (row.getSettingsArea() != nullptr, channel == 0);
    }
}

TEST_F (TopControlsFixture, HoldAreaFollowsTheHoldNeedleExceptForRmsAndReadoutsMoveInTheDualView)
{
    set (Setting::ShowHoldNeedle, false);
    p().meterType = 0;
    VuTopControlsComponent row (p(), 0);
    row.setBounds (0, 0, 560, 265);
    // With the hold needle switched off and meter type 0, the hold reset area starts hidden.
    EXPECT_FALSE (row.getHoldResetArea().isVisible());

    p().meterType = 5;
    // timerCallback() is called directly so the row picks up the new meter type without a running
    // timer. Type 5 shows the area even though the hold needle is still off.
    row.timerCallback();
    EXPECT_TRUE (row.getHoldResetArea().isVisible());

    p().meterType = 0;
    set (Setting::ShowHoldNeedle, true);
    row.timerCallback();
    EXPECT_TRUE (row.getHoldResetArea().isVisible());

    set (Setting::ShowDualMeters, false);
    row.resized();
    // Readout 1 sits 5 pixels further right in the dual view: 14 + 436 instead of 14 + 431. The
    // layout changes only when resized() runs.
    EXPECT_EQ (row.getReadout (1).getX(), 14 + 431);
    set (Setting::ShowDualMeters, true);
    row.resized();
    EXPECT_EQ (row.getReadout (1).getX(), 14 + 436);
    // The readout's reset area covers exactly the readout's bounds.
    EXPECT_EQ (row.getReadoutResetArea (1).getBounds(), row.getReadout (1).getBounds());
}

TEST_F (TopControlsFixture, ContrastAreaWritesTheSettingAndSettingsAreaOpensThePage)
{
    VuTopControlsComponent row (p(), 0);
    int opened = 0;
    row.onOpenMeterSettings = [&opened] { ++opened; };

    click (*row.getContrastArea());
    // Each click toggles VUcontrast across 0.5, so a second click brings it back.
    EXPECT_TRUE (setting (Setting::VUcontrast).getRealValue() > 0.5f);
    click (*row.getContrastArea());
    EXPECT_FALSE (setting (Setting::VUcontrast).getRealValue() > 0.5f);

    click (*row.getSettingsArea());
    EXPECT_EQ (opened, 1);

    // Hidden with the rest of the controls in the meters-only view.
    set (Setting::ShowMetersOnly, true);
    set (Setting::HideAll, true);
    row.timerCallback();
    EXPECT_FALSE (row.getSettingsArea()->isVisible());
    set (Setting::HideAll, false);
    row.timerCallback();
    EXPECT_TRUE (row.getSettingsArea()->isVisible());
}

TEST_F (TopControlsFixture, ReferenceSliderFollowsTheMeterTypesCalibration)
{
    setting (Setting::CalVU).setRealValue (-18.0f);
    setting (Setting::CalDIN).setRealValue (-9.0f);
    p().meterType = 0;
    MetersOnlyControlsComponent strip (p());
    strip.setBounds (0, 0, 570, 30);
    runPendingMessages();
    // The slider shows the calibration of the current meter type: CalVU at -18 for type 0.
    // runPendingMessages() lets the strip apply its first update.
    EXPECT_DOUBLE_EQ (strip.getReferenceSlider().getValue(), -18.0);

    p().meterType = 1;
    strip.timerCallback();
    runPendingMessages();
    EXPECT_NEAR (strip.getReferenceSlider().getValue(), -9.0, 1e-6);
    // Switching to type 1 shows CalDIN's -9 and leaves CalVU unchanged.
    EXPECT_NEAR (setting (Setting::CalVU).getRealValue(), -18.0f, 1e-6);

    // sendNotificationSync runs the slider's listener at once, so the write to CalDIN can be
    // checked on the next line without a message loop.
    strip.getReferenceSlider().setValue (-12.0, juce::sendNotificationSync);
    EXPECT_NEAR (setting (Setting::CalDIN).getRealValue(), -12.0f, 1e-5);

    p().meterType = 5;
    strip.timerCallback();
    EXPECT_FALSE (strip.getReferenceSlider().isVisible());
    EXPECT_TRUE (strip.getWeightingSelector().isVisible());
    // At type 5 the slider is hidden and the weighting selector is shown. A value set on the
    // slider reaches no calibration setting, so CalDIN stays at -12.
    strip.getReferenceSlider().setValue (-3.0, juce::sendNotificationSync);   // RMS: nothing written
    EXPECT_NEAR (setting (Setting::CalDIN).getRealValue(), -12.0f, 1e-5);

    // A meter type from a damaged state reads no table outside its bounds.
    for (int odd : { 6, 99, -1, -100 })
    {
        p().meterType = odd;
        strip.timerCallback();
        // For out-of-range types, the slider write must reach no setting, and
        // calibrationSettingOf() returns -1 for each of them.
        strip.getReferenceSlider().setValue (-1.0, juce::sendNotificationSync);
        EXPECT_EQ (MetersOnlyControlsComponent::calibrationSettingOf (odd), -1);
    }
}

TEST_F (TopControlsFixture, DisplaySelectorsPerView)
{
    MetersOnlyControlsComponent strip (p());
    struct Case
    {
        bool mono, forceMono, dual;
        bool single, dualShown;
    };
    // The table's fields are mono, forceMono and dual, then whether each selector is expected to
    // show. Only a stereo input shows a selector: the dual selector in the dual view, the single
    // selector otherwise. A mono input or ForceMono hides both.
    const Case cases[] = { { false, false, true, false, true },
                           { false, false, false, true, false },
                           { true, false, true, false, false },
                           { false, true, false, false, false } };
    for (const auto& c : cases)
    {
        p().isMono = c.mono;
        set (Setting::ForceMono, c.forceMono);
        set (Setting::ShowDualMeters, c.dual);
        strip.timerCallback();
        EXPECT_EQ (strip.getSingleDisplaySelector().isVisible(), c.single);
        EXPECT_EQ (strip.getDualDisplaySelector().isVisible(), c.dualShown);
    }
}
