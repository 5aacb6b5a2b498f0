#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/*  The computed RMS scale: its numbering follows the K reference of the RMS
    offset choice, its split between ink and red follows the red threshold and
    the comfort zone. Angles are in radians clockwise from twelve o'clock; the
    printed scale runs from -0.985 to 0.985.

    R = red threshold (dB relative to the reference), Z = comfort zone (dB),
    K = K reference (2, 10, 12 or 18 dB).
*/
namespace RmsScale
{
    constexpr float scaleStart = -0.985f;
    constexpr float scaleEnd = 0.985f;

    /** K reference for an RMS offset choice (0 none, 1 AES-17, 2 K-12, 3 K-14,
        4 K-20); a choice outside 0..4 keeps the previous reference. */
    int kReferenceFor (int rmsOffset, int previous) noexcept;

    /** The legend under "RMS": empty for no offset and for unknown choices. */
    juce::String legendFor (int rmsOffset);

    /** The angle of a zone edge that lies this many dB from the K reference
        (R - K for the red band), with the scale's squeeze of its low end;
        not limited to the scale. */
    float zoneAngle (float decibelsFromReference) noexcept;

    /** Where the red band starts. */
    float redThresholdAngle (int R, int K) noexcept;

    /** Where the comfort band starts, never before the scale's start. */
    float comfortStartAngle (int R, int K, int Z) noexcept;

    /** Major ticks k = 0..8 below this are ink, the rest red. */
    float majorSplit (int R, int K) noexcept;

    /** Minor ticks l = 0..31 below this are ink, the rest red. */
    float minorSplit (int R, int K) noexcept;

    /** Angle of major tick k in the tick circle's own orientation (radians from
        three o'clock, y downwards). */
    float majorTickAngle (int k) noexcept;

    /** Angle of minor tick l, same orientation; l + 1 a multiple of 4 is a major position. */
    float minorTickAngle (int l) noexcept;

    /** One printed number of the scale. */
    struct Number
    {
        int value;               // K + the number's offset
        juce::String text;       // "+4", "0", "-12"
        float x, y;              // top-left of its 60 x 44 box, scale units
        bool ink;                // drawn by the ink layer
        bool red;                // drawn by the red layer
    };

    /** The numbers a scale prints for these settings, left to right. */
    std::vector<Number> numbers (int R, int K, int rmsOffset);
}
