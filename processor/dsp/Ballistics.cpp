#include "processor/dsp/Ballistics.h"

#include "processor/dsp/NeedleMapping.h"

#include <algorithm>
#include <cmath>

double msToCoefficient (double& coefficient, double sampleRate, double milliseconds) noexcept
{
    coefficient = std::exp (std::log (0.01) / (milliseconds * sampleRate * 0.001));
    return coefficient;
}

double onePercentCoefficient (double seconds, double sampleRate) noexcept
{
    return std::exp (std::log (0.01) / (seconds * sampleRate));
}

double timeConstantCoefficient (double seconds, double sampleRate) noexcept
{
    return std::exp (-1.0 / (seconds * sampleRate));
}

namespace
{
// Fitted model of a real VU movement with adjustable overshoot o (1 to 10 %): the weight
// of the slower second path, the scaling of the fall times and of the rise time.
double vuSecondPathWeight (double o) noexcept
{
    const double o2 = o * o, o3 = o2 * o, o4 = o3 * o, o5 = o4 * o, o6 = o5 * o;
    return (0.0019938159 * o5 + 2.2696505 * o + 0.17826197 * o3 - 0.02625091 * o4
            - 0.66276246 * o2 - 6.079406e-05 * o6 - 0.76062715 - 1.0)
           * 0.111111111;
}

double vuFallScale (double o) noexcept
{
    const double c1 = std::cos (0.49918872f * o);
    const double c2 = std::cos (0.403293 * o + 0.34775376f);
    const double c3 = std::cos (o * o + 0.36296836f);
    return 0.04625013f * c1 * c2 + 0.017145483f * o * c1 + 0.9521442f + 0.017145483f * c1 * c3;
}

double vuRiseScale (double o) noexcept
{
    const double w = 9.318083f / o + 2.9794307f * o * o - 38.870872f * o;
    const double d = 167.16776f * o - 0.81040746f * o * std::sin (0.81040746f * o * o + 0.06278024f * o)
                     - 11.42223f * o * o;
    return w / d + 1.1713036;
}

// Cookbook low-pass at angular frequency omega with q: alpha = sin omega / (2 q).
void designLowPass (Biquad& biquad, double omega, double q) noexcept
{
    designCookbookBiquadAt (biquad, cookbookLowPass, omega, q, 0.0, false);
}

constexpr double twoPi = 6.283185307179586;

// The numbers of the needle movements. Each stands where it always did in its
// expression, so that the products round as they always have.
namespace Vu
{
    // Modelled overshoot: rise and fall times in ms to seconds, per path.
    constexpr float riseMsToSeconds = 0.0010533333f;
    constexpr double fallMsToSecondsA = 0.00125;
    constexpr double fallMsToSecondsB = 0.00111;
    constexpr double mainOmegaTimesFs = 16.755160819145562;   // 2 pi x 2.667 Hz
    constexpr double mainQ = 0.75;
    constexpr double secondOmegaTimesFs = 9.926043139304245;  // 2 pi x 1.580 Hz
    constexpr double secondQ = 1.0;

    // Rise/fall and filter-only variants: q grows with the overshoot.
    constexpr double qPerOvershoot = 0.9;
    constexpr double qScale = 0.333333;
    constexpr double baseQ = 0.6;
    constexpr double cornerCycles = 0.99;           // periods in the rise time
    constexpr double riseFallMsToSeconds = 0.001;
    constexpr double filterOnlyMsToSeconds = 0.0014;
}

namespace Ppm
{
    // Releases from 200 ms stretch towards the slow end of the standards' times.
    constexpr double stretchAtMostFall = 0.22;
    constexpr double stretchFromFallMs = 200.0;
    constexpr double stretchRangeMs = 3400.0;
    constexpr double filterOmegaTimesFs = 1256.6370614359173;  // 2 pi x 200 Hz
    constexpr double filterQ = 0.6;
}

constexpr double overshootPercentToNorm = 0.111111111;       // 1..10 % to 0..1
} // namespace

void NeedleModel::setup (int type, double riseMs, double fallMs, double sampleRate,
                         double overshootPercent, int vuVariant) noexcept
{
    if (! designedFor.changed (type, riseMs, fallMs, sampleRate, overshootPercent, vuVariant))
        return;
    const double fs = sampleRate;
    const double o = overshootPercent;
    meterType = type;
    vuMode = vuVariant;
    overshootNorm = (o - 1.0) * overshootPercentToNorm;

    if (type == MeterType::vu)
    {
        if (vuMode == 0)
        {
            mixB = vuSecondPathWeight (o);
            mixA = 1.0 - mixB;
            const double fallScaled = vuFallScale (o) * fallMs;
            const double riseSeconds = vuRiseScale (o) * riseMs * Vu::riseMsToSeconds;
            riseA = riseB = onePercentCoefficient (riseSeconds, fs);
            fallA = onePercentCoefficient (fallScaled * Vu::fallMsToSecondsA, fs);
            fallB = onePercentCoefficient (fallScaled * Vu::fallMsToSecondsB, fs);
            designLowPass (mainFilter, Vu::mainOmegaTimesFs / fs, Vu::mainQ);
            designLowPass (secondFilter, Vu::secondOmegaTimesFs / fs, Vu::secondQ);
        }
        else
        {
            const double q = overshootNorm * Vu::qPerOvershoot * Vu::qScale + Vu::baseQ;
            if (vuMode == 1)
            {
                const double m = std::min (riseMs, fallMs);
                const double extraRise = riseMs > fallMs ? riseMs - fallMs : 0.0;
                const double extraFall = fallMs > riseMs ? fallMs - riseMs : 0.0;
                designLowPass (mainFilter, twoPi * (Vu::cornerCycles / (m * Vu::riseFallMsToSeconds)) / fs, q);
                msToCoefficient (riseA, fs, 0.5 * m + extraRise);
                msToCoefficient (fallA, fs, 0.5 * m + extraFall);
            }
            else
            {
                designLowPass (mainFilter, twoPi * (Vu::cornerCycles / (riseMs * Vu::filterOnlyMsToSeconds)) / fs, q);
            }
        }
    }
    else if (MeterType::isPpm (type))
    {
        msToCoefficient (attackCoefficient, fs, riseMs);
        // Longer falls stretch towards the slow end of the standards' release times;
        // below 200 ms the stretch is 1 (the setting never goes there, a damaged one might).
        const double stretch = Ppm::stretchAtMostFall * std::sqrt (std::max (0.0, (fallMs - Ppm::stretchFromFallMs) / Ppm::stretchRangeMs)) + 1.0;
        msToCoefficient (releaseCoefficient, fs, stretch * fallMs);
        designCookbookBiquadAt (ppmFilter, cookbookLowPass, Ppm::filterOmegaTimesFs / fs, Ppm::filterQ, 0.0, false);
    }
}

double NeedleModel::position() const noexcept
{
    return NeedleMapping::forType (meterType, level, scaleOffset);
}

void NeedleModel::reset() noexcept
{
    level = 0.0;
    followerA = 0.0;
    followerB = 0.0;
    mainFilter = {};
    secondFilter = {};
    ppmFilter = {};
    designedFor.forget(); // the filters lost their coefficients
}
