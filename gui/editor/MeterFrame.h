#pragma once

/*  What one refresh tick shows: the processor's meter results turned into
    the values of the needles and bar meters. Kept apart from the components
    so the mapping reads in one place. */

/** The meter results a tick reads (a copy, taken once per tick). */
struct MeterReadings
{
    double needle[2] {};          // needle positions, 0..1 when sane
    double holdNeedle[2] {};
    double rmsPeakLevel[2] {};    // linear
    double peakHold[2] {};        // linear
};

/** A needle position as shown: NaN as 0, limited to 0..1. */
float shownNeedleValue (double position) noexcept;

struct MeterFrame
{
    float mainNeedle[2] {};
    float holdNeedle[2] {};
    float secondNeedle = 0.0f;    // channel 1 over channel 0 in the single view
    float bar[2] {};              // kind 0 (bar) per channel, linear level
    float barMarker[2] {};        // kind 1 (peak marker) per channel

    /** dual: two meters shown; mono: one input channel. In the single view
        of a stereo input the first meter's bars show the louder channel. */
    static MeterFrame from (const MeterReadings& r, bool dual, bool mono) noexcept;
};
