/*
 * Checks the editor window's pixel size for combinations of GUI size and view settings, using the
 * EditorTest fixture's open(), set(), tick() and sizeOf(). A changed view is applied only on every
 * third tick, because the editor checks its state that often. A mono input or ForceMono keeps the
 * window one meter wide and switches the dual setting off. Out-of-range display values are limited
 * to their tables before they are used.
 */
#include "EditorFixture.h"

namespace
{
    struct SizeCase
    {
        int guiSize;
        bool dual, panel, metersOnly, hideAll, label;
        int width, height;
    };

    // Expected pixels worked out by hand from the base sizes and the scale table.
    const SizeCase sizeCases[] = {
        { 3, false, true, false, false, false, 368, 478 },
        { 3, false, false, false, false, false, 368, 353 },
        { 3, true, true, false, false, false, 708, 504 },
        { 3, true, true, false, false, true, 708, 526 },
        { 3, false, true, false, false, true, 368, 500 },
        { 3, false, true, true, false, false, 334, 220 },      // the panel plays no part in the meters-only view
        { 3, true, false, true, true, false, 674, 176 },
        { 3, true, false, true, true, true, 674, 198 },
        { 0, false, true, false, false, false, 211, 275 },
        { 0, true, false, true, true, true, 387, 113 },
        { 1, true, true, false, false, false, 499, 355 },
        { 2, false, false, false, false, false, 300, 288 },
        { 4, true, false, true, false, false, 799, 261 },
        { 5, true, true, false, false, true, 918, 681 },
        { 5, false, false, true, false, false, 433, 286 },
    };
}

TEST_F (EditorTest, TheWindowTakesTheSizeOfItsViewAtEveryGuiSize)
{
    for (const auto& c : sizeCases)
    {
        processor.guiSize = c.guiSize;
        set (Setting::ShowDualMeters, c.dual);
        set (Setting::ShowPanel, c.panel);
        set (Setting::ShowMetersOnly, c.metersOnly);
        set (Setting::HideAll, c.hideAll);
        set (Setting::ShowInstanceLabel, c.label);

        // A fresh editor is opened for every case, so the size tested is the one taken on opening,
        // not one carried over from an earlier case.
        const auto editor = open();
        EXPECT_EQ (sizeOf (*editor), juce::Point<int> (c.width, c.height))
            << "GUI size " << c.guiSize << (c.dual ? " dual" : " single") << (c.panel ? " panel" : "")
            << (c.metersOnly ? " meters only" : "") << (c.hideAll ? " hide all" : "") << (c.label ? " label" : "");
    }
}

TEST_F (EditorTest, TheWindowFollowsAChangedViewOnTheThirdTick)
{
    set (Setting::ShowDualMeters, false);
    set (Setting::ShowPanel, true);
    set (Setting::ShowInstanceLabel, false);
    const auto editor = open();
    ASSERT_EQ (sizeOf (*editor), juce::Point<int> (368, 478));

    set (Setting::ShowDualMeters, true);
    set (Setting::ShowInstanceLabel, true);
    processor.guiSize = 5;
    // Two ticks leave the old 368x478 size in place; only the third tick applies the new view.
    tick (*editor, 2);
    EXPECT_EQ (sizeOf (*editor), juce::Point<int> (368, 478)) << "the state is checked on every third tick only";
    tick (*editor);
    EXPECT_EQ (sizeOf (*editor), juce::Point<int> (918, 681));
    EXPECT_FLOAT_EQ (editor->getGuiScale(), 0.70f);

    set (Setting::ShowMetersOnly, true);
    set (Setting::HideAll, true);
    tick (*editor, 3);
    EXPECT_EQ (sizeOf (*editor), juce::Point<int> (874, 228 + 28));
}

TEST_F (EditorTest, AMonoInputOrForceMonoShowsOneMeterAndSwitchesTheDualViewOff)
{
    for (const auto viaForceMono : { false, true })
    {
        // isMono is the opposite of viaForceMono, so each pass has exactly one mono source: the
        // input or the setting.
        processor.isMono = ! viaForceMono;
        set (Setting::ForceMono, viaForceMono);
        set (Setting::ShowDualMeters, true);
        set (Setting::ShowPanel, false);

        const auto editor = open();
        EXPECT_EQ (editor->getWidth(), 368) << (viaForceMono ? "ForceMono" : "mono input");
        // Opening the editor while mono writes ShowDualMeters back to off, as well as hiding the
        // second meter's parts.
        EXPECT_FALSE (isOn (Setting::ShowDualMeters));
        EXPECT_FALSE (editor->face (1).isVisible());
        EXPECT_FALSE (editor->mainNeedle (1).isVisible());
        EXPECT_FALSE (editor->overlay (1).isVisible()) << "at GUI size 3 its left edge would lie 2 pixels inside the window";

        // Asking for two meters again while mono changes nothing.
        set (Setting::ShowDualMeters, true);
        // Three ticks are enough for the state check to run, yet the width stays at one meter's
        // 368.
        tick (*editor, 3);
        EXPECT_EQ (editor->getWidth(), 368);
    }

    // Turning ForceMono off leaves one meter until the user asks for two.
    processor.isMono = false;
    set (Setting::ForceMono, true);
    set (Setting::ShowDualMeters, true);
    const auto editor = open();
    set (Setting::ForceMono, false);
    tick (*editor, 3);
    EXPECT_EQ (editor->getWidth(), 368);
    set (Setting::ShowDualMeters, true);
    tick (*editor, 3);
    EXPECT_EQ (editor->getWidth(), 708);
}

TEST_F (EditorTest, DisplayValuesOutsideTheirTablesAreLimitedToThem)
{
    // Every value here lies outside its table: guiSize, skin, meterType, both display indexes and
    // the needle refresh rate.
    processor.guiSize = 99;
    processor.skin = -4;
    processor.meterType = 42;
    processor.displaySolo = 7;
    processor.displayDuo = -1;
    processor.globalSettings->needleRefreshRate = 17;
    set (Setting::ShowDualMeters, false);
    set (Setting::ShowPanel, false);
    set (Setting::ShowInstanceLabel, false);

    const auto editor = open();
    EXPECT_FLOAT_EQ (editor->getGuiScale(), 0.70f);
    EXPECT_EQ (sizeOf (*editor), juce::Point<int> (477, 458));
    EXPECT_EQ (editor->getTimerInterval(), 62);

    processor.guiSize = -3;
    processor.skin = 1000;
    processor.globalSettings->needleRefreshRate = -2;
    tick (*editor, 3);
    // GUI size -3 gives a scale of 0.31, and skin 1000 is held at 7, the value skin 99 also draws
    // as.
    EXPECT_FLOAT_EQ (editor->getGuiScale(), 0.31f);
    EXPECT_EQ (editor->getTimerInterval(), 38);
    EXPECT_EQ (editor->cachedState().skin, 7);
}
