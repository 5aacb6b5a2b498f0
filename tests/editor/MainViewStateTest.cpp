// What the main layout shows in each view, and the indicator labels' rule.

#include "EditorTestSupport.h"

#include "gui/editor/MainViewState.h"

#include <gtest/gtest.h>

namespace
{
    // Builds MainViewFlags from positional bools; midSide defaults to false, so only the M/S row
    // passes six arguments. Fields not set here (panel, instanceLabel, disableHidden) keep
    // whatever MainViewFlags starts them at.
    MainViewFlags flags (bool metersOnly, bool hideAll, bool dual, bool channelTools, bool mono, bool midSide = false)
    {
        MainViewFlags f;
        f.metersOnly = metersOnly;
        f.hideAll = hideAll;
        f.dualSetting = dual;
        f.channelTools = channelTools;
        f.monoInput = mono;
        f.midSide = midSide;
        return f;
    }

    /** The visible set as a compact text, so a table row reads like the view. */
    juce::String shown (const MainVisibility& v)
    {
        juce::StringArray names;
        // The order of this array fixes the word order of every expected string in the table, so
        // reordering it breaks all rows even when the visibility itself is unchanged.
        const std::pair<bool, const char*> items[] = {
            { v.selectorCaptions, "captions" },     { v.presetBrowser, "presets" },
            { v.presetCaptionAndArrows, "arrows" }, { v.topControls1, "top1" },
            { v.hideAllButton, "hideAll" },         { v.settingsAndToggles, "toggles" },
            { v.dualViewSwitch, "dualSwitch" },     { v.typeSkinSizeSelectors, "selectors" },
            { v.metersOnlyControls, "strip" },      { v.monitorSelector, "monitorSel" },
            { v.dualDisplaySelector, "display2" },  { v.singleDisplaySelector, "display1" },
            { v.trimLeft, "L" },                    { v.trimRight, "R" },
            { v.trimMid, "M" },                     { v.trimSide, "S" },
            { v.link, "link" },                     { v.polarityLeftAndMuteLeft, "chL" },
            { v.polarityRight, "polR" },            { v.muteRight, "muteR" },
            { v.monitorSection, "monitor" },
        };
        // Only the flags that are on add a name; a visibility with everything off gives the empty
        // string.
        for (const auto& [on, name] : items)
            if (on)
                names.add (name);
        // Single spaces between names, so chL and polR both on read "chL polR".
        return names.joinIntoString (" ");
    }
}

TEST (MainVisibility, EachViewShowsItsOwnControls)
{
    struct Case
    {
        const char* view;
        MainViewFlags f;
        const char* expected;
    };
    // Rows read as flags (metersOnly, hideAll, dual, channelTools, mono, midSide). Compared with
    // dual L/R, M/S swaps "L R link" for "M S"; single stereo drops captions, top1, display2, R,
    // link, muteR and monitor but adds monitorSel and display1; a mono input drops dualSwitch, and
    // asking it for two meters adds only captions, not R or a second display.
    const Case cases[] = {
        { "dual L/R with channel tools", flags (false, false, true, true, false),
          "captions presets arrows top1 toggles dualSwitch selectors display2 L R link chL polR muteR monitor" },
        { "dual M/S with channel tools", flags (false, false, true, true, false, true),
          "captions presets arrows top1 toggles dualSwitch selectors display2 M S chL polR muteR monitor" },
        { "single stereo with channel tools", flags (false, false, false, true, false),
          "presets arrows toggles dualSwitch selectors monitorSel display1 L chL polR" },
        { "single stereo without channel tools", flags (false, false, false, false, false),
          "presets arrows toggles dualSwitch selectors display1 L" },
        { "mono input with channel tools", flags (false, false, false, true, true),
          "presets arrows toggles selectors L chL" },
        { "mono input asking for two meters", flags (false, false, true, true, true),
          "captions presets arrows toggles selectors L chL" },
        { "meters only", flags (true, false, true, true, false), "captions presets top1 hideAll toggles dualSwitch strip" },
        { "meters only, all hidden", flags (true, true, true, true, false), "captions top1 hideAll" },
        { "meters only, single, all hidden", flags (true, true, false, true, false), "hideAll" },
    };

    // Streaming c.view names the failing row in the test output.
    for (const auto& c : cases)
        EXPECT_EQ (shown (MainVisibility::of (c.f)), c.expected) << c.view;

    // The panel and the instance label follow their own switches.
    auto f = flags (false, false, true, true, false);
    // Outside the meters-only view a requested panel is shown.
    f.panel = true;
    EXPECT_TRUE (MainVisibility::of (f).panel);
    // The meters-only view hides the panel even while it is asked for.
    f.metersOnly = true;
    EXPECT_FALSE (MainVisibility::of (f).panel);
    // The instance label stays shown under metersOnly, unlike the panel.
    f.instanceLabel = true;
    EXPECT_TRUE (MainVisibility::of (f).instanceLabel);
}

