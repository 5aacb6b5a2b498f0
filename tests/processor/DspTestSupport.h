#pragma once

#include "processor/dsp/Filters.h"

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace dsptest
{
constexpr double pi = 3.141592653589793;

inline std::complex<double> zInverse (double frequencyHz, double sampleRate)
{
    return std::polar (1.0, -2.0 * pi * frequencyHz / sampleRate);
}

/** Frequency response of a biquad, evaluated from its coefficients. */
inline std::complex<double> response (const Biquad& q, double frequencyHz, double sampleRate)
{
    const auto z1 = zInverse (frequencyHz, sampleRate);
    return (q.b0 + q.b1 * z1 + q.b2 * z1 * z1) / (1.0 + q.a1 * z1 + q.a2 * z1 * z1);
}

/** Frequency response of the one-pole low-pass s += (x - s) c, and of its high-pass x - s. */
inline std::complex<double> onePoleLowPass (double c, double frequencyHz, double sampleRate)
{
    return c / (1.0 - (1.0 - c) * zInverse (frequencyHz, sampleRate));
}

inline std::complex<double> onePoleHighPass (double c, double frequencyHz, double sampleRate)
{
    return 1.0 - onePoleLowPass (c, frequencyHz, sampleRate);
}

// The cookbook sections are bilinear transforms of analog prototypes, prewarped so that
// the digital centre frequency lands on the analog one: H(e^jw) = Ha(j tan(w/2) / tan(w0/2)).
// Peaking and shelf gains use A = 10^(gainDb / 20), i.e. twice gainDb at the centre.
inline std::complex<double> cookbookClosedForm (int type, double f0, double f, double sampleRate, double q, double gainDb)
{
    const std::complex<double> s { 0.0, std::tan (pi * f / sampleRate) / std::tan (pi * f0 / sampleRate) };
    const double A = std::pow (10.0, gainDb / 20.0);
    const auto den = s * s + s / q + 1.0;
    switch (type)
    {
        case cookbookLowPass: return 1.0 / den;
        case cookbookHighPass: return s * s / den;
        case cookbookBandPassSkirt: return s / den;
        case cookbookBandPassPeak: return (s / q) / den;
        case cookbookNotch: return (s * s + 1.0) / den;
        case cookbookAllPass: return (s * s - s / q + 1.0) / den;
        case cookbookPeaking: return (s * s + s * (A / q) + 1.0) / (s * s + s / (A * q) + 1.0);
        case cookbookLowShelf:
            return A * (s * s + std::sqrt (A) / q * s + A) / (A * s * s + std::sqrt (A) / q * s + 1.0);
        case cookbookHighShelf:
            return A * (A * s * s + std::sqrt (A) / q * s + 1.0) / (s * s + std::sqrt (A) / q * s + A);
        default: return 1.0;
    }
}

/** The Q that a bandwidth in octaves stands for at f0 (alpha = sin w0 / (2 Q)). */
inline double qForBandwidth (double f0, double sampleRate, double octaves)
{
    const double w0 = 2.0 * pi * f0 / sampleRate;
    const double alpha = std::sin (w0) * std::sinh (std::log (2.0) / 2.0 * octaves * w0 / std::sin (w0));
    return std::sin (w0) / (2.0 * alpha);
}

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }

/** Steady-state gain of a per-sample process for a sine: settles for settleSeconds, then
    measures the fundamental's amplitude by correlation over a whole number of cycles. */
inline double sineGain (const std::function<double (double)>& process, double frequencyHz,
                        double sampleRate, double settleSeconds = 1.0)
{
    const double w = 2.0 * pi * frequencyHz / sampleRate;
    const auto settle = static_cast<long> (settleSeconds * sampleRate);
    long n = 0;
    for (; n < settle; ++n)
        process (std::sin (w * n));

    const double cycles = std::max (20.0, std::ceil (0.5 * frequencyHz));
    const auto count = static_cast<long> (std::lround (cycles * sampleRate / frequencyHz));
    double re = 0.0, im = 0.0;
    for (long i = 0; i < count; ++i, ++n)
    {
        const double y = process (std::sin (w * n));
        re += y * std::cos (w * n);
        im += y * std::sin (w * n);
    }
    return 2.0 * std::hypot (re, im) / static_cast<double> (count);
}
} // namespace dsptest
