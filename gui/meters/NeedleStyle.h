#pragma once

#include <juce_core/juce_core.h>

class VUneedleComponent;

/** How the main needles look in one skin and contrast: the arguments of
    VUneedleComponent::setStyle. The red second-channel needle and the orange
    hold needles keep the plain bar (shape 0, width 1 %) in every skin. */
struct NeedleStyle
{
    juce::int64 shape;
    juce::int64 twoToneMode;
    juce::int64 imageIndex;     // 0 none, 1..3 the embedded needle pictures
    bool twoToneFlag;
    float widthPercent;
    float twoToneFactor;

    /** The style of a skin 0..7; a skin outside the table gets skin 0's. */
    static NeedleStyle forSkin (int skin, bool contrast) noexcept;

    /** Calls setStyle with this style. */
    void applyTo (VUneedleComponent& needle) const;
};

/** Colours of the needles that do not follow the skin. */
namespace NeedleColours
{
    constexpr juce::uint32 secondChannel = 0xffff0000;
    constexpr juce::uint32 hold = 0xffffa500;
}
