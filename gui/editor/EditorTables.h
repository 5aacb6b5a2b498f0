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

    /** One base-pixel term in pixels: the product taken in single precision,
        rounded to the nearest integer (ties to even). Each term of a sum is
        scaled by itself, so scaled (33) + scaled (50) need not equal scaled (83). */
    inline int scaled (int baseValue, float scale) noexcept
    {
        return juce::roundToInt ((float) baseValue * scale);
    }

    //==============================================================================
    // Refresh rates

    constexpr int numRefreshRates = 4;

    /** Frames per second of the needle refresh-rate index, limited to 0..3. */
    int framesPerSecond (int refreshRateIndex) noexcept;

    /** The refresh timer's period in ms (1000 / fps, integer division). */
    int refreshPeriodMs (int refreshRateIndex) noexcept;
}
