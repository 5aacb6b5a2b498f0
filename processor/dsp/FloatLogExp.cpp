/*
 * Turns levels into gains for the dynamic EQ in place, using inline single-precision logarithm and
 * exponential steps built on a 16-point log table and a 32-entry exponent table.
 * FloatLogExp::levelGains takes the levels four at a time through fourLevelGains, which runs those
 * steps in AVX2 lanes. When a level that needs them is out of their range, that group is redone
 * one level at a time by levelGain, which hands such levels to std::log and std::exp. The copies
 * are built only for glibc on x86, and the processor check runs once at load. Elsewhere
 * available() is false and levelGains does nothing.
 */
#include "processor/dsp/FloatLogExp.h"

#include "processor/Decibels.h"

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
// Read once when the library loads: no block pays for the question.
const bool libraryPathsKnown = [] {
    // This must come before __builtin_cpu_supports here, because the check runs during static
    // initialisation, possibly before the runtime has filled in its processor data.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("fma") && __builtin_cpu_supports ("avx2");
}();
// Builds the inline copies and the real levelGains below. Without this macro, levelGains is the
// empty version at the end of the file.
#define OXLO_FLOAT_LOG_EXP 1
#else
const bool libraryPathsKnown = false;
#endif
} // namespace

bool FloatLogExp::available() noexcept
{
    return libraryPathsKnown;
}

#ifdef OXLO_FLOAT_LOG_EXP
namespace
{
// memcpy reinterprets the bits without breaking aliasing rules. These four helpers convert between
// a float or double and its raw bit pattern.
std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t u;
    std::memcpy (&u, &x, sizeof u);
    return u;
}

float floatOf (std::uint32_t u) noexcept
{
    float x;
    std::memcpy (&x, &u, sizeof x);
    return x;
}

std::uint64_t bitsOf (double x) noexcept
{
    std::uint64_t u;
    std::memcpy (&u, &x, sizeof u);
    return u;
}

double doubleOf (std::uint64_t u) noexcept
{
    double x;
    std::memcpy (&x, &u, sizeof x);
    return x;
}

// The library's tables and polynomials. The logarithm: x = 2^k z with z near c, one of 16
// points around 1, ln x = k ln 2 + ln c + ln (z / c), the last a cubic in r = z / c - 1.
struct LogPoint
{
    double invc, logc;
};

constexpr LogPoint logPoints[16] = {
    { 0x1.661ec79f8f3bep+0, -0x1.57bf7808caadep-2 }, { 0x1.571ed4aaf883dp+0, -0x1.2bef0a7c06ddbp-2 },
    { 0x1.49539f0f010b0p+0, -0x1.01eae7f513a67p-2 }, { 0x1.3c995b0b80385p+0, -0x1.b31d8a68224e9p-3 },
    { 0x1.30d190c8864a5p+0, -0x1.6574f0ac07758p-3 }, { 0x1.25e227b0b8ea0p+0, -0x1.1aa2bc79c8100p-3 },
    { 0x1.1bb4a4a1a343fp+0, -0x1.a4e76ce8c0e5ep-4 }, { 0x1.12358f08ae5bap+0, -0x1.1973c5a611cccp-4 },
    { 0x1.0953f419900a7p+0, -0x1.252f438e10c1ep-5 }, { 0x1.0000000000000p+0, 0x0.0p+0 },
    { 0x1.e608cfd9a47acp-1, 0x1.aa5aa5df25984p-5 },  { 0x1.ca4b31f026aa0p-1, 0x1.c5e53aa362eb4p-4 },
    { 0x1.b2036576afce6p-1, 0x1.526e57720db08p-3 },  { 0x1.9c2d163a1aa2dp-1, 0x1.bc2860d224770p-3 },
    { 0x1.886e6037841edp-1, 0x1.1058bc8a07ee1p-2 },  { 0x1.767dcf5534862p-1, 0x1.4043057b6ee09p-2 },
};
constexpr double ln2 = 0x1.62e42fefa39efp-1;
constexpr double logPoly[3] = { -0x1.00ea348b88334p-2, 0x1.5575b0be00b6ap-2, -0x1.ffffef20a4123p-2 };

