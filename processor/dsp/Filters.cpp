#include "processor/dsp/Filters.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;

// The mode is chosen once per block; the loop body is the per-sample update of that mode,
// with the channels side by side so that their recursions overlap.
template <int numChannels, typename Sample, typename Step>
void runOnePole (double* state, Sample* const* data, int numSamples, Step step) noexcept
{
    double s[numChannels];
    for (int c = 0; c < numChannels; ++c)
        s[c] = state[c];
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            Sample* d = data[c] + i;
            d[0] = static_cast<Sample> (step (s[c], static_cast<double> (d[0])));
            d[1] = static_cast<Sample> (step (s[c], static_cast<double> (d[1])));
            d[2] = static_cast<Sample> (step (s[c], static_cast<double> (d[2])));
            d[3] = static_cast<Sample> (step (s[c], static_cast<double> (d[3])));
        }
    }
    for (; i < numSamples; ++i)
        for (int c = 0; c < numChannels; ++c)
            data[c][i] = static_cast<Sample> (step (s[c], static_cast<double> (data[c][i])));
    for (int c = 0; c < numChannels; ++c)
        state[c] = s[c];
}

template <int numChannels, typename Sample>
void onePoleChannels (OnePoleFilter& f, Sample* const* data, int numSamples) noexcept
{
    const double c = f.coefficient;
    const double g = f.gain;
    switch (f.mode)
    {
        case OnePoleFilter::lowPass:
            runOnePole<numChannels> (f.state, data, numSamples, [c] (double& s, double x) { s += (x - s) * c; return s; });
            break;
        case OnePoleFilter::highPass:
            runOnePole<numChannels> (f.state, data, numSamples, [c] (double& s, double x) { s += (x - s) * c; return x - s; });
            break;
        case OnePoleFilter::difference:
            runOnePole<numChannels> (f.state, data, numSamples, [c] (double& s, double x) { s += (x - s) * c; return s - (x - s); });
            break;
        case OnePoleFilter::lowShelf:
            runOnePole<numChannels> (f.state, data, numSamples, [c, g] (double& s, double x) { s += (x - s) * c; return x + g * s; });
            break;
        case OnePoleFilter::highShelf:
            runOnePole<numChannels> (f.state, data, numSamples, [c, g] (double& s, double x) { s += (x - s) * c; return x + g * (x - s); });
            break;
        case OnePoleFilter::leakyIntegrator:
            runOnePole<numChannels> (f.state, data, numSamples, [c] (double& s, double x) { s = (x + s) * c; return s; });
            break;
        default:
            break;
    }
}

template <typename Sample>
void onePoleBlock (OnePoleFilter& f, Sample* const* channels, int numChannels, int numSamples) noexcept
{
    if (numChannels == 1)
        onePoleChannels<1> (f, channels, numSamples);
    else if (numChannels >= 2)
        onePoleChannels<2> (f, channels, numSamples);
}

// Unrolled by four: the recursion is serial, but the unrolled body keeps the last inputs
// and outputs in registers instead of shifting them every sample, and the channels run
// side by side so that their independent recursions overlap. Every output is the same
// expression as in processSample, so both paths give identical samples.
template <int numChannels, typename Sample>
void biquadChannels (const Biquad& q, Biquad::State* states, Sample* const* data, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    const double b0 = q.b0, b1 = q.b1, b2 = q.b2, a1 = q.a1, a2 = q.a2;
    double x1[numChannels], x2[numChannels], y1[numChannels], y2[numChannels];
    for (int c = 0; c < numChannels; ++c)
    {
        x1[c] = states[c].x1;
        x2[c] = states[c].x2;
        y1[c] = states[c].y1;
        y2[c] = states[c].y2;
    }

    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            Sample* d = data[c] + i;
            const double in0 = d[0];
            const double out0 = b0 * in0 + b1 * x1[c] + b2 * x2[c] - a1 * y1[c] - a2 * y2[c];
            const double in1 = d[1];
            const double out1 = b0 * in1 + b1 * in0 + b2 * x1[c] - a1 * out0 - a2 * y1[c];
            const double in2 = d[2];
            const double out2 = b0 * in2 + b1 * in1 + b2 * in0 - a1 * out1 - a2 * out0;
            const double in3 = d[3];
            const double out3 = b0 * in3 + b1 * in2 + b2 * in1 - a1 * out2 - a2 * out1;
            d[0] = static_cast<Sample> (out0);
            d[1] = static_cast<Sample> (out1);
            d[2] = static_cast<Sample> (out2);
            d[3] = static_cast<Sample> (out3);
            x2[c] = in2;
            x1[c] = in3;
            y2[c] = out2;
            y1[c] = out3;
        }
    }
    for (; i < numSamples; ++i)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            const double in = data[c][i];
            const double out = b0 * in + b1 * x1[c] + b2 * x2[c] - a1 * y1[c] - a2 * y2[c];
            data[c][i] = static_cast<Sample> (out);
            x2[c] = x1[c];
            x1[c] = in;
            y2[c] = y1[c];
            y1[c] = out;
        }
    }

    for (int c = 0; c < numChannels; ++c)
    {
        states[c].x0 = states[c].x1 = x1[c];
        states[c].x2 = x2[c];
        states[c].y0 = states[c].y1 = y1[c];
        states[c].y2 = y2[c];
    }
}

