/*
 * Looks up the window's GUI scale, size labels, meter-type names and refresh rates in fixed
 * arrays. Each index is limited to its table first, so any stored number maps to a valid entry.
 */
#include "gui/editor/EditorTables.h"

namespace EditorTables
{
    namespace
    {
        constexpr std::array<float, numGuiSizes> guiScales { 0.31f, 0.38f, 0.44f, 0.54f, 0.64f, 0.70f };
        constexpr std::array<const char*, numGuiSizes> sizeLabels { "50%", "75%", "100%", "125%", "150%", "200%" };
        constexpr std::array<int, numRefreshRates> refreshRates { 26, 22, 19, 16 };

        template <typename Table>
        int limitedIndex (int index, const Table& table) noexcept
        {
            // Limits to 0 .. size - 1: a guiSize of 9 gives 5 (scale 0.70), and -1 gives 0 (scale
            // 0.31).
            return juce::jlimit (0, (int) table.size() - 1, index);
        }
    }

    float guiScaleFor (int guiSize) noexcept { return guiScales[(size_t) limitedIndex (guiSize, guiScales)]; }

    const char* guiSizeLabel (int guiSize) noexcept { return sizeLabels[(size_t) limitedIndex (guiSize, sizeLabels)]; }

    const juce::StringArray& guiSizeLabels()
    {
        // Built once on first use from the same label array, so the selectors' items match
        // guiSizeLabel.
        static const juce::StringArray labels (sizeLabels.data(), (int) sizeLabels.size());
        return labels;
    }

    const juce::StringArray& meterTypeNames()
    {
        static const juce::StringArray names { "VU", "DIN", "BBC", "EBU", "Nordic", "RMS" };
        return names;
    }

    int framesPerSecond (int refreshRateIndex) noexcept
    {
        return refreshRates[(size_t) limitedIndex (refreshRateIndex, refreshRates)];
    }

    // Integer division: index 0 (26 fps) gives 38 ms, and index 3 (16 fps) gives 62 ms.
    int refreshPeriodMs (int refreshRateIndex) noexcept { return 1000 / framesPerSecond (refreshRateIndex); }
}
