#include "processor/dsp/ChannelFilters.h"
#include "processor/dsp/Filters.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

using namespace dsptest;

namespace
{
constexpr double fs = 48000.0;

double closedFormGain (int type, double f0, double f, double q, double gainDb)
{
    return std::abs (cookbookClosedForm (type, f0, f, fs, q, gainDb));
}

} // namespace

TEST (CookbookBiquad, EveryTypeMatchesItsAnalogPrototypeAtSeveralFrequencies)
{
    struct Case
    {
        int type;
        double f0, qOrBandwidth, gainDb;
        bool bandwidth;
    };
    const Case cases[] = {
        { cookbookLowPass, 1000, 0.707, 0, false },   { cookbookHighPass, 200, 1.3, 0, false },
        { cookbookBandPassSkirt, 2400, 0.25, 0, true }, { cookbookBandPassPeak, 500, 2.0, 0, false },
        { cookbookNotch, 3000, 1.0, 0, true },         { cookbookAllPass, 800, 0.9, 0, false },
        { cookbookPeaking, 3150, 3.16, 7.05, true },   { cookbookPeaking, 900, 1.0, -2.0, true },
        { cookbookLowShelf, 300, 0.71, 3.0, true },    { cookbookHighShelf, 1500, 0.71, 2.0, true },
    };

    for (const auto& c : cases)
    {
        Biquad q;
        designCookbookBiquad (q, c.type, c.f0, fs, c.qOrBandwidth, c.gainDb, c.bandwidth);
        const bool shelf = c.type == cookbookLowShelf || c.type == cookbookHighShelf;
        const double effectiveQ = (c.bandwidth && ! shelf) ? qForBandwidth (c.f0, fs, c.qOrBandwidth) : c.qOrBandwidth;
        for (const double f : { 31.5, 0.5 * c.f0, c.f0, 1.7 * c.f0, 10000.0 })
        {
            const double expected = closedFormGain (c.type, c.f0, f, effectiveQ, c.gainDb);
            EXPECT_NEAR (std::abs (response (q, f, fs)), expected, 1e-9 + 1e-9 * expected)
                << "type " << c.type << " f0 " << c.f0 << " at " << f << " Hz";
        }
    }
}

TEST (CookbookBiquad, PeakingAndShelfGainIsTwiceTheGainArgument)
{
    Biquad peak, shelf;
    designCookbookBiquad (peak, cookbookPeaking, 1000, fs, 1.0, 3.0, true);
    designCookbookBiquad (shelf, cookbookHighShelf, 1500, fs, 0.71, 2.0, true);
    EXPECT_NEAR (toDb (std::abs (response (peak, 1000, fs))), 6.0, 1e-9);
    EXPECT_NEAR (toDb (std::abs (response (shelf, fs / 2, fs))), 4.0, 1e-6);

    Biquad flat;
    designCookbookBiquad (flat, cookbookPeaking, 1000, fs, 1.0, 0.0, true);
    EXPECT_DOUBLE_EQ (flat.b0, 1.0);
    EXPECT_NEAR (flat.b1, flat.a1, 1e-15);
    EXPECT_NEAR (flat.b2, flat.a2, 1e-15);
}

// The dynamic EQ reaches 12 kHz, the mono maker 20 kHz: Nyquist itself at 24 and 40 kHz.
TEST (CookbookBiquad, BandwidthDesignsAtAndAroundNyquistStayFinite)
{
    for (int type = cookbookLowPass; type <= cookbookHighShelf; ++type)
        for (const double f : { 11999.0, 12000.0, 12001.0 })
            for (const double octaves : { 0.25, 1.0, 3.0 })
            {
                Biquad q;
                designCookbookBiquad (q, type, f, 24000.0, octaves, 2.0, true);
                std::vector<double> samples (64, 0.5);
                double* channels[] = { samples.data() };
                q.processBlock (channels, 1, 64);
                for (const double value : { q.b0, q.b1, q.b2, q.a1, q.a2, samples.back() })
                    EXPECT_TRUE (std::isfinite (value)) << "type " << type << " at " << f << " Hz, " << octaves << " octaves";
            }
}

