#include "gui/editor/EditorTables.h"

namespace EditorTables
{
    namespace
    {
        constexpr std::array<float, numGuiSizes> guiScales { 0.31f, 0.38f, 0.44f, 0.54f, 0.64f, 0.70f };
        constexpr std::array<const char*, numGuiSizes> guiSizeLabels { "50%", "75%", "100%", "125%", "150%", "200%" };
        constexpr std::array<int, numRefreshRates> refreshRates { 26, 22, 19, 16 };

        struct NeedleStyleRow
        {
            std::int64_t shape[2];
            std::int64_t twoToneMode;
            std::int64_t imageIndex[2];
            bool twoToneFlag[2];
            float widthPercent[2];
            float twoToneFactor;
        };

        // Per skin; the pairs are contrast off / on.
        constexpr std::array<NeedleStyleRow, 8> needleStyles { {
            { { 2, 3 }, 1, { 1, 2 }, { false, false }, { 1.5f, 1.5f }, 0.2f },
            { { 4, 5 }, 1, { 2, 2 }, { false, false }, { 0.9f, 0.9f }, 0.45f },
            { { 1, 4 }, 1, { 1, 1 }, { true, false }, { 1.0f, 1.0f }, 0.35f },
            { { 2, 0 }, 0, { 3, 0 }, { false, false }, { 1.5f, 1.8f }, 0.0f },
            { { 3, 3 }, 1, { 1, 2 }, { false, false }, { 1.8f, 1.8f }, 0.25f },
            { { 0, 0 }, 0, { 0, 0 }, { false, false }, { 1.7f, 1.7f }, 0.0f },
            { { 2, 2 }, 0, { 0, 0 }, { false, false }, { 1.8f, 1.8f }, 0.0f },
            { { 4, 4 }, 0, { 0, 0 }, { false, false }, { 1.2f, 1.2f }, 0.0f },
        } };

        template <typename Table>
        int limitedIndex (int index, const Table& table) noexcept
        {
            return juce::jlimit (0, (int) table.size() - 1, index);
        }
    }

    float guiScaleFor (int guiSize) noexcept { return guiScales[(size_t) limitedIndex (guiSize, guiScales)]; }

    const char* guiSizeLabel (int guiSize) noexcept { return guiSizeLabels[(size_t) limitedIndex (guiSize, guiSizeLabels)]; }

    int framesPerSecond (int refreshRateIndex) noexcept
    {
        return refreshRates[(size_t) limitedIndex (refreshRateIndex, refreshRates)];
    }

    int refreshPeriodMs (int refreshRateIndex) noexcept { return 1000 / framesPerSecond (refreshRateIndex); }

    NeedleStyle needleStyleFor (int skin, bool contrast) noexcept
    {
        const auto& row = needleStyles[juce::isPositiveAndBelow (skin, (int) needleStyles.size()) ? (size_t) skin : 0];
        const auto c = contrast ? 1 : 0;
        return { row.shape[c], row.twoToneMode, row.imageIndex[c], row.twoToneFlag[c], row.widthPercent[c], row.twoToneFactor };
    }
}
