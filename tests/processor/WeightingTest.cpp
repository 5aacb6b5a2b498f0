#include "processor/dsp/Weighting.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <random>
#include <vector>

#if defined(__linux__)
 #include <sys/mman.h>
 #include <unistd.h>
#endif

using namespace dsptest;

namespace
{
// The curves as their sections define them, evaluated independently of the filter code:
// one-pole sections with c = tan (1 / (fs RC + 1)), cookbook sections in closed form.
struct Section
{
    enum Kind
    {
        onePoleHigh,
        onePoleLow,
        cookbook
    } kind;
    double f;
    int type = 0;
    double q = 0, gainDb = 0;
};

std::complex<double> sectionResponse (const Section& s, double f, double rate)
{
    const double c = std::tan (1.0 / (rate / (2.0 * pi * s.f) + 1.0));
    switch (s.kind)
    {
        case Section::onePoleHigh: return onePoleHighPass (c, f, rate);
        case Section::onePoleLow: return onePoleLowPass (c, f, rate);
        case Section::cookbook: return cookbookClosedForm (s.type, s.f, f, rate, s.q, s.gainDb);
    }
    return 1.0;
}

struct Curve
{
    int type;
    const char* name;
    std::vector<Section> sections;
    double normGainDb;
};

std::vector<Curve> curves (double rate)
{
    const Section lp { Section::onePoleLow, 12200.0 };
    const auto hp = [] (double f) { return Section { Section::onePoleHigh, f }; };
    const auto peak = [rate] (double f, double octaves, double g) {
        return Section { Section::cookbook, f, cookbookPeaking, qForBandwidth (f, rate, octaves), g };
    };
    return {
        { WeightingFilter::z, "Z", {}, 0.01 },
        { WeightingFilter::a, "A", { hp (20.6f), hp (20.6f), hp (107.7f), hp (737.9f), lp, lp }, 2.3 },
        { WeightingFilter::b, "B", { hp (20.6f), hp (20.6f), hp (158.5), lp, lp }, 0.28 },
        { WeightingFilter::c, "C", { hp (20.6f), hp (20.6f), lp, lp }, 0.079 },
        { WeightingFilter::d, "D", { hp (110.0), peak (3150, 3.16, 7.05), peak (900, 1.0, -2.0), peak (1600, 0.88, -1.38) }, -1.88 },
        { WeightingFilter::k, "K",
          { Section { Section::cookbook, 38.0, cookbookHighPass, qForBandwidth (38.0, rate, 2.54) },
            Section { Section::cookbook, 1500.0, cookbookHighShelf, 0.71, 2.0 } },
          -0.6 },
    };
}

double curveDb (const Curve& curve, double f, double rate)
{
    std::complex<double> h = 1.0;
    for (const auto& s : curve.sections)
        h *= sectionResponse (s, f, rate);
    return toDb (std::abs (h)) + curve.normGainDb;
}
} // namespace

TEST (WeightingFilter, EachCurveMeasuredWithSinesMatchesItsSections)
{
    for (const double rate : { 44100.0, 48000.0 })
        for (const auto& curve : curves (rate))
            for (const double f : { 31.5, 100.0, 1000.0, 4000.0, 10000.0 })
            {
                WeightingFilter w;
                w.setup (rate, curve.type);
                const double measured = toDb (sineGain ([&w] (double x) { return w.processSample (x); }, f, rate));
                EXPECT_NEAR (measured, curveDb (curve, f, rate), 0.01) << curve.name << " at " << f << " Hz, fs " << rate;
            }
}

TEST (WeightingFilter, KeepsItsStatesAcrossSetupAndPassesUnknownTypesFlat)
{
    WeightingFilter w;
    w.setup (48000.0, WeightingFilter::a);
    w.processSample (1.0);
    const double state = w.onePoles[7].state[0];
    ASSERT_NE (state, 0.0);
    w.setup (48000.0, WeightingFilter::a);
    EXPECT_EQ (w.onePoles[7].state[0], state);

    w.setup (48000.0, 9);
    EXPECT_EQ (w.normGain, 1.0);
    EXPECT_EQ (w.processSample (0.3), 0.3);
    w.setup (48000.0, -1);
    EXPECT_EQ (w.processSample (0.3), 0.3);
}

namespace
{
RmsWindows preparedWindows (double rate, float windowMs, bool analog)
{
    RmsWindows r;
    r.prepare (rate);
    r.setup (rate, windowMs, (windowMs - 150.0f) / 2850.0f, analog);
    return r;
}
} // namespace

