#pragma once

#include "processor/dsp/Ballistics.h"
#include "processor/dsp/DesignInputs.h"
#include "processor/dsp/Filters.h"
#include "processor/dsp/ZeroPages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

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
    DesignInputs<double, int> designedFor; // sample rate and type of the coefficients

    /** Stores the type and computes its coefficients and normGain; states are kept.
        An unknown type passes the signal flat with gain 1. Returns at once when rate and
        type are those of the previous call. */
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
    (reserved once by prepare, never on the audio thread), a running sum over the last N
    entries and an optional analog-style smoothing of the result. */
struct RmsWindows
{
    // Both histories in one ring of squared weighted samples: entry i of channel k at
    // [2 i + k], so that the two channels, always fed together, store and load their entries
    // as one pair. Each channel keeps its own position all the same. The ring is the first
    // N + 1 entries of the reservation: the window's entries and the one that leaves it.
    // The longest window thus touches the reservation's pages and the default one only a
    // fifth of them.
    // A restart or a new window length does not clear the ring: an entry not written since
    // then counts as 0 (nothing is subtracted as it leaves), so the sums are exactly those
    // of a cleared ring, the restart costs the same at any window, and the ring's pages are
    // met a block at a time as it fills.
    ZeroPages history;              // reservedLength entries of both channels
    std::size_t reservedLength = 0; // floor (4 * sampleRate): the longest window fits
    std::size_t position[2] {};     // ring index of each channel's oldest entry
    std::size_t historyLength = 0;  // L = N + 1, the same for both histories; 0 while no window fits
    double sums[2] {};              // sum of each history's newest N entries
    std::uint64_t unfilled[2] {};   // samples each window still takes in before its leaving entries were written
    LevelFollower followers[2];     // analog smoothing; coefficients 0 when it is off
    std::uint64_t windowLength = 0; // N in samples, as set up by the previous block
    double reciprocalWindowLength = 0.0; // 1 / N: the mean is one multiplication a sample
    bool lastAnalog = false;
    double smoothingRise = 0.0, smoothingFall = 0.0; // the followers' coefficients ...
    DesignInputs<double, float, float, bool> smoothingFor; // ... made for these set-up inputs

    /** Reserves floor (4 * sampleRate) entries for each history, untouched until a window
        uses them, and keeps the ring as it was when it fits (otherwise the next set-up
        restarts the windows from silence). Allocates when the rate changes the length.
        The pages of the ring that a window of windowMs needs are brought in here, so that
        the audio thread does not meet them first while the window stays as it is.
        A reservation the system cannot give (or a rate that is not a positive finite
        number) leaves the windows off: they then follow the rectified input. */
    void prepare (double sampleRate, float windowMs = 0.0f) noexcept;

    /** Per-block set-up: window length and smoothing for windowMs (the setting's value) and
        windowNormalised (its normalised value); restarts both windows from silence when
        the window length or the analog flag has changed since the previous block. */
    void setup (double sampleRate, float windowMs, float windowNormalised, bool analog) noexcept;

    /** One channel's window and smoothing start again from silence, as after a change of
        the window length; the other's go on. */
    void restart (int channel) noexcept;

    /** Pushes one weighted sample of a channel and returns its (smoothed) RMS value. */
    double processSample (int channel, double weighted) noexcept
    {
        const double squared = weighted * weighted;
        const std::size_t length = historyLength;
        if (length < 2 || windowLength == 0) // not prepared or not set up: no window to average over
            return followers[channel].process (std::abs (weighted));

        double* h = history.data() + channel;
        std::size_t pos = position[channel];
        h[2 * pos] = squared; // the oldest entry leaves, the newest takes its place
        pos = pos + 1 == length ? 0 : pos + 1;
        position[channel] = pos;

        std::size_t leaving = pos + length - static_cast<std::size_t> (windowLength) - 1;
        if (leaving >= length)
            leaving -= length;

        double& sum = sums[channel];
        double left = h[2 * leaving];
        if (unfilled[channel] > 0)
        {
            --unfilled[channel];
            left = 0.0;
        }
        sum = sum + squared - left;
        const double mean = sum * reciprocalWindowLength;
        return followers[channel].process (std::sqrt (std::max (mean, 0.0)));
    }

    /** True once prepared and set up: the windows can run. */
    bool ready() const noexcept { return historyLength >= 2 && windowLength > 0; }

    class PairRunner;

    /** The analog smoothing's fall time in ms for a window: shorter than the window,
        by a factor from 2 (150 ms) to 26 (3000 ms). */
    static float analogFallMs (float windowMs, float windowNormalised) noexcept;

private:
    /** N for a window of windowMs, limited to what the reservation holds. */
    std::uint64_t windowSamples (double sampleRate, float windowMs) const noexcept;
};

/** Both channels of ready RmsWindows side by side in the lanes of a DoublePair, stepping
    exactly as processSample. The channels are always fed together, so their histories
    share one ring position. Load, run, store back. */
class RmsWindows::PairRunner
{
public:
    explicit PairRunner (RmsWindows& w) noexcept
        : ring (w.history.data()), end (ring + 2 * w.historyLength), newest (ring + 2 * w.position[0]),
          leaving (newest + 2 * (w.historyLength - static_cast<std::size_t> (w.windowLength))),
          sum (w.sums[0], w.sums[1]), reciprocal (w.reciprocalWindowLength), followers (w.followers[0], w.followers[1]),
          unfilled { w.unfilled[0], w.unfilled[1] }, filling ((w.unfilled[0] | w.unfilled[1]) != 0)
    {
        // newest: where the coming entry goes; leaving: the entry that then leaves the window
        if (leaving >= end)
            leaving -= 2 * w.historyLength;
    }

