#pragma once

#include "processor/dsp/DesignInputs.h"
#include "processor/dsp/Filters.h"

#include <algorithm>
#include <cmath>

/** The meter types, as stored in the processor's meterType. */
namespace MeterType
{
enum
{
    vu = 0,
    ppmDin = 1,
    ppmBbc = 2,
    ppmEbu = 3,
    ppmNordic = 4,
    rms = 5
};

constexpr bool isPpm (int type) noexcept { return type >= ppmDin && type <= ppmNordic; }
} // namespace MeterType

/** The 99 % coefficient for a time in milliseconds: a one-pole follower with it covers
    99 % of a step in that time; 0 ms gives 0 (instant). Writes the result into
    coefficient and returns it. */
double msToCoefficient (double& coefficient, double sampleRate, double milliseconds) noexcept;

/** The 99 % coefficient for a time in seconds. */
double onePercentCoefficient (double seconds, double sampleRate) noexcept;

/** The time-constant coefficient exp (-1 / (tau * fs)) for tau in seconds; 0 s gives 0. */
double timeConstantCoefficient (double seconds, double sampleRate) noexcept;

/** The step x + (previous - x) * (x > previous ? rise : fall) of a one-pole follower with
    separate rise and fall coefficients, without a data-dependent branch: when rising,
    previous - x is negative, so the product with the smaller coefficient is the larger one.
    Gives exactly the products and sum of the conditional form. For one signal or two
    (DoublePair) that share the coefficients. */
template <typename Value>
inline Value followerStep (Value previous, Value x, Value rise, Value fall, bool riseAtMostFall) noexcept
{
    const Value d = previous - x;
    const Value up = d * rise, down = d * fall;
    return x + (riseAtMostFall ? lanes::max (up, down) : lanes::min (up, down));
}

inline double followerStep (double previous, double x, double rise, double fall) noexcept
{
    return followerStep (previous, x, rise, fall, rise <= fall);
}

/** One-pole peak follower with separate rise and fall coefficients (0 = instant). */
struct LevelFollower
{
    double value = 0.0;
    double rise = 0.0; // used while the input is above the value
    double fall = 0.0; // used otherwise

    double process (double x) noexcept
    {
        value = followerStep (value, x, rise, fall);
        return value;
    }
};

/** LevelFollowers with the same coefficients as plain values, one (Value double) or two
    side by side (DoublePair), for loops that keep them in registers. Load, run, store back. */
template <typename Value>
struct FollowerRunner
{
    FollowerRunner (const LevelFollower& first, const LevelFollower& second) noexcept
        : value (lanes::make<Value> (first.value, second.value)), rise (first.rise), fall (first.fall),
          riseAtMostFall (first.rise <= first.fall) {}

    Value process (Value x) noexcept
    {
        value = followerStep (value, x, rise, fall, riseAtMostFall);
        return value;
    }

    void storeLane (LevelFollower& f, int k) const noexcept { f.value = lanes::get (value, k); }

    Value value, rise, fall;
    bool riseAtMostFall;
};

/** LevelFollowers with rise 0 (an input above the value is taken at once) and the same
    fall coefficient, one or two side by side. The step x + (value - x) * fall, or x when x
    is above the value, is max (x, x + (value - x) * fall): the same sum, without the
    product with 0 and the choice between the coefficients (a zero's sign aside; and a NaN
    value gives way to the next input instead of staying). */
template <typename Value>
struct InstantRiseRunner
{
    InstantRiseRunner (const LevelFollower& first, const LevelFollower& second) noexcept
        : value (lanes::make<Value> (first.value, second.value)), fall (first.fall) {}

    Value process (Value x) noexcept
    {
        value = lanes::max (x, x + (value - x) * fall);
        return value;
    }

    void storeLane (LevelFollower& f, int k) const noexcept { f.value = lanes::get (value, k); }

    Value value, fall;
};

/** The ballistics of one needle: turns the calibrated meter input (1.0 = calibration
    level) into a needle position 0..1 for the meter type set up last. */
