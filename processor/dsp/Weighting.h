#pragma once

#include "processor/dsp/Ballistics.h"
#include "processor/dsp/Filters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

/** The frequency weighting of one RMS channel: Z (flat), A, B, C, D or K, built from
    one-pole sections and cookbook biquads, followed by a fixed output gain. */
struct WeightingFilter
{
    enum Type
    {
        z = 0,
        a = 1,
        b = 2,
        c = 3,
        d = 4,
        k = 5
    };

    int weightingType = a;
    double normGain = 1.0;     // linear output gain of the curve
    OnePoleFilter onePoles[8]; // sections 2 and 3 are not used by any curve
    Biquad dPeaks[3];          // D: 3150 Hz, 900 Hz, 1600 Hz peaks
    Biquad kHighPass;
    Biquad kShelf;

    /** Stores the type and computes its coefficients and normGain; states are kept.
        An unknown type passes the signal flat with gain 1. */
    void setup (double sampleRate, int type) noexcept;

    /** One sample through the chain of the stored type, times normGain. */
    double processSample (double x) noexcept
    {
        double y = x;
        switch (weightingType)
        {
            case a:
                y = highPass (onePoles[7], y);
                [[fallthrough]];
            case b:
                y = highPass (onePoles[6], y);
                [[fallthrough]];
            case c:
                y = highPass (onePoles[5], y);
                y = highPass (onePoles[4], y);
                y = lowPass (onePoles[1], y);
                y = lowPass (onePoles[0], y);
                break;
            case d:
                y = dPeaks[1].processSample (y);
                y = dPeaks[0].processSample (y);
                y = highPass (onePoles[4], y);
                y = dPeaks[2].processSample (y);
                break;
            case k:
                y = kShelf.processSample (y);
                y = kHighPass.processSample (y);
                break;
            default:
                break;
        }
        return y * normGain;
    }

    /** processSample of two filters set up alike over two signals, side by side on local
        copies of their sections (their recursions overlap and stay in registers); calls
        sink (i, y0, y1) with the weighted samples of each index. */
    template <typename Sink>
    static void processPair (WeightingFilter& first, WeightingFilter& second, const double* in0, const double* in1,
                             int numSamples, Sink sink) noexcept;

private:
    // The sections of a chain, with the mode fixed here so the chain needs no switch.
    static double lowPass (OnePoleFilter& f, double x) noexcept
    {
        f.state[0] += (x - f.state[0]) * f.coefficient;
        return f.state[0];
    }

    static double highPass (OnePoleFilter& f, double x) noexcept
    {
        f.state[0] += (x - f.state[0]) * f.coefficient;
        return x - f.state[0];
    }
};

/** The moving-window RMS of the two metered channels: a history of squared samples
    (sized once by prepare, never on the audio thread), a running sum over the last N
    entries and an optional analog-style smoothing of the result. */
struct RmsWindows
{
    std::vector<double> history[2]; // ring buffers of squared weighted samples
    std::size_t position[2] {};     // ring index of each history's oldest entry
    std::size_t historyLength = 0;  // L, the same for both histories
    double sums[2] {};              // sum of each history's newest N entries
    LevelFollower followers[2];     // analog smoothing; coefficients 0 when it is off
    std::uint64_t windowLength = 0; // N in samples, as set up by the previous block
    double reciprocalWindowLength = 0.0; // 1 / N: the mean is one multiplication a sample
    bool lastAnalog = false;

    /** Sizes both histories to floor (4 * sampleRate) entries, keeping their contents in
        order (new entries 0 at the newest end, surplus newest entries dropped). Allocates. */
    void prepare (double sampleRate);

    /** Per-block set-up: window length and smoothing for windowMs (the setting's value) and
        windowNormalised (its normalised value); restarts both windows from silence when
        the window length or the analog flag has changed since the previous block. */
    void setup (double sampleRate, float windowMs, float windowNormalised, bool analog) noexcept;

    /** Pushes one weighted sample of a channel and returns its (smoothed) RMS value. */
    double processSample (int channel, double weighted) noexcept
    {
        const double squared = weighted * weighted;
        const std::size_t length = historyLength;
        if (length < 2 || windowLength == 0) // not prepared or not set up: no window to average over
            return followers[channel].process (std::abs (weighted));

        double* h = history[channel].data();
        std::size_t pos = position[channel];
        h[pos] = squared; // the oldest entry leaves, the newest takes its place
        pos = pos + 1 == length ? 0 : pos + 1;
        position[channel] = pos;

        std::size_t leaving = pos + length - static_cast<std::size_t> (windowLength) - 1;
        if (leaving >= length)
            leaving -= length;

        double& sum = sums[channel];
        sum = sum + squared - h[leaving];
        const double mean = sum * reciprocalWindowLength;
        return followers[channel].process (std::sqrt (std::max (mean, 0.0)));
    }

    /** True once prepared and set up: the windows can run. */
    bool ready() const noexcept { return historyLength >= 2 && windowLength > 0; }

    class PairRunner;

    /** The analog smoothing's fall time in ms for a window: shorter than the window,
        by a factor from 2 (150 ms) to 26 (3000 ms). */
    static float analogFallMs (float windowMs, float windowNormalised) noexcept;
};

/** Both channels of ready RmsWindows as local state for a loop over samples, stepping
    exactly as processSample. The channels are always fed together, so their histories
    share one ring position. Load, run, store back. */
