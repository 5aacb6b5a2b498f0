// Base pixels become pixels by one rule in every layout of the window, the
// product taken in single precision: these are the places where a product
// in double precision falls on the other side of a rounding or truncation
// edge, so a control would be one pixel off from the window around it.

#include "EditorTestSupport.h"

#include "gui/editor/EditorTables.h"
#include "gui/editor/MainLayout.h"
#include "gui/editor/Panel.h"

#include <gtest/gtest.h>

#include <functional>

// Each case lays out the main area at 1000 by 700 at one GUI size and reads one control. It
// expects the pixel value the single-precision product gives; the base value being scaled is named
// in the case's description.
TEST (LayoutRounding, TheMainLayoutScalesEachBaseValueInSinglePrecision)
{
    struct Case
    {
        int guiSize;
        const char* what;
        std::function<int (const MainLayout&)> pixels;
        int expected;
    };
    const Case cases[] = {
        { 3, "trim knob width (175)", [] (const MainLayout& L) { return L.trimLeft.getWidth(); }, 94 },
        { 3, "dual display selector x (75)", [] (const MainLayout& L) { return L.dualDisplaySelector.getX(); }, 40 },
        { 0, "compensation button width (150)", [] (const MainLayout& L) { return L.compensationButton.getWidth(); }, 46 },
        { 1, "indicator height (25)", [] (const MainLayout& L) { return L.indicatorFx.getHeight(); }, 10 },
        { 5, "hide-all button x (-5)", [] (const MainLayout& L) { return L.hideAllButton.getX(); }, -4 },
        { 5, "top controls height (265)", [] (const MainLayout& L) { return L.topControls[0].getHeight(); }, 186 },
        { 5, "monitor section x (1065)", [] (const MainLayout& L) { return L.monitorSection.getX(); }, 746 },
    };

    // Dual setting, channel tools and panel are all on, so every control the cases read has a
    // place in the layout.
    MainViewFlags flags;
    flags.dualSetting = flags.channelTools = flags.panel = true;
    for (const auto& c : cases)
    {
        // EditorTables::guiScaleFor gives the scale for the case's GUI size, the same lookup the
        // layout is fed in use.
        const auto layout = MainLayout::compute (flags, 1000, 700, EditorTables::guiScaleFor (c.guiSize), { 90, 34 });
        EXPECT_EQ (c.pixels (layout), c.expected) << c.what << " at GUI size " << c.guiSize;
    }
}

namespace
{
    // Gives each panel test a processor in a home of its own.
    struct PanelRounding : ProcessorInTempHome, ::testing::Test
    {
    };
}

TEST_F (PanelRounding, TheDualPanelScalesEachBaseValueInSinglePrecision)
{
    struct Case
    {
        int guiSize;
        const char* what;
        std::function<int (Panel&)> pixels;
        int expected;
    };
    // Cases marked truncated expect the product cut toward zero rather than rounded, as with the
    // filters' base height of 250 at four GUI sizes.
    const Case cases[] = {
        { 1, "filters height (250, truncated)", [] (Panel& panel) { return panel.getFilters().getHeight(); }, 95 },
        { 2, "filters height (250, truncated)", [] (Panel& panel) { return panel.getFilters().getHeight(); }, 110 },
        { 4, "filters height (250, truncated)", [] (Panel& panel) { return panel.getFilters().getHeight(); }, 160 },
        { 5, "filters height (250, truncated)", [] (Panel& panel) { return panel.getFilters().getHeight(); }, 175 },
        { 5, "filters width (420, truncated)", [] (Panel& panel) { return panel.getFilters().getWidth(); }, 294 },
        { 3, "HPF knob width (175)", [] (Panel& panel) { return panel.getFilters().getLeftKnob().getWidth(); }, 94 },
    };

    // Every case measures the panel with dual meters shown.
    set (Setting::ShowDualMeters, true);
    for (const auto& c : cases)
    {
        // The panel is given the scale's address. Declared before the panel, this local outlives
        // it, because locals are destroyed in reverse order.
        float scale = EditorTables::guiScaleFor (c.guiSize);
        Panel panel (p(), &scale);
        panel.setSkin (0);
        // Setting the bounds lays the panel out, giving the filters the sizes the case reads.
        panel.setBounds (0, 0, 1000, 300);
        EXPECT_EQ (c.pixels (panel), c.expected) << c.what << " at GUI size " << c.guiSize;
    }
}
