/*
 * Checks how MeterFrame::from maps a MeterSnapshot's per-channel RMS levels and peak holds onto
 * bars and markers, in the single stereo view and in the dual or mono views.
 */
#include "gui/editor/MeterFrame.h"

#include <gtest/gtest.h>

TEST (MeterFrame, TheSingleViewOfAStereoInputShowsTheLouderChannelOnItsBars)
{
    MeterSnapshot r;
    r.rmsPeakLevel[0] = 0.2;
    r.rmsPeakLevel[1] = 0.5;
    r.peakHold[0] = 0.9;
    r.peakHold[1] = 0.1;

    // Single stereo view: bar 0 takes the larger level, 0.5 from channel 1, while its marker takes
    // the larger hold, 0.9 from channel 0.
    const auto single = MeterFrame::from (r, false, false);
    EXPECT_FLOAT_EQ (single.bar[0], 0.5f);
    EXPECT_FLOAT_EQ (single.barMarker[0], 0.9f);

    // Two meters, or one of a mono input: each meter its own channel.
    for (auto [dual, mono] : { std::pair { true, false }, { false, true } })
    {
        const auto own = MeterFrame::from (r, dual, mono);
        EXPECT_FLOAT_EQ (own.bar[0], 0.2f);
        EXPECT_FLOAT_EQ (own.barMarker[0], 0.9f);
        EXPECT_FLOAT_EQ (own.bar[1], 0.5f);
        EXPECT_FLOAT_EQ (own.barMarker[1], 0.5f) << "the marker is never below the bar";
    }
}
