/*
 * Checks MonoMaker, which is set up with a crossover frequency, a sample rate and an amount in
 * percent, and processes float or double channel-pointer arrays in place. Its Biquad crossover
 * returns the high part of each channel, one sample at a time. The tests take the low part as the
 * input minus that high part. They expect the amount to pull both low parts toward their mean and
 * to leave the high parts as they were. The block pass is compared bit for bit with a
 * sample-by-sample reference that steps channel states 0 and 1 in turn, across block boundaries.
 * The mid/side encode and trimmed decode are checked at block lengths that reach the scalar tail.
 */
#include "processor/dsp/MonoMaker.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace dsptest;

namespace
{
constexpr double fs = 48000.0;

// Uniform noise in [-1, 1) from a seeded generator, so every run sees the same samples; each
// channel gets its own seed.
template <typename Sample>
std::vector<Sample> noise (int n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<Sample> v (n);
    for (auto& x : v)
        x = Sample (dist (rng));
    return v;
}
} // namespace

TEST (MonoMaker, AmountZeroIsAnExactIdentity)
{
    MonoMaker mm;
    // At amount 0 the output must equal the input exactly, in both sample types.
    mm.setup (120.0, fs, 0.0, 1.0);
    auto lf = noise<float> (1000, 1), rf = noise<float> (1000, 2);
    auto ld = noise<double> (1000, 3), rd = noise<double> (1000, 4);
    const auto lf0 = lf, rf0 = rf;
    const auto ld0 = ld, rd0 = rd;
    float* f[] = { lf.data(), rf.data() };
    double* d[] = { ld.data(), rd.data() };
    mm.processBlock (f, 1000);
    mm.processBlock (d, 1000);
    EXPECT_EQ (lf, lf0);
    EXPECT_EQ (rf, rf0);
    EXPECT_EQ (ld, ld0);
    EXPECT_EQ (rd, rd0);
}

TEST (MonoMaker, FullAmountMakesTheLowBandsIdenticalAndKeepsTheHighBands)
{
    MonoMaker mm;
    mm.setup (300.0, fs, 100.0, 1.0);
    const Biquad crossover = mm.crossover; // same coefficients and states for the reference
    auto l = noise<double> (2000, 5), r = noise<double> (2000, 6);
    const auto l0 = l, r0 = r;
    double* ch[] = { l.data(), r.data() };
    mm.processBlock (ch, 2000);

    // 100 % is 100 times the single-precision 0.01, a few 1e-8 short of 1
    Biquad reference = crossover;
    for (int i = 0; i < 2000; ++i)
    {
        // The reference crossover gives each input's high part. Subtracting it from the output
        // leaves the processed low part, which must be the same on both sides and equal to the
        // mean of the two input lows.
        const double highL = reference.processSample (l0[i], 0);
        const double highR = reference.processSample (r0[i], 1);
        ASSERT_NEAR (l[i] - highL, r[i] - highR, 1e-7) << i;
        ASSERT_NEAR (l[i] - highL, 0.5 * ((l0[i] - highL) + (r0[i] - highR)), 1e-7) << i;
    }
}

TEST (MonoMaker, FullAmountAtTwentyKilohertzMakesAlmostEverythingMono)
{
    MonoMaker mm;
    // With the crossover at 20 kHz, a 1 kHz tone lies in the low band. A left-only input x then
    // comes out as (x + 0) / 2 on each side, a gain of 0.5.
    mm.setup (20000.0, fs, 100.0, 1.0);
    // A tone on the left alone comes out at half level on both sides.
    for (const int side : { 0, 1 })
    {
        const double gain = sineGain ([&] (double x) {
            // Each call runs one sample, with the input on the left and silence on the right, and
            // returns the side under test.
            double l = x, r = 0.0;
            double* ch[] = { &l, &r };
            mm.processBlock (ch, 1);
            return side == 0 ? l : r;
        }, 1000.0, fs);
        EXPECT_NEAR (gain, 0.5, 0.01) << side;
    }
}