namespace
{
// The largest magnitude over `length` samples of what a section would still put out from the
// state, the input silent: its free oscillation.
double freePeak (const Biquad& section, const Biquad::State& state, int length)
{
    Biquad silent = section;
    silent.states[0] = state;
    double peak = 0.0;
    for (int i = 0; i < length; ++i)
        peak = std::max (peak, std::abs (silent.processSample (0.0)));
    return peak;
}
} // namespace

// A section redesigned while its signal runs on carries its state over to each new design. The
// free oscillation it carries rings no more than a few times as loud as it did (one
// oscillation measured against other poles), along glides of every design the stages make,
// up and down, across half the rate and its multiple, where the cookbook's poles lie at both
// ends of the band and hardly decay; and whatever a design at or next to half the rate is
// handed, it holds no oscillation there for long, as it holds none at rest.
TEST (CarryStateOver, TheFreeOscillationRingsNoLouderThanItDid)
{
    constexpr double pi = 3.141592653589793;
    constexpr int pieceLength = 8, horizon = 4096;
    const double step = std::exp2 (0.145); // the glide's step per piece
    std::mt19937 rng (11);
    const auto uniform = [&rng] (double a, double b) { return std::uniform_real_distribution<double> (a, b) (rng); };
    const auto logUniform = [&] (double a, double b) { return std::exp (uniform (std::log (a), std::log (b))); };
    const struct
    {
        int type; // a cookbook type, or -1 for the matched low-pass
        double bandwidth;
    } designs[] = { { cookbookLowPass, 2.0 },       { cookbookLowPass, 3.0 },       { cookbookHighPass, 1.0 }, { cookbookHighPass, 1.84 },
                    { cookbookHighPass, 2.4 },      { cookbookBandPassSkirt, 0.25 }, { cookbookBandPassSkirt, 0.7 },
                    { cookbookBandPassSkirt, 1.0 }, { -1, 0.75 } };
    for (int chain = 0; chain < 120; ++chain)
    {
        const auto& d = designs[(size_t) chain % std::size (designs)];
        const auto design = [&d] (Biquad& q, double omega) {
            if (d.type < 0)
                designMatchedLowPass (q, omega, 2.0 * pi, d.bandwidth);
            else
                designCookbookBiquadAt (q, d.type, omega, d.bandwidth, 0.0, true);
        };
        // From a corner far below half the rate to one at, next to or past it or its multiple, or back.
        const double edge = (chain % 3 == 0 ? 2.0 : 1.0) * pi * (1.0 + (chain % 2 == 0 ? 1.0 : -1.0) * logUniform (1e-7, 0.1));
        const double low = logUniform (0.005, 0.5);
        double omega = chain % 4 < 2 ? low : edge;
        const double target = chain % 4 < 2 ? edge : low;
        std::uniform_real_distribution<double> noise (-1.0, 1.0);
        Biquad q;
        design (q, omega);
        std::vector<double> samples (256);
        const auto run = [&] (int length) {
            for (int i = 0; i < length; ++i)
                samples[(size_t) i] = noise (rng);
            double* channels[] = { samples.data() };
            q.processBlock (channels, 1, length);
        };
        run (256);
        while (omega != target)
        {
            omega = std::abs (std::log (target / omega)) <= std::log (step) ? target : omega * (target > omega ? step : 1.0 / step);
            const Biquad before = q;
            q.redesign ([&] { design (q, omega); });
            const double was = freePeak (before, before.states[0], horizon), is = freePeak (q, q.states[0], horizon);
            ASSERT_LE (is, 4.0 * was + 1e-12) << "chain " << chain << ", to " << omega / pi << " pi, from " << omega * (target > omega ? 1.0 / step : step) / pi
                                              << " pi: rings " << is << " after " << was;
            run (pieceLength);
        }
        // Arrived at or next to half the rate, the section soon runs as it does at rest there.
        if (chain % 4 < 2)
        {
            Biquad atRest = q;
            atRest.states[0] = {};
            std::vector<double> moved (16384), still;
            double difference = 0.0;
            for (int i = 0; i < (int) moved.size(); ++i)
                moved[(size_t) i] = noise (rng);
            still = moved;
            double* channels[] = { moved.data() };
            double* stillChannels[] = { still.data() };
            q.processBlock (channels, 1, (int) moved.size());
            atRest.processBlock (stillChannels, 1, (int) still.size());
            for (size_t i = moved.size() - 1024; i < moved.size(); ++i)
                difference = std::max (difference, std::abs (moved[i] - still[i]));
            EXPECT_LT (difference, 1e-3) << "chain " << chain << " at " << omega / pi << " pi";
        }
    }
}