struct NeedleModel
{
    Biquad mainFilter;   // VU low-pass of every VU variant
    Biquad secondFilter; // second VU low-pass of variant 0
    Biquad ppmFilter;    // 200 Hz low-pass in front of the PPM follower
    int meterType = MeterType::vu;
    int vuMode = 2;      // VU variant: 0 modelled overshoot, 1 rise/fall with overshoot, 2 filter only
    int scaleOffset = 0; // RMS scale offset in dB (7, 15, 17 or 23), set by the block processing
    double attackCoefficient = 0.0;  // PPM rise, 99 % coefficient
    double releaseCoefficient = 0.0; // PPM fall, 99 % coefficient
    double level = 0.0;              // ballistic level, linear and calibrated; feeds the read-out
    int lastMeterType = MeterType::vu;
    double overshootNorm = 0.0;      // 0 at 1 % overshoot, 1 at 10 %
    double mixB = 0.0, mixA = 1.0;   // weights of the two paths of VU variant 0
    double followerA = 0.0, followerB = 0.0;
    double riseA = 0.0, riseB = 0.0, fallA = 0.0, fallB = 0.0;
    DesignInputs<int, double, double, double, double, int> designedFor; // the inputs of the last setup

    /** Computes all coefficients; states are kept. Times in ms, overshoot in %. Returns at
        once when the inputs are those of the previous call and no reset came in between. */
    void setup (int type, double riseMs, double fallMs, double sampleRate, double overshootPercent, int vuVariant) noexcept;

    /** One sample of the calibrated meter input; returns the needle position. The first
        sample after a change of meter type returns 0 and restarts the level from 0. */
    double processSample (double x) noexcept { return advance (x) ? position() : 0.0; }

    /** The ballistics of processSample without the mapping: advances level by one sample.
        Returns false on the first sample after a change of meter type, whose needle
        position is 0 (level is then 0 as well). */
    bool advance (double x) noexcept { return advanceAs (ballistics(), x); }

    /** The kinds of ballistics, one per meter type and VU variant. */
    enum Ballistics
    {
        vuOvershootModel, // VU variant 0: two filtered paths with their own followers
        vuRiseFall,       // VU variant 1: filter and follower
        vuFilter,         // other VU variants: the filter alone
        peakProgramme,    // PPMs: 200 Hz pre-filter and follower
        direct            // RMS (averaged before the model) and unknown types
    };

    /** The ballistics of the current set-up. */
    Ballistics ballistics() const noexcept
    {
        if (meterType == MeterType::vu)
            return vuMode == 0 ? vuOvershootModel : (vuMode == 1 ? vuRiseFall : vuFilter);
        return MeterType::isPpm (meterType) ? peakProgramme : direct;
    }

    /** advance with the ballistics given, which must be ballistics(): lets a caller choose
        the kind once for a whole block. */
    bool advanceAs (Ballistics kind, double x) noexcept;

    /** The needle position of the current level. The mapping never falls as the level
        rises, so the highest position over a stretch of samples is the position of the
        highest level, as long as type and scale offset stay the same. */
    double position() const noexcept;

    /** Clears level and followers and replaces the filters by fresh (silent) ones until
        the next setup. */
    void reset() noexcept;
};

/** The state of a NeedleModel for one kind of ballistics as plain values, so that a loop
    over many samples keeps it in registers: load, step, store back. Value double runs one
    model; DoublePair runs two models set up alike (the two meters) side by side, each lane
    with its own states. This is the one implementation of the ballistics;
    NeedleModel::advance runs it too. */
template <NeedleModel::Ballistics kind, typename Value = double>
class NeedleRunner
{
public:
    /** Coefficients from first; lane k's states from model k. */
    NeedleRunner (const NeedleModel& first, const NeedleModel& second) noexcept
        : level (lanes::make<Value> (first.level, second.level)),
          typeChanges ((first.meterType != first.lastMeterType ? 1 : 0) | (second.meterType != second.lastMeterType ? 2 : 0))
    {
        const auto pair = [&first, &second] (double NeedleModel::*field) { return lanes::make<Value> (first.*field, second.*field); };
        // Only what this kind uses is copied, so that a single step costs little too.
        if constexpr (usesMain)
        {
            main = BiquadRunner<Value> (first.mainFilter, first.mainFilter.states[0], second.mainFilter.states[0]);
            followerA = pair (&NeedleModel::followerA);
            riseA = Value (first.riseA);
            fallA = Value (first.fallA);
        }
        if constexpr (kind == NeedleModel::vuOvershootModel)
        {
            secondary = BiquadRunner<Value> (first.secondFilter, first.secondFilter.states[0], second.secondFilter.states[0]);
            followerB = pair (&NeedleModel::followerB);
            riseB = Value (first.riseB);
            fallB = Value (first.fallB);
            mixA = Value (first.mixA);
            mixB = Value (first.mixB);
        }
        if constexpr (kind == NeedleModel::peakProgramme)
        {
            ppm = BiquadRunner<Value> (first.ppmFilter, first.ppmFilter.states[0], second.ppmFilter.states[0]);
            attack = Value (first.attackCoefficient);
            release = Value (first.releaseCoefficient);
        }
        riseAtMostFallA = first.riseA <= first.fallA;
        riseAtMostFallB = first.riseB <= first.fallB;
        attackAtMostRelease = first.attackCoefficient <= first.releaseCoefficient;
    }

