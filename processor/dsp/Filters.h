#pragma once

#include "processor/dsp/DoublePair.h"

#include <cstdint>

/** First-order filter sharing one smoothing state per channel. The state update is
    always s = s + (x - s) * c (the leaky integrator aside); the mode picks the output. */
struct OnePoleFilter
{
    enum Mode : std::uint8_t
    {
        lowPass = 0,
        highPass = 1,
        difference = 2,
        lowShelf = 3,
        highShelf = 4,
        leakyIntegrator = 5
    };

    std::uint8_t mode = lowPass;
    double sampleRate = 44100.0; // in Hz; kept for the users, the filter itself never reads it
    double state[2] {};          // one per channel
    double coefficient = 0.0;    // c in [0, 1)
    double gain = 0.0;           // g of the shelf modes

    /** Sets mode, sample rate (Hz) and the coefficient for a corner at frequencyHz; gain 0. */
    void setup (std::uint8_t newMode, double frequencyHz, double sampleRateHz) noexcept;

    /** One sample through the given channel's state; unknown modes pass x unchanged. */
    double processSample (double x, int channel = 0) noexcept;

    /** In place over channel 0 (numChannels == 1) or channels 0 and 1. */
    void processBlock (float* const* channels, int numChannels, int numSamples) noexcept;
    void processBlock (double* const* channels, int numChannels, int numSamples) noexcept;
};

/** The one-pole coefficient for a corner frequency: tan (1 / (1 + fs / (2 pi f))). */
double onePoleCoefficient (double frequencyHz, double sampleRateHz) noexcept;

/** The five normalised coefficients of a second-order section (a0 == 1). */
struct BiquadCoefficients
{
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    bool operator== (const BiquadCoefficients& o) const noexcept
    {
        return b0 == o.b0 && b1 == o.b1 && b2 == o.b2 && a1 == o.a1 && a2 == o.a2;
    }
    bool operator!= (const BiquadCoefficients& o) const noexcept { return ! (*this == o); }
};

/** Second-order section in direct form I with normalised coefficients (a0 == 1) and two
    channel states. Users that filter a single signal use state 0 only. */
struct Biquad
{
    struct State
    {
        double x0 = 0, x1 = 0, x2 = 0; // current and two previous inputs
        double y0 = 0, y1 = 0, y2 = 0; // current and two previous outputs
    };

    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    State states[2];

    double processSample (double x, int channel = 0) noexcept
    {
        auto& s = states[channel];
        const double y = b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.x0 = x;
        s.y2 = s.y1;
        s.y1 = y;
        s.y0 = y;
        return y;
    }

    /** In place over channel 0 (numChannels == 1) or channels 0 and 1, with state 0 and 1.
        Samples are widened to double and rounded back when written. */
    void processBlock (float* const* channels, int numChannels, int numSamples) noexcept;
    void processBlock (double* const* channels, int numChannels, int numSamples) noexcept;

    BiquadCoefficients coefficients() const noexcept { return { b0, b1, b2, a1, a2 }; }

    /** Takes another section's design (states are kept). */
    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
        a1 = c.a1;
        a2 = c.a2;
    }

    /** After a redesign: carries both channel states over from the coefficients the section
        had before (carryStateOver); nothing when they are the same. */
    void carryStatesFrom (const BiquadCoefficients& before) noexcept;

    /** Runs design (which writes new coefficients into this section) while the signal runs
        on: the states are carried over to what it wrote (carryStatesFrom). */
    template <typename Design>
    void redesign (Design&& design) noexcept
    {
        const auto before = coefficients();
        design();
        carryStatesFrom (before);
    }
};

/** Carries the state of a section in direct form I (its last two inputs x1, x2 and outputs
    y1, y2) over from the coefficients `from` to `to`, for a section redesigned while its
    signal runs on.

    Besides the input history, the state holds a free oscillation of the poles: what the
    output would still do were the input silent from now on. Kept as it is, the state keeps
    that oscillation's value and its step from sample to sample; for poles moved nearer
    z = 1 (a lower corner), the same step over the new, slower rate of the poles is an
    oscillation larger by the ratio of the two rates, hundreds of times the signal for a
    high-pass stepped from kHz to tens of Hz. Here the free oscillation keeps its value and
    its step measured against the poles' natural rate (1/2 |1 - p^2| for a pole p, the pole
    angle near z = 1, the distance to z = -1 near Nyquist, and at least half the distance
    between the two poles), i.e. its amplitude, and the four values change as little as gives
    that: however near zero a rate comes, the oscillation is carried no larger than it was.
    Into poles at both ends of the band that hardly decay, as a design at or next to half the
    rate has them, which at rest never hold an oscillation, only a share of it goes, down to
    none. Nothing changes when a rate is not positive (a double pole on the unit circle) or a
    result would not be finite. */