namespace
{
    // Combines ProcessorInTempHome, which supplies p(), with the gtest base; on() writes a bool
    // parameter by its index cast to size_t.
    struct IndicatorFixture : ProcessorInTempHome, ::testing::Test
    {
        void on (BoolParam::Index i, bool value) { *p().boolParams[(size_t) i] = value; }
    };
}

TEST_F (IndicatorFixture, IndicatorsShowOnlyInTheMetersOnlyViewWithItsControlsShown)
{
    // One parameter for each indicator, so that in the view where indicators show, fx, ch and trim
    // all come out true.
    on (BoolParam::FilterOn, true);
    on (BoolParam::MuteL, true);
    *p().floatParams[FloatParam::TrimL] = 3.0f;

    // Of the four combinations only meters-only with controls shown (true, false) lights the
    // indicators.
    for (auto [metersOnly, hideAll, expected] : { std::tuple { true, false, true }, { true, true, false },
                                                  { false, false, false }, { false, true, false } })
    {
        // Dual view, channel tools off, stereo input.
        const auto s = IndicatorState::of (flags (metersOnly, hideAll, true, false, false), p());
        EXPECT_EQ (s.fx, expected);
        EXPECT_EQ (s.ch, expected);
        EXPECT_EQ (s.trim, expected);
    }

    // Bypassing hidden sections disarms them, except "CH" for hidden channel tools on a stereo channel.
    auto f = flags (true, false, true, false, false);
    // With disableHidden and channel tools hidden, fx and trim go off while ch stays on.
    f.disableHidden = true;
    auto s = IndicatorState::of (f, p());
    EXPECT_FALSE (s.fx);
    EXPECT_TRUE (s.ch);
    EXPECT_FALSE (s.trim);

    // Showing the channel tools turns "CH" off under disableHidden.
    f.channelTools = true;
    EXPECT_FALSE (IndicatorState::of (f, p()).ch);

    // Never "CH" on a mono channel.
    f = flags (true, false, false, false, true);
    EXPECT_FALSE (IndicatorState::of (f, p()).ch);
    EXPECT_TRUE (IndicatorState::of (f, p()).trim);
}

TEST_F (IndicatorFixture, ChannelAndTrimIndicatorsFollowTheToolsOfTheView)
{
    // A fresh fixture has no parameter set, so neither view starts with "CH".
    const auto dual = flags (true, false, true, false, false);
    const auto single = flags (true, false, false, false, false);
    EXPECT_FALSE (IndicatorState::of (dual, p()).ch);

    on (BoolParam::MuteR, true);   // only counts where the right mute exists
    EXPECT_TRUE (IndicatorState::of (dual, p()).ch);
    EXPECT_FALSE (IndicatorState::of (single, p()).ch);
    on (BoolParam::MuteR, false);

    *p().choiceParams[ChoiceParam::Monitor] = 3;
    EXPECT_TRUE (IndicatorState::of (single, p()).ch);
    *p().choiceParams[ChoiceParam::Monitor] = 0;

    *p().floatParams[FloatParam::TrimR] = -2.0f;   // the right trim counts in the dual view without Link
    EXPECT_TRUE (IndicatorState::of (dual, p()).trim);
    // TrimR is ignored in the single view.
    EXPECT_FALSE (IndicatorState::of (single, p()).trim);
    on (BoolParam::Link, true);
    // With Link on, TrimR no longer counts in the dual view.
    EXPECT_FALSE (IndicatorState::of (dual, p()).trim);
    *p().floatParams[FloatParam::TrimSide] = 1.0f;
    // TrimSide counts in the dual view even with Link on.
    EXPECT_TRUE (IndicatorState::of (dual, p()).trim);
}
