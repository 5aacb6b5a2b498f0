#pragma once

#include "ArtKit.h"
#include "PngWriter.h"

#include <vector>

namespace artgen
{
    /** One embedded picture: its file name (the name carries the pixel
        size), how it is stored and how it is painted. */
    struct Picture
    {
        juce::String name;
        int width, height;
        StoreKind kind;
        std::function<juce::Image()> paint;
    };

    using Catalogue = std::vector<Picture>;

    void addKnobPictures (Catalogue&);
    void addGlassPictures (Catalogue&);
    void addMeterPictures (Catalogue&);
    void addBackgroundPictures (Catalogue&);

    /** Runs `fn(i)` for i in [0, count) on all cores. */
    void parallelFor (int count, const std::function<void (int)>& fn);

    /** Geometry of the knob filmstrips: 144 frames of 125 x 125, frame 0 at
        the top, turning clockwise through the same sweep as the vector knob
        (-2.14 to +2.14 radians from straight up). */
    constexpr int knobFrames = 144;
    constexpr int knobSize = 125;
    inline float knobAngle (int frame) noexcept { return -2.14f + 4.28f * (float) frame / (float) (knobFrames - 1); }
}