TEST (RmsWindows, FullScaleSineOnTheFlatCurve)
{
    const double rate = 48000.0;
    auto r = preparedWindows (rate, 600.0f, false);
    WeightingFilter w;
    w.setup (rate, WeightingFilter::z);
    double rms = 0.0;
    for (int n = 0; n < int (rate); ++n)
        rms = r.processSample (0, w.processSample (std::sin (2.0 * pi * 1000.0 * n / rate)));
    EXPECT_NEAR (rms, std::sqrt (0.5) * std::pow (10.0, 0.01 / 20.0), 1e-6);
}

TEST (RmsWindows, RunningSumEqualsTheRmsOfTheLastWindowAcrossTheRingsWrap)
{
    const double rate = 1000.0; // 4000 entries reserved, a window of 150 samples in a ring of 151
    auto r = preparedWindows (rate, 150.0f, false);
    ASSERT_EQ (r.reservedLength, 4000u);
    ASSERT_EQ (r.historyLength, 151u);
    ASSERT_EQ (r.windowLength, 150u);

    std::mt19937 rng (7);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::deque<double> window;
    for (int n = 0; n < 9000; ++n)
    {
        const double x = dist (rng);
        window.push_back (x * x);
        if (window.size() > 150)
            window.pop_front();
        double sum = 0.0;
        for (double v : window)
            sum += v;
        const double rms = r.processSample (1, x);
        ASSERT_NEAR (rms, std::sqrt (sum / 150.0), 1e-9) << "sample " << n;
    }
    EXPECT_EQ (r.sums[0], 0.0); // the other channel is untouched
}

TEST (RmsWindows, WindowOrAnalogChangeRestartsFromSilence)
{
    const double rate = 48000.0;
    for (const bool changeAnalog : { false, true })
    {
        auto r = preparedWindows (rate, 600.0f, false);
        for (int n = 0; n < 48000; ++n)
        {
            r.processSample (0, 1.0);
            r.processSample (1, 1.0);
        }
        ASSERT_NEAR (r.processSample (0, 1.0), 1.0, 1e-9);

        // an unchanged set-up keeps the window
        r.setup (rate, 600.0f, 450.0f / 2850.0f, false);
        EXPECT_NEAR (r.processSample (0, 1.0), 1.0, 1e-9);

        if (changeAnalog)
            r.setup (rate, 600.0f, 450.0f / 2850.0f, true);
        else
            r.setup (rate, 300.0f, 150.0f / 2850.0f, false);
        EXPECT_EQ (r.sums[0], 0.0);
        EXPECT_EQ (r.sums[1], 0.0);
        const double n = double (r.windowLength);
        if (changeAnalog) // the smoothing is not cleared: it falls from its value towards the new window
            EXPECT_NEAR (r.processSample (0, 1.0), std::sqrt (1.0 / n) + (1.0 - std::sqrt (1.0 / n)) * r.followers[0].fall, 1e-12);
        else
        {
            // Every earlier entry counts as silence until the window has taken in n new ones:
            // none of the ones the ring still holds is subtracted.
            EXPECT_NEAR (r.processSample (0, 1.0), std::sqrt (1.0 / n), 1e-12);
            for (int k = 2; k <= int (n); ++k)
            {
                const double rms = r.processSample (0, 1.0);
                if (k % 1000 == 0 || k == int (n))
                {
                    ASSERT_NEAR (rms, std::sqrt (k / n), 1e-12) << k;
                }
            }
            EXPECT_NEAR (r.processSample (0, 1.0), 1.0, 1e-12);
        }
    }
}

// A restart of one channel, or a new window, does not clear the ring (it would cost the audio
// thread the whole ring, at 768 kHz and 3 s 37 MB, in every bad block); the entries not written
// since then count as 0 all the same. The restarted channel gives exactly what fresh windows
// give for what follows, the other exactly what it gives without the restart; singly and in
// pairs.
TEST (RmsWindows, ARestartGivesExactlyTheValuesOfFreshWindowsWithoutClearingTheRing)
{
    const double rate = 1000.0; // a window of 150 samples
    std::mt19937 rng (11);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> x (1200), y (1200);
    for (size_t i = 0; i < x.size(); ++i)
    {
        x[i] = dist (rng);
        y[i] = dist (rng);
    }
    constexpr size_t restartAt = 500;

    for (const bool pairs : { false, true })
    {
        auto restarted = preparedWindows (rate, 150.0f, true), fresh = preparedWindows (rate, 150.0f, true),
             undisturbed = preparedWindows (rate, 150.0f, true);
        for (size_t i = 0; i < x.size(); ++i)
        {
            if (i == restartAt)
                restarted.restart (0);
            double a[2], b[2];
            if (pairs)
            {
                RmsWindows::PairRunner runner (restarted);
                const auto v = runner.process ({ x[i], y[i] });
                runner.storeTo (restarted);
                a[0] = v.first();
                a[1] = v.second();
            }
            else
            {
                a[0] = restarted.processSample (0, x[i]);
                a[1] = restarted.processSample (1, y[i]);
            }
            b[1] = undisturbed.processSample (1, y[i]);
            ASSERT_EQ (a[1], b[1]) << "sample " << i;
            if (i >= restartAt)
            {
                b[0] = fresh.processSample (0, x[i]);
                ASSERT_EQ (a[0], b[0]) << "sample " << i;
            }
        }
    }
}

