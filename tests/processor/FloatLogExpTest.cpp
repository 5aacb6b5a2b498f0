#include "processor/dsp/FloatLogExp.h"

#include "processor/Decibels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// The step as the dynamic EQ takes it with the library's functions.
double libraryGain (double envelope, double thresholdDb, double slope, double quietBelow)
{
    if (envelope < quietBelow)
        return 1.0;
    const double e = gainToDecibels (static_cast<float> (envelope));
    if (! (e > thresholdDb))
        return 1.0;
    return std::abs (static_cast<double> (decibelsToGain (static_cast<float> ((e - thresholdDb) * slope))));
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace

// Every level of a dense sweep over the whole float range, with the odd ones (zero,
// subnormal, exactly 1, exactly at the quiet limit, NaN, infinities, negative), runs
// through the four-at-a-time path and, for counts that leave a remainder, the single one;
// each gain must be the library's to the bit, across the depth setting's range.
TEST (FloatLogExp, LevelGainsGiveTheLibrarysBits)
{
    if (! FloatLogExp::available())
        GTEST_SKIP() << "the library's paths are not known on this processor";

    std::vector<double> levels;
    for (double x = 1.0e-40; x < 1.0e38; x *= 1.0001)
        levels.push_back (x);
    const double inf = std::numeric_limits<double>::infinity();
    for (double odd : { 0.0, -0.0, 1.0e-42, 1.0, -1.0, 0.5, -3.0e3, inf, -inf, std::nan (""), 1.0e300 })
        levels.insert (levels.begin() + static_cast<long> (levels.size() / 3), odd);

    for (double depth : { 0.0, 0.05, 0.37, 0.6, 1.0 })
    {
        const double threshold = -40.0 * depth;
        const double slope = 1.0 / (19.0 * depth + 2.0) - 1.0;
        const double quietBelow = std::pow (10.0, (threshold - 0.01) / 20.0);
        levels.push_back (quietBelow);
        // the whole sweep, then short runs of loud levels that end in a remainder
        struct Run
        {
            size_t from, count;
        };
        std::vector<Run> runs { { 0, levels.size() } };
        for (double from : { 0.3, 3.0, 1.0e3 })
            runs.push_back ({ static_cast<size_t> (std::find_if (levels.begin(), levels.end(), [from] (double x) { return x >= from; }) - levels.begin()), 7 });
        for (const Run& run : runs)
        {
            std::vector<double> gains (levels.begin() + (long) run.from, levels.begin() + (long) (run.from + run.count));
            FloatLogExp::levelGains (gains.data(), (int) run.count, threshold, slope, quietBelow);
            int wrong = 0;
            for (size_t i = 0; i < run.count; ++i)
            {
                const double expected = libraryGain (levels[run.from + i], threshold, slope, quietBelow);
                if (! sameBits (gains[i], expected) && wrong++ < 3)
                    ADD_FAILURE() << "depth " << depth << ", level " << levels[run.from + i] << ": " << gains[i] << " instead of " << expected;
            }
            EXPECT_EQ (wrong, 0) << "depth " << depth << ", " << run.count << " levels from " << run.from;
        }
    }
}