template <typename Sample>
void biquadBlock (Biquad& q, Sample* const* channels, int numChannels, int numSamples) noexcept
{
    if (numChannels == 1)
        biquadChannels<1> (q, q.states, channels, numSamples);
    else if (numChannels >= 2)
        biquadChannels<2> (q, q.states, channels, numSamples);
}
} // namespace

double onePoleCoefficient (double frequencyHz, double sampleRateHz) noexcept
{
    return std::tan (1.0 / (1.0 + sampleRateHz / (2.0 * pi * frequencyHz)));
}

void OnePoleFilter::setup (std::uint8_t newMode, double frequencyHz, double sampleRateHz) noexcept
{
    mode = newMode;
    sampleRate = sampleRateHz;
    coefficient = onePoleCoefficient (frequencyHz, sampleRateHz);
    gain = 0.0;
}

double OnePoleFilter::processSample (double x, int channel) noexcept
{
    double& s = state[channel];
    switch (mode)
    {
        case lowPass: s += (x - s) * coefficient; return s;
        case highPass: s += (x - s) * coefficient; return x - s;
        case difference: s += (x - s) * coefficient; return s - (x - s);
        case lowShelf: s += (x - s) * coefficient; return x + gain * s;
        case highShelf: s += (x - s) * coefficient; return x + gain * (x - s);
        case leakyIntegrator: s = (x + s) * coefficient; return s;
        default: return x;
    }
}

void OnePoleFilter::processBlock (float* const* channels, int numChannels, int numSamples) noexcept
{
    onePoleBlock (*this, channels, numChannels, numSamples);
}

void OnePoleFilter::processBlock (double* const* channels, int numChannels, int numSamples) noexcept
{
    onePoleBlock (*this, channels, numChannels, numSamples);
}

void Biquad::processBlock (float* const* channels, int numChannels, int numSamples) noexcept
{
    biquadBlock (*this, channels, numChannels, numSamples);
}

void Biquad::processBlock (double* const* channels, int numChannels, int numSamples) noexcept
{
    biquadBlock (*this, channels, numChannels, numSamples);
}

namespace
{
// How fast the free oscillation of a section's poles turns, and how long they hold it.
//
// The rate is half |1 - p^2| for a pole p of the pair (complex poles), or the root of the
// product over both (real poles), (1 + a1 + a2) (1 - a1 + a2) = |1 - p|^2 |1 + p|^2: the pole
// angle near z = 1, the distance to z = -1 near Nyquist. That measures poles lying together
// near one end of the band, where the oscillation turns slowly. A design at or next to half
// the rate (or, its bandwidth outgrowing the band, next to a multiple of it) has its poles at
// both ends instead, one near z = 1 and one near z = -1. The product vanishes with them (to
// 1e-15 and below), yet the free output is then two modes that each just hold or alternate,
// whose step from one sample to the next is as large as their value: measured against the
// product, that step would be an oscillation of untold amplitude, and carried over to the next
// design it would be one. So the rate is at least half the distance between the poles, which
// is such two modes' step; it is never more than the product's measure for a complex pair
// (their imaginary part), and about 1 for poles at both ends.
//
// Those two modes also hardly decay (at half the rate itself, never), and at rest the input
// builds next to nothing up in them: the section's zeros sit at or next to them, or they
// gather the input over as long as they hold it, and the design passes next to nothing. An
// oscillation carried into them would hang on as a tone at half the rate or an offset long
// after the signal has stopped. The product's measure against half the distance tells such
// poles apart: 1 or more for poles that lie together, 0.065 at the least for any design the
// stages make at 44.1 kHz and above (the mono maker at 20 kHz), under a tenth for a band that
// outgrew the rate, whose poles sit at both ends a 250th inside the unit circle. A design
// keeps a carried oscillation in full down to keepAll, and below in proportion to the square
// of it.
struct PoleRates
{
    double product = 0.0;      // the product's measure (0 for a product rounded below zero)
    double halfDistance = 0.0; // half the distance between the poles