// The exponential: e^x = 2^(k / 32) 2^(r / 32), k whole, the first from a table of 2^(j / 32)
// with its exponent bits taken out, the second a cubic in r.
constexpr std::uint64_t expPoints[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b,
    0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb,
    0x3feedea64c123422, 0x3feece086061892d, 0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429,
    0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d, 0x3feee89f995ad3ad,
    0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
    0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
};
constexpr double thirtyTwoOverLn2 = 0x1.71547652b82fep+5;
constexpr double expPoly[3] = { 0x1.c6af84b912394p-20, 0x1.ebfce50fac4f3p-13, 0x1.62e42ff0c52d6p-6 };
constexpr double roundingShift = 0x1.8p+52; // adding it rounds to a whole number, kept in the low bits

// Every multiply-add below is written as std::fma where the library fuses it and nowhere
// else, so the file is built without contraction (see CMakeLists.txt).

// logf for a positive normal x other than 1; other inputs are the library's.
[[gnu::target ("fma,avx2"), gnu::always_inline]] inline float logOf (std::uint32_t ix) noexcept
{
    // Subtracting the constant and shifting arithmetically leaves the power of two in k, negative
    // below the reference point, and four bits above the mantissa's top that pick the table point.
    // Taking the same exponent bits out of ix gives z, so x = 2^k z.
    const std::uint32_t tmp = ix - 0x3f330000u;
    const int i = static_cast<int> ((tmp >> 19) & 15u);
    const int k = static_cast<std::int32_t> (tmp) >> 23;
    const std::uint32_t iz = ix - (tmp & 0xff800000u);
    const double y0 = std::fma (static_cast<double> (k), ln2, logPoints[i].logc);
    // r = z / c - 1 is formed with the stored 1 / c in one fused step, so no division is needed.
    const double r = std::fma (static_cast<double> (floatOf (iz)), logPoints[i].invc, -1.0);
    const double r2 = r * r;
    // Builds y = p2 + p1 r + p0 r^2, and the last line forms r + y0 + r^2 y in double, rounding to
    // float only once at the end.
    double y = std::fma (r, logPoly[1], logPoly[2]);
    y = std::fma (r2, logPoly[0], y);
    return static_cast<float> (std::fma (r2, y, r + y0));
}

// expf for |x| below 2^43 and above the library's special range (see inExpRange).
[[gnu::target ("fma,avx2"), gnu::always_inline]] inline float expOf (float x) noexcept
{
    const double xd = x;
    // Adding the shift leaves round (x * 32 / ln 2) in the low mantissa bits of shifted.
    // Subtracting it again gives that whole number as kd, and r is what remains of x * 32 / ln 2.
    const double shifted = std::fma (thirtyTwoOverLn2, xd, roundingShift);
    const std::uint64_t ki = bitsOf (shifted);
    const double kd = shifted - roundingShift;
    const double r = std::fma (thirtyTwoOverLn2, xd, -kd);
    // The low five bits of ki pick 2^(j / 32) from the table. Shifting ki left by 47 moves its
    // remaining bits, the whole part of k / 32, into the exponent field, so the integer add scales
    // the entry by that power of two.
    const double s = doubleOf (expPoints[ki & 31u] + (ki << 47));
    const double z = std::fma (r, expPoly[0], expPoly[1]);
    const double r2 = r * r;
    const double y = std::fma (r, expPoly[2], 1.0);
    // Computes 1 + c2 r + r^2 (c1 + c0 r), scales it by s, and rounds to float once.
    return static_cast<float> (std::fma (z, r2, y) * s);
}

bool inLogRange (std::uint32_t ix) noexcept
{
    // One unsigned comparison covers both bounds, because patterns below the lower one wrap around
    // to large values and fail. Zero, subnormals, infinity, NaN, negative patterns and exactly 1
    // therefore go to the library.
    return ix - 0x00800000u < 0x7f800000u - 0x00800000u && ix != 0x3f800000u;
}

bool inExpRange (float x) noexcept
{
    // The mask drops the sign bit, so both signs are tested by magnitude.
    return ((bitsOf (x) >> 20) & 0x7ffu) < 0x42bu; // |x| below 88
}


[[gnu::target ("fma,avx2")]] double levelGain (double envelope, double thresholdDb, double slope, double quietBelow) noexcept
{
    double gain = 1.0;
    // The comparison is negated so that a NaN envelope counts as loud, matching _CMP_NLT_UQ in
    // fourLevelGains.
    if (! (envelope < quietBelow))
    {
        // The level is rounded to float and its sign dropped before the logarithm. A zero level
        // gives minus infinity through std::log, which is never above the threshold, so its gain
        // stays 1.
        const std::uint32_t ix = bitsOf (std::abs (static_cast<float> (envelope)));
        const float decibels = (inLogRange (ix) ? logOf (ix) : std::log (floatOf (ix))) * 8.685889f;
        if (decibels > thresholdDb)
        {
            // The difference and product are taken in double and rounded to float before the float
            // multiply. fourLevelGains rounds at the same points.
            const float exponent = static_cast<float> ((decibels - thresholdDb) * slope) * 0.115129255f;
            gain = inExpRange (exponent) ? expOf (exponent) : std::exp (exponent);
        }
    }
    // Matches the vector path, which clears the sign bit of each gain.
    return std::abs (gain);
}

