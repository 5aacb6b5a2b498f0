#pragma once

#include "processor/dsp/Ballistics.h"
#include "processor/dsp/Filters.h"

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
    double processSample (double x) noexcept;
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
    bool lastAnalog = false;

    /** Sizes both histories to floor (4 * sampleRate) entries, keeping their contents in
        order (new entries 0 at the newest end, surplus newest entries dropped). Allocates. */
    void prepare (double sampleRate);

    /** Per-block set-up: window length and smoothing for windowMs (the setting's value) and
        windowNormalised (its normalised value); restarts both windows from silence when
        the window length or the analog flag has changed since the previous block. */
    void setup (double sampleRate, float windowMs, float windowNormalised, bool analog) noexcept;

    /** Pushes one weighted sample of a channel and returns its (smoothed) RMS value. */
    double processSample (int channel, double weighted) noexcept;

    /** The analog smoothing's fall time in ms for a window: shorter than the window,
        by a factor from 2 (150 ms) to 26 (3000 ms). */
    static float analogFallMs (float windowMs, float windowNormalised) noexcept;
};
