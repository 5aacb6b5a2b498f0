/*
 * Tests the needle ballistics: the coefficient helpers, the two-coefficient level follower and
 * NeedleModel for each meter type. Each test sets a model up with a type, rise and fall times,
 * rate, overshoot and VU variant. It then either checks the stored coefficients against their
 * closed forms or drives processSample and measures when the level crosses a threshold.
 * settledModel feeds a constant for five seconds so that a later step starts from a steady level,
 * and samplesUntil counts the samples to the crossing.
 */
#include "processor/dsp/Ballistics.h"
#include "processor/dsp/NeedleMapping.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Every test runs at this one rate, and a time in ms becomes ms * 0.001 * fs samples: 50 ms is
// 2400 samples.
constexpr double fs = 48000.0;

// Samples until the model's level first falls to or below `threshold` (from above) or rises
// to or above it (from below).
template <typename Input>
long samplesUntil (NeedleModel& m, Input input, bool rising, double threshold, long limit)
{
    // The count includes the sample that crosses, so a crossing on the first sample returns 1. A
    // result of -1 means no crossing within limit, which as a time turns negative and fails the
    // EXPECT_GE checks.
    for (long n = 0; n < limit; ++n)
    {
        m.processSample (input (n));
        if (rising ? m.level >= threshold : m.level <= threshold)
            return n + 1;
    }
    return -1;
}

NeedleModel settledModel (int type, double rise, double fall, double overshoot, int vuMode, double input)
{
    NeedleModel m;
    m.setup (type, rise, fall, fs, overshoot, vuMode);
    // Setting lastMeterType to the type before feeding keeps the first sample from counting as a
    // type change, which would drop the level to 0.
    m.lastMeterType = type;
    for (int i = 0; i < 5 * int (fs); ++i)
        m.processSample (input);
    return m;
}
} // namespace

TEST (Coefficients, NinetyNinePercentAndTimeConstantForms)
{
    double c = -1.0;
    // msToCoefficient writes its result into its first argument and also returns it. Starting c at
    // -1 shows that the write happened.
    EXPECT_EQ (msToCoefficient (c, fs, 50.0), c);
    // A coefficient c reaches 1 % after n samples when c^n = 0.01. At 50 ms, n = 2400.
    EXPECT_NEAR (std::pow (c, 0.050 * fs), 0.01, 1e-12);
    EXPECT_NEAR (std::pow (onePercentCoefficient (0.3, fs), 0.3 * fs), 0.01, 1e-12);
    // The time-constant form decays to 1/e instead, here over 0.1 s = 4800 samples.
    EXPECT_NEAR (std::pow (timeConstantCoefficient (0.1, fs), 0.1 * fs), std::exp (-1.0), 1e-12);
    // A zero time gives a zero coefficient, which a follower treats as an instant jump to its
    // input.
    EXPECT_EQ (msToCoefficient (c, fs, 0.0), 0.0);
    EXPECT_EQ (timeConstantCoefficient (0.0, fs), 0.0);
}

TEST (LevelFollower, RisesAndFallsWithTheirOwnCoefficients)
{
    LevelFollower f;
    f.rise = 0.0;
    f.fall = 0.5;
    EXPECT_EQ (f.process (0.8), 0.8); // instant rise
    // With fall 0.5, each sample of silence halves the value: 0.8, then 0.4, then 0.2.
    EXPECT_DOUBLE_EQ (f.process (0.0), 0.4);
    EXPECT_DOUBLE_EQ (f.process (0.0), 0.2);
    f.rise = 0.75;
    // The input 1.0 is above the value 0.2, so the rise coefficient applies: 1 + (0.2 - 1) * 0.75
    // = 0.4.
    EXPECT_DOUBLE_EQ (f.process (1.0), 1.0 + (0.2 - 1.0) * 0.75);
}

TEST (NeedleModel, PpmReleaseReachesNinetyNinePercentInItsFallTime)
{
    struct Case
    {
        int type;
        double fallMs, expectedMs;
    };
    // The expected release is the fall time times a factor per type: 1 for DIN, 1.22 for BBC, and
    // 0.22 * sqrt(1600 / 3400) + 1, about 1.151, for EBU.
    const Case cases[] = {
        { MeterType::ppmDin, 200.0, 200.0 },
        { MeterType::ppmBbc, 3600.0, 1.22 * 3600.0 },
        { MeterType::ppmEbu, 1800.0, (0.22 * std::sqrt (1600.0 / 3400.0) + 1.0) * 1800.0 },
    };
    for (const auto& c : cases)
    {
        NeedleModel m;
        m.setup (c.type, 5.0, c.fallMs, fs, 1.0, 1);
        // The release coefficient raised to the expected number of samples must give 1 %. For DIN
        // at 200 ms that is 9600 samples.
        EXPECT_NEAR (std::pow (m.releaseCoefficient, c.expectedMs * 0.001 * fs), 0.01, 1e-9) << c.fallMs;

        // Through the model: from a settled DC level down to 1 %; the 200 Hz pre-filter's
        // own decay adds about 1.3 ms.
        auto settled = settledModel (c.type, 5.0, c.fallMs, 1.0, 1, 1.0);
        ASSERT_NEAR (settled.level, 1.0, 1e-9);
        // The ten-second limit covers the longest case, BBC at 1.22 * 3600 = 4392 ms.
        const double ms = samplesUntil (settled, [] (long) { return 0.0; }, false, 0.01, long (10 * fs)) / fs * 1000.0;
        EXPECT_GE (ms, c.expectedMs) << c.fallMs;
        // The upper bound allows 2 ms on top of the release for the pre-filter's own decay.
        EXPECT_LE (ms, c.expectedMs + 2.0) << c.fallMs;
    }
}

