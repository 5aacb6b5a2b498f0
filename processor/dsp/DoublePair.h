#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

/** Two doubles in one SSE2 register: the two channels of a stereo signal, or any two
    signals whose recursions share their coefficients, step through the same arithmetic
    with one instruction per operation. Each lane is rounded exactly as the scalar
    operation rounds it (SSE2 has no fused multiply-add), so a loop over pairs gives the
    samples of the scalar loop bit for bit. Lane 0 is the first (left) signal. */
struct DoublePair
{
    __m128d v;

    DoublePair() noexcept = default; // uninitialised, as a double; DoublePair {} is zero
    explicit DoublePair (__m128d lanes) noexcept : v (lanes) {}
    explicit DoublePair (double both) noexcept : v (_mm_set1_pd (both)) {}
    DoublePair (double first, double second) noexcept : v (_mm_set_pd (second, first)) {}

    double first() const noexcept { return _mm_cvtsd_f64 (v); }
    double second() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
};

inline DoublePair operator+ (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_add_pd (a.v, b.v)); }
inline DoublePair operator- (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_sub_pd (a.v, b.v)); }
inline DoublePair operator* (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_mul_pd (a.v, b.v)); }
inline DoublePair operator/ (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_div_pd (a.v, b.v)); }

/** The operations the DSP loops use, for a plain double and for a pair alike, so that one
    template serves one signal or two. max and min behave as std::max and std::min in each
    lane, NaN and signed zeros included. */
namespace lanes
{
inline double max (double a, double b) noexcept { return std::max (a, b); }
inline double min (double a, double b) noexcept { return std::min (a, b); }
inline double abs (double a) noexcept { return std::abs (a); }
inline double sqrt (double a) noexcept { return std::sqrt (a); }

// std::max (a, b) is (a < b ? b : a), which is maxpd with the operands swapped.
inline DoublePair max (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_max_pd (b.v, a.v)); }
inline DoublePair min (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_min_pd (b.v, a.v)); }
inline DoublePair abs (DoublePair a) noexcept { return DoublePair (_mm_andnot_pd (_mm_set1_pd (-0.0), a.v)); }
inline DoublePair sqrt (DoublePair a) noexcept { return DoublePair (_mm_sqrt_pd (a.v)); }

/** A value of the type with the given lanes (a double keeps the first). */
template <typename Value>
Value make (double first, double second) noexcept;

template <>
inline double make<double> (double first, double) noexcept { return first; }

template <>
inline DoublePair make<DoublePair> (double first, double second) noexcept { return { first, second }; }

/** Lane k (0 or 1) of a value; a double has lane 0 only. */
inline double get (double value, int) noexcept { return value; }
inline double get (DoublePair value, int k) noexcept { return k == 0 ? value.first() : value.second(); }

/** Bit k set where lane k of a is not <= b: above it, or NaN. */
inline int above (double a, double b) noexcept { return ! (a <= b) ? 1 : 0; }
inline int above (DoublePair a, DoublePair b) noexcept { return _mm_movemask_pd (_mm_cmpnle_pd (a.v, b.v)); }

/** Bit k set where lane k of a != b (NaN differs from everything, as with !=). */
inline int differ (DoublePair a, DoublePair b) noexcept { return _mm_movemask_pd (_mm_cmpneq_pd (a.v, b.v)); }

/** a with the lanes whose bit is set in mask replaced by 0. */
inline double zeroed (double a, int mask) noexcept { return (mask & 1) != 0 ? 0.0 : a; }
inline DoublePair zeroed (DoublePair a, int mask) noexcept
{
    const __m128d keep = _mm_castsi128_pd (_mm_set_epi64x ((mask & 2) != 0 ? 0 : -1, (mask & 1) != 0 ? 0 : -1));
    return DoublePair (_mm_and_pd (a.v, keep));
}
} // namespace lanes
