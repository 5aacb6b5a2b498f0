#pragma once

class Processor;

/** The switches the main layout's visibility follows, read from the
    processor in one go. */
struct MainViewFlags
{
    bool metersOnly = false;     // ShowMetersOnly
    bool hideAll = false;        // HideAll
    bool dualSetting = false;    // ShowDualMeters as set
    bool channelTools = false;   // ShowChannelTools
    bool monoInput = false;      // the host gave one input channel
    bool forceMono = false;      // ForceMono
    bool midSide = false;        // displayDuo = 1
    bool panel = false;          // ShowPanel
    bool instanceLabel = false;  // ShowInstanceLabel
    bool disableHidden = false;  // GlobalSettings::disableParamsIfHiddenOnGUI

    bool monoMode() const noexcept { return monoInput || forceMono; }
    bool dual() const noexcept { return ! monoMode() && dualSetting; }

    static MainViewFlags read (const Processor&) noexcept;
};

/** What the main layout shows in a view. */
struct MainVisibility
{
    bool selectorCaptions = false;      // captions of the skin and size selectors
    bool presetBrowser = false;
    bool presetCaptionAndArrows = false;
    bool topControls1 = false;
    bool hideAllButton = false;
    bool panel = false;
    bool settingsAndToggles = false;    // settings button, the five toggles, meters-only switch
    bool instanceLabel = false;
    bool dualViewSwitch = false;
    bool typeSkinSizeSelectors = false;
    bool metersOnlyControls = false;
    bool monitorSelector = false;
    bool dualDisplaySelector = false;
    bool singleDisplaySelector = false;
    bool trimLeft = false, trimRight = false, trimMid = false, trimSide = false;
    bool link = false;
    bool polarityLeftAndMuteLeft = false;
    bool polarityRight = false;
    bool muteRight = false;
    bool monitorSection = false;

    static MainVisibility of (const MainViewFlags&) noexcept;
};

/** The three indicator labels of the meters-only view ("FX", "CH",
    "Trim"): they tell that a hidden tool is at work. One rule, used by the
    visibility update and the refresh alike: none shows outside the
    meters-only view or with its controls hidden. */
struct IndicatorState
{
    bool fx = false, ch = false, trim = false;

    static IndicatorState of (const MainViewFlags&, const Processor&) noexcept;
};
