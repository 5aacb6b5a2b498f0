#include "processor/dsp/DynamicEq.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace dsptest;

namespace
{
constexpr double fs = 48000.0;

// Runs a constant input through the band (mono or stereo) for eight seconds, over ten of
// the slowest gain release's time constants, and returns the last output sample of channel 0.
double settleOnDc (DynamicEq& eq, double level, int numChannels)
{
    std::vector<double> left (4800), right (4800);
    double* channels[] = { left.data(), right.data() };
    for (int block = 0; block < 80; ++block)
    {
        std::fill (left.begin(), left.end(), level);
        std::fill (right.begin(), right.end(), level);
        eq.processBlock (channels, numChannels, (int) left.size());
    }
    return left.back();
}
} // namespace

// The "HPF" type detects with a low-pass, which passes DC: a DC input of level a is fully
// detected, and the output is the smoothed gain times a.
TEST (DynamicEq, ThresholdAndRatioAtDepthZeroAndFull)
{
    struct Case
    {
        double depth, inputDb, expectedOutputDb;
    };
    const Case cases[] = {
        { 0.0, -6.0, -6.0 },                 // below the 0 dBFS threshold: untouched
        { 0.0, 6.0, 3.0 },                   // 2:1 above it
        { 100.0, -46.0, -46.0 },             // below -40 dBFS
        { 100.0, -20.0, -40.0 + 20.0 / 21 }, // 21:1 above it
        { 100.0, 0.0, -40.0 + 40.0 / 21 },
    };
    for (const int numChannels : { 1, 2 })
        for (const auto& c : cases)
        {
            DynamicEq eq;
            eq.setup (200.0, fs, c.depth, false, DynamicEq::highPass);
            const double out = settleOnDc (eq, std::pow (10.0, c.inputDb / 20.0), numChannels);
            EXPECT_NEAR (toDb (out), c.expectedOutputDb, 1e-3)
                << "depth " << c.depth << " input " << c.inputDb << " dB, channels " << numChannels;
            EXPECT_NEAR (toDb (eq.gain), c.expectedOutputDb - c.inputDb, 1e-3);
        }
}

TEST (DynamicEq, HighPassTypeScalesOnlyTheLowBand)
{
    DynamicEq eq;
    eq.setup (200.0, fs, 100.0, false, DynamicEq::highPass);
    const double w = 2.0 * pi * 5000.0 / fs;
    double re = 0, im = 0, dc = 0;
    const int settle = int (8 * fs), count = 4800; // 500 cycles of 5 kHz
    std::vector<double> left (1), right (1);
    double* channels[] = { left.data(), right.data() };
    for (int n = 0; n < settle + count; ++n)
    {
        left[0] = right[0] = 0.5 + 0.1 * std::sin (w * n);
        eq.processBlock (channels, 2, 1);
        if (n >= settle)
        {
            re += left[0] * std::cos (w * n);
            im += left[0] * std::sin (w * n);
            dc += left[0];
        }
    }
    EXPECT_NEAR (2.0 * std::hypot (re, im) / count, 0.1, 1e-4); // the high band passes
    EXPECT_NEAR (dc / count, 0.5 * eq.gain, 1e-4);              // the low band is turned down
    EXPECT_LT (eq.gain, 0.1);
}

TEST (DynamicEq, ListenOutputsTheDetectorBandAndStillReportsTheReduction)
{
    DynamicEq eq;
    eq.setup (1000.0, fs, 100.0, true, DynamicEq::bandPassWide);
    Biquad detector;
    designCookbookBiquad (detector, cookbookBandPassSkirt, 1000.0, fs, 0.7, 0.0, true);

    std::vector<float> left (4096), right (4096);
    for (int i = 0; i < 4096; ++i)
        left[i] = right[i] = float (0.5 * std::sin (2.0 * pi * 1000.0 * i / fs));
    std::vector<float> expected = left;
    float* channels[] = { left.data(), right.data() };
    float* one[] = { expected.data() };
    eq.processBlock (channels, 2, 4096);
    detector.processBlock (one, 1, 4096);

    EXPECT_EQ (left, expected);
    EXPECT_EQ (right, expected);
    EXPECT_GT (eq.gain, 0.0);
    EXPECT_LT (eq.gain, 0.2);
}

