#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/*  The printed scale of each meter type as data: arcs, tick marks, dots,
    fills and texts of one colour layer, in scale units. A layer draws a unit
    as J pixels, J = 0.661 x the face scale, so a face 594 pixels wide draws
    the 800-unit-wide drawing on its 534 x 286 scale area.

    Keeping the drawing as data lets MeterScales paint it at any size and lets
    the tests read what a scale prints without rasterising it.
*/

/** The two colour layers of a scale. */
enum class ScaleLayer
{
    red,  // the overload zone, red marks and numbers, in the zone colour
    ink   // everything else, in the ink colour
};

/** The RMS settings the computed RMS scale depends on. */
struct RmsScaleSettings
{
    int redThreshold = 0;   // dB relative to the reference
    int comfortZone = 12;   // dB
    int kReference = 2;     // 2, 10, 12 or 18 dB
    int rmsOffset = 0;      // 0 none, 1 AES-17, 2 K-12, 3 K-14, 4 K-20
};

struct ScaleLayerDrawing
{
    struct Stroke
    {
        juce::Path path;                 // scale units
        int ticks = 0;                   // straight tick marks in the path
        float thickness = 1.0f;          // scale units
        juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::mitered;
        juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::square;
    };

    struct Text
    {
        juce::String text;
        juce::Rectangle<float> box;      // scale units; drawn centred, with an ellipsis when too long
        float fontHeight = 16.0f;        // scale units
    };

    std::vector<Stroke> strokes;
    std::vector<juce::Path> fills;       // filled shapes, dots included
    std::vector<Text> texts;
    int dots = 0;                        // printed dots among the fills

    int tickCount() const noexcept;
    bool isEmpty() const noexcept { return strokes.empty() && fills.empty() && texts.empty(); }
};

/** The parts of one layer of a meter type's scale (MeterType: 0 VU, 1 PPM DIN,
    2 PPM BBC, 3 PPM EBU, 4 PPM Nordic, 5 RMS); a type outside 0..5 and
    the red layer of PPM BBC and EBU are empty. */
ScaleLayerDrawing drawMeterScale (int meterType, ScaleLayer layer, const RmsScaleSettings& rms = {});
