/*
 * Computes every child's rectangle for one view, size and GUI scale, and a selector's size in
 * either form. Each base-pixel constant goes through the same scaling lambda, and the meters-only
 * offsets mx and my are subtracted from the controls that move with the meter faces. The
 * meters-only view returns early, so the trims, channel buttons, display, skin and size selectors
 * and the monitor parts are placed only by the dual or single branch.
 */
#include "gui/editor/MainLayout.h"

#include "gui/widgets/PixelScale.h"

namespace
{
    // Button counts of the single and dual display selectors; each button is 72 base pixels wide.
    constexpr int displayButtonsSingle = 3, displayButtonsDual = 2;
    constexpr int knobWidth = 175, knobHeight = 198, glassButton = 101;
}

juce::Point<int> MainLayout::selectorSize (bool horizontal, bool withCaption, float s) noexcept
{
    const auto r = [s] (int v) { return PixelScale::scaled (v, s); };
    if (! horizontal)
        return { r (112), r (94) };
    return { r (withCaption ? 166 : 110), r (62) };
}

MainLayout MainLayout::compute (const MainViewFlags& f, int W, int H, float s, juce::Point<int> skinSize) noexcept
{
    const auto r = [s] (int v) { return PixelScale::scaled (v, s); };

    const bool mo = f.metersOnly, mm = f.monoMode(), dual = f.dual(), ct = f.channelTools;
    const int labelStrip = f.instanceLabel ? r (40) : 0;
    const int mx = mo ? r (32) : 0;
    // Meters-only moves the content left by 32 base pixels and up by 53, or by 106 when everything
    // is hidden.
    const int my = mo ? r (f.hideAll ? 106 : 53) : 0;
    const int e = r (446), fRow = e + r (37);
    const int u = mm ? fRow : e;
    // e is the trim knob row and fRow the row 37 below it; in the mono mode u and v both collapse
    // onto fRow, so polarity and mute share one row, otherwise at scale 1 u = 446 and v = 542.
    const int v = mm ? fRow : e + r (96);

    MainLayout L;
    L.instanceLabel = { 0, H - r (2) - labelStrip, W, labelStrip + r (2) };
    L.compensationButton = { r (266) - mx, r (292) - my, r (150), r (120) };
    // Five toggles at 130 base pixels are wider than the single meters-only
    // window: the last one ends at the window's edge (its text fits).
    for (int i = 0; i < numToggles; ++i)
    {
        const int x = r (32) - mx + i * r (130);
        L.toggles[i] = { x, r (76) - my, juce::jmin (r (130), W - x), r (42) };
    }
    L.background = { 0, 0, W, H };
    L.topControls[0] = { r (60) - mx, r (138) - my, r (560), r (265) };
    L.topControls[1] = { r (683) - mx, r (138) - my, r (560), r (265) };
    // The hide-all button starts 5 base pixels left of the window's edge and sits just above the
    // label strip.
    L.hideAllButton = { r (-5), H - r (40) - labelStrip, r (40), r (40) };

    // The view switches.
    const int b = dual ? (mo ? 632 : 636) : (mo ? 610 : 632);
    const int x0 = r (b) - mx;
    const int a = dual ? 5 : (mo ? 23 : 20);
    const int w = (! dual && mo) ? r (19) : r (28);
    // One and a half switch widths, truncated: 42 at scale 1.
    const int j = (int) (1.5 * r (28));
    L.dualViewSwitch = { x0 + r (a), r (248) - my, w, 2 * r (28) };
    L.panelSwitch = { x0, r (613), j, j };
    // In meters-only the switch's top is three quarters of j above the label strip, so its last
    // quarter reaches past that edge.
    L.metersOnlySwitch = { x0, mo ? (int) (H - labelStrip - 0.75 * j) : r (428), j, j };

    if (f.panel)
        L.panel = { 0, r (655), W, r (dual ? 278 : 232) };

    const auto vertical = selectorSize (false, true, s);
    const int selectorY = ct ? u : fRow;
    L.typeSelector = { r (mm && ! ct ? 105 : 37), selectorY, vertical.x, vertical.y };
    L.weightingSelector = { r (mm && ! ct ? 485 : 160), selectorY, vertical.x, vertical.y };
    // The calibration bar shares the weighting selector's slot; which of the two shows depends on
    // the meter type.
    L.calibrationBar = { L.weightingSelector.getX(), selectorY, r (112), r (94) };

    // The indicators have their places in every view; they only show in the meters-only one.
    L.indicatorFx = { r (466), 0, r (59), r (25) };
    L.indicatorCh = { r (503), 0, r (59), r (25) };
    L.indicatorTrim = { r (545), 0, r (59), r (25) };

    if (mo)
    {
        L.settingsButton = { 0, 0, r (100), r (26) };
        L.presetBrowser = { r (217), r (-9), r (200), r (45) };
        // The whole strip inside the window: hanging a fifth of it below the
        // edge would cut the bottom of its texts off.
        L.metersOnlyControls = { r (22), H - r (30) - labelStrip, r (570), r (30) };
        return L;
    }

    L.settingsButton = { r (6), r (3), r (180), r (60) };
    // Both selectors hug the right edge, the size one last, and both take the skin selector's
    // size.
    L.skinSelector = { W - 2 * skinSize.x, r (8), skinSize.x, skinSize.y };
    L.sizeSelector = { W - skinSize.x, r (8), skinSize.x, skinSize.y };

    const auto square = [r] (int x, int y) { return juce::Rectangle<int> (r (x), y, r (glassButton), r (glassButton)); };

    if (dual)
    {
        L.presetBrowser = { r (320), r (8), r (612), r (62) };
        L.dualDisplaySelector = { r (ct ? 75 : 1088), ct ? v : fRow, r (72 * displayButtonsDual), r (105) };
        // The rotary indicators sit one base pixel right of and 12 below the trim knobs' corners,
        // inside the knob faces.
        L.rotaryIndicators[0] = { r (1) + r (254), e + r (12), r (175), r (175) };
        L.rotaryIndicators[1] = { r (1) + r (878), e + r (12), r (175), r (175) };
        // Left and mid trims share one rectangle, as do right and side; visibility decides which
        // of each pair shows.
        L.trimLeft = L.trimMid = { r (254), e, r (knobWidth), r (knobHeight) };
        L.trimRight = L.trimSide = { r (878), e, r (knobWidth), r (knobHeight) };
        L.monitorSection = { r (1065), u, r (212), r (200) };
        L.link = square (606, fRow);
        L.polarityLeft = square (459, u);
        L.muteLeft = square (459, v);
        L.polarityRight = square (754, u);
        L.muteRight = square (754, v);
    }
    else
    {
        L.presetBrowser = { r (189), r (8), r (257), r (62) };
        L.singleDisplaySelector = { r (ct ? 42 : 430), ct ? v : fRow, r (72 * displayButtonsSingle), r (105) };
        L.trimLeft = { r (254), e, r (knobWidth), r (knobHeight) };
        L.monitorSelector = { r (419), u, r (112), r (94) };
        L.muteLeft = square (427, v);
        L.polarityLeft = square (539, u);
        L.polarityRight = square (539, v);
    }
    return L;
}