    /** One weighted sample of each channel in, the (smoothed) RMS of each out. */
    DoublePair process (DoublePair weighted) noexcept
    {
        const DoublePair squared = weighted * weighted;
        _mm_storeu_pd (newest, squared.v);
        newest = newest + 2 == end ? ring : newest + 2;
        DoublePair left (_mm_loadu_pd (leaving));
        if (filling)
            left = leftSinceRestart (left);
        sum = sum + squared - left;
        leaving = leaving + 2 == end ? ring : leaving + 2;
        return followers.process (lanes::sqrt (lanes::max (sum * reciprocal, DoublePair (0.0))));
    }

    void storeTo (RmsWindows& w) const noexcept
    {
        w.position[0] = w.position[1] = static_cast<std::size_t> (newest - ring) / 2;
        w.sums[0] = sum.first();
        w.sums[1] = sum.second();
        w.unfilled[0] = unfilled[0];
        w.unfilled[1] = unfilled[1];
        followers.storeLane (w.followers[0], 0);
        followers.storeLane (w.followers[1], 1);
    }

private:
    // The leaving entries of a window still filling since its restart were not written
    // since then: they count as 0.
    DoublePair leftSinceRestart (DoublePair left) noexcept
    {
        double lane[2] { left.first(), left.second() };
        for (int k = 0; k < 2; ++k)
            if (unfilled[k] > 0)
            {
                --unfilled[k];
                lane[k] = 0.0;
            }
        filling = (unfilled[0] | unfilled[1]) != 0;
        return { lane[0], lane[1] };
    }

    double* ring;
    double* end;
    double* newest;
    double* leaving;
    DoublePair sum, reciprocal;
    FollowerRunner<DoublePair> followers;
    std::uint64_t unfilled[2];
    bool filling;
};

/** The weighting chains of two filters set up alike (the two metered channels) side by
    side in the lanes of a DoublePair, for the curve given at compile time (z also stands
    for an unknown type: no sections, only the output gain); steps exactly as
    processSample. Load, run, store back. */
template <int type>
class WeightingPairRunner
{
public:
    WeightingPairRunner (const WeightingFilter& first, const WeightingFilter& second) noexcept
        : gain (first.normGain)
    {
        // Only the curve's own sections are loaded (and stored back): the runner is made
        // for every stretch, and short blocks would otherwise pay for all of them.
        for (int j = 0; j < 8; ++j)
            if (usesOnePole (j))
                onePoles[j] = OnePoleRunner<DoublePair> (first.onePoles[j], first.onePoles[j].state[0], second.onePoles[j].state[0]);
        if constexpr (type == WeightingFilter::d)
        {
            dPeaks10 = cascade (first.dPeaks[1], second.dPeaks[1], first.dPeaks[0], second.dPeaks[0]);
            dPeak2 = BiquadRunner<DoublePair> (first.dPeaks[2], first.dPeaks[2].states[0], second.dPeaks[2].states[0]);
        }
        if constexpr (type == WeightingFilter::k)
            kChain = cascade (first.kShelf, second.kShelf, first.kHighPass, second.kHighPass);
    }

    DoublePair process (DoublePair y) noexcept
    {
        using W = WeightingFilter;
        if constexpr (type == W::a)
            y = onePoles[7].highPass (y);
        if constexpr (type == W::a || type == W::b)
            y = onePoles[6].highPass (y);
        if constexpr (type == W::a || type == W::b || type == W::c)
        {
            y = onePoles[5].highPass (y);
            y = onePoles[4].highPass (y);
            y = onePoles[1].lowPass (y);
            y = onePoles[0].lowPass (y);
        }
        if constexpr (type == W::d)
        {
            y = dPeaks10.process (y); // 900 Hz, then 3150 Hz
            y = onePoles[4].highPass (y);
            y = dPeak2.process (y);
        }
        if constexpr (type == W::k)
        {
            y = kChain.process (y); // shelf, then high-pass
        }
        return y * gain;
    }

    void storeTo (WeightingFilter& first, WeightingFilter& second) const noexcept
    {
        for (int j = 0; j < 8; ++j)
            if (usesOnePole (j))
            {
                first.onePoles[j].state[0] = onePoles[j].lane (0);
                second.onePoles[j].state[0] = onePoles[j].lane (1);
            }
        for (int k = 0; k < 2; ++k)
        {
            WeightingFilter& w = k == 0 ? first : second;
            if constexpr (type == WeightingFilter::d)
            {
                dPeaks10.storeLane (w.dPeaks[1].states[0], w.dPeaks[0].states[0], k);
                dPeak2.storeLane (w.dPeaks[2].states[0], k);
            }
            if constexpr (type == WeightingFilter::k)
                kChain.storeLane (w.kShelf.states[0], w.kHighPass.states[0], k);
        }
    }

private:
    // The one-pole sections process runs for the curve.
    static constexpr bool usesOnePole (int j) noexcept
    {
        using W = WeightingFilter;
        switch (j)
        {
            case 7: return type == W::a;
            case 6: return type == W::a || type == W::b;
            case 5: case 1: case 0: return type == W::a || type == W::b || type == W::c;
            case 4: return type == W::a || type == W::b || type == W::c || type == W::d;
            default: return false;
        }
    }

    // Biquads p then q of both filters, the first filter's coefficients.
    static BiquadCascadeRunner<DoublePair> cascade (const Biquad& p0, const Biquad& p1, const Biquad& q0, const Biquad& q1) noexcept
    {
        return { p0, p0.states[0], p1.states[0], q0, q0.states[0], q1.states[0] };
    }

    OnePoleRunner<DoublePair> onePoles[8];
    BiquadCascadeRunner<DoublePair> dPeaks10, kChain;
    BiquadRunner<DoublePair> dPeak2;
    DoublePair gain;
};
