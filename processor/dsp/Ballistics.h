#pragma once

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
    Gives exactly the products and sum of the conditional form. */
inline double followerStep (double previous, double x, double rise, double fall) noexcept
{
    const double d = previous - x;
    const double up = d * rise, down = d * fall;
    return x + (rise <= fall ? std::max (up, down) : std::min (up, down));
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

    /** Computes all coefficients; states are kept. Times in ms, overshoot in %. */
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

/** The state of a NeedleModel for one kind of ballistics as plain scalars, so that a loop
    over many samples keeps it in registers: load from a model, advance, store back. This
    is the one implementation of the ballistics; NeedleModel::advance runs it too. */
template <NeedleModel::Ballistics kind>
class NeedleRunner
{
public:
    explicit NeedleRunner (const NeedleModel& m) noexcept
        : level (m.level), typeChangePending (m.meterType != m.lastMeterType)
    {
        // Only what this kind uses is copied, so that a single step costs little too.
        if constexpr (usesMain)
        {
            main = BiquadRunner (m.mainFilter);
            followerA = m.followerA;
            riseA = m.riseA;
            fallA = m.fallA;
        }
        if constexpr (kind == NeedleModel::vuOvershootModel)
        {
            second = BiquadRunner (m.secondFilter);
            followerB = m.followerB;
            riseB = m.riseB;
            fallB = m.fallB;
            mixA = m.mixA;
            mixB = m.mixB;
        }
        if constexpr (kind == NeedleModel::peakProgramme)
        {
            ppm = BiquadRunner (m.ppmFilter);
            attack = m.attackCoefficient;
            release = m.releaseCoefficient;
        }
    }

    /** One sample of the calibrated meter input; false on the first sample after a change
        of meter type (needle position 0, level 0). */
    bool advance (double x) noexcept
    {
        const double ax = std::abs (x);
        if constexpr (kind == NeedleModel::vuOvershootModel)
        {
            followerA = followerStep (followerA, main.process (ax), riseA, fallA);
            followerB = followerStep (followerB, second.process (ax), riseB, fallB);
            level = mixA * followerA + mixB * followerB;
        }
        else if constexpr (kind == NeedleModel::vuRiseFall)
        {
            followerA = followerStep (followerA, main.process (ax), riseA, fallA);
            level = followerA;
        }
        else if constexpr (kind == NeedleModel::vuFilter)
        {
            level = main.process (ax);
        }
        else if constexpr (kind == NeedleModel::peakProgramme)
        {
            level = followerStep (level, ppm.process (ax), attack, release);
        }
        else
        {
            level = ax;
        }

        if (typeChangePending)
        {
            typeChangePending = false;
            level = 0.0;
            return false;
        }
        return true;
    }

    void storeTo (NeedleModel& m) const noexcept
    {
        if constexpr (usesMain)
        {
            main.storeTo (m.mainFilter);
            m.followerA = followerA;
        }
        if constexpr (kind == NeedleModel::vuOvershootModel)
        {
            second.storeTo (m.secondFilter);
            m.followerB = followerB;
        }
        if constexpr (kind == NeedleModel::peakProgramme)
            ppm.storeTo (m.ppmFilter);
        m.level = level;
        if (! typeChangePending)
            m.lastMeterType = m.meterType;
    }

    double currentLevel() const noexcept { return level; }

private:
    static constexpr bool usesMain = kind == NeedleModel::vuOvershootModel || kind == NeedleModel::vuRiseFall
                                     || kind == NeedleModel::vuFilter;

    BiquadRunner main, second, ppm;
    double followerA = 0, followerB = 0;
    double riseA = 0, riseB = 0, fallA = 0, fallB = 0, mixA = 0, mixB = 0;
    double attack = 0, release = 0;
    double level;
    bool typeChangePending;
};

inline bool NeedleModel::advanceAs (Ballistics kind, double x) noexcept
{
    const auto run = [this, x] (auto runner) {
        const bool live = runner.advance (x);
        runner.storeTo (*this);
        return live;
    };
    switch (kind)
    {
        case vuOvershootModel: return run (NeedleRunner<vuOvershootModel> (*this));
        case vuRiseFall: return run (NeedleRunner<vuRiseFall> (*this));
        case vuFilter: return run (NeedleRunner<vuFilter> (*this));
        case peakProgramme: return run (NeedleRunner<peakProgramme> (*this));
        case direct: break;
    }
    return run (NeedleRunner<direct> (*this));
}
