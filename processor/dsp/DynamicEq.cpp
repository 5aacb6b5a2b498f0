#include "processor/dsp/DynamicEq.h"

#include "processor/Decibels.h"
#include "processor/dsp/FloatLogExp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The bells of both channels in the lanes of a DoublePair, stepping exactly as
// DynamicBell::process. Coefficients are made again when either lane's gain moved; the
// other lane's then come out as they were, being made from the same gain and shape.
class BellPair
{
public:
    BellPair (const DynamicBell& l, const DynamicBell& r) noexcept
        : cosOmega (l.cosOmega, r.cosOmega), alpha (l.alpha, r.alpha), b0 (l.b0, r.b0), b1 (l.b1, r.b1), b2 (l.b2, r.b2),
          a1 (l.a1, r.a1), a2 (l.a2, r.a2), x1 (l.x1, r.x1), x2 (l.x2, r.x2), y1 (l.y1, r.y1), y2 (l.y2, r.y2),
          coefficientGain (l.coefficientGain, r.coefficientGain), firstOrder (l.firstOrder) {}

    DoublePair process (DoublePair x, DoublePair g) noexcept
    {
        if (lanes::differ (g, coefficientGain) != 0)
        {
            coefficientGain = g;
            const DoublePair q = DoublePair (1.0) / (g + alpha);
            const DoublePair gq = g * q;
            b0 = (DoublePair (1.0) + alpha * g) * gq;
            b1 = DoublePair (-2.0) * cosOmega * gq;
            b2 = (DoublePair (1.0) - alpha * g) * gq;
            a1 = b1;
            a2 = (g - alpha) * q;
            if (firstOrder) // as withoutPoleAt
            {
                b1 = DoublePair (0.0) - cosOmega * b2;
                b2 = DoublePair (0.0);
                a1 = DoublePair (0.0) - cosOmega * a2;
                a2 = DoublePair (0.0);
            }
        }
        const DoublePair y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void storeLane (DynamicBell& bell, int k) const noexcept
    {
        bell.b0 = lanes::get (b0, k);
        bell.b1 = lanes::get (b1, k);
        bell.b2 = lanes::get (b2, k);
        bell.a1 = lanes::get (a1, k);
        bell.a2 = lanes::get (a2, k);
        bell.x0 = bell.x1 = lanes::get (x1, k);
        bell.x2 = lanes::get (x2, k);
        bell.y0 = bell.y1 = lanes::get (y1, k);
        bell.y2 = lanes::get (y2, k);
        bell.coefficientGain = lanes::get (coefficientGain, k);
    }

private:
    DoublePair cosOmega, alpha, b0, b1, b2, a1, a2, x1, x2, y1, y2, coefficientGain;
    bool firstOrder; // both lanes alike (channelsSetUpAlike)
};

bool sameBits (double a, double b) noexcept
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

// setup gives both channels the same coefficients; only then can they share the lanes.
bool channelsSetUpAlike (const DynamicEq& eq) noexcept
{
    const Biquad &d0 = eq.detectors[0], &d1 = eq.detectors[1];
    return sameBits (d0.b0, d1.b0) && sameBits (d0.b1, d1.b1) && sameBits (d0.b2, d1.b2) && sameBits (d0.a1, d1.a1)
           && sameBits (d0.a2, d1.a2) && sameBits (eq.envelopes[0].rise, eq.envelopes[1].rise)
           && sameBits (eq.envelopes[0].fall, eq.envelopes[1].fall) && sameBits (eq.gainSmoothers[0].rise, eq.gainSmoothers[1].rise)
           && sameBits (eq.gainSmoothers[0].fall, eq.gainSmoothers[1].fall) && sameBits (eq.bells[0].cosOmega, eq.bells[1].cosOmega)
           && sameBits (eq.bells[0].alpha, eq.bells[1].alpha) && eq.bells[0].firstOrder == eq.bells[1].firstOrder;
}

// processChannels<true, 2> with the two channels in the lanes of DoublePairs: the same
// operations on each lane, in the same order, so the same samples.
template <typename Sample>
void processPairs (DynamicEq& eq, Sample* const* data, int numSamples) noexcept
{
    constexpr int stretchSize = 128;
    BiquadRunner<DoublePair> detector (eq.detectors[0], eq.detectors[0].states[0], eq.detectors[1].states[0]);
    FollowerRunner<DoublePair> envelope (eq.envelopes[0], eq.envelopes[1]);
    FollowerRunner<DoublePair> smoother (eq.gainSmoothers[0], eq.gainSmoothers[1]);
    BellPair bell (eq.bells[0], eq.bells[1]);
    const bool listen = eq.listen;
    const bool bellType = eq.eqType == DynamicEq::bandPassNarrow;
    const double threshold = eq.thresholdDb;
    const double slope = eq.slope;
    const double quietBelow = eq.quietLevel.get ([] (double t) { return std::pow (10.0, (t - 0.01) / 20.0); }, threshold);
    const bool inlineLogExp = FloatLogExp::available();
    DoublePair detected[stretchSize];
    double gains[2 * stretchSize]; // lane k of sample i at 2 i + k
    DoublePair out {};
    Sample* left = data[0];
    Sample* right = data[1];

    for (int start = 0; start < numSamples; start += stretchSize)
    {
        const int length = std::min (stretchSize, numSamples - start);

        for (int i = 0; i < length; ++i)
        {
            const DoublePair y = detector.process ({ static_cast<double> (left[start + i]), static_cast<double> (right[start + i]) });
            detected[i] = y;
            _mm_storeu_pd (gains + 2 * i, envelope.process (lanes::abs (y)).v);
        }

        if (inlineLogExp)
            FloatLogExp::levelGains (gains, 2 * length, threshold, slope, quietBelow);
        else
            for (int i = 0; i < 2 * length; ++i)
                gains[i] = std::abs (gainFor<true> (gains[i], threshold, slope, quietBelow));

        for (int i = 0; i < length; ++i)
        {
            const DoublePair x { static_cast<double> (left[start + i]), static_cast<double> (right[start + i]) };
            const DoublePair y = detected[i];
            const DoublePair g = smoother.process (DoublePair (_mm_loadu_pd (gains + 2 * i)));
            if (listen)
                out = y;
            else if (bellType)
                out = bell.process (x, lanes::max (g, DoublePair (0.0625)));
            else
                out = g * y + (x - y);
            left[start + i] = static_cast<Sample> (out.first());
            right[start + i] = static_cast<Sample> (out.second());
        }
    }

    for (int k = 0; k < 2; ++k)
    {
        detector.storeLane (eq.detectors[k].states[0], k);
        envelope.storeLane (eq.envelopes[k], k);
        smoother.storeLane (eq.gainSmoothers[k], k);
        bell.storeLane (eq.bells[k], k);
        if (numSamples > 0)
            eq.output[k] = lanes::get (out, k);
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
    if (channelsSetUpAlike (eq))
        processPairs (eq, channels, numSamples);
    else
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
    // The bell's coefficients follow its gain sample by sample, from cos omega and alpha; its
    // poles are kept clear of the unit circle by its bandwidth, held at bellLargestAlpha, and
    // next to a multiple of half the rate by making it at the multiple (below).
    constexpr double bellLargestAlpha = 100.0;
    const double alpha = std::min (bandwidthAlpha (omega, det.bandwidth), bellLargestAlpha);

    const double envelopeFall = timeConstantCoefficient (0.050, sampleRate);
    const double gainRise = timeConstantCoefficient ((80.0 + 520.0 * depth) * 0.001, sampleRate);
    const double gainFall = timeConstantCoefficient (0.001, sampleRate);

    // Both channels are designed alike (only then do they run side by side): the second
    // detector takes the first's design rather than making it again, each piece of a glide.
    detectors[0].redesign ([&] { designCookbookBiquadAt (detectors[0], det.type, omega, det.bandwidth, 0.0, true); });
    detectors[1].redesign ([&] { detectors[1].setCoefficients (detectors[0].coefficients()); });
    // The bell runs only for the narrow band with listen off. Otherwise it stays at rest, so
    // that it carries nothing from design to design (from which nothing could grow) and resumes
    // from rest.
    const bool bellRuns = type == bandPassNarrow && ! listenOn;
    // Next to a multiple of half the rate the bell is made at it, without the pole there,
    // judged at its deepest cut, where its poles lie nearest to the unit circle.
    constexpr double deepestCut = 0.0625;
    const double cosOmega = std::cos (omega);
    const bool bellAtMultiple = nextToHalfRateMultiple (omega, cosOmega, alpha / deepestCut);
    const double bellCos = bellAtMultiple ? (cosOmega > 0.0 ? 1.0 : -1.0) : cosOmega;
    for (int k = 0; k < 2; ++k)
    {
        if (! bellRuns)
            bells[k].rest();
        bells[k].setShape (bellCos, alpha, bellAtMultiple);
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

void DynamicEq::restartChannel (int channel) noexcept
{
    detectors[channel].states[0] = {};
    bells[channel].rest(); // coefficients made for a gain that went bad are made again
    envelopes[channel].value = 0.0;
    gainSmoothers[channel].value = restingGain;
    output[channel] = 0.0;
    if (! std::isfinite (gain))
        gain = gainSmoothers[channel].value;
}

void DynamicEq::restFilters() noexcept
{
    for (int k = 0; k < 2; ++k)
    {
        detectors[k].states[0] = {};
        bells[k].rest();
    }
}

void DynamicEq::rest() noexcept
{
    for (int k = 0; k < 2; ++k)
        restartChannel (k);
}
