#pragma once

#include "processor/SkinIndex.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/*  The colours of the eight skins and of their panel variants, as tables
    indexed by skin (0 creme, 1 blue, 2 woody, 3 neon, 4 brown, 5 beige,
    6 green, 7 sky). Every lookup clamps the skin, so a skin from a damaged
    state or preset can never index outside a table.

    A skin colours groups of JUCE colour ids that always carry one value;
    applySkinColours sets them on a look-and-feel, applyPanelColours then
    changes the few that the channel-tools panel shows darker or lighter. */

namespace Skin
{
    constexpr int count = SkinIndex::count;

    /** Skins 0..3 draw pictures (glass, filmstrips, combo pictures); 4..7 vectors. */
    constexpr int firstVectorSkin = 4;

    /** The skin as an index into the tables: outside 0..7 the nearest end. */
    constexpr int clamp (int skin) noexcept { return SkinIndex::limited (skin); }

    /** The names shown in the skin selectors. */
    const juce::StringArray& names();

    struct Colours
    {
        juce::uint32 text;            // labels, button texts, menu texts, combo and slider texts
        juce::uint32 labelBackground; // label backgrounds, text-editor highlight
        juce::uint32 button;          // buttons, menus, combo boxes
        juce::uint32 buttonOn;        // a button's on colour (glow of the vector glass looks)
        juce::uint32 buttonOnText;    // a text button's text while on
        juce::uint32 knobTrack;       // knob track and outline
        juce::uint32 knobFill;        // knob fill
        juce::uint32 slot1;           // colour slots of the vector-drawn background and panels
        juce::uint32 slot2;
    };

    /** The colour groups of a skin (clamped). */
    const Colours& colours (int skin) noexcept;

    /** The combo style a skin's look-and-feel draws with (clamped). */
    int comboStyle (int skin) noexcept;

    /** Sets every colour of the skin on a look-and-feel. */
    void applySkinColours (juce::LookAndFeel& lookAndFeel, int skin);

    /** Changes what the panel look of the skin changes (after applySkinColours). */
    void applyPanelColours (juce::LookAndFeel& lookAndFeel, int skin);
}