TEST (MatchedLowPass, HasUnityDcGainAndTheAnalogGainAtNyquist)
{
    const double f = 5000, rate = 44100, q = 0.75;
    Biquad lp;
    designMatchedLowPass (lp, f, rate, q);

    const double ratio = (rate / 2) / f; // analog prototype at Nyquist
    const double g1 = 1.0 / std::sqrt ((1 - ratio * ratio) * (1 - ratio * ratio) + (ratio / q) * (ratio / q));
    EXPECT_NEAR (g1, 0.0516, 5e-5);
    EXPECT_NEAR (std::abs (response (lp, 0.0, rate)), 1.0, 1e-12);
    EXPECT_NEAR (std::abs (response (lp, rate / 2, rate)), g1, 1e-12);
    EXPECT_NEAR (std::abs (response (lp, f, rate)), q, 0.01);
}

TEST (MatchedLowPass, StaysStableWhenTheCornerIsFarAboveNyquist)
{
    // The low-pass knob reaches 24 kHz and the 24 dB slope's second stage 36 kHz, also at
    // low host rates.
    for (const double rate : { 8000.0, 16000.0, 22050.0, 24000.0, 44100.0 })
        for (const double f : { 24000.0, 35999.0, 36000.0, 39000.0 })
        {
            Biquad lp;
            designMatchedLowPass (lp, f, rate, 0.75);
            EXPECT_TRUE (std::isfinite (lp.b0) && std::isfinite (lp.a1) && std::isfinite (lp.a2)) << rate << " " << f;
            EXPECT_LT (std::abs (lp.a2), 1.0) << rate << " " << f;
            EXPECT_LT (std::abs (lp.a1), 1.0 + lp.a2) << rate << " " << f;
            EXPECT_NEAR (std::abs (response (lp, 0.0, rate)), 1.0, 1e-9);
        }
}

// Two corners above fs meet 0 / 0 or tan (pi / 2) in the design's formulas: the one where the
// prototype's gain at Nyquist is 1 (fs / sqrt (8 - 4 / q^2), 1.06 fs), and 1.5 fs, just below
// which the design still holds. The low-pass knob and its 24 dB slope's second section reach
// both below 44.1 kHz, and a glide passes through them (at 8 kHz the second section of a glide
// from 16 kHz down lands on the first: its NaN made a bad block, the block fell silent). Every
// corner there gives a finite, stable section, flat to Nyquist as its neighbours are.
TEST (MatchedLowPass, StaysFiniteAndFlatWhereItsFormulasMeetZeroOverZero)
{
    constexpr double q = 0.75;
    const double unitNyquistGain = 1.0 / std::sqrt (8.0 - 4.0 / (q * q)); // of fs
    for (const double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0 })
        for (const double corner : { unitNyquistGain, 1.5 })
            for (const double offset : { -3e-5, -1e-6, -1e-7, -3e-8, -1e-8, -1e-9, 0.0, 1e-9, 1e-8, 1e-7, 1e-6, 3e-5 })
            {
                const double f = corner * (1.0 + offset) * rate;
                Biquad lp;
                designMatchedLowPass (lp, f, rate, q);
                const auto where = [&] { return std::to_string (rate) + " Hz, corner " + std::to_string (f) + " Hz"; };
                ASSERT_TRUE (std::isfinite (lp.b0) && std::isfinite (lp.b1) && std::isfinite (lp.b2) && std::isfinite (lp.a1)
                             && std::isfinite (lp.a2)) << where();
                EXPECT_LT (std::abs (lp.a2), 1.0) << where();
                EXPECT_LT (std::abs (lp.a1), 1.0 + lp.a2) << where();
                for (const double at : { 0.0, 0.25, 0.5, 0.75, 1.0 })
                    EXPECT_NEAR (std::abs (response (lp, at * rate / 2, rate)), 1.0, 0.01) << where() << " at " << at << " of Nyquist";
            }
}