    explicit PoleRates (const BiquadCoefficients& c) noexcept
        : product (0.5 * std::sqrt (std::max ((1.0 + c.a1 + c.a2) * (1.0 - c.a1 + c.a2), 0.0))),
          halfDistance (std::sqrt (std::abs (0.25 * c.a1 * c.a1 - c.a2)))
    {
    }

    double natural() const noexcept { return std::max (product, halfDistance); }

    double keptShare() const noexcept
    {
        constexpr double keepAll = 0.03;
        const double share = product / (keepAll * halfDistance);
        return share >= 1.0 ? 1.0 : share * share;
    }
};

// The free oscillation's first two outputs as linear forms of (x1, x2, y1, y2): the outputs
// with the input silent, y = b1 x1 + b2 x2 - a1 y1 - a2 y2 and then b2 x1 - a1 y - a2 y1.
struct FreeOutputs
{
    double first[4], second[4];

    explicit FreeOutputs (const BiquadCoefficients& c) noexcept
        : first { c.b1, c.b2, -c.a1, -c.a2 },
          second { c.b2 - c.a1 * c.b1, -c.a1 * c.b2, c.a1 * c.a1 - c.a2, c.a1 * c.a2 }
    {
    }
};

double dot (const double (&a)[4], const double (&b)[4]) noexcept
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// carryStateOver for one pair of designs: what depends on the coefficients alone is made once
// and serves every state carried between them.
class StateCarry
{
public:
    StateCarry (const BiquadCoefficients& from, const BiquadCoefficients& to) noexcept
        : before (from), after (to)
    {
        const PoleRates poles (to);
        rateFrom = PoleRates (from).natural();
        rateTo = poles.natural();
        kept = poles.keptShare();
        meanFrom = -0.5 * from.a1;
        meanTo = -0.5 * to.a1;
        g00 = dot (after.first, after.first);
        g01 = dot (after.first, after.second);
        g11 = dot (after.second, after.second);
        det = g00 * g11 - g01 * g01;
        // A first-order section (one made at a multiple of half the rate) has one free output
        // to give, its first.
        firstOrder = to.b2 == 0.0 && to.a2 == 0.0;
        // Nothing to carry for poles on the unit circle.
        valid = rateFrom > 0.0 && rateTo > 0.0 && std::isfinite (rateTo) && (firstOrder ? g00 > 0.0 : det > 1e-12 * g00 * g11);
    }

    void apply (double& x1, double& x2, double& y1, double& y2) const noexcept
    {
        if (! valid)
            return;

        const double v[4] = { x1, x2, y1, y2 };
        // The oscillation: its value and its step against the poles' mean, over their rate.
        const double value = dot (before.first, v);
        const double slope = (meanFrom * value - dot (before.second, v)) / rateFrom;
        const double wanted[2] = { kept * value, kept * (meanTo * value - rateTo * slope) };

        // The least change of v that gives the new coefficients these two outputs.
        const double e0 = wanted[0] - dot (after.first, v), e1 = wanted[1] - dot (after.second, v);
        const double l0 = firstOrder ? e0 / g00 : (g11 * e0 - g01 * e1) / det;
        const double l1 = firstOrder ? 0.0 : (g00 * e1 - g01 * e0) / det;
        double w[4];
        for (int i = 0; i < 4; ++i)
        {
            w[i] = v[i] + after.first[i] * l0 + after.second[i] * l1;
            if (! std::isfinite (w[i]))
                return;
        }
        x1 = w[0];
        x2 = w[1];
        y1 = w[2];
        y2 = w[3];
    }

private:
    FreeOutputs before, after;
    double rateFrom = 0.0, rateTo = 0.0, kept = 1.0, meanFrom = 0.0, meanTo = 0.0;
    double g00 = 0.0, g01 = 0.0, g11 = 0.0, det = 0.0;
    bool firstOrder = false;
    bool valid = false;
};
} // namespace