// Four levels at once, lane for lane the steps of logOf and expOf. Returns false, leaving
// out untouched, when a level that needs them is outside their range.
[[gnu::target ("fma,avx2")]] bool fourLevelGains (const double* levels, double* out, __m256d threshold, __m256d slope,
                                                  __m256d quietBelow) noexcept
{
    const __m256d envelope = _mm256_loadu_pd (levels);
    // Unordered comparisons count as loud here, as they do in levelGain.
    const int loud = _mm256_movemask_pd (_mm256_cmp_pd (envelope, quietBelow, _CMP_NLT_UQ));
    if (loud == 0)
    {
        _mm256_storeu_pd (out, _mm256_set1_pd (1.0));
        return true;
    }

    // logf
    const __m128i ix = _mm_and_si128 (_mm_castps_si128 (_mm256_cvtpd_ps (envelope)), _mm_set1_epi32 (0x7fffffff));
    // Signed compares are enough because the sign bit is already cleared. A lane is in range when
    // it holds a normal float other than 1.
    const __m128i logInRange = _mm_andnot_si128 (_mm_cmpeq_epi32 (ix, _mm_set1_epi32 (0x3f800000)),
                                                 _mm_and_si128 (_mm_cmpgt_epi32 (ix, _mm_set1_epi32 (0x007fffff)),
                                                                _mm_cmpgt_epi32 (_mm_set1_epi32 (0x7f800000), ix)));
    // Only loud lanes can refuse the group; out-of-range quiet lanes are computed and then thrown
    // away. Returning before any store leaves the input intact for the scalar retry, which matters
    // because levelGains passes the same array as input and output.
    if ((loud & ~_mm_movemask_ps (_mm_castsi128_ps (logInRange))) != 0)
        return false;
    const __m128i tmp = _mm_sub_epi32 (ix, _mm_set1_epi32 (0x3f330000));
    // Each LogPoint is two doubles, 16 bytes, so the index shifted by four is a byte offset. The
    // gathers use scale 1, and logc is read from one double further on.
    const __m128i point = _mm_slli_epi32 (_mm_and_si128 (_mm_srli_epi32 (tmp, 19), _mm_set1_epi32 (15)), 4); // byte offset
    const __m256d k = _mm256_cvtepi32_pd (_mm_srai_epi32 (tmp, 23));
    const __m128i iz = _mm_sub_epi32 (ix, _mm_and_si128 (tmp, _mm_set1_epi32 (static_cast<int> (0xff800000u))));
    const auto* table = reinterpret_cast<const double*> (logPoints);
    const __m256d all = _mm256_castsi256_pd (_mm256_set1_epi64x (-1)); // the masked form: no undefined start value
    const __m256d invc = _mm256_mask_i32gather_pd (_mm256_setzero_pd(), table, point, all, 1);
    const __m256d logc = _mm256_mask_i32gather_pd (_mm256_setzero_pd(), table + 1, point, all, 1);
    const __m256d y0 = _mm256_fmadd_pd (k, _mm256_set1_pd (ln2), logc);
    const __m256d r = _mm256_fmadd_pd (_mm256_cvtps_pd (_mm_castsi128_ps (iz)), invc, _mm256_set1_pd (-1.0));
    const __m256d r2 = _mm256_mul_pd (r, r);
    __m256d y = _mm256_fmadd_pd (r, _mm256_set1_pd (logPoly[1]), _mm256_set1_pd (logPoly[2]));
    y = _mm256_fmadd_pd (r2, _mm256_set1_pd (logPoly[0]), y);
    y = _mm256_fmadd_pd (r2, y, _mm256_add_pd (r, y0));
    // Rounded to float before the float multiply, as in the scalar path, which multiplies logOf's
    // float result.
    const __m256d decibels = _mm256_cvtps_pd (_mm_mul_ps (_mm256_cvtpd_ps (y), _mm_set1_ps (8.685889f)));

    // Lanes that are not loud, or not above the threshold, keep a gain of 1 and are left out of
    // the range check below.
    const int reducing = loud & _mm256_movemask_pd (_mm256_cmp_pd (decibels, threshold, _CMP_GT_OQ));
    if (reducing == 0)
    {
        _mm256_storeu_pd (out, _mm256_set1_pd (1.0));
        return true;
    }

    // expf
    const __m128 exponent = _mm_mul_ps (_mm256_cvtpd_ps (_mm256_mul_pd (_mm256_sub_pd (decibels, threshold), slope)),
                                        _mm_set1_ps (0.115129255f));
    const __m128i top = _mm_and_si128 (_mm_castps_si128 (exponent), _mm_set1_epi32 (0x7ff00000));
    // This is the same test as inExpRange: with the sign masked off, the top bits of every
    // reducing lane must be below the bound.
    if ((reducing & ~_mm_movemask_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 (_mm_set1_epi32 (0x42b00000), top)))) != 0)
        return false;
    const __m256d xd = _mm256_cvtps_pd (exponent);
    const __m256d scale = _mm256_set1_pd (thirtyTwoOverLn2), shift = _mm256_set1_pd (roundingShift);
    // The lane-for-lane steps of expOf: ki holds the rounded multiple, er the remainder, and t the
    // scaled table entry.
    const __m256d shifted = _mm256_fmadd_pd (scale, xd, shift);
    const __m256i ki = _mm256_castpd_si256 (shifted);
    const __m256d kd = _mm256_sub_pd (shifted, shift);
    const __m256d er = _mm256_fmsub_pd (scale, xd, kd);
    const __m256i t = _mm256_add_epi64 (
        _mm256_i64gather_epi64 (reinterpret_cast<const long long*> (expPoints), _mm256_and_si256 (ki, _mm256_set1_epi64x (31)), 8),
        _mm256_slli_epi64 (ki, 47));
    const __m256d z = _mm256_fmadd_pd (er, _mm256_set1_pd (expPoly[0]), _mm256_set1_pd (expPoly[1]));
    const __m256d er2 = _mm256_mul_pd (er, er);
    const __m256d ey = _mm256_fmadd_pd (er, _mm256_set1_pd (expPoly[2]), _mm256_set1_pd (1.0));
    const __m256d e = _mm256_mul_pd (_mm256_fmadd_pd (z, er2, ey), _mm256_castsi256_pd (t));
    // Rounds to float and back, as expOf returns a float, then clears the sign bit as std::abs
    // does in levelGain.
    const __m256d gain = _mm256_andnot_pd (_mm256_set1_pd (-0.0), _mm256_cvtps_pd (_mm256_cvtpd_ps (e)));

    // Turns the four-bit reducing mask into all-ones or all-zero 64-bit lanes by testing each
    // lane's bit, so the blend keeps 1.0 everywhere else.
    const __m256i reducingLanes = _mm256_cmpgt_epi64 (
        _mm256_and_si256 (_mm256_set1_epi64x (reducing), _mm256_setr_epi64x (1, 2, 4, 8)), _mm256_setzero_si256());
    _mm256_storeu_pd (out, _mm256_blendv_pd (_mm256_set1_pd (1.0), gain, _mm256_castsi256_pd (reducingLanes)));
    return true;
}
} // namespace

[[gnu::target ("fma,avx2")]] void FloatLogExp::levelGains (double* levels, int count, double thresholdDb, double slope,
                                                           double quietBelow) noexcept
{
    const __m256d threshold = _mm256_set1_pd (thresholdDb), slopes = _mm256_set1_pd (slope), quiet = _mm256_set1_pd (quietBelow);
    int i = 0;
    // Groups of four run in the lanes. A group refused by fourLevelGains is redone level by level
    // from its untouched values, and the last count % 4 levels always go the scalar way. A count
    // of zero or less changes nothing.
    for (; i + 4 <= count; i += 4)
        if (! fourLevelGains (levels + i, levels + i, threshold, slopes, quiet))
            for (int j = i; j < i + 4; ++j)
                levels[j] = levelGain (levels[j], thresholdDb, slope, quietBelow);
    for (; i < count; ++i)
        levels[i] = levelGain (levels[i], thresholdDb, slope, quietBelow);
}
#else
// Leaves the levels unchanged. The header allows this function only where available() holds.
void FloatLogExp::levelGains (double*, int, double, double, double) noexcept {}
#endif
