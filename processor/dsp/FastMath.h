#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

/** Single-precision natural logarithm and exponential without a library call, for loops
    that run them every sample: inline, free of branches in the common case, so the compiler
    can keep a loop's state in registers. Computed in double precision, with errors far
    below a float's last digit, so the results are the correctly rounded floats but for
    rare ties. */
namespace FastMath
{
/** ln x; -inf for 0, NaN for negative x or NaN, inf for inf. */
inline float log (float x) noexcept
{
    if (! (x > 0.0f) || x == std::numeric_limits<float>::infinity())
        return x == 0.0f ? -std::numeric_limits<float>::infinity() : (x > 0.0f ? x : std::numeric_limits<float>::quiet_NaN());

    // x = m * 2^e with m in [sqrt 0.5, sqrt 2); ln m = 2 atanh s with s = (m - 1) / (m + 1).
    const double d = x;
    std::uint64_t bits;
    std::memcpy (&bits, &d, sizeof bits);
    int e = static_cast<int> ((bits >> 52) & 0x7ff) - 1023;
    bits = (bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
    double m;
    std::memcpy (&m, &bits, sizeof m);
    if (m > 1.4142135623730951)
    {
        m *= 0.5;
        ++e;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    const double series = 1.0 + s2 * (1.0 / 3 + s2 * (1.0 / 5 + s2 * (1.0 / 7 + s2 * (1.0 / 9 + s2 * (1.0 / 11 + s2 * (1.0 / 13))))));
    return static_cast<float> (e * 0.6931471805599453 + 2.0 * s * series);
}

/** e^x; 0 below the float range, inf above it, NaN for NaN. */
inline float exp (float x) noexcept
{
    if (! (x > -104.0f))
        return x == x ? 0.0f : x;
    if (x > 89.0f)
        return std::numeric_limits<float>::infinity();

    // e^x = 2^n e^r with n the nearest integer to x / ln 2 and |r| <= ln 2 / 2.
    const double t = static_cast<double> (x) * 1.4426950408889634;
    const double n = std::floor (t + 0.5);
    const double r = (t - n) * 0.6931471805599453;
    const double p = 1.0 + r * (1.0 + r * (1.0 / 2 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720 + r * (1.0 / 5040 + r * (1.0 / 40320))))))));
    const std::uint64_t bits = static_cast<std::uint64_t> (static_cast<std::int64_t> (n) + 1023) << 52;
    double scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return static_cast<float> (p * scale);
}
} // namespace FastMath