    /** One sample of the calibrated meter input (its magnitude is taken); returns the new
        level. Meter-type changes are left to the caller (typeChangeLanes). */
    Value step (Value x) noexcept
    {
        const Value ax = lanes::abs (x);
        if constexpr (kind == NeedleModel::vuOvershootModel)
        {
            followerA = followerStep (followerA, main.process (ax), riseA, fallA, riseAtMostFallA);
            followerB = followerStep (followerB, secondary.process (ax), riseB, fallB, riseAtMostFallB);
            level = mixA * followerA + mixB * followerB;
        }
        else if constexpr (kind == NeedleModel::vuRiseFall)
        {
            followerA = followerStep (followerA, main.process (ax), riseA, fallA, riseAtMostFallA);
            level = followerA;
        }
        else if constexpr (kind == NeedleModel::vuFilter)
        {
            level = main.process (ax);
        }
        else if constexpr (kind == NeedleModel::peakProgramme)
        {
            level = followerStep (level, ppm.process (ax), attack, release, attackAtMostRelease);
        }
        else
        {
            level = ax;
        }
        return level;
    }

    /** Bit k set when model k's meter type changed since its last sample: its next sample
        shows the rest position 0 and then restarts the level from 0 (restartLevels). */
    int typeChangeLanes() const noexcept { return typeChanges; }

    void restartLevels (int mask) noexcept { level = lanes::zeroed (level, mask); }

    Value currentLevel() const noexcept { return level; }

    /** Writes lane k's states into m, which has now seen its meter type. */
    void storeTo (NeedleModel& m, int k) const noexcept
    {
        if constexpr (usesMain)
        {
            main.storeLane (m.mainFilter.states[0], k);
            m.followerA = lanes::get (followerA, k);
        }
        if constexpr (kind == NeedleModel::vuOvershootModel)
        {
            secondary.storeLane (m.secondFilter.states[0], k);
            m.followerB = lanes::get (followerB, k);
        }
        if constexpr (kind == NeedleModel::peakProgramme)
            ppm.storeLane (m.ppmFilter.states[0], k);
        m.level = lanes::get (level, k);
        m.lastMeterType = m.meterType;
    }

private:
    static constexpr bool usesMain = kind == NeedleModel::vuOvershootModel || kind == NeedleModel::vuRiseFall
                                     || kind == NeedleModel::vuFilter;

    BiquadRunner<Value> main, secondary, ppm;
    Value followerA {}, followerB {};
    Value riseA {}, riseB {}, fallA {}, fallB {}, mixA {}, mixB {};
    Value attack {}, release {};
    Value level;
    bool riseAtMostFallA = true, riseAtMostFallB = true, attackAtMostRelease = true;
    int typeChanges;
};

inline bool NeedleModel::advanceAs (Ballistics kind, double x) noexcept
{
    const auto run = [this, x] (auto runner) {
        runner.step (x);
        const bool live = runner.typeChangeLanes() == 0;
        runner.restartLevels (runner.typeChangeLanes());
        runner.storeTo (*this, 0);
        return live;
    };
    switch (kind)
    {
        case vuOvershootModel: return run (NeedleRunner<vuOvershootModel> (*this, *this));
        case vuRiseFall: return run (NeedleRunner<vuRiseFall> (*this, *this));
        case vuFilter: return run (NeedleRunner<vuFilter> (*this, *this));
        case peakProgramme: return run (NeedleRunner<peakProgramme> (*this, *this));
        case direct: break;
    }
    return run (NeedleRunner<direct> (*this, *this));
}