TEST (DynamicEq, MonoProcessesOnlyChannelZero)
{
    DynamicEq eq;
    eq.setup (1000.0, fs, 50.0, false, DynamicEq::bandPassWide);
    std::vector<double> left (512, 0.9), right (512, 0.9);
    double* channels[] = { left.data(), right.data() };
    eq.processBlock (channels, 1, 512);
    EXPECT_NE (left, right);
    EXPECT_EQ (right, std::vector<double> (512, 0.9));
    EXPECT_EQ (eq.gain, eq.gainSmoothers[0].value);
    EXPECT_EQ (eq.gainSmoothers[1].value, DynamicEq::restingGain);
    EXPECT_EQ (eq.output[0], left.back());
}

// A fresh band is at rest: it reduces nothing until its detector hears the threshold, as a
// band that heard silence for a while. A reduction releases over the gain's rise time.
TEST (DynamicEq, AFreshBandReducesNothingAndAReductionReleasesOverItsRiseTime)
{
    DynamicEq eq;
    EXPECT_EQ (eq.gain, 0.0); // nothing ran yet
    eq.setup (1000.0, fs, 0.0, false, DynamicEq::bandPassWide);
    std::vector<double> silence (int (0.080 * fs), 0.0);
    double* channels[] = { silence.data(), silence.data() };
    eq.processBlock (channels, 1, (int) silence.size());
    EXPECT_EQ (eq.gain, 1.0);

    eq.gainSmoothers[0].value = 0.0; // fully reduced
    eq.processBlock (channels, 1, (int) silence.size());
    EXPECT_NEAR (eq.gain, 1.0 - std::exp (-1.0), 1e-3); // one 80 ms time constant
}

TEST (DynamicBell, AttenuatesTheCentreByTheSquareOfItsGain)
{
    DynamicEq eq;
    eq.setup (1000.0, fs, 0.0, false, DynamicEq::bandPassNarrow);
    for (const double g : { 1.0, 0.5, 0.0625 })
    {
        DynamicBell bell = eq.bells[0];
        const double gain = sineGain ([&bell, g] (double x) { return bell.process (x, g); }, 1000.0, fs);
        EXPECT_NEAR (toDb (gain), 2.0 * toDb (g), 1e-3) << g;
    }
}

TEST (DynamicEq, NarrowBellReductionIsFlooredNearMinus48Db)
{
    DynamicEq eq;
    eq.setup (1000.0, fs, 100.0, false, DynamicEq::bandPassNarrow);
    std::vector<double> left (1), right (1);
    double* channels[] = { left.data(), right.data() };
    const double gain = sineGain ([&] (double x) {
        left[0] = right[0] = 4.0 * x; // far above the -40 dBFS threshold
        eq.processBlock (channels, 2, 1);
        return left[0] / 4.0;
    }, 1000.0, fs);
    EXPECT_LT (eq.gain, 0.0625);
    EXPECT_NEAR (toDb (gain), 2.0 * toDb (0.0625), 0.05);
}

TEST (DynamicEq, EveryTypeStaysFiniteWithItsBandAtNyquist)
{
    for (int type = DynamicEq::bandPassNarrow; type <= DynamicEq::lowPass; ++type)
        for (const bool listen : { false, true })
        {
            DynamicEq eq;
            eq.setup (12000.0, 24000.0, 100.0, listen, type);
            std::vector<double> left (256), right (256);
            for (size_t i = 0; i < left.size(); ++i)
                left[i] = right[i] = (i % 2 == 0 ? 0.9 : -0.9) + 0.3 * std::sin (0.1 * (double) i);
            double* channels[] = { left.data(), right.data() };
            eq.processBlock (channels, 2, 256);
            EXPECT_TRUE (std::isfinite (left.back()) && std::isfinite (eq.gain)) << "type " << type << " listen " << listen;
        }
}