TEST (RmsWindows, AnAbsurdRateLeavesTheWindowsOff)
{
    // 2.3e18: four times it, past 2^63, would wrap the reservation's size; 1e12: no system
    // has room for it (or, overcommitting, hands out untouched pages).
    for (const double rate : { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 2.3e18, -48000.0, 1e12 })
    {
        RmsWindows r;
        ASSERT_NO_THROW (r.prepare (rate, 600.0f)) << rate;
        r.setup (rate, 600.0f, 450.0f / 2850.0f, false);
        if (rate != 1e12)
        {
            EXPECT_FALSE (r.ready()) << rate;
            EXPECT_EQ (r.processSample (0, -0.5), 0.5) << rate;
        }
        r.prepare (48000.0, 600.0f); // a sane rate afterwards brings them back
        r.setup (48000.0, 600.0f, 450.0f / 2850.0f, false);
        EXPECT_TRUE (r.ready()) << rate;
        EXPECT_NEAR (r.processSample (0, 1.0), std::sqrt (1.0 / 28800.0), 1e-12) << rate;
    }
}

TEST (RmsWindows, AnalogFallTimesAndCoefficients)
{
    EXPECT_NEAR (RmsWindows::analogFallMs (600.0f, 450.0f / 2850.0f), 286.5f, 0.05f);
    EXPECT_NEAR (RmsWindows::analogFallMs (150.0f, 0.0f), 75.0f, 1e-4f);
    EXPECT_NEAR (RmsWindows::analogFallMs (3000.0f, 1.0f), 115.4f, 0.05f);

    const double rate = 48000.0;
    auto analog = preparedWindows (rate, 600.0f, true);
    EXPECT_DOUBLE_EQ (analog.followers[0].rise, timeConstantCoefficient (0.005, rate));
    EXPECT_NEAR (analog.followers[1].fall, timeConstantCoefficient (0.2865, rate), 1e-7);
    auto plain = preparedWindows (rate, 600.0f, false);
    EXPECT_EQ (plain.followers[0].rise, 0.0);
    EXPECT_EQ (plain.followers[0].fall, 0.0);
}

TEST (RmsWindows, APreparationAtAnotherRateKeepsTheWindowWhileItFits)
{
    RmsWindows r;
    r.prepare (10.0); // 40 entries
    r.setup (10.0, 300.0f, 0.0f, false); // a window of 3
    for (double v : { 1.0, 2.0, 3.0, 4.0, 5.0 })
        r.processSample (0, v);

    r.prepare (15.0); // 60 entries: the window carries on as it was
    EXPECT_DOUBLE_EQ (r.processSample (0, 6.0), std::sqrt ((16.0 + 25.0 + 36.0) / 3.0));

    r.prepare (0.75); // 3 entries: the ring of 4 no longer fits
    EXPECT_FALSE (r.ready());
    EXPECT_EQ (r.processSample (0, -0.5), 0.5);
    r.setup (0.75, 3000.0f, 1.0f, false); // the longest window that fits: 2, from silence
    EXPECT_EQ (r.windowLength, 2u);
    EXPECT_DOUBLE_EQ (r.processSample (0, 2.0), std::sqrt (4.0 / 2.0));
}