void carryStateOver (double& x1, double& x2, double& y1, double& y2,
                     const BiquadCoefficients& from, const BiquadCoefficients& to) noexcept
{
    StateCarry (from, to).apply (x1, x2, y1, y2);
}

void Biquad::carryStatesFrom (const BiquadCoefficients& before) noexcept
{
    const auto after = coefficients();
    if (after == before)
        return;
    const StateCarry carry (before, after);
    for (auto& s : states)
    {
        carry.apply (s.x1, s.x2, s.y1, s.y2);
        s.x0 = s.x1;
        s.y0 = s.y1;
    }
}

double bandwidthAlpha (double omega, double octaves) noexcept
{
    const double sn = std::sin (omega);
    const double alpha = sn * std::sinh (std::log (2.0) / 2.0 * octaves * omega / sn);
    // At and next to half the rate (and its multiples) omega / sin omega grows without bound
    // and alpha overflows, and infinity over infinity would put NaN into the coefficients.
    // Held at a large finite value, alpha gives the coefficients their limits for an ever
    // wider band instead: a section that passes next to nothing, its poles at z = 1 and
    // z = -1, which designCookbookBiquadAt keeps inside the unit circle. Every band a stage
    // makes at 44.1 kHz and above stays far below it (under 5), and so do the weighting
    // curves at every rate.
    constexpr double largest = 1e100;
    return alpha < largest ? alpha : largest;
}

bool nextToHalfRateMultiple (double omega, double cosOmega, double alpha) noexcept
{
    // The denominator at z = c (c = +-1, the sign of cos omega), over a0, is 2 (1 - |cos
    // omega|) / (1 + alpha): about the pole's distance from c times its partner's (1 - p c),
    // which is at most 2.
    constexpr double nearest = 1e-4;
    return omega > 0.5 * pi && 1.0 - std::abs (cosOmega) < nearest * (1.0 + alpha);
}

BiquadCoefficients withoutPoleAt (const BiquadCoefficients& q, double c) noexcept
{
    // b0 + b1 z^-1 + b2 z^-2 = (1 - c z^-1) (b0 - c b2 z^-1), as c^2 = 1; alike for a.
    return { q.b0, -c * q.b2, 0.0, -c * q.a2, 0.0 };
}

BiquadCoefficients withPolesInside (const BiquadCoefficients& q, double margin) noexcept
{
    const double largest = 1.0 - margin; // the largest radius a pole keeps
    BiquadCoefficients moved = q;
    const double discriminant = q.a1 * q.a1 - 4.0 * q.a2;
    if (discriminant < 0.0) // a complex pair, both at the radius sqrt (a2)
    {
        if (q.a2 > largest * largest)
        {
            moved.a1 = q.a1 * largest / std::sqrt (q.a2);
            moved.a2 = largest * largest;
        }
        return moved;
    }
    // Real poles: the larger one without cancellation, the smaller one from their product.
    const double larger = -0.5 * (q.a1 + std::copysign (std::sqrt (discriminant), q.a1));
    if (! (std::abs (larger) > largest))
        return moved;
    const double smaller = q.a2 / larger;
    const auto inside = [largest] (double p) { return std::abs (p) > largest ? std::copysign (largest, p) : p; };
    const double p1 = inside (larger), p2 = inside (smaller);
    moved.a1 = -(p1 + p2);
    moved.a2 = p1 * p2;
    return moved;
}

void designCookbookBiquad (Biquad& biquad, int type, double frequencyHz, double sampleRateHz,
                           double qOrBandwidth, double gainDb, bool useBandwidth) noexcept
{
    designCookbookBiquadAt (biquad, type, 2.0 * pi * frequencyHz / sampleRateHz, qOrBandwidth, gainDb, useBandwidth);
}

