#pragma once

#include "processor/dsp/Filters.h"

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

/** One-pole peak follower with separate rise and fall coefficients (0 = instant). */
struct LevelFollower
{
    double value = 0.0;
    double rise = 0.0; // used while the input is above the value
    double fall = 0.0; // used otherwise

    double process (double x) noexcept
    {
        value = x + (value - x) * (x > value ? rise : fall);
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
    bool advance (double x) noexcept;

    /** The needle position of the current level. The mapping never falls as the level
        rises, so the highest position over a stretch of samples is the position of the
        highest level, as long as type and scale offset stay the same. */
    double position() const noexcept;

    /** Clears level and followers and replaces the filters by fresh (silent) ones until
        the next setup. */
    void reset() noexcept;
};