#if defined(__linux__)
// Every page of a history that a window does not reach stays out of memory: a mixer holds
// one instance per channel, and the default window is a fifth of the longest. The window's
// own pages come in with the preparation, before the audio thread writes them. Lengthening
// the window while playing (600 to 3000 ms between two blocks, as the settings page does)
// brings in none of the longer ring's pages at once: they come a block at a time as it fills.
TEST (RmsWindows, OnlyTheRingOfTheWindowBecomesResident)
{
    const double rate = 192000.0;
    RmsWindows r;
    r.prepare (rate, 600.0f);
    r.setup (rate, 600.0f, 450.0f / 2850.0f, false);

    const auto pageSize = (std::size_t) ::sysconf (_SC_PAGESIZE);
    const auto pagesOf = [pageSize] (std::size_t entries) { return (2 * entries * sizeof (double) + pageSize - 1) / pageSize; };
    const std::size_t pages = pagesOf (r.reservedLength);
    const std::size_t ringPages = pagesOf (r.historyLength);
    ASSERT_LT (ringPages, pages / 4);

    const struct
    {
        const char* name;
        float windowMs;
        int samples; // played before the pages are looked at
    } phases[] = { { "prepared", 600.0f, 0 }, { "after a second", 600.0f, int (rate) }, { "after a block of a longer window", 3000.0f, 64 } };
    for (const auto& phase : phases)
    {
        r.setup (rate, phase.windowMs, (phase.windowMs - 150.0f) / 2850.0f, false);
        for (int n = 0; n < phase.samples; ++n)
        {
            r.processSample (0, 0.5);
            r.processSample (1, 0.5);
        }
        std::vector<unsigned char> resident (pages);
        ASSERT_EQ (::mincore (r.history.data(), 2 * r.reservedLength * sizeof (double), resident.data()), 0);
        for (std::size_t page = 0; page < pages; ++page)
            ASSERT_EQ ((resident[page] & 1) != 0, page < ringPages) << "page " << page << " of " << pages << ", " << phase.name;
    }
}
#endif

TEST (RmsWindows, UnpreparedWindowsFollowTheRectifiedInput)
{
    RmsWindows r;
    r.setup (48000.0, 600.0f, 0.15f, false);
    EXPECT_EQ (r.processSample (0, -0.5), 0.5);
}

namespace
{
template <int curve>
void runPair (WeightingFilter (&filters)[2], const std::vector<double>& in0, const std::vector<double>& in1,
              std::vector<double>& out0, std::vector<double>& out1)
{
    WeightingPairRunner<curve> runner (filters[0], filters[1]);
    for (size_t i = 0; i < in0.size(); ++i)
    {
        const DoublePair y = runner.process ({ in0[i], in1[i] });
        out0[i] = y.first();
        out1[i] = y.second();
    }
    runner.storeTo (filters[0], filters[1]);
}
} // namespace

TEST (WeightingFilter, PairRunnerGivesTheSamplesOfSingleSteps)
{
    std::mt19937 rng (3);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> in0 (300), in1 (300);
    for (int i = 0; i < 300; ++i)
    {
        in0[i] = dist (rng);
        in1[i] = dist (rng);
    }
    for (int type = -1; type <= 6; ++type)
    {
        WeightingFilter single[2], pair[2];
        for (int k = 0; k < 2; ++k)
        {
            single[k].setup (48000.0, type);
            pair[k].setup (48000.0, type);
        }
        std::vector<double> out0 (300), out1 (300);
        switch (type) // unknown curves run as Z: no sections, their gain of 1
        {
            case WeightingFilter::a: runPair<WeightingFilter::a> (pair, in0, in1, out0, out1); break;
            case WeightingFilter::b: runPair<WeightingFilter::b> (pair, in0, in1, out0, out1); break;
            case WeightingFilter::c: runPair<WeightingFilter::c> (pair, in0, in1, out0, out1); break;
            case WeightingFilter::d: runPair<WeightingFilter::d> (pair, in0, in1, out0, out1); break;
            case WeightingFilter::k: runPair<WeightingFilter::k> (pair, in0, in1, out0, out1); break;
            default: runPair<WeightingFilter::z> (pair, in0, in1, out0, out1); break;
        }
        for (int i = 0; i < 300; ++i)
        {
            ASSERT_EQ (out0[i], single[0].processSample (in0[i])) << "type " << type << " sample " << i;
            ASSERT_EQ (out1[i], single[1].processSample (in1[i])) << "type " << type << " sample " << i;
        }
        // and the states carry on alike
        EXPECT_EQ (pair[0].processSample (0.5), single[0].processSample (0.5)) << type;
        EXPECT_EQ (pair[1].processSample (0.5), single[1].processSample (0.5)) << type;
    }
}

TEST (RmsWindows, PairRunnerGivesTheValuesOfSingleSteps)
{
    auto single = preparedWindows (1000.0, 150.0f, true);
    auto pair = preparedWindows (1000.0, 150.0f, true);
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    for (int block = 0; block < 30; ++block) // past the ring's wrap
    {
        RmsWindows::PairRunner runner (pair);
        for (int i = 0; i < 200; ++i)
        {
            const double x0 = dist (rng), x1 = dist (rng);
            const DoublePair v = runner.process ({ x0, x1 });
            ASSERT_EQ (v.first(), single.processSample (0, x0));
            ASSERT_EQ (v.second(), single.processSample (1, x1));
        }
        runner.storeTo (pair);
    }
    EXPECT_EQ (pair.sums[1], single.sums[1]);
    EXPECT_EQ (pair.position[0], single.position[0]);
}
