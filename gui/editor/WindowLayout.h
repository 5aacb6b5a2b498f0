#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/*  The window's size and the places of the meter parts, as base-pixel tables
    per view turned into pixels by one scaling rule (PixelScale::scaled). */

/** What decides the window's size and the meters' places. */
struct WindowView
{
    bool dual = false;            // two meters (never with a mono input or ForceMono)
    bool metersOnly = false;      // ShowMetersOnly
    bool hideAll = false;         // HideAll (only changes the meters-only view)
    bool panel = false;           // ShowPanel (only changes the regular view)
    bool instanceLabel = false;   // ShowInstanceLabel: a strip below everything

    bool operator== (const WindowView& o) const noexcept
    {
        return dual == o.dual && metersOnly == o.metersOnly && hideAll == o.hideAll && panel == o.panel
               && instanceLabel == o.instanceLabel;
    }
};

namespace WindowLayout
{
    /** The window's width and height in pixels at a GUI scale. */
    juce::Point<int> windowSize (const WindowView& view, float scale) noexcept;

    /** How far the meters-only views move everything up and left, in pixels
        (0 in the regular view). */
    juce::Point<int> viewShift (const WindowView& view, float scale) noexcept;

    /** Bounds of the meter parts of each channel, in pixels. The second
        channel's parts keep their places in the single view, where they lie
        outside the window or are hidden. */
    struct MeterPlaces
    {
        std::array<juce::Rectangle<int>, 2> faces;
        std::array<juce::Rectangle<int>, 2> barMeters;   // both kinds of bar meter of a channel
        std::array<juce::Rectangle<int>, 2> needles;     // main and hold needle; channel 0's also the second needle
        std::array<juce::Rectangle<int>, 2> overlays;
    };

    MeterPlaces meterPlaces (const WindowView& view, float scale) noexcept;

    /** The bar meters' drawing scale at a GUI scale. */
    inline float barMeterScale (float guiScale) noexcept { return guiScale * 0.985f * 0.661f; }
}