// The bell keeps its coefficients while its gain holds still; a new frequency must still
// move it, also while a heavy reduction holds the gain on its floor.
TEST (DynamicEq, ANewFrequencyMovesTheBellWhileTheGainStaysOnItsFloor)
{
    DynamicEq eq;
    std::vector<double> left (1), right (1);
    double* channels[] = { left.data(), right.data() };
    long n = 0;
    const auto twoTones = [&] {
        const double t = (double) n++ / fs;
        left[0] = right[0] = 4.0 * std::sin (2.0 * pi * 1000.0 * t) + 4.0 * std::sin (2.0 * pi * 4000.0 * t);
        eq.processBlock (channels, 2, 1);
        return left[0];
    };
    eq.setup (1000.0, fs, 100.0, false, DynamicEq::bandPassNarrow);
    for (int i = 0; i < 24000; ++i)
        twoTones ();
    ASSERT_LT (eq.gain, 0.0625);

    eq.setup (4000.0, fs, 100.0, false, DynamicEq::bandPassNarrow);
    // the 1 kHz tone leaves the bell: measure it on the output by correlation
    double sine = 0.0, cosine = 0.0;
    for (int i = 0; i < 48000; ++i)
    {
        const double t = (double) n / fs;
        const double y = twoTones ();
        if (i >= 24000)
        {
            sine += y * std::sin (2.0 * pi * 1000.0 * t);
            cosine += y * std::cos (2.0 * pi * 1000.0 * t);
        }
    }
    EXPECT_LT (eq.gain, 0.0625);
    EXPECT_GT (toDb (2.0 * std::hypot (sine, cosine) / 24000.0 / 4.0), -3.0); // -48 dB in the bell's centre
}

namespace
{
// Each channel sample by sample through its own records: detector, envelope, the gain in
// single precision (the stereo path), gain smoothing, then the bell, the scaled band or
// the band alone.
template <typename Sample>
void expectStereoBlocksEqualSampleBySample (int type, bool listen)
{
    DynamicEq block, ref;
    block.setup (1000.0, fs, 70.0, listen, type);
    ref.setup (1000.0, fs, 70.0, listen, type);
    std::vector<Sample> left (3000), right (3000);
    for (size_t i = 0; i < left.size(); ++i) // loud enough in the band to be turned down
    {
        left[i] = Sample (0.5 * std::sin (0.1309 * double (i)) * (i % 900 < 450 ? 1.0 : 0.05));
        right[i] = Sample (0.3 * std::sin (0.1237 * double (i) + 1.0) + 0.1 * std::sin (0.9 * double (i)));
    }
    auto expected = std::vector<std::vector<Sample>> { left, right };
    for (size_t i = 0; i < left.size(); ++i)
        for (int k = 0; k < 2; ++k)
        {
            const double x = expected[size_t (k)][i];
            const double y = ref.detectors[k].processSample (x);
            const double envelope = ref.envelopes[k].process (std::abs (y));
            const double e = std::log ((float) std::abs (envelope)) * 8.685889f;
            const double gain = e > ref.thresholdDb ? (double) std::exp ((float) ((e - ref.thresholdDb) * ref.slope) * 0.115129255f) : 1.0;
            const double g = ref.gainSmoothers[k].process (std::abs (gain));
            double out = g * y + (x - y);
            if (listen)
                out = y;
            else if (type == DynamicEq::bandPassNarrow)
                out = ref.bells[k].process (x, std::max (g, 0.0625));
            expected[size_t (k)][i] = Sample (out);
        }

    for (size_t start = 0; start < left.size(); start += 1000) // states carry over between blocks
    {
        Sample* channels[] = { left.data() + start, right.data() + start };
        block.processBlock (channels, 2, 1000);
    }
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ (left[i], expected[0][i]) << "type " << type << ", sample " << i;
        ASSERT_EQ (right[i], expected[1][i]) << "type " << type << ", sample " << i;
    }
    EXPECT_LT (block.gain, 1.0) << "type " << type << ": the band was never turned down";
    EXPECT_EQ (block.gain, std::min (ref.gainSmoothers[0].value, ref.gainSmoothers[1].value));
}
} // namespace

TEST (DynamicEq, StereoBlocksGiveTheSamplesOfEachChannelSampleBySample)
{
    for (int type = 0; type < 4; ++type)
        for (const bool listen : { false, true })
        {
            expectStereoBlocksEqualSampleBySample<float> (type, listen);
            expectStereoBlocksEqualSampleBySample<double> (type, listen);
        }
}
