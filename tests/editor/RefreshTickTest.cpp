/*
 * Checks the editor's timer tick, which reads the processor's state on every third tick and moves
 * needles and meters on each tick. Settings such as refresh rate, tooltips, RMS offset, skin and
 * contrast only take effect on a state check, so most tests tick twice, assert nothing changed,
 * then tick once more. Needle positions go through publishMeterResults and show after a single
 * tick, clamped to the range zero to one. OpenGL use is fixed when the editor is constructed, and
 * repaints happen only when a published value moves.
 */
#include "EditorFixture.h"

#include "gui/meters/NeedleStyle.h"
#include "gui/widgets/Resources.h"
#include "meters/RepaintProbe.h"

#include <limits>

TEST_F (EditorTest, ARefreshRateChangeRetimesTheTickWithinThreeTicks)
{
    const int periods[] = { 38, 45, 52, 62 };
    // Index 0 is read when the editor opens, so the constructor already sets the 38 ms period.
    processor.globalSettings->needleRefreshRate = 0;
    const auto editor = open();
    EXPECT_EQ (editor->getTimerInterval(), 38);

    // This order makes every step a real change, both up and down the table.
    for (int index : { 3, 1, 2, 0 })
    {
        processor.globalSettings->needleRefreshRate = index;
        // Kept only for the failure message, so a mismatch shows which period the tick ran at.
        const auto before = editor->getTimerInterval();
        tick (*editor, 2);
        // The counter may be anywhere in its cycle; within three ticks the new rate holds.
        tick (*editor);
        EXPECT_EQ (editor->getTimerInterval(), periods[index]) << "index " << index << ", was " << before;
    }
}

TEST_F (EditorTest, TheStateIsCheckedOnEveryThirdTickOnly)
{
    processor.globalSettings->showTooltips = false;
    const auto editor = open();

    processor.globalSettings->showTooltips = true;
    // Right after opening the counter starts a fresh cycle, so the first two ticks skip the state
    // check and the third one runs it.
    tick (*editor, 2);
    EXPECT_FALSE (editor->hasTooltipWindow());
    tick (*editor);
    EXPECT_TRUE (editor->hasTooltipWindow());

    processor.globalSettings->showTooltips = false;
    // The three ticks above ended a cycle, so the same two-then-one pattern holds again.
    tick (*editor, 2);
    EXPECT_TRUE (editor->hasTooltipWindow());
    tick (*editor);
    EXPECT_FALSE (editor->hasTooltipWindow());
}

TEST_F (EditorTest, TooltipsSavedAsOnAppearWhenTheWindowOpens)
{
    processor.globalSettings->showTooltips = true;
    const auto editor = open();

    // One full cycle gives the first state check a chance to create the window from the saved
    // setting.
    tick (*editor, 3);
    EXPECT_TRUE (editor->hasTooltipWindow());
}

TEST_F (EditorTest, ANewRmsOffsetClearsHoldNeedleLedAndReadouts)
{
    const auto editor = open();
    // The first cycle after opening may raise reset requests, so they are cleared before the real
    // check.
    tick (*editor, 3);
    processor.resetReadoutRequest = false;
    processor.resetPeakRequest = false;
    processor.resetHoldNeedleRequest = false;

    tick (*editor, 3);
    EXPECT_FALSE (processor.resetReadoutRequest || processor.resetPeakRequest || processor.resetHoldNeedleRequest)
        << "nothing changed, nothing is reset";

    processor.settings[(size_t) Setting::RmsOffset]->setRealValue (3.0f);   // K-14
    tick (*editor, 2);
    // Before the state check the new offset has not been seen, so no reset is requested yet.
    EXPECT_FALSE (processor.resetHoldNeedleRequest);
    tick (*editor);
    EXPECT_TRUE (processor.resetReadoutRequest);
    EXPECT_TRUE (processor.resetPeakRequest);
    EXPECT_TRUE (processor.resetHoldNeedleRequest);
    // The float 3.0 is held as the whole number 3 in the cached state.
    EXPECT_EQ (editor->cachedState().rmsOffset, 3);
}

TEST_F (EditorTest, NeedleValuesOutsideZeroToOneShowAtTheEnds)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();
    // NaN and minus infinity show at 0, plus infinity and 1.5 at 1, and in-range values pass
    // through as floats.
    const std::pair<double, float> cases[] = { { nan, 0.0f }, { -0.25, 0.0f }, { -inf, 0.0f }, { 1.5, 1.0f },
                                               { inf, 1.0f }, { 0.25, 0.25f }, { 1.0, 1.0f } };

    // Dual meters and the hold needle give two main needles and two hold needles to check.
    set (Setting::ShowDualMeters, true);
    set (Setting::ShowHoldNeedle, true);
    const auto editor = open();

    for (auto [position, shown] : cases)
    {
        auto results = processor.readMeters();
        for (int c = 0; c < 2; ++c)
        {
            results.needlePosition[c] = position;
            results.holdNeedlePosition[c] = position;
        }
        processor.publishMeterResults (results);
        // Unlike settings, a needle position shows after one tick, without waiting for a state
        // check.
        tick (*editor);
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (editor->mainNeedle (c).getValue(), shown) << "needle " << c << " at " << position;
            EXPECT_EQ (editor->holdNeedle (c).getValue(), shown) << "hold needle " << c << " at " << position;
        }
    }
}

