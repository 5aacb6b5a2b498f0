/*
 * Turns one MeterSnapshot into the values a refresh tick shows: needle positions as clamped by
 * shownNeedleValue, bars at the RMS peak level, and markers at the higher of peak hold and that
 * level.
 */
#include "gui/editor/MeterFrame.h"

#include <juce_core/juce_core.h>

float shownNeedleValue (double position) noexcept
{
    const auto v = (float) position;
    // The NaN check comes before jlimit because jlimit's comparisons are all false for NaN, so it
    // would pass NaN through unchanged.
    return std::isnan (v) ? 0.0f : juce::jlimit (0.0f, 1.0f, v);
}

MeterFrame MeterFrame::from (const MeterSnapshot& r, bool dual, bool mono) noexcept
{
    MeterFrame f;

    for (int c = 0; c < 2; ++c)
    {
        f.mainNeedle[c] = shownNeedleValue (r.needlePosition[c]);
        f.holdNeedle[c] = shownNeedleValue (r.holdNeedlePosition[c]);
        f.bar[c] = (float) r.rmsPeakLevel[c];
        f.barMarker[c] = (float) juce::jmax (r.peakHold[c], r.rmsPeakLevel[c]);
    }

    f.secondNeedle = f.mainNeedle[1];

    if (! dual && ! mono)
    {
        // Example: levels 0.3 and 0.5 give bar 0.5, and with holds 0.4 and 0.6 the marker is 0.6,
        // so the marker is never below the bar.
        const auto louder = juce::jmax (r.rmsPeakLevel[0], r.rmsPeakLevel[1]);
        f.bar[0] = (float) louder;
        f.barMarker[0] = (float) juce::jmax (juce::jmax (r.peakHold[0], r.peakHold[1]), louder);
    }

    return f;
}