TEST (NeedleModel, PpmRiseOfZeroTakesTheFilteredInputAtOnce)
{
    NeedleModel m;
    m.setup (MeterType::ppmNordic, 0.0, 1800.0, fs, 1.0, 1);
    m.lastMeterType = MeterType::ppmNordic; // no type-change drop
    // A zero rise time gives a zero attack coefficient. After one sample, the level therefore
    // equals the first pre-filter section's output.
    EXPECT_EQ (m.attackCoefficient, 0.0);
    m.processSample (0.5);
    EXPECT_EQ (m.level, m.ppmFilter.states[0].y0);
    EXPECT_GT (m.level, 0.0);
}

TEST (NeedleModel, PpmRiseTimeReachesNinetyNinePercentOfAStep)
{
    auto m = settledModel (MeterType::ppmDin, 10.0, 1800.0, 1.0, 1, 0.0);
    // The model settles at silence and then gets a unit step. The count to 99 % must lie between
    // the 10 ms rise (480 samples) and 2 ms past it.
    const double ms = samplesUntil (m, [] (long) { return 1.0; }, true, 0.99, long (fs)) / fs * 1000.0;
    EXPECT_GE (ms, 10.0);
    EXPECT_LE (ms, 12.0); // the pre-filter's delay
}

TEST (NeedleModel, VuVariantOneDesignFollowsRiseFallAndOvershoot)
{
    struct Case
    {
        double rise, fall, overshoot;
        double filterHz, q, riseMs, fallMs;
    };
    // Each row gives settings and the expected design. At 300/300 the result is a 3.3 Hz low-pass
    // at Q 0.6 with both followers at 150 ms. Overshoot 10 raises Q by 0.9 * 0.333333. Halving the
    // shorter time to 150 doubles the corner to 6.6 Hz; its follower then runs at 75 ms and the
    // other at 1500 - 75 = 1425 ms.
    const Case cases[] = {
        { 300, 300, 1, 3.3, 0.6, 150, 150 },
        { 300, 300, 10, 3.3, 0.6 + 0.9 * 0.333333, 150, 150 },
        { 150, 1500, 1, 6.6, 0.6, 75, 1425 },
        { 1500, 150, 1, 6.6, 0.6, 1425, 75 },
    };
    for (const auto& c : cases)
    {
        NeedleModel m;
        m.setup (MeterType::vu, c.rise, c.fall, fs, c.overshoot, 1);
        Biquad expected;
        designCookbookBiquad (expected, cookbookLowPass, c.filterHz, fs, c.q, 0.0, false);
        // b0 is tiny at a corner of a few hertz, so its tolerance scales with the expected value.
        EXPECT_NEAR (m.mainFilter.b0, expected.b0, 1e-12 * expected.b0) << c.rise << "/" << c.fall;
        EXPECT_NEAR (m.mainFilter.a1, expected.a1, 1e-12) << c.rise << "/" << c.fall;
        EXPECT_NEAR (m.mainFilter.a2, expected.a2, 1e-12) << c.rise << "/" << c.fall;
        double riseC, fallC;
        // riseC and fallC only receive the out-parameter; the returned value is what gets
        // compared.
        EXPECT_DOUBLE_EQ (m.riseA, msToCoefficient (riseC, fs, c.riseMs));
        EXPECT_DOUBLE_EQ (m.fallA, msToCoefficient (fallC, fs, c.fallMs));
    }
}