void designCookbookBiquadAt (Biquad& biquad, int type, double omega,
                             double qOrBandwidth, double gainDb, bool useBandwidth) noexcept
{
    double sn = std::sin (omega);
    double cs = std::cos (omega);
    const double alpha = useBandwidth ? bandwidthAlpha (omega, qOrBandwidth) : sn / (2.0 * qOrBandwidth);
    const double gainA = type >= cookbookPeaking ? std::exp (gainDb * 0.1151292546497) : 1.0;
    const double poleAlpha = type == cookbookPeaking ? alpha / gainA : alpha;
    const bool atMultiple = type >= cookbookLowPass && type <= cookbookPeaking && nextToHalfRateMultiple (omega, cs, poleAlpha);
    if (atMultiple) // made at the multiple, where the zero there cancels the pole exactly
    {
        cs = cs > 0.0 ? 1.0 : -1.0;
        sn = 0.0;
    }

    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    if (type >= cookbookLowPass && type <= cookbookAllPass)
    {
        a0 = 1.0 + alpha;
        a1 = -2.0 * cs;
        a2 = 1.0 - alpha;
    }

    switch (type)
    {
        case cookbookLowPass:
            b0 = (1.0 - cs) / 2.0;
            b1 = 1.0 - cs;
            b2 = (1.0 - cs) / 2.0;
            break;
        case cookbookHighPass:
            b0 = (1.0 + cs) / 2.0;
            b1 = -(1.0 + cs);
            b2 = (1.0 + cs) / 2.0;
            break;
        case cookbookBandPassSkirt:
            b0 = sn / 2.0;
            b1 = 0.0;
            b2 = -sn / 2.0;
            break;
        case cookbookBandPassPeak:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        case cookbookNotch:
            b0 = 1.0;
            b1 = -2.0 * cs;
            b2 = 1.0;
            break;
        case cookbookAllPass:
            b0 = 1.0 - alpha;
            b1 = -2.0 * cs;
            b2 = 1.0 + alpha;
            break;
        case cookbookPeaking:
        case cookbookLowShelf:
        case cookbookHighShelf:
        {
            const double A = gainA;
            if (type == cookbookPeaking)
            {
                b0 = 1.0 + alpha * A;
                b1 = -2.0 * cs;
                b2 = 1.0 - alpha * A;
                a0 = 1.0 + alpha / A;
                a1 = -2.0 * cs;
                a2 = 1.0 - alpha / A;
                break;
            }
            const double beta = std::sqrt (A) * sn / qOrBandwidth;
            if (type == cookbookLowShelf)
            {
                b0 = A * ((A + 1.0) - (A - 1.0) * cs + beta);
                b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cs);
                b2 = A * ((A + 1.0) - (A - 1.0) * cs - beta);
                a0 = (A + 1.0) + (A - 1.0) * cs + beta;
                a1 = -2.0 * ((A - 1.0) + (A + 1.0) * cs);
                a2 = (A + 1.0) + (A - 1.0) * cs - beta;
            }
            else
            {
                b0 = A * ((A + 1.0) + (A - 1.0) * cs + beta);
                b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cs);
                b2 = A * ((A + 1.0) + (A - 1.0) * cs - beta);
                a0 = (A + 1.0) - (A - 1.0) * cs + beta;
                a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cs);
                a2 = (A + 1.0) - (A - 1.0) * cs - beta;
            }
            break;
        }
        default:
            break; // unknown types pass the signal unchanged
    }

    const BiquadCoefficients section { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
    // Past a quarter of the rate a band soon outgrows the rate, and its poles close in on
    // z = 1 and z = -1 (both on the unit circle once alpha is held at its largest), while the
    // section passes next to nothing beside them: a pole there would hold what it was given
    // for seconds at the lowest rates, for good on the circle, and so would one the test
    // above leaves next to c (all but cancelled by a zero, or a high-pass's at z = -1, which
    // passes a sliver of half the rate). Kept a 250th inside the unit circle, a pole lets go
    // of a state by a millionth within 3,500 samples, under half a second at 8 kHz; the
    // response changes only within a few 250ths of a radian of the pole, where it passes
    // less, and by under 0.02 dB elsewhere. Every such section a stage makes at 44.1 kHz and
    // above keeps its poles further in (the mono maker at 20 kHz: a hundredth).
    constexpr double poleMargin = 1.0 / 250.0;
    const bool outgrowing = omega > 0.5 * pi && type >= cookbookLowPass && type <= cookbookPeaking;
    const BiquadCoefficients made = atMultiple ? withoutPoleAt (section, cs) : section;
    biquad.setCoefficients (outgrowing ? withPolesInside (made, poleMargin) : made);
}

