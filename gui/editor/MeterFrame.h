#pragma once

#include "processor/MeterSnapshot.h"

/*  What one refresh tick shows: the processor's meter results turned into
    the values of the needles and bar meters. Kept apart from the components
    so the mapping reads in one place. */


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
    static MeterFrame from (const MeterSnapshot& meters, bool dual, bool mono) noexcept;
};
