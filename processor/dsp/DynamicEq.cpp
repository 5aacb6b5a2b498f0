#include "processor/dsp/DynamicEq.h"

#include "processor/Decibels.h"

#include <algorithm>
#include <cmath>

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
// Levels below quietBelow lie under the threshold by far more than the rounding of the
// dB conversion, so their gain is 1 without taking the logarithm.
template <bool singlePrecision>
double gainFor (double envelope, double thresholdDb, double slope, double quietBelow) noexcept
{
    if (envelope < quietBelow)
        return 1.0;

    double e;
    if constexpr (singlePrecision)
        e = gainToDecibels (static_cast<float> (envelope));
    else
        e = std::log (std::abs (envelope)) * 8.685889638065037;

    if (! (e > thresholdDb))
        return 1.0;

    const double gainDb = (e - thresholdDb) * slope;
    if constexpr (singlePrecision)
        return decibelsToGain (static_cast<float> (gainDb));
    else
        return std::exp (gainDb * 0.1151292546497);
}

// The channels run side by side: each has its own detector, envelope, gain and bell, and
// their recursions overlap. Over stretches of samples, the detection, the level-to-gain
// conversion (library calls that would otherwise force the filter states out of registers
// every sample) and the smoothing and output run as three passes.
template <bool singlePrecision, int numChannels, typename Sample>
void processChannels (DynamicEq& eq, Sample* const* data, int numSamples) noexcept
{
    constexpr int stretchSize = 128;
    Biquad detectors[numChannels];
    LevelFollower envelopes[numChannels], smoothers[numChannels];
    DynamicBell bells[numChannels];
    for (int c = 0; c < numChannels; ++c)
    {
        detectors[c] = eq.detectors[c];
        envelopes[c] = eq.envelopes[c];
        smoothers[c] = eq.gainSmoothers[c];
        bells[c] = eq.bells[c];
    }
    const bool listen = eq.listen;
    const bool bellType = eq.eqType == DynamicEq::bandPassNarrow;
    const double threshold = eq.thresholdDb;
    const double slope = eq.slope;
    const double quietBelow = eq.quietLevel.get ([] (double t) { return std::pow (10.0, (t - 0.01) / 20.0); }, threshold);
    double detected[numChannels][stretchSize];
    double gains[numChannels][stretchSize];
    double out[numChannels] {};

    for (int start = 0; start < numSamples; start += stretchSize)
    {
        const int length = std::min (stretchSize, numSamples - start);

        for (int i = 0; i < length; ++i)
            for (int c = 0; c < numChannels; ++c)
            {
                const double y = detectors[c].processSample (data[c][start + i]);
                detected[c][i] = y;
                gains[c][i] = envelopes[c].process (std::abs (y));
            }

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < length; ++i)
                gains[c][i] = std::abs (gainFor<singlePrecision> (gains[c][i], threshold, slope, quietBelow));

        for (int i = 0; i < length; ++i)
            for (int c = 0; c < numChannels; ++c)
            {
                Sample& sample = data[c][start + i];
                const double x = sample;
                const double y = detected[c][i];
                const double g = smoothers[c].process (gains[c][i]);
                if (listen)
                    out[c] = y;
                else if (bellType)
                    out[c] = bells[c].process (x, std::max (g, 0.0625));
                else
                    out[c] = g * y + (x - y);
                sample = static_cast<Sample> (out[c]);
            }
    }

    for (int c = 0; c < numChannels; ++c)
    {
        eq.detectors[c] = detectors[c];
        eq.envelopes[c] = envelopes[c];
        eq.gainSmoothers[c] = smoothers[c];
        eq.bells[c] = bells[c];
        if (numSamples > 0)
            eq.output[c] = out[c];
    }
}

template <typename Sample>
void processEq (DynamicEq& eq, Sample* const* channels, int numChannels, int numSamples) noexcept
{
    if (numChannels <= 0)
        return;

    if (numChannels == 1)
    {
        processChannels<false, 1> (eq, channels, numSamples);
        eq.gain = eq.gainSmoothers[0].value;
        return;
    }
    processChannels<true, 2> (eq, channels, numSamples);
    eq.gain = std::min (eq.gainSmoothers[0].value, eq.gainSmoothers[1].value);
}
} // namespace

void DynamicEq::setup (double frequencyHz, double sampleRate, double depthPercent, bool listenOn, int type) noexcept
{
    if (! designedFor.changed (frequencyHz, sampleRate, depthPercent, listenOn, type))
        return;
    listen = listenOn;
    depth = depthPercent * 0.01f;
    eqType = static_cast<std::uint8_t> (type);

    const auto det = chooseDetector (type, listenOn, frequencyHz);
    const double omega = 2.0 * 3.141592653589793 * det.frequency / sampleRate;
    const double alpha = bandwidthAlpha (omega, det.bandwidth);

    const double envelopeFall = timeConstantCoefficient (0.050, sampleRate);
    const double gainRise = timeConstantCoefficient ((80.0 + 520.0 * depth) * 0.001, sampleRate);
    const double gainFall = timeConstantCoefficient (0.001, sampleRate);

    for (int k = 0; k < 2; ++k)
    {
        designCookbookBiquadAt (detectors[k], det.type, omega, det.bandwidth, 0.0, true);
        bells[k].setShape (std::cos (omega), alpha);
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