TEST (NeedleModel, VuAveragesTheRectifiedSignalAndOvershootsByAboutTheSetting)
{
    // Variants 0, 1 and 2 select the VU model's path, and each must meet the same averaging and
    // overshoot bounds.
    for (const int variant : { 0, 1, 2 })
    {
        // A sine of calibration amplitude settles at its rectified mean, 2 / pi.
        NeedleModel m;
        m.setup (MeterType::vu, 300, 300, fs, 1.0, variant);
        // w is the phase step per sample for 1 kHz. Three seconds is 144000 samples, far past the
        // 300 ms settling.
        const double w = 2.0 * dsptest::pi * 1000.0 / fs;
        double position = 0.0;
        for (long n = 0; n < long (3 * fs); ++n)
            position = m.processSample (std::sin (w * n));
        EXPECT_NEAR (position, 2.0 / dsptest::pi, 2e-3) << "variant " << variant;

        // A DC step settles at 1, swinging past it on the way.
        for (const double overshoot : { 1.0, 10.0 })
        {
            NeedleModel s;
            s.setup (MeterType::vu, 300, 300, fs, overshoot, variant);
            double peak = 0.0;
            for (long n = 0; n < long (3 * fs); ++n)
            {
                s.processSample (1.0);
                // peak keeps the highest level of the run, so (peak - 1) is the step's overshoot
                // above the final level of 1.
                peak = std::max (peak, s.level);
            }
            EXPECT_NEAR (s.level, 1.0, 1e-3) << "variant " << variant << " overshoot " << overshoot;
            // the setting is roughly the step overshoot in percent
            EXPECT_GT ((peak - 1.0) * 100.0, 0.4 * overshoot) << "variant " << variant << " overshoot " << overshoot;
            // With overshoot 10 the peak must lie between 1.04 and 1.15. With overshoot 1 it must
            // lie between 1.004 and 1.015.
            EXPECT_LT ((peak - 1.0) * 100.0, 1.5 * overshoot) << "variant " << variant << " overshoot " << overshoot;
        }
    }
}

TEST (NeedleModel, VuVariantZeroAtOnePercentOvershootUsesTheFastPathAlone)
{
    NeedleModel m;
    m.setup (MeterType::vu, 300, 300, fs, 1.0, 0);
    // At 1 % overshoot, variant 0 gives the second path's weight mixB about 0 and gives the rest
    // to mixA. The two weights sum to 1.
    EXPECT_NEAR (m.mixB, 0.0, 1e-4);
    EXPECT_DOUBLE_EQ (m.mixA, 1.0 - m.mixB);
    // rise time factor (w / d + 1.1713036) is 1 at 1 %
    EXPECT_NEAR (m.riseA, onePercentCoefficient (300 * 0.0010533333, fs), 1e-7);

    // At 10 % the weight moves almost wholly to the second path.
    m.setup (MeterType::vu, 300, 300, fs, 10.0, 0);
    EXPECT_NEAR (m.mixB, 1.0, 1e-3);
}

TEST (NeedleModel, TypeChangeShowsRestForOneSampleAndRestartsTheLevel)
{
    // Settled at 0.5 on a DIN PPM, the needle sits well above rest before the type changes.
    auto m = settledModel (MeterType::ppmDin, 5, 1800, 1.0, 1, 0.5);
    const double settledPosition = m.processSample (0.5);
    ASSERT_GT (settledPosition, 0.2);

    // Calling setup with the new type leaves lastMeterType at DIN, so the next sample reads as a
    // change. That sample returns the rest position, zeroes the level and records the EBU type.
    m.setup (MeterType::ppmEbu, 10, 2800, fs, 1.0, 1);
    EXPECT_EQ (m.processSample (0.5), 0.0);
    EXPECT_EQ (m.level, 0.0);
    EXPECT_EQ (m.lastMeterType, MeterType::ppmEbu);
    // After the change the level climbs from zero under the 10 ms attack: one sample later it is
    // above 0 but still below the input.
    const double next = m.processSample (0.5);
    EXPECT_GT (next, 0.0);
    EXPECT_LT (m.level, 0.5); // rising again from 0 with the 10 ms attack
}

TEST (NeedleModel, ResetSilencesTheModelUntilTheNextSetup)
{
    // Overshoot 10 with variant 0 leaves both followers and the filter with settled non-zero state
    // for reset to clear.
    auto m = settledModel (MeterType::vu, 300, 300, 10.0, 0, 1.0);
    // reset clears more than the level: both followers and the main filter's coefficients and
    // state are zeroed too.
    m.reset();
    EXPECT_EQ (m.level, 0.0);
    EXPECT_EQ (m.followerA, 0.0);
    EXPECT_EQ (m.followerB, 0.0);
    EXPECT_EQ (m.mainFilter.b0, 0.0);
    EXPECT_EQ (m.mainFilter.states[0].y1, 0.0);
    EXPECT_EQ (m.processSample (1.0), 0.101); // zero coefficients: silence, the VU rest
    // Only a new setup restores the coefficients, after which a single input sample moves the
    // level again.
    m.setup (MeterType::vu, 300, 300, fs, 10.0, 0);
    m.processSample (1.0);
    EXPECT_GT (m.level, 0.0);
}

TEST (NeedleModel, RmsTypePassesTheRectifiedInputAndAppliesTheScaleOffset)
{
    NeedleModel m;
    // The RMS type applies no ballistics: the level is the input's magnitude, here |-0.25|.
    m.setup (MeterType::rms, 300, 300, fs, 1.0, 1);
    m.lastMeterType = MeterType::rms;
    // scaleOffset is passed straight to NeedleMapping::rms, so the returned position must equal
    // that mapping applied by hand.
    m.scaleOffset = 7;
    const double p = m.processSample (-0.25);
    EXPECT_EQ (m.level, 0.25);
    EXPECT_DOUBLE_EQ (p, NeedleMapping::rms (0.25, 7));
}
