#include "processor/dsp/DynamicEq.h"

#include <algorithm>
#include <cmath>

double DynamicBell::process (double x, double g) noexcept
{
    rawB0 = 1.0 + alpha * g;
    rawB1 = -2.0 * cosOmega;
    rawB2 = 1.0 - alpha * g;
    rawA1 = rawB1;
    rawA2 = 1.0 - alpha / g;
    const double reciprocalA0 = 1.0 / (1.0 + alpha / g);
    b0 = rawB0 * reciprocalA0;
    b1 = rawB1 * reciprocalA0;
    b2 = rawB2 * reciprocalA0;
    a1 = b1;
    a2 = rawA2 * reciprocalA0;

    x0 = x;
    y0 = b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x0;
    y2 = y1;
    y1 = y0;
    return y0;
}

namespace
{
struct Detector
{
    int type;
    double frequency;
    double bandwidth;
};

Detector chooseDetector (int eqType, bool listen, double f) noexcept
{
    switch (eqType)
    {
        case DynamicEq::bandPassNarrow: return { cookbookBandPassSkirt, f, listen ? 0.7 : 0.25 };
        case DynamicEq::bandPassWide: return { cookbookBandPassSkirt, f, listen ? 0.7 : 1.0 };
        case DynamicEq::highPass:
            return listen ? Detector { cookbookHighPass, f / 2.0, 2.4 } : Detector { cookbookLowPass, f / 2.0, 3.0 };
        case DynamicEq::lowPass:
            return listen ? Detector { cookbookLowPass, f, 2.0 } : Detector { cookbookHighPass, 0.6 * f, 3.0 };
        default: return { cookbookBandPassSkirt, f, 1.0 };
    }
}

// The gain change for an envelope level, in single precision (stereo) or double (mono).
template <bool singlePrecision>
double gainFor (double envelope, double thresholdDb, double slope) noexcept
{
    double e;
    if constexpr (singlePrecision)
        e = std::log (static_cast<float> (std::abs (envelope))) * 8.685889f;
    else
        e = std::log (std::abs (envelope)) * 8.685889638065037;

    if (! (e > thresholdDb))
        return 1.0;

    const double gainDb = (e - thresholdDb) * slope;
    if constexpr (singlePrecision)
        return std::exp (static_cast<float> (gainDb) * 0.115129255f);
    else
        return std::exp (gainDb * 0.1151292546497);
}

template <bool singlePrecision, typename Sample>
void processChannel (DynamicEq& eq, int k, Sample* data, int numSamples) noexcept
{
    auto& detector = eq.detectors[k];
    auto& envelope = eq.envelopes[k];
    auto& smoother = eq.gainSmoothers[k];
    auto& bell = eq.bells[k];
    const bool listen = eq.listen;
    const bool bellType = eq.eqType == DynamicEq::bandPassNarrow;
    const double threshold = eq.thresholdDb;
    const double slope = eq.slope;

    for (int i = 0; i < numSamples; ++i)
    {
        const double x = data[i];
        const double y = detector.processSample (x);
        const double env = envelope.process (std::abs (y));
        const double g = smoother.process (std::abs (gainFor<singlePrecision> (env, threshold, slope)));

        double out;
        if (listen)
            out = y;
        else if (bellType)
            out = bell.process (x, std::max (g, 0.0625));
        else
            out = g * y + (x - y);

        data[i] = static_cast<Sample> (out);
        eq.output[k] = out;
    }
}

template <typename Sample>
void processEq (DynamicEq& eq, Sample* const* channels, int numChannels, int numSamples) noexcept
{
    if (numChannels <= 0)
        return;

    if (numChannels == 1)
    {
        processChannel<false> (eq, 0, channels[0], numSamples);
        eq.gain = eq.gainSmoothers[0].value;
        return;
    }
    // The channels share nothing but the reported gain, so each runs through the block alone.
    processChannel<true> (eq, 0, channels[0], numSamples);
    processChannel<true> (eq, 1, channels[1], numSamples);
    eq.gain = std::min (eq.gainSmoothers[0].value, eq.gainSmoothers[1].value);
}
} // namespace

void DynamicEq::setup (double frequencyHz, double sampleRate, double depthPercent, bool listenOn, int type) noexcept
{
    listen = listenOn;
    depth = depthPercent * 0.01f;
    eqType = static_cast<std::uint8_t> (type);

    const auto det = chooseDetector (type, listenOn, frequencyHz);
    const double omega = 2.0 * 3.141592653589793 * det.frequency / sampleRate;
    const double sn = std::sin (omega);
    const double alpha = sn * std::sinh (std::log (2.0) / 2.0 * det.bandwidth * omega / sn);

    const double envelopeFall = timeConstantCoefficient (0.050, sampleRate);
    const double gainRise = timeConstantCoefficient ((80.0 + 520.0 * depth) * 0.001, sampleRate);
    const double gainFall = timeConstantCoefficient (0.001, sampleRate);

    for (int k = 0; k < 2; ++k)
    {
        designCookbookBiquadAt (detectors[k], det.type, omega, det.bandwidth, 0.0, true);
        bells[k].cosOmega = std::cos (omega);
        bells[k].alpha = alpha;
        envelopes[k].rise = 0.0;
        envelopes[k].fall = envelopeFall;
        gainSmoothers[k].rise = gainRise;
        gainSmoothers[k].fall = gainFall;
    }

    thresholdDb = -40.0 * depth;
    slope = 1.0 / (19.0 * depth + 2.0) - 1.0;
}

void DynamicEq::processBlock (float* const* channels, int numChannels, int numSamples) noexcept
{
    processEq (*this, channels, numChannels, numSamples);
}

void DynamicEq::processBlock (double* const* channels, int numChannels, int numSamples) noexcept
{
    processEq (*this, channels, numChannels, numSamples);
}
