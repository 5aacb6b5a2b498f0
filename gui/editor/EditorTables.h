#pragma once

#include <juce_core/juce_core.h>

#include <array>

/*  The editor's fixed tables: the GUI scale of each window size, the needle
    refresh rates. Every lookup
    limits its index to its table, since the indices come from states,
    presets and settings.xml that may carry anything. */
namespace EditorTables
{
    //==============================================================================
    // GUI scale

    constexpr int numGuiSizes = 6;

    /** The factor every layout of the window multiplies its base pixels by;
        a size outside 0..5 is limited to the table. */
    float guiScaleFor (int guiSize) noexcept;

    /** The size selectors' names of the sizes ("50%" .. "200%"). */
    const char* guiSizeLabel (int guiSize) noexcept;

    /** All six names, in size order: the size selectors' items. */
    const juce::StringArray& guiSizeLabels();

    //==============================================================================
    // Meter types

    /** The type selectors' and the meter settings page's names of the meter
        types, in type order ("VU" .. "RMS"); untranslated. */
    const juce::StringArray& meterTypeNames();

    //==============================================================================
    // Refresh rates

    constexpr int numRefreshRates = 4;

    /** Frames per second of the needle refresh-rate index, limited to 0..3. */
    int framesPerSecond (int refreshRateIndex) noexcept;

    /** The refresh timer's period in ms (1000 / fps, integer division). */
    int refreshPeriodMs (int refreshRateIndex) noexcept;
}
