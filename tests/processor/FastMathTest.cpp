/*
 * Compares FastMath::log and FastMath::exp with the standard library. Sampled normal inputs must
 * agree within one unit in the last place. Zero, negatives, NaN, infinity and out-of-range
 * exponents must agree exactly.
 */
#include "processor/dsp/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// Counts the floats between two values by subtracting their bit patterns; this is meaningful only
// when both have the same sign.
int ulpsApart (float a, float b)
{
    std::int32_t x, y;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return std::abs (x - y);
}
} // namespace

TEST (FastMath, LogAndExpAreWithinOneUlpOfTheLibrary)
{
    // normal floats: the audio thread treats subnormals as zero
    for (std::uint32_t bits = 0x00800000u; bits < 0x7f800000u; bits += 997)
    {
        // Stepping the bit pattern by 997 samples about two million normal floats across every
        // exponent.
        float x;
        std::memcpy (&x, &bits, sizeof x);
        ASSERT_LE (ulpsApart (FastMath::log (x), std::log (x)), 1) << x;
    }
    // The sweep runs from -103, where exp lands at the bottom of the subnormal range, to just
    // under 88, below float overflow near 88.7.
    for (float x = -103.0f; x < 88.0f; x += 0.0137f)
        ASSERT_LE (ulpsApart (FastMath::exp (x), std::exp (x)), 1) << x;
}

TEST (FastMath, EdgesOfTheRanges)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ (FastMath::log (0.0f), -inf);
    EXPECT_TRUE (std::isnan (FastMath::log (-1.0f)));
    EXPECT_TRUE (std::isnan (FastMath::log (std::nanf (""))));
    EXPECT_EQ (FastMath::log (inf), inf);
    EXPECT_EQ (FastMath::log (1.0f), 0.0f);
    EXPECT_EQ (FastMath::exp (0.0f), 1.0f);
    EXPECT_EQ (FastMath::exp (-200.0f), 0.0f);
    EXPECT_EQ (FastMath::exp (200.0f), inf);
    EXPECT_TRUE (std::isnan (FastMath::exp (std::nanf (""))));
}