TEST_F (EditorTest, TheSingleViewShowsTheSecondChannelAsARedNeedleUnlessMonoSum)
{
    set (Setting::ShowDualMeters, false);
    processor.displaySolo = 0;   // MonoSum
    const auto editor = open();
    EXPECT_FALSE (editor->secondNeedle().isVisible());

    // Published once, so each mode below reuses the same 0.75 on the second channel.
    auto results = processor.readMeters();
    results.needlePosition[1] = 0.75;
    processor.publishMeterResults (results);
    for (int mode : { 1, 2 })    // Stereo, MidSide
    {
        processor.displaySolo = mode;
        // A full cycle makes sure a state check sees the new display mode.
        tick (*editor, 3);
        EXPECT_TRUE (editor->secondNeedle().isVisible()) << "mode " << mode;
        EXPECT_EQ (editor->secondNeedle().getValue(), 0.75f);
        EXPECT_EQ (editor->secondNeedle().getNeedleColour(), 0xffff0000u);
    }

    processor.displaySolo = 0;
    tick (*editor, 3);
    EXPECT_FALSE (editor->secondNeedle().isVisible());
}

TEST_F (EditorTest, OpenGLFollowsTheSettingOnlyWhenTheWindowOpens)
{
    processor.globalSettings->useOpenGL = false;
    auto editor = open();
    processor.globalSettings->useOpenGL = true;
    // The ticks include a state check, and the editor still does not switch to OpenGL.
    tick (*editor, 3);
    EXPECT_FALSE (editor->isUsingOpenGL());

    // A freshly constructed editor reads the setting and turns OpenGL on.
    editor = open();
    EXPECT_TRUE (editor->isUsingOpenGL());
    EXPECT_TRUE (editor->isOpaque()) << "from the constructor on, not first in paint";
    editor.reset();   // detaches before its children go
    // Puts the shared setting back as the test found it.
    processor.globalSettings->useOpenGL = false;
}

TEST_F (EditorTest, StillMetersRepaintNothingAndMovingOnesRepaint)
{
    processor.meterType = 5;   // RMS, so the bar meters show
    set (Setting::ShowDualMeters, true);
    set (Setting::ShowHoldNeedle, true);
    const auto editor = open();
    RepaintProbe probe (*editor);

    const auto feed = [this] (double v)
    {
        auto results = processor.readMeters();
        for (int c = 0; c < 2; ++c)
        {
            results.needlePosition[c] = v;
            results.holdNeedlePosition[c] = v;
            results.rmsPeakLevel[c] = v;
            results.peakHold[c] = v;
        }
        processor.publishMeterResults (results);
    };

    // The first value and the following cycle may repaint, so the counter is zeroed only after
    // them.
    feed (0.5);
    tick (*editor, 3);
    probe.repaints = 0;
    // Six ticks span two state checks, so neither a tick nor a check may repaint unmoved meters.
    tick (*editor, 6);
    EXPECT_EQ (probe.repaints, 0) << "nothing moved, including two state checks";

    feed (0.6);
    tick (*editor);
    // One tick with a changed value is enough for at least one repaint.
    EXPECT_GT (probe.repaints, 0);
}

TEST_F (EditorTest, ANewSkinOrContrastRestylesTheMainNeedlesOnly)
{
    processor.skin = 0;
    set (Setting::VUcontrast, false);
    set (Setting::ShowDualMeters, true);
    set (Setting::ShowHoldNeedle, true);
    const auto editor = open();

    const auto expectStyle = [&] (int skin, bool contrast)
    {
        const auto style = NeedleStyle::forSkin (skin, contrast);
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (editor->mainNeedle (c).getNeedleColour(), meterColourRow (skin, contrast).first) << skin;
            EXPECT_EQ (editor->mainNeedle (c).getShape(), style.shape) << skin;
            // The width factor is widthPercent times 0.02, so a widthPercent of 50 gives 1.0.
            EXPECT_FLOAT_EQ (editor->mainNeedle (c).getWidthFactor(), style.widthPercent * 0.02f) << skin;
            // Hold needles keep one fixed colour and shape 0 whatever the skin or contrast.
            EXPECT_EQ (editor->holdNeedle (c).getNeedleColour(), 0xffffa500u);
            EXPECT_EQ (editor->holdNeedle (c).getShape(), 0);
        }
        // The second channel's needle stays red under every skin.
        EXPECT_EQ (editor->secondNeedle().getNeedleColour(), 0xffff0000u);
    };
    expectStyle (0, false);

    processor.skin = 3;
    tick (*editor, 3);
    expectStyle (3, false);

    // Contrast alone, with the skin unchanged, must also lead to a restyle.
    set (Setting::VUcontrast, true);
    tick (*editor, 3);
    expectStyle (3, true);
}

TEST_F (EditorTest, ASkinChangedJustBeforeALayoutIsStillApplied)
{
    processor.skin = 0;
    const auto editor = open();

    processor.skin = 3;
    editor->resized();   // as when the host resizes the window between two state checks
    // The state check after that layout still applies skin 3 to the needles.
    tick (*editor, 3);
    EXPECT_EQ (editor->mainNeedle (0).getShape(), NeedleStyle::forSkin (3, false).shape);
    EXPECT_EQ (editor->mainNeedle (0).getNeedleColour(), meterColourRow (3, false).first);
}