namespace
{
double largestPoleRadius (const BiquadCoefficients& c)
{
    const std::complex<double> root = std::sqrt (std::complex<double> (c.a1 * c.a1 - 4.0 * c.a2));
    return std::max (std::abs ((-c.a1 + root) / 2.0), std::abs ((-c.a1 - root) / 2.0));
}

double magnitude (const BiquadCoefficients& c, double omega)
{
    const auto z = std::polar (1.0, -omega);
    return std::abs ((c.b0 + c.b1 * z + c.b2 * z * z) / (1.0 + c.a1 * z + c.a2 * z * z));
}
} // namespace

// A pole moved in to the margin changes the response only next to it, where it passes less:
// nowhere by more than about half the margin for each pole moved, and a section whose poles
// lie further in keeps its coefficients bit for bit.
TEST (WithPolesInside, MovesOnlyThePolesNextToTheUnitCircleAndPassesNoMore)
{
    constexpr double margin = 1.0 / 250.0;
    const auto fromPoles = [] (std::complex<double> p, std::complex<double> q) {
        return BiquadCoefficients { 0.3, -0.2, 0.1, -(p + q).real(), (p * q).real() };
    };
    const auto polar = [] (double r, double angle) { return std::polar (r, angle); };
    const struct
    {
        const char* what;
        BiquadCoefficients section;
        bool moves;
    } cases[] = {
        { "both ends, on the circle", fromPoles (1.0, -1.0), true },
        { "next to z = -1 and at 0.98", fromPoles (-(1.0 - 1e-4), 0.98), true },
        { "next to z = 1 and z = -1", fromPoles (1.0 - 3e-5, -(1.0 - 2e-3)), true },
        { "a complex pair next to the circle", fromPoles (polar (1.0 - 1e-5, 2.9), polar (1.0 - 1e-5, -2.9)), true },
        { "just inside the margin", fromPoles (-(1.0 - 1.01 * margin), 0.5), false },
        { "a complex pair inside", fromPoles (polar (0.99, 2.0), polar (0.99, -2.0)), false },
    };
    for (const auto& c : cases)
    {
        const auto moved = withPolesInside (c.section, margin);
        if (! c.moves)
        {
            EXPECT_EQ (moved, c.section) << c.what;
            continue;
        }
        EXPECT_LE (largestPoleRadius (moved), 1.0 - margin + 1e-12) << c.what;
        EXPECT_EQ (moved.b0, c.section.b0);
        EXPECT_EQ (moved.b1, c.section.b1);
        EXPECT_EQ (moved.b2, c.section.b2);
        for (int k = 1; k < 4000; ++k)
        {
            const double omega = 3.141592653589793 * k / 4000.0;
            EXPECT_LE (magnitude (moved, omega), (1.0 + 1.01 * margin) * magnitude (c.section, omega)) << c.what << " at " << omega;
        }
    }
}

// Past a quarter of the rate the cookbook's band outgrows the rate (its bandwidth formula grows
// without bound next to half the rate and its multiples): every section the stages make there
// keeps its poles at least a 250th inside the unit circle, so that it lets go of a state within
// a few thousand samples, and one whose band has outgrown the rate by far passes next to
// nothing, as the formula's limit does.
TEST (CookbookBiquad, ABandThatOutgrewTheRatePassesNextToNothingAndLetsGo)
{
    constexpr double pi = 3.141592653589793;
    const struct
    {
        int type;
        double octaves;
    } designs[] = { { cookbookLowPass, 2.0 },  { cookbookLowPass, 3.0 },       { cookbookHighPass, 1.0 },       { cookbookHighPass, 1.84 },
                    { cookbookHighPass, 2.4 }, { cookbookBandPassSkirt, 0.25 }, { cookbookBandPassSkirt, 0.7 }, { cookbookBandPassSkirt, 1.0 } };
    for (const auto& d : designs)
        for (int k = 0; k <= 2000; ++k)
        {
            const double omega = pi * (0.5 + 2.5 * k / 2000.0);
            Biquad q;
            designCookbookBiquadAt (q, d.type, omega, d.octaves, 0.0, true);
            const auto c = q.coefficients();
            EXPECT_LE (largestPoleRadius (c), 1.0 - 1.0 / 250.0 + 1e-12) << "type " << d.type << " at " << omega / pi << " pi";
            if (bandwidthAlpha (omega, d.octaves) < 1e6)
                continue;
            double loudest = 0.0;
            for (int i = 0; i <= 4000; ++i)
                loudest = std::max (loudest, magnitude (c, pi * i / 4000.0));
            EXPECT_LT (loudest, 1e-3) << "type " << d.type << ", " << d.octaves << " octaves at " << omega / pi << " pi";
        }
}

