#pragma once

#include "processor/dsp/Ballistics.h"
#include "processor/dsp/DesignInputs.h"
#include "processor/dsp/Filters.h"

#include <cstdint>

/** Peaking filter whose gain changes every sample: the coefficients are recomputed from
    cos omega and alpha for each new gain. The attenuation at the centre is g squared. */
struct DynamicBell
{
    double cosOmega = 0.0, alpha = 0.0;            // set by DynamicEq::setup
    bool firstOrder = false;                       // at a multiple of half the rate: without the pole at cos omega (+-1)
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0; // normalised coefficients
    double x0 = 0, x1 = 0, x2 = 0, y0 = 0, y1 = 0, y2 = 0;
    double coefficientGain = 0.0; // the gain the coefficients were made for; 0 none (gains are > 0)

    /** Sets cos omega and alpha, and whether the section runs first-order (withoutPoleAt),
        for cos omega = +-1 only. The coefficients are made again for the gain they were made
        for, and the state carried over to them (carryStateOver). */
    void setShape (double newCosOmega, double newAlpha, bool newFirstOrder = false) noexcept
    {
        if (newCosOmega == cosOmega && newAlpha == alpha && newFirstOrder == firstOrder)
            return;
        const BiquadCoefficients before { b0, b1, b2, a1, a2 };
        cosOmega = newCosOmega;
        alpha = newAlpha;
        firstOrder = newFirstOrder;
        if (coefficientGain == 0.0)
            return; // none made yet: the first sample makes them
        computeCoefficients (coefficientGain);
        carryStateOver (x1, x2, y1, y2, before, { b0, b1, b2, a1, a2 });
        x0 = x1;
        y0 = y1;
    }

    /** The cookbook peaking section with A = g: with a0 = 1 + alpha / g, b0 = (1 + alpha g) / a0,
        b1 = a1 = -2 cos omega / a0, b2 = (1 - alpha g) / a0, a2 = (1 - alpha / g) / a0, here
        multiplied through by g so that one division serves all five. */
    void computeCoefficients (double g) noexcept
    {
        const double q = 1.0 / (g + alpha);
        const double gq = g * q;
        b0 = (1.0 + alpha * g) * gq;
        b1 = -2.0 * cosOmega * gq;
        b2 = (1.0 - alpha * g) * gq;
        a1 = b1;
        a2 = (g - alpha) * q;
        if (firstOrder)
        {
            const auto reduced = withoutPoleAt ({ b0, b1, b2, a1, a2 }, cosOmega);
            b1 = reduced.b1;
            b2 = reduced.b2;
            a1 = reduced.a1;
            a2 = reduced.a2;
        }
    }

    /** Back to rest: no state, and coefficients made anew for the next gain. */
    void rest() noexcept
    {
        x0 = x1 = x2 = y0 = y1 = y2 = 0.0;
        coefficientGain = 0.0;
    }

    /** One direct-form-I step with linear gain g (> 0). */
    double process (double x, double g) noexcept
    {
        // While the gain holds still (no reduction, most of the time) so do the coefficients.
        if (g != coefficientGain)
        {
            coefficientGain = g;
            computeCoefficients (g);
        }
        x0 = x;
        y0 = b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x0;
        y2 = y1;
        y1 = y0;
        return y0;
    }
};

/** One dynamic EQ band: a detector filter isolates a region, its level is followed, and
    above the threshold the region is turned down, by a narrow bell (type 0) or by scaling
    the detected part of the signal (types 1 to 3). With listen on, the detected band is
    the output. Stereo channels are detected independently. */
struct DynamicEq
{
    enum Type
    {
        bandPassNarrow = 0,
        bandPassWide = 1,
        highPass = 2,
        lowPass = 3
    };

    std::uint8_t eqType = bandPassNarrow;
    double depth = 0.0;         // 0 to 1
    double slope = 0.0;         // dB of gain change per dB above the threshold: -0.5 at depth 0, -0.952 at 1
    double thresholdDb = -50.0; // 0 dBFS at depth 0 down to -40 dBFS at depth 1
    double gain = 0.0;          // smaller of the channels' smoothed gains; 0 until the band first runs
    double output[2] {};        // last output sample per channel
    bool listen = false;
    Biquad detectors[2];        // each uses its first state
    DynamicBell bells[2];
    LevelFollower envelopes[2];
    /** A band at rest reduces nothing: its gains start at 1, as those of a band that heard
        nothing for a while, so that a fresh band acts as one that ran in silence. */
    static constexpr double restingGain = 1.0;
    LevelFollower gainSmoothers[2] { { restingGain }, { restingGain } };
    DesignInputs<double, double, double, bool, int> designedFor; // the inputs of the last setup
    DesignedValue<double, double> quietLevel;                   // envelope level far below thresholdDb

    /** Called every block: frequency in Hz, sample rate in Hz, depth in %, type 0 to 3.
        Returns at once when the inputs are those of the previous call. Detectors and bells
        redesigned carry their states over (carryStateOver). */
    void setup (double frequencyHz, double sampleRate, double depthPercent, bool listenOn, int type) noexcept;

    /** In place over channel 0 (numChannels == 1) or channels 0 and 1. The stereo path
        takes the detector level to dB and back in single precision, the mono path in double. */
    void processBlock (float* const* channels, int numChannels, int numSamples) noexcept;
    void processBlock (double* const* channels, int numChannels, int numSamples) noexcept;

    /** One channel's detector, bell, envelope and gain start again from rest, as in a fresh
        band; the set-up and the other channel go on. */
    void restartChannel (int channel) noexcept;

    /** The detectors and bells of both channels start again from rest, their designs kept;
        the envelopes and gains go on. For a switch of type or listen: what the set-up before
        left in them is not the new set-up's to release. */
    void restFilters() noexcept;

    /** The whole band back to rest, both channels, as a fresh band's, its design kept: for a
        band switched on again, which holds nothing from before it went off. */
    void rest() noexcept;
};