void carryStateOver (double& x1, double& x2, double& y1, double& y2,
                     const BiquadCoefficients& from, const BiquadCoefficients& to) noexcept;

/** A biquad's coefficients and the states of one signal (Value double) or of two signals
    side by side (Value DoublePair) as plain values, for loops that keep them in registers;
    steps exactly as Biquad::processSample. Load, run, store back. */
template <typename Value>
struct BiquadRunner
{
    BiquadRunner() = default;

    /** The coefficients of q; lane k starts from state k (a double uses only the first). */
    BiquadRunner (const Biquad& q, const Biquad::State& first, const Biquad::State& second) noexcept
        : b0 (q.b0), b1 (q.b1), b2 (q.b2), a1 (q.a1), a2 (q.a2),
          x1 (lanes::make<Value> (first.x1, second.x1)), x2 (lanes::make<Value> (first.x2, second.x2)),
          y1 (lanes::make<Value> (first.y1, second.y1)), y2 (lanes::make<Value> (first.y2, second.y2))
    {
    }

    /** One signal through channel state `channel` of q. */
    explicit BiquadRunner (const Biquad& q, int channel = 0) noexcept
        : BiquadRunner (q, q.states[channel], q.states[channel]) {}

    Value process (Value x) noexcept
    {
        const Value y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    /** Writes lane k's state into s. */
    void storeLane (Biquad::State& s, int k) const noexcept
    {
        s.x0 = s.x1 = lanes::get (x1, k);
        s.x2 = lanes::get (x2, k);
        s.y0 = s.y1 = lanes::get (y1, k);
        s.y2 = lanes::get (y2, k);
    }

    void storeTo (Biquad& q, int channel = 0) const noexcept { storeLane (q.states[channel], 0); }

    Value b0 {}, b1 {}, b2 {}, a1 {}, a2 {}, x1 {}, x2 {}, y1 {}, y2 {};
};

/** Two biquads in series (see BiquadRunner): the second's input history is the first's
    output history, so it is kept once. Load, run, store back. */
template <typename Value>
struct BiquadCascadeRunner
{
    BiquadCascadeRunner() = default;

    /** The coefficients of p and q; lane k starts from states pk and qk, where qk's inputs
        are pk's outputs, as they are whenever the two only ever run in series. */
    BiquadCascadeRunner (const Biquad& p, const Biquad::State& p0, const Biquad::State& p1,
                         const Biquad& q, const Biquad::State& q0, const Biquad::State& q1) noexcept
        : first (p, p0, p1), c0 (q.b0), c1 (q.b1), c2 (q.b2), d1 (q.a1), d2 (q.a2),
          y1 (lanes::make<Value> (q0.y1, q1.y1)), y2 (lanes::make<Value> (q0.y2, q1.y2))
    {
    }

    Value process (Value x) noexcept
    {
        const Value m1 = first.y1, m2 = first.y2; // the second biquad's previous inputs
        const Value m = first.process (x);
        const Value y = c0 * m + c1 * m1 + c2 * m2 - d1 * y1 - d2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

    /** Writes lane k's states into ps and qs. */
    void storeLane (Biquad::State& ps, Biquad::State& qs, int k) const noexcept
    {
        first.storeLane (ps, k);
        qs.x0 = qs.x1 = lanes::get (first.y1, k);
        qs.x2 = lanes::get (first.y2, k);
        qs.y0 = qs.y1 = lanes::get (y1, k);
        qs.y2 = lanes::get (y2, k);
    }

    BiquadRunner<Value> first;
    Value c0 {}, c1 {}, c2 {}, d1 {}, d2 {}, y1 {}, y2 {};
};

/** A one-pole section's coefficient and the states of one or two signals (see
    BiquadRunner), for the low-pass and high-pass modes. */
template <typename Value>
struct OnePoleRunner
{
    OnePoleRunner() = default;

    /** The coefficient of f; lane k starts from state `first` or `second` of their filters. */
    OnePoleRunner (const OnePoleFilter& f, double first, double second) noexcept
        : c (f.coefficient), s (lanes::make<Value> (first, second)) {}

    explicit OnePoleRunner (const OnePoleFilter& f, int channel = 0) noexcept
        : OnePoleRunner (f, f.state[channel], f.state[channel]) {}