TEST (OnePoleFilter, EachModeSettlesToItsDcGain)
{
    struct Case
    {
        std::uint8_t mode;
        double expected;
    };
    const double c = 0.25, g = 0.5;
    const Case cases[] = {
        { OnePoleFilter::lowPass, 1.0 },     { OnePoleFilter::highPass, 0.0 },
        { OnePoleFilter::difference, 1.0 },  { OnePoleFilter::lowShelf, 1.0 + g },
        { OnePoleFilter::highShelf, 1.0 },   { OnePoleFilter::leakyIntegrator, c / (1 - c) },
        { 9, 1.0 },
    };
    for (const auto& k : cases)
    {
        OnePoleFilter f;
        f.mode = k.mode;
        f.coefficient = c;
        f.gain = g;
        std::vector<double> block (400, 1.0);
        double* ch[] = { block.data() };
        f.processBlock (ch, 1, (int) block.size());
        EXPECT_NEAR (block.back(), k.expected, 1e-12) << "mode " << int (k.mode);
    }
}

TEST (OnePoleFilter, SixDbHighPassAtTwentyHertzHasTheExpectedCoefficient)
{
    EXPECT_NEAR (onePoleCoefficient (20.0, 44100.0), 0.002842, 1e-6);
}

// The unrolled block loops must give exactly the samples of single steps, for every length
// around the unroll width, in both precisions, and leave the states where single steps do.
template <typename Sample>
void expectBlockEqualsSingleSteps()
{
    for (const int n : { 0, 1, 3, 4, 5, 7, 64 })
    {
        for (const int channels : { 1, 2 })
        {
            Biquad blockQ, stepQ;
            designCookbookBiquad (blockQ, cookbookLowPass, 3000, fs, 0.9, 0, false);
            blockQ.states[0].y1 = 0.3; // start from a non-zero state
            stepQ = blockQ;
            OnePoleFilter blockP, stepP;
            blockP.setup (OnePoleFilter::highPass, 150, fs);
            blockP.state[0] = 0.2;
            stepP = blockP;

            std::vector<Sample> a (n), b (n), untouched (n);
            for (int i = 0; i < n; ++i)
                a[i] = b[i] = untouched[i] = Sample (std::sin (0.37 * i) + 0.1 * i);
            std::vector<Sample> right = a, rightCopy = a;
            Sample* block[] = { a.data(), right.data() };

            blockQ.processBlock (block, channels, n);
            blockP.processBlock (block, channels, n);
            for (int i = 0; i < n; ++i)
            {
                b[i] = Sample (stepQ.processSample (b[i], 0));
                b[i] = Sample (stepP.processSample (b[i], 0));
                if (channels == 2)
                {
                    rightCopy[i] = Sample (stepQ.processSample (rightCopy[i], 1));
                    rightCopy[i] = Sample (stepP.processSample (rightCopy[i], 1));
                }
            }

            EXPECT_EQ (a, b) << "n " << n;
            EXPECT_EQ (right, channels == 2 ? rightCopy : untouched) << "n " << n << " channels " << channels;
            EXPECT_EQ (blockQ.states[0].y1, stepQ.states[0].y1);
            EXPECT_EQ (blockQ.states[0].x2, stepQ.states[0].x2);
            EXPECT_EQ (blockQ.states[1].y1, stepQ.states[1].y1);
            EXPECT_EQ (blockP.state[0], stepP.state[0]);
            EXPECT_EQ (blockP.state[1], stepP.state[1]);
            if (channels == 1)
            {
                EXPECT_EQ (blockQ.states[1].y1, 0.0);
            }
        }
    }
}

