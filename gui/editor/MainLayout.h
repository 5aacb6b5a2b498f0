#pragma once

#include "gui/editor/MainViewState.h"

#include <juce_graphics/juce_graphics.h>

/** Where the main layout puts its children, in pixels, for a view, the
    component's size and the GUI scale. Base pixels are turned into pixels
    by one rule, round (v × scale); the meters-only view moves everything up
    and left. A child a view does not place keeps an empty rectangle here
    (the main component then leaves its last bounds; it is hidden there). */
struct MainLayout
{
    static constexpr int numToggles = 5;   // force mono, values, hold, channel tools, label

    juce::Rectangle<int> instanceLabel, compensationButton, background, hideAllButton;
    juce::Rectangle<int> toggles[numToggles];
    juce::Rectangle<int> topControls[2];
    juce::Rectangle<int> dualViewSwitch, panelSwitch, metersOnlySwitch, panel;
    juce::Rectangle<int> typeSelector, weightingSelector, calibrationBar;
    juce::Rectangle<int> settingsButton, presetBrowser, metersOnlyControls;
    juce::Rectangle<int> indicatorFx, indicatorCh, indicatorTrim;
    juce::Rectangle<int> skinSelector, sizeSelector;
    juce::Rectangle<int> dualDisplaySelector, singleDisplaySelector;
    juce::Rectangle<int> rotaryIndicators[2];
    juce::Rectangle<int> trimLeft, trimRight, trimMid, trimSide;
    juce::Rectangle<int> monitorSection, monitorSelector, link, polarityLeft, polarityRight, muteLeft, muteRight;

    /** @param width, height      the main component's size
        @param skinSelectorSize   the skin selector's size in its form */
    static MainLayout compute (const MainViewFlags&, int width, int height, float scale,
                               juce::Point<int> skinSelectorSize) noexcept;

    /** A selector's size: vertical form 112 × 94; horizontal form 166 × 62
        with its caption, 110 × 62 without (base pixels). */
    static juce::Point<int> selectorSize (bool horizontal, bool withCaption, float scale) noexcept;
};