TEST (MidSide, TrimsTheMidAndTheSide)
{
    struct Case
    {
        float midDb, sideDb;
        double leftIn, rightIn;
        double expectedGainDb;
    };
    const Case cases[] = {
        { -6.0f, 0.0f, 0.5, 0.5, -6.0 },   // mono-compatible signal: both channels down 6 dB
        { 0.0f, -24.0f, 0.5, -0.5, -24.0 }, // pure side signal down 24 dB
        { 3.0f, 3.0f, 0.7, -0.2, 3.0 },
    };
    for (const int n : { 1, 7, 13, 64 }) // odd counts run the scalar tail
        for (const auto& c : cases)
        {
            // 0.115129255 is ln(10)/20, so exp(dB × it) equals 10^(dB/20); for example, -6 dB
            // gives about 0.501.
            const float gm = std::exp (c.midDb * 0.115129255f), gs = std::exp (c.sideDb * 0.115129255f);
            std::vector<float> lf (n, float (c.leftIn)), rf (n, float (c.rightIn));
            std::vector<double> ld (n, c.leftIn), rd (n, c.rightIn);
            float* f[] = { lf.data(), rf.data() };
            double* d[] = { ld.data(), rd.data() };
            encodeMidSide (f, n);
            // Encoding replaces channel 0 with the mid (L + R) / 2 and channel 1 with the side (L
            // − R) / 2. For example, 0.7 and -0.2 give 0.25 and 0.45.
            EXPECT_FLOAT_EQ (lf[0], float ((c.leftIn + c.rightIn) * 0.5));
            EXPECT_FLOAT_EQ (rf[n - 1], float ((c.leftIn - c.rightIn) * 0.5));
            decodeMidSide (f, n, gm, gs);
            encodeMidSide (d, n);
            decodeMidSide (d, n, gm, gs);
            // Decoding with the mid and side gains must bring back L and R scaled by the expected
            // gain. In the first case the side is 0, so only the -6 dB mid trim shows.
            const double expected = std::pow (10.0, c.expectedGainDb / 20.0);
            for (int i = 0; i < n; ++i)
            {
                EXPECT_NEAR (lf[i], c.leftIn * expected, 1e-5) << n;
                EXPECT_NEAR (rf[i], c.rightIn * expected, 1e-5) << n;
                EXPECT_NEAR (ld[i], c.leftIn * expected, 1e-6) << n;
                EXPECT_NEAR (rd[i], c.rightIn * expected, 1e-6) << n;
            }
        }
}

namespace
{
// Sample by sample through the crossover's two channel states, as the block pass must step.
template <typename Sample>
void expectBlockEqualsPerSample()
{
    for (const double amountPct : { 0.0, 37.0, 100.0 })
    {
        MonoMaker block, perSample;
        block.setup (150.0, fs, amountPct, 1.0);
        perSample.setup (150.0, fs, amountPct, 1.0);
        auto left = noise<Sample> (700, 5), right = noise<Sample> (700, 6);
        auto expectedL = left, expectedR = right;
        for (size_t i = 0; i < left.size(); ++i)
        {
            const double l = expectedL[i], r = expectedR[i];
            // The low part is the input minus the crossover's high output, stepped for channel 0
            // and then channel 1 on every sample.
            const double lowL = l - perSample.crossover.processSample (l, 0);
            const double lowR = r - perSample.crossover.processSample (r, 1);
            const double lowMono = (lowL + lowR) * 0.5;
            expectedL[i] = Sample (l + (lowMono - lowL) * perSample.amount);
            expectedR[i] = Sample (r + (lowMono - lowR) * perSample.amount);
        }
        // Two blocks of 350 samples. The crossover states left by the first block must carry into
        // the second for the exact match below.
        for (int start = 0; start < 700; start += 350) // the states carry over between blocks
        {
            Sample* channels[] = { left.data() + start, right.data() + start };
            block.processBlock (channels, 350);
        }
        for (size_t i = 0; i < left.size(); ++i)
        {
            // Exact equality: the block pass must do the same arithmetic, in the same order, as
            // the per-sample reference.
            ASSERT_EQ (left[i], expectedL[i]) << amountPct << " %, sample " << i;
            ASSERT_EQ (right[i], expectedR[i]) << amountPct << " %, sample " << i;
        }
    }
}
} // namespace

TEST (MonoMaker, TheBlockPassStepsBothChannelsExactlyAsSampleBySample)
{
    expectBlockEqualsPerSample<float>();
    expectBlockEqualsPerSample<double>();
}