TEST (BlockProcessors, UnrolledLoopsGiveTheSamplesOfSingleStepsAndMonoTouchesOnlyChannelZero)
{
    expectBlockEqualsSingleSteps<float>();
    expectBlockEqualsSingleSteps<double>();
}

namespace
{
// Gain in dB of one slope of the channel tools, from the designed stages' responses.
double slopeGainDb (bool highPass, int slope, float f, double at)
{
    OnePoleFilter p;
    Biquad q1, q2;
    if (highPass)
        ChannelFilter::designHighPass (slope, f, fs, p, q1, q2);
    else
        ChannelFilter::designLowPass (slope, f, fs, p, q1, q2);

    const auto onePole = [&] { return highPass ? onePoleHighPass (p.coefficient, at, fs) : onePoleLowPass (p.coefficient, at, fs); };
    std::complex<double> h = 1.0;
    switch (slope)
    {
        case ChannelFilter::slope6dB: h = onePole(); break;
        case ChannelFilter::slope12dB: h = response (q1, at, fs); break;
        case ChannelFilter::slope18dB: h = response (q1, at, fs) * onePole(); break;
        case ChannelFilter::slope24dB: h = response (q1, at, fs) * response (q2, at, fs); break;
        default: break;
    }
    return toDb (std::abs (h));
}
} // namespace

TEST (ChannelFilter, EachSlopeFallsByItsDecibelsPerOctave)
{
    for (int slope = 1; slope <= 4; ++slope)
    {
        // Far in the stop band every stage is in its asymptote.
        const double hpOctave = slopeGainDb (true, slope, 400.0f, 12.5) - slopeGainDb (true, slope, 400.0f, 6.25);
        const double lpOctave = slopeGainDb (false, slope, 600.0f, 2000.0) - slopeGainDb (false, slope, 600.0f, 4000.0);
        EXPECT_NEAR (hpOctave, 6.0 * slope, 0.3) << "high-pass slope " << slope;
        EXPECT_NEAR (lpOctave, 6.0 * slope, 1.2) << "low-pass slope " << slope;
        // and the pass band is untouched
        EXPECT_NEAR (slopeGainDb (true, slope, 20.0f, 5000.0), 0.0, 0.05) << slope;
        EXPECT_NEAR (slopeGainDb (false, slope, 20000.0f, 100.0), 0.0, 0.01) << slope;
    }
}

TEST (ChannelFilter, StagesAreDesignedAtTheirScaledCorners)
{
    OnePoleFilter p;
    Biquad q1, q2, expected;
    ChannelFilter::designHighPass (ChannelFilter::slope18dB, 1000.0f, fs, p, q1, q2);
    EXPECT_DOUBLE_EQ (p.coefficient, onePoleCoefficient (1000.0f * 0.33f, fs));
    EXPECT_EQ (p.mode, OnePoleFilter::highPass);

    ChannelFilter::designHighPass (ChannelFilter::slope24dB, 1000.0f, fs, p, q1, q2);
    designCookbookBiquad (expected, cookbookHighPass, 500.0, fs, 1.84, 0, true);
    EXPECT_DOUBLE_EQ (q2.b0, expected.b0);
    EXPECT_DOUBLE_EQ (q2.a1, expected.a1);

    ChannelFilter::designLowPass (ChannelFilter::slope18dB, 20000.0f, fs, p, q1, q2);
    EXPECT_DOUBLE_EQ (p.coefficient, onePoleCoefficient (26000.0, fs)); // 1.667 f capped at 26 kHz
    EXPECT_EQ (p.mode, OnePoleFilter::lowPass);

    ChannelFilter::designLowPass (ChannelFilter::slope24dB, 2000.0f, fs, p, q1, q2);
    designMatchedLowPass (expected, 3000.0, fs, 0.75);
    EXPECT_DOUBLE_EQ (q2.b0, expected.b0);
    EXPECT_DOUBLE_EQ (q2.a2, expected.a2);
}