void designMatchedLowPass (Biquad& biquad, double frequencyHz, double sampleRateHz, double q) noexcept
{
    // From 1.5 fs on the design turns unstable (and is singular at 1.5 fs itself), which
    // the low-pass knob's top end reaches at low host rates; w below meets tan (pi / 2)
    // there, and within a few hundred-millionths under 1.5 fs nothing finite comes out.
    // Below that, corners above fs give sections flat to Nyquist within 0.06 dB, as does a
    // corner at fs, which stands in for the higher ones and for the last hundredth below:
    // there a pole closes in on z = -1 (a 500th inside at 1.499 fs), where it would hold
    // what it was given for seconds at the lowest rates.
    constexpr double lastHundredth = 1.0 - 1e-2;
    double corner = frequencyHz < 1.5 * lastHundredth * sampleRateHz ? frequencyHz : sampleRateHz;

    // At the corner where the prototype's gain at Nyquist, g1 below, is 1 (fs / sqrt (8 -
    // 4 / q^2), 1.06 fs for q = 0.75) alpha1 and beta1 come out as 0 / 0: NaN within a
    // ten-millionth of it, and the coefficients stray within a hundred-thousandth (the
    // response does not). A corner that near is designed a hundred-thousandth away, on its
    // side, where they have settled on their limit.
    const double unitNyquistGain = sampleRateHz / std::sqrt (8.0 - 4.0 / (q * q));
    constexpr double nearUnitGain = 1e-5;
    if (std::abs (corner - unitNyquistGain) < nearUnitGain * unitNyquistGain)
        corner = unitNyquistGain * (corner < unitNyquistGain ? 1.0 - nearUnitGain : 1.0 + nearUnitGain);
    const double w0 = 2.0 * pi * corner / sampleRateHz;
    const double nyquistTerm = pi * std::sqrt (2.0) / w0;
    const double dampTerm = 2.0 * pi / (w0 * q);
    const double g1 = 2.0 / std::sqrt ((2.0 - nyquistTerm * nyquistTerm) * (2.0 - nyquistTerm * nyquistTerm) + dampTerm * dampTerm);

    const double peak = 2.0 * q * q / std::sqrt (4.0 * q * q - 1.0);
    const double k = peak * peak;

    const double w = std::tan (w0 / 2.0 * std::sqrt (1.0 - 1.0 / (2.0 * q * q)))
                     * std::pow ((k - g1 * g1) / (k - 1.0), 0.25);

    const auto responseSquared = [q] (double r) { return 1.0 / ((1.0 - r * r) * (1.0 - r * r) + (r / q) * (r / q)); };
    const double gp2 = responseSquared (2.0 * std::atan (w) / w0);
    const double gq2 = responseSquared (2.0 * std::atan (w / std::sqrt (g1)) / w0);

    const double g1m1Squared = (g1 - 1.0) * (g1 - 1.0);
    const double alpha1 = std::sqrt ((gp2 - gq2) * g1 / (g1m1Squared * (gq2 + g1)));
    const double beta1 = std::sqrt ((gp2 - gq2) * g1 * g1 / ((gp2 + g1) * gq2 * g1m1Squared));

    const double sqrtG1 = std::sqrt (g1);
    const double a0 = w * w + w / alpha1 + 1.0;
    biquad.b0 = (sqrtG1 * w / beta1 + w * w + g1) / a0;
    biquad.b1 = 2.0 * (w * w - g1) / a0;
    biquad.b2 = (w * w - sqrtG1 * w / beta1 + g1) / a0;
    biquad.a1 = 2.0 * (w * w - 1.0) / a0;
    biquad.a2 = (w * w - w / alpha1 + 1.0) / a0;
}
