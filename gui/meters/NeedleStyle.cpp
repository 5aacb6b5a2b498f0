/*
 * Looks up the main-needle style for a skin and contrast setting in a fixed table of eight rows
 * and hands it to a needle. forSkin picks the row and the contrast column, and applyTo passes the
 * result to VUneedleComponent::setStyle.
 */
#include "NeedleStyle.h"

#include "VUneedleComponent.h"

#include <array>

namespace
{
    // Row = skin; [0] contrast off, [1] contrast on.
    struct SkinNeedles
    {
        juce::int64 shape[2];
        juce::int64 twoToneMode;
        juce::int64 imageIndex[2];
        bool twoToneFlag[2];
        float widthPercent[2];
        float twoToneFactor;
    };

    // Rows are indexed by skin number, so their order must match the callers' skin numbering.
    // twoToneMode and twoToneFactor hold one value per skin; the other fields hold one value per
    // contrast setting.
    constexpr std::array<SkinNeedles, 8> styles { {
        { { 2, 3 }, 1, { 1, 2 }, { false, false }, { 1.5f, 1.5f }, 0.2f },   // creme
        { { 4, 5 }, 1, { 2, 2 }, { false, false }, { 0.9f, 0.9f }, 0.45f },  // blue
        { { 1, 4 }, 1, { 1, 1 }, { true, false },  { 1.0f, 1.0f }, 0.35f },  // woody
        { { 2, 0 }, 0, { 3, 0 }, { false, false }, { 1.5f, 1.8f }, 0.0f },   // neon
        { { 3, 3 }, 1, { 1, 2 }, { false, false }, { 1.8f, 1.8f }, 0.25f },  // brown
        { { 0, 0 }, 0, { 0, 0 }, { false, false }, { 1.7f, 1.7f }, 0.0f },   // beige
        { { 2, 2 }, 0, { 0, 0 }, { false, false }, { 1.8f, 1.8f }, 0.0f },   // green
        { { 4, 4 }, 0, { 0, 0 }, { false, false }, { 1.2f, 1.2f }, 0.0f },   // sky
    } };
}

NeedleStyle NeedleStyle::forSkin (int skin, bool contrast) noexcept
{
    const auto& s = styles[(size_t) (juce::isPositiveAndBelow (skin, (int) styles.size()) ? skin : 0)];
    const auto c = contrast ? 1 : 0;
    return { s.shape[c], s.twoToneMode, s.imageIndex[c], s.twoToneFlag[c], s.widthPercent[c], s.twoToneFactor };
}

void NeedleStyle::applyTo (VUneedleComponent& needle) const
{
    needle.setStyle (shape, twoToneMode, imageIndex, twoToneFlag, widthPercent, twoToneFactor);
}