class RmsWindows::PairRunner
{
public:
    explicit PairRunner (RmsWindows& w) noexcept
        : h0 (w.history[0].data()), h1 (w.history[1].data()), length (w.historyLength),
          pos (w.position[0]), leaving (w.position[0] + w.historyLength - static_cast<std::size_t> (w.windowLength) - 1),
          sum0 (w.sums[0]), sum1 (w.sums[1]), follower0 (w.followers[0]), follower1 (w.followers[1]),
          reciprocal (w.reciprocalWindowLength)
    {
        if (leaving >= length)
            leaving -= length;
    }

    /** One weighted sample of each channel in, the (smoothed) RMS of each out. */
    void process (double weighted0, double weighted1, double& rms0, double& rms1) noexcept
    {
        const double squared0 = weighted0 * weighted0;
        const double squared1 = weighted1 * weighted1;
        h0[pos] = squared0;
        h1[pos] = squared1;
        pos = pos + 1 == length ? 0 : pos + 1;
        leaving = leaving + 1 == length ? 0 : leaving + 1;
        sum0 = sum0 + squared0 - h0[leaving];
        sum1 = sum1 + squared1 - h1[leaving];
        rms0 = follower0.process (std::sqrt (std::max (sum0 * reciprocal, 0.0)));
        rms1 = follower1.process (std::sqrt (std::max (sum1 * reciprocal, 0.0)));
    }

    void storeTo (RmsWindows& w) const noexcept
    {
        w.position[0] = w.position[1] = pos;
        w.sums[0] = sum0;
        w.sums[1] = sum1;
        w.followers[0] = follower0;
        w.followers[1] = follower1;
    }

private:
    double* h0;
    double* h1;
    std::size_t length, pos, leaving;
    double sum0, sum1;
    LevelFollower follower0, follower1;
    double reciprocal;
};

template <typename Sink>
void WeightingFilter::processPair (WeightingFilter& first, WeightingFilter& second, const double* in0, const double* in1,
                                   int numSamples, Sink sink) noexcept
{
    const int type = first.weightingType;
    const double gain = first.normGain;
    switch (type)
    {
        case a:
        case b:
        case c:
        {
            // A: high-passes 7, 6, 5, 4; B: 6, 5, 4; C: 5, 4; then low-passes 1 and 0.
            const int sections[6] = { 7, 6, 5, 4, 1, 0 };
            OnePoleRunner p[2][6];
            for (int j = 0; j < 6; ++j)
            {
                p[0][j] = OnePoleRunner (first.onePoles[sections[j]]);
                p[1][j] = OnePoleRunner (second.onePoles[sections[j]]);
            }
            const auto chain = [type] (OnePoleRunner* q, double y) {
                if (type == a)
                    y = q[0].highPass (y);
                if (type != c)
                    y = q[1].highPass (y);
                y = q[2].highPass (y);
                y = q[3].highPass (y);
                y = q[4].lowPass (y);
                return q[5].lowPass (y);
            };
            for (int i = 0; i < numSamples; ++i)
                sink (i, chain (p[0], in0[i]) * gain, chain (p[1], in1[i]) * gain);
            for (int j = 0; j < 6; ++j)
            {
                p[0][j].storeTo (first.onePoles[sections[j]]);
                p[1][j].storeTo (second.onePoles[sections[j]]);
            }
            break;
        }
        case d:
        {
            BiquadRunner peaks[2][3] = { { BiquadRunner (first.dPeaks[0]), BiquadRunner (first.dPeaks[1]), BiquadRunner (first.dPeaks[2]) },
                                         { BiquadRunner (second.dPeaks[0]), BiquadRunner (second.dPeaks[1]), BiquadRunner (second.dPeaks[2]) } };
            OnePoleRunner p4[2] = { OnePoleRunner (first.onePoles[4]), OnePoleRunner (second.onePoles[4]) };
            const auto chain = [] (BiquadRunner* q, OnePoleRunner& hp, double y) {
                return q[2].process (hp.highPass (q[0].process (q[1].process (y))));
            };
            for (int i = 0; i < numSamples; ++i)
                sink (i, chain (peaks[0], p4[0], in0[i]) * gain, chain (peaks[1], p4[1], in1[i]) * gain);
            for (int j = 0; j < 3; ++j)
            {
                peaks[0][j].storeTo (first.dPeaks[j]);
                peaks[1][j].storeTo (second.dPeaks[j]);
            }
            p4[0].storeTo (first.onePoles[4]);
            p4[1].storeTo (second.onePoles[4]);
            break;
        }
        case k:
        {
            BiquadRunner shelf0 (first.kShelf), shelf1 (second.kShelf);
            BiquadRunner highPass0 (first.kHighPass), highPass1 (second.kHighPass);
            for (int i = 0; i < numSamples; ++i)
                sink (i, highPass0.process (shelf0.process (in0[i])) * gain, highPass1.process (shelf1.process (in1[i])) * gain);
            shelf0.storeTo (first.kShelf);
            shelf1.storeTo (second.kShelf);
            highPass0.storeTo (first.kHighPass);
            highPass1.storeTo (second.kHighPass);
            break;
        }
        default:
            for (int i = 0; i < numSamples; ++i)
                sink (i, in0[i] * gain, in1[i] * gain);
            break;
    }
}