    Value lowPass (Value x) noexcept
    {
        s = s + (x - s) * c;
        return s;
    }

    Value highPass (Value x) noexcept
    {
        s = s + (x - s) * c;
        return x - s;
    }

    double lane (int k) const noexcept { return lanes::get (s, k); }
    void storeTo (OnePoleFilter& f, int channel = 0) const noexcept { f.state[channel] = lane (0); }

    Value c {}, s {};
};

/** Cookbook designs understood by designCookbookBiquad. */
enum CookbookType
{
    cookbookLowPass = 0,
    cookbookHighPass = 1,
    cookbookBandPassSkirt = 2, // constant skirt gain, peak gain = Q
    cookbookBandPassPeak = 3,  // constant 0 dB peak gain
    cookbookNotch = 4,
    cookbookAllPass = 5,
    cookbookPeaking = 6,
    cookbookLowShelf = 7,
    cookbookHighShelf = 8
};

/** The cookbook's alpha for a bandwidth in octaves at angular frequency omega:
    sin omega * sinh (ln 2 / 2 * octaves * omega / sin omega), kept finite (and not NaN)
    where it overflows at and around omega = pi and its multiples. */
double bandwidthAlpha (double omega, double octaves) noexcept;

/** Whether a second-order section with the denominator (1 + alpha) - 2 cos omega z^-1 +
    (1 - alpha) z^-2 sits at or next to half the rate or a multiple of it (omega past pi / 2)
    so closely that a pole of it lies within a ten-thousandth of z = 1 or z = -1: it would
    hold what it was given for ten thousand samples and more, for good at the multiple itself.
    The cookbook's sections and the dynamic EQ's bell have a zero there too, which all but
    cancels that pole; they are made at the multiple instead, where the two cancel exactly,
    and without them (withoutPoleAt). */
bool nextToHalfRateMultiple (double omega, double cosOmega, double alpha) noexcept;

/** The section with the factor (1 - c z^-1) taken out of numerator and denominator, for c = 1
    or -1 a root of both: a first-order section (b2 = a2 = 0) with the same response and
    without the pole at c. */
BiquadCoefficients withoutPoleAt (const BiquadCoefficients& section, double c) noexcept;

/** The section with each pole that lies nearer the unit circle than `margin` moved in along
    its radius to that distance, the numerator kept. A pole moved from a distance d to margin
    scales the response by |z - p| / |z - p'|: by d / margin at the pole's own frequency, by
    no more than about 1 + margin / 2 anywhere, and next to nothing beyond a few margins from
    it. */
BiquadCoefficients withPolesInside (const BiquadCoefficients& section, double margin) noexcept;

/** Writes the coefficients of a cookbook section at frequencyHz (states are kept).
    With useBandwidth the fourth argument is a bandwidth in octaves, else a Q.
    For the peaking and shelf types the centre or plateau gain is twice gainDb, because
    A = 10^(gainDb / 20) enters the formulas where the textbook uses 10^(gainDb / 40);
    a shelf always takes the fourth argument as its shelf Q. */
void designCookbookBiquad (Biquad& biquad, int type, double frequencyHz, double sampleRateHz,
                           double qOrBandwidth, double gainDb, bool useBandwidth) noexcept;

/** designCookbookBiquad with the angular frequency omega = 2 pi f / fs given directly. A
    section other than a shelf next to a multiple of half the rate (nextToHalfRateMultiple)
    is made at the multiple, first-order (withoutPoleAt); past a quarter of the rate, where
    a band soon outgrows the rate, no pole of such a section lies within a 250th of the unit
    circle (withPolesInside), so that it lets go of a state within a few thousand samples. */
void designCookbookBiquadAt (Biquad& biquad, int type, double omega,
                             double qOrBandwidth, double gainDb, bool useBandwidth) noexcept;

/** Second-order low-pass whose gain at Nyquist matches its analog prototype, so that it
    does not cramp near fs / 2: gain 1 at DC, about q at f. Valid for q > 1 / sqrt 2;
    corners of 1.5 fs and above, where the design fails, are designed at fs, and so are
    those within a hundredth below, where a pole closes in on z = -1; those within a
    hundred-thousandth of the corner where the prototype's gain at Nyquist is 1 (1.06 fs
    for q = 0.75), where its formulas give 0 / 0, are designed that far from it. */
void designMatchedLowPass (Biquad& biquad, double frequencyHz, double sampleRateHz, double q) noexcept;
