// The per-sample part of the block processing. Every sample goes, in order, through:
// trims (50 ms smoothing), mute, polarity, routing to the outputs, the metered pair,
// RMS (for the RMS meter), the needle models, hold needle, peak hold, peak LED, clip
// hold and read-outs. The work runs in passes over stretches of up to 128 samples:
//  1. signal: trims to routing, writing the outputs and the metered pair;
//  2. meters: weighting, RMS windows, needle models, hold needle and the followers of the
//     peak LED and the hold needle, in one loop, so that the recursions of all of them
//     (each waiting on its own previous sample) overlap instead of running one after another;
//  3. holds: peak hold, clip hold and read-outs as maxima over the runs between restarts.
// The two meters' records are set up alike, so their channels run side by side in the
// lanes of a DoublePair. Each result equals the sample-by-sample one exactly: the passes
// only reorder work that does not depend on each other, a pair rounds each lane as the
// scalar operation does, and a maximum over a run is the maximum of its samples.

#include "processor/SampleLoop.h"

#include "processor/Processor.h"
#include "processor/dsp/DoublePair.h"
#include "processor/dsp/NeedleMapping.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr int stretchSize = 128;
constexpr double noLevel = -std::numeric_limits<double>::infinity(); // below every level

enum Monitor
{
    monitorLR,
    monitorRL,
    monitorL,
    monitorR,
    monitorLc,
    monitorRc,
    monitorM,
    monitorS,
    monitorSc
};

// Per-stretch values handed from pass to pass; lane k belongs to meter k.
struct Stretch
{
    int length = 0;
    DoublePair metered[stretchSize];   // the metered pair (uncalibrated)
    DoublePair weighted[stretchSize];  // the metered pair through the RMS weighting
    DoublePair rms[stretchSize];       // RMS values of windows that cannot run
    DoublePair level[stretchSize];     // needle-model levels after each sample
};

// The meters' state for one block: the processor's MeterState, worked on in place (the
// loops take what they step into registers of their own), and what only lives for the block.
struct BlockMeters
{
    MeterState& meters;
    bool holdRequest, peakRequest, readoutRequest;
    int restingNeedles; // bit k: needle k's last sample showed the type-change rest position
    DoublePair highestLevel; // see HoldNeedleLevels
    double smoothL, smoothR;
};

// A request is taken with a locked exchange only when one is there: nearly every block
// finds none, and a plain load of it costs far less.
bool takeRequest (std::atomic<bool>& request) noexcept
{
    return request.load (relaxed) && request.exchange (false, relaxed);
}

BlockMeters load (Processor& p)
{
    BlockMeters m { p.meters };
    m.restingNeedles = 0;
    const auto& levels = p.meters.holdNeedleLevels;
    const bool sameMapping = levels.meterType == m.meters.needleModels[0].meterType && levels.scaleOffset == m.meters.needleModels[0].scaleOffset;
    m.highestLevel = sameMapping ? DoublePair (levels.highest[0], levels.highest[1]) : DoublePair (noLevel);
    m.smoothL = p.leftTrimSmoother.value;
    m.smoothR = p.rightTrimSmoother.value;
    // Every request is acted on by the block's first sample, in either hold mode.
    m.holdRequest = takeRequest (p.resetHoldNeedleRequest);
    m.peakRequest = takeRequest (p.resetPeakRequest);
    m.readoutRequest = takeRequest (p.resetReadoutRequest);
    return m;
}

void store (Processor& p, BlockMeters& m, const SampleLoopSettings& b)
{
    // The RMS peak keeps the last RMS block's level; the single meter leaves the second
    // LED as it was.
    for (int k = 0; k < (b.dual ? 2 : 1); ++k)
        m.meters.results.clipLed[k] = m.meters.clipPeakHold[k] > b.clipThreshold;
    m.meters.holdNeedleLevels = { { m.highestLevel.first(), m.highestLevel.second() }, m.meters.needleModels[0].meterType, m.meters.needleModels[0].scaleOffset };
    p.leftTrimSmoother.value = m.smoothL;
    p.rightTrimSmoother.value = m.smoothR;
}

// Walks the samples [0, n) of one hold. A timed hold restarts when its counter has reached
// the length (a length of L samples restarts every L + 1 samples) or on a request; an
// unlimited hold only on a request. Calls restart (i) for each restarting sample and
// update (from, to) for each run of samples that add to the hold.
template <typename Restart, typename Update>
void walkHold (int& counter, int length, bool infinite, bool& request, int n, Restart restart, Update update)
{
    int i = 0;
    if (infinite)
    {
        if (request)
        {
            restart (0);
            request = false;
            i = 1;
        }
        if (i < n)
            update (i, n);
        return;
    }
    while (i < n)
    {
        if (counter >= length || request)
        {
            restart (i++);
            counter = 0;
            request = false;
            continue;
        }
        const int run = std::min (n - i, length - counter);
        update (i, i + run);
        counter += run;
        i += run;
    }
}

//==============================================================================
// A smoother whose next step would not change it has settled for good (on its target
// or, through rounding, one step of the last digit beside it): it need not run.
bool smoothersSettled (const SampleLoopSettings& b, const BlockMeters& m, double coefficientL, double coefficientR) noexcept
{
    return b.gainL + (m.smoothL - b.gainL) * coefficientL == m.smoothL
           && b.gainR + (m.smoothR - b.gainR) * coefficientR == m.smoothR;
}

// Pass 1: trims, mute, polarity, routing; the metered pair.
template <typename Sample, bool smoothing>
void signalPass (const SampleLoopSettings& b, BlockMeters& m, double coefficientL, double coefficientR,
                 Sample* out0, Sample* out1, Stretch& s)
{
    double smoothL = m.smoothL, smoothR = m.smoothR;
    for (int i = 0; i < s.length; ++i)
    {
        double xL = out0[i];
        double xR = b.mono ? xL : static_cast<double> (out1[i]);
        if constexpr (smoothing)
        {
            smoothL = b.gainL + (smoothL - b.gainL) * coefficientL;
            smoothR = b.gainR + (smoothR - b.gainR) * coefficientR;
        }
        if (b.applyTrims)
        {
            if (b.trimL)
                xL *= smoothL;
            if (b.dual)
            {
                if (b.trimR)
                    xR *= b.link ? smoothL : smoothR;
            }
            else if (b.trimL)
            {
                xR *= smoothL;
            }
            if (b.muteL)
                xL = 0.0;
            if (b.muteR)
                xR = 0.0;
            if (b.polarityL)
                xL = -xL;
            if (b.polarityR)
                xR = -xR;
        }

        const Sample l = static_cast<Sample> (xL);
        const Sample r = static_cast<Sample> (xR);
        // The single-precision path sums in double and halves in single precision.
        const Sample mid = static_cast<Sample> (xL + xR) * Sample (0.5);
        const Sample side = static_cast<Sample> (xL - xR) * Sample (0.5);

        DoublePair metered { static_cast<double> (l), static_cast<double> (l) };
        if (b.mono)
        {
            out0[i] = l;
        }
        else
        {
            Sample o0 = l, o1 = r;
            if (b.forceMono)
                o0 = o1 = mid;
            else if (! b.bypassRouting)
            {
                switch (b.monitor)
                {
                    case monitorRL: o0 = r; o1 = l; break;
                    case monitorL: o1 = 0; break;
                    case monitorR: o0 = 0; break;
                    case monitorLc: o1 = l; break;
                    case monitorRc: o0 = r; break;
                    case monitorM: o0 = o1 = mid; break;
                    case monitorS: o0 = l - mid; o1 = r - mid; break;
                    case monitorSc: o0 = o1 = side; break;
                    default: break;
                }
            }
            out0[i] = o0;
            out1[i] = o1;

            if (b.pair == MeteredPair::leftRight)
                metered = { static_cast<double> (l), static_cast<double> (r) };
            else if (b.pair == MeteredPair::midSide)
                metered = { static_cast<double> (mid), static_cast<double> (side) };
            else
                metered = DoublePair (static_cast<double> (mid));
        }
        s.metered[i] = metered;
    }
    m.smoothL = smoothL;
    m.smoothR = smoothR;
}

// Pass 1 when the outputs equal the inputs (no trim, mute or polarity, straight routing):
// only the metered pair is formed.
template <typename Sample>
void meteredPairPass (const SampleLoopSettings& b, BlockMeters& m, double coefficientL, double coefficientR,
                      const Sample* in0, const Sample* in1, Stretch& s)
{
    // The smoothers advance whether or not their gains are applied.
    if (! smoothersSettled (b, m, coefficientL, coefficientR))
        for (int i = 0; i < s.length; ++i)
        {
            m.smoothL = b.gainL + (m.smoothL - b.gainL) * coefficientL;
            m.smoothR = b.gainR + (m.smoothR - b.gainR) * coefficientR;
        }

    const int n = s.length;
    if (b.mono)
    {
        for (int i = 0; i < n; ++i)
            s.metered[i] = DoublePair (static_cast<double> (in0[i]));
    }
    else if (b.pair == MeteredPair::leftRight)
    {
        for (int i = 0; i < n; ++i)
            s.metered[i] = { static_cast<double> (in0[i]), static_cast<double> (in1[i]) };
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const double xL = in0[i], xR = in1[i];
            const double mid = static_cast<Sample> (xL + xR) * Sample (0.5);
            const double side = static_cast<Sample> (xL - xR) * Sample (0.5);
            s.metered[i] = { mid, b.pair == MeteredPair::midSide ? side : mid };
        }
    }
}

//==============================================================================
// Pass 2: RMS (RMS meter only), needle models, hold needle, and the peak LED and
// hold-needle followers, in one loop.

// The RMS steps of the meter pass for a weighting curve: weighting, RMS window and the
// RMS-peak follower of both channels (a mono bus feeds both with its one signal). noRms
// passes the metered pair on.
constexpr int noRms = -1;

void storeRmsPeak (const InstantRiseRunner<DoublePair>& rmsPeak, BlockMeters& m) noexcept
{
    for (int k = 0; k < 2; ++k)
    {
        rmsPeak.storeLane (m.meters.rmsPeakFollowers[k], k);
        m.meters.results.rmsPeakLevel[k] = m.meters.rmsPeakFollowers[k].value;
    }
}

template <int curve>
struct RmsStage
{
    RmsStage (Processor& p, BlockMeters& m, Stretch& s) noexcept
        : window (p.rmsWindows), rmsPeak (m.meters.rmsPeakFollowers[0], m.meters.rmsPeakFollowers[1])
    {
        // The weighting runs over the whole stretch first, in a loop of its own: its
        // sections' recursions then overlap across many samples instead of each sample
        // waiting behind the meters' work of the samples before it.
        WeightingPairRunner<curve> weighting (p.weightingFilters[0], p.weightingFilters[1]);
        for (int i = 0; i < s.length; ++i)
            s.weighted[i] = weighting.process (s.metered[i]);
        weighting.storeTo (p.weightingFilters[0], p.weightingFilters[1]);
    }

    /** The RMS peak follows the magnitudes with the peak LED's coefficients; once both
        hold the same values they stay equal, and the peak LED's follower stands for both. */
    void shareWith (const InstantRiseRunner<DoublePair>& peakLed) noexcept
    {
        sharesPeak = lanes::differ (rmsPeak.value, peakLed.value) == 0 && rmsPeak.fall.first() == peakLed.fall.first();
    }

    [[gnu::always_inline]] DoublePair process (const Stretch& s, int i) noexcept
    {
        if (! sharesPeak)
            rmsPeak.process (lanes::abs (s.metered[i]));
        return window.process (s.weighted[i]);
    }

    void storeTo (Processor& p, BlockMeters& m, const InstantRiseRunner<DoublePair>& peakLed) noexcept
    {
        window.storeTo (p.rmsWindows);
        if (sharesPeak)
            rmsPeak.value = peakLed.value;
        storeRmsPeak (rmsPeak, m);
    }

    RmsWindows::PairRunner window;
    InstantRiseRunner<DoublePair> rmsPeak;
    bool sharesPeak = false;
};

template <>
struct RmsStage<noRms>
{
    RmsStage (Processor&, BlockMeters&, Stretch&) noexcept {}
    static void shareWith (const InstantRiseRunner<DoublePair>&) noexcept {}
    static DoublePair process (const Stretch& s, int i) noexcept { return s.metered[i]; }
    static void storeTo (Processor&, BlockMeters&, const InstantRiseRunner<DoublePair>&) noexcept {}
};

// Windows that cannot run (no history: the system had no room for it) follow the weighted
// input sample by sample; the meter pass then takes s.rms.
void idleWindowsRmsPass (Processor& p, BlockMeters& m, Stretch& s)
{
    InstantRiseRunner<DoublePair> rmsPeak (m.meters.rmsPeakFollowers[0], m.meters.rmsPeakFollowers[1]);
    for (int i = 0; i < s.length; ++i)
    {
        s.rms[i] = { p.rmsWindows.processSample (0, p.weightingFilters[0].processSample (s.metered[i].first())),
                     p.rmsWindows.processSample (1, p.weightingFilters[1].processSample (s.metered[i].second())) };
        rmsPeak.process (lanes::abs (s.metered[i]));
    }
    storeRmsPeak (rmsPeak, m);
}

// The samples of a stretch at which a hold restarts, in order, ending with the stretch's
// length: advances the hold's counter and consumes its request.
struct Restarts
{
    int at[stretchSize + 1];
    int count = 0;

    Restarts (int& counter, int length, bool infinite, bool& request, int n) noexcept
    {
        walkHold (counter, length, infinite, request, n, [this] (int i) { at[count++] = i; }, [] (int, int) {});
        at[count] = n;
    }
};

// How the two lanes of the meter pass are shown: two meters; one meter of a stereo bus
// (the larger of both lanes); one meter of a mono bus (both lanes run the first model).
enum class Layout
{
    dual,
    single,
    mono
};

template <NeedleModel::Ballistics kind, int curve, Layout layout>
class MeterPass
{
public:
    MeterPass (Processor& p, const SampleLoopSettings& b, BlockMeters& m, Stretch& s, const DoublePair* meterInput) noexcept
        : rms (p, m, s), needles (m.meters.needleModels[0], layout == Layout::mono ? m.meters.needleModels[0] : m.meters.needleModels[1]), calGain (b.calGain),
          type (m.meters.needleModels[0].meterType), scaleOffset (m.meters.needleModels[0].scaleOffset),
          peak (m.meters.peakLedFollowers[0], m.meters.peakLedFollowers[1]), hold (m.meters.holdNeedleFollowers[0], m.meters.holdNeedleFollowers[1]),
          singlePeak (m.meters.peakLedFollowers[0], m.meters.peakLedFollowers[0]), singleHold (m.meters.holdNeedleFollowers[0], m.meters.holdNeedleFollowers[0]),
          raw (m.meters.holdNeedleRaw[0], m.meters.holdNeedleRaw[1]), highest (m.highestLevel), input (meterInput)
    {
        if constexpr (layout == Layout::dual) // the single meter's LED follows one value
            rms.shareWith (peak);
    }

    void run (const SampleLoopSettings& b, BlockMeters& m, Stretch& s) noexcept
    {
        const int n = s.length;
        const Restarts restarts (m.meters.holdNeedleCounter, b.holdSamples, b.holdInfinite, m.holdRequest, n);

        // The first sample after a meter-type change shows the rest position: its level is
        // not mapped, and the level restarts from 0.
        const int resting = needles.typeChangeLanes();
        int i = 0, r = 0;
        if (resting != 0)
        {
            const bool restart = restarts.at[0] == 0;
            step (s, i++, restart, resting);
            r += restart ? 1 : 0;
        }
        for (; r <= restarts.count; ++r)
        {
            // the samples up to the next restart, then the restarting one
            for (const int next = restarts.at[r]; i < next; ++i)
                step (s, i, false, 0);
            if (i < n)
                step (s, i++, true, 0);
        }
        m.restingNeedles = n == 1 ? resting : 0;
    }

    void storeTo (Processor& p, BlockMeters& m) noexcept
    {
        rms.storeTo (p, m, peak);
        needles.storeTo (m.meters.needleModels[0], 0);
        if (layout != Layout::mono)
            needles.storeTo (m.meters.needleModels[1], 1);
        m.meters.holdNeedleRaw[0] = raw.first();
        m.meters.holdNeedleRaw[1] = raw.second();
        m.highestLevel = highest;

        if constexpr (layout == Layout::dual)
        {
            for (int k = 0; k < 2; ++k)
            {
                peak.storeLane (m.meters.peakLedFollowers[k], k);
                hold.storeLane (m.meters.holdNeedleFollowers[k], k);
                m.meters.results.peakLedLevel[k] = m.meters.peakLedFollowers[k].value;
                m.meters.results.holdNeedlePosition[k] = m.meters.holdNeedleFollowers[k].value;
            }
        }
        else
        {
            singlePeak.storeLane (m.meters.peakLedFollowers[0], 0);
            singleHold.storeLane (m.meters.holdNeedleFollowers[0], 0);
            m.meters.results.peakLedLevel[0] = m.meters.peakLedFollowers[0].value;
            m.meters.results.holdNeedlePosition[0] = m.meters.holdNeedleFollowers[0].value;
        }
    }

private:
    // One sample: RMS, needles, hold needle (restarting it, or taking a new highest level
    // of the lanes not resting), followers.
    [[gnu::always_inline]] void step (Stretch& s, int i, bool restart, int resting) noexcept
    {
        DoublePair x = curve == noRms ? input[i] : rms.process (s, i);
        if constexpr (layout == Layout::mono) // both lanes run the first model, on its input
            x = DoublePair (x.first());
        DoublePair level = needles.step (calGain * x);
        if (resting != 0)
        {
            needles.restartLevels (resting);
            level = needles.currentLevel();
        }
        s.level[i] = level;

        if (restart)
        {
            raw = DoublePair (0.0);
            highest = DoublePair (noLevel);
        }
        else if (const int above = lanes::above (level, highest) & ~resting; above != 0)
        {
            takeHighest (level, above);
        }

        if constexpr (layout == Layout::dual)
        {
            peak.process (lanes::abs (s.metered[i]));
            hold.process (raw);
        }
        else
        {
            singleHold.process (std::max (raw.first(), raw.second()));
            const DoublePair a = lanes::abs (s.metered[i]);
            singlePeak.process (std::max (a.first(), a.second()));
        }
    }

    // Rare: a new highest level since the hold needle restarted.
    void takeHighest (DoublePair level, int above) noexcept
    {
        double r[2] = { raw.first(), raw.second() }, h[2] = { highest.first(), highest.second() };
        for (int k = 0; k < 2; ++k)
            if ((above & (1 << k)) != 0)
            {
                h[k] = lanes::get (level, k);
                r[k] = std::max (r[k], NeedleMapping::forType (type, h[k], scaleOffset));
            }
        raw = { r[0], r[1] };
        highest = { h[0], h[1] };
    }

    RmsStage<curve> rms;
    NeedleRunner<kind, DoublePair> needles;
    const DoublePair calGain;
    const int type, scaleOffset;
    InstantRiseRunner<DoublePair> peak, hold;
    InstantRiseRunner<double> singlePeak, singleHold;
    DoublePair raw, highest;
    const DoublePair* input;
};

// Flattened: with every step inlined the pass object never leaves this function, so the
// compiler keeps its followers, windows and filters in registers across the loop instead of
// storing and reloading them around each sample (as it did once link-time optimisation chose
// to leave a shared step out of line).
template <NeedleModel::Ballistics kind, int curve, Layout layout>
[[gnu::flatten]] void meterPass (Processor& p, const SampleLoopSettings& b, BlockMeters& m, Stretch& s, const DoublePair* input)
{
    MeterPass<kind, curve, layout> pass (p, b, m, s, input);
    pass.run (b, m, s);
    pass.storeTo (p, m);
}

template <NeedleModel::Ballistics kind, int curve>
void meterPass (Processor& p, const SampleLoopSettings& b, BlockMeters& m, Stretch& s, const DoublePair* input)
{
    if (b.dual)
        meterPass<kind, curve, Layout::dual> (p, b, m, s, input);
    else if (b.mono)
        meterPass<kind, curve, Layout::mono> (p, b, m, s, input);
    else
        meterPass<kind, curve, Layout::single> (p, b, m, s, input);
}

// The meter pass for the block's ballistics and, for the RMS meter, its weighting curve.
template <NeedleModel::Ballistics kind>
void meterPass (Processor& p, const SampleLoopSettings& b, BlockMeters& m, Stretch& s)
{
    if constexpr (kind == NeedleModel::direct)
    {
        if (b.rms && p.rmsWindows.ready())
        {
            switch (p.weightingFilters[0].weightingType)
            {
                case WeightingFilter::a: return meterPass<kind, WeightingFilter::a> (p, b, m, s, nullptr);
                case WeightingFilter::b: return meterPass<kind, WeightingFilter::b> (p, b, m, s, nullptr);
                case WeightingFilter::c: return meterPass<kind, WeightingFilter::c> (p, b, m, s, nullptr);
                case WeightingFilter::d: return meterPass<kind, WeightingFilter::d> (p, b, m, s, nullptr);
                case WeightingFilter::k: return meterPass<kind, WeightingFilter::k> (p, b, m, s, nullptr);
                default: return meterPass<kind, WeightingFilter::z> (p, b, m, s, nullptr); // Z and unknown curves: the gain alone
            }
        }
        if (b.rms)
        {
            idleWindowsRmsPass (p, m, s);
            return meterPass<kind, noRms> (p, b, m, s, s.rms);
        }
    }
    meterPass<kind, noRms> (p, b, m, s, s.metered);
}

//==============================================================================
// Pass 3: peak hold, clip hold and read-outs.

// The largest of start and the pairs x[from..to) (or their magnitudes), per lane. Four
// running maxima let the maxima overlap; the maximum does not depend on the order.
template <bool magnitudes>
DoublePair maxOf (const DoublePair* x, int from, int to, DoublePair start) noexcept
{
    const auto value = [x] (int i) { return magnitudes ? lanes::abs (x[i]) : x[i]; };
    DoublePair m0 = start, m1 = start, m2 = start, m3 = start;
    int i = from;
    for (; i + 4 <= to; i += 4)
    {
        m0 = lanes::max (m0, value (i));
        m1 = lanes::max (m1, value (i + 1));
        m2 = lanes::max (m2, value (i + 2));
        m3 = lanes::max (m3, value (i + 3));
    }
    for (; i < to; ++i)
        m0 = lanes::max (m0, value (i));
    return lanes::max (lanes::max (m0, m1), lanes::max (m2, m3));
}

// Maxima over runs of the stretch's magnitudes and levels. Holds restart seconds apart,
// so a run is nearly always the whole stretch: its maximum is found once per array.
class RunMaxima
{
public:
    RunMaxima (const Stretch& s) : stretch (s) {}

    enum Array
    {
        magnitude, // |metered|
        level
    };

    /** The larger of start and the largest of array[from..to), per lane. */
    DoublePair of (Array array, int from, int to, DoublePair start)
    {
        const bool whole = from == 0 && to == stretch.length;
        if (whole && known[array])
            return lanes::max (start, wholeMaximum[array]);
        const DoublePair runStart = whole ? DoublePair (noLevel) : start;
        const DoublePair maximum = array == magnitude ? maxOf<true> (stretch.metered, from, to, runStart)
                                                      : maxOf<false> (stretch.level, from, to, runStart);
        if (! whole)
            return maximum;
        wholeMaximum[array] = maximum;
        known[array] = true;
        return lanes::max (start, maximum);
    }

private:
    const Stretch& stretch;
    DoublePair wholeMaximum[2];
    bool known[2] {};
};

void holdPass (const SampleLoopSettings& b, BlockMeters& m, Stretch& s, bool requestedHold)
{
    RunMaxima maxima (s);

    // Peak hold of both channels, restarted with the hold needle.
    bool holdRequest = requestedHold;
    walkHold (
        m.meters.peakHoldCounter, b.holdSamples, b.holdInfinite, holdRequest, s.length,
        [&] (int i) {
            const DoublePair a = lanes::abs (s.metered[i]);
            m.meters.results.peakHold[0] = a.first();
            m.meters.results.peakHold[1] = a.second();
        },
        [&] (int from, int to) {
            const DoublePair peak = maxima.of (RunMaxima::magnitude, from, to, { m.meters.results.peakHold[0], m.meters.results.peakHold[1] });
            m.meters.results.peakHold[0] = peak.first();
            m.meters.results.peakHold[1] = peak.second();
        });

    // Clip hold and read-outs. Both meters restart together and the counters count
    // samples, so both holds last as long as set and a request clears both meters. The
    // single meter measures the larger of both channels.
    const int meters = b.dual ? 2 : 1;
    const auto single = [] (DoublePair x) { return std::max (x.first(), x.second()); };
    const auto peakOf = [&] (int k, int i) { return b.dual ? lanes::get (lanes::abs (s.metered[i]), k) : single (lanes::abs (s.metered[i])); };
    // The maxima of meter k in lane k, from the starts given; the single meter's in lane 0.
    const auto maxPeakOf = [&] (int from, int to, double start0, double start1) {
        if (b.dual)
            return maxima.of (RunMaxima::magnitude, from, to, { start0, start1 });
        return DoublePair (single (maxima.of (RunMaxima::magnitude, from, to, DoublePair (start0))));
    };
    const auto maxLevelOf = [&] (int from, int to) {
        if (b.dual)
            return maxima.of (RunMaxima::level, from, to, { m.meters.readoutLevelMax[0], m.meters.readoutLevelMax[1] });
        const DoublePair levels = maxima.of (RunMaxima::level, from, to, DoublePair (m.meters.readoutLevelMax[0]));
        return DoublePair (b.maxOfBothLevels ? single (levels) : levels.first());
    };

    walkHold (
        m.meters.clipHoldCounter, b.clipSamples, b.clipInfinite, m.peakRequest, s.length,
        [&] (int i) {
            for (int k = 0; k < meters; ++k)
                m.meters.clipPeakHold[k] = peakOf (k, i);
        },
        [&] (int from, int to) {
            const DoublePair clip = maxPeakOf (from, to, m.meters.clipPeakHold[0], m.meters.clipPeakHold[1]);
            for (int k = 0; k < meters; ++k)
                m.meters.clipPeakHold[k] = lanes::get (clip, k);
        });

    walkHold (
        m.meters.readoutHoldCounter, b.readoutSamples, b.readoutInfinite, m.readoutRequest, s.length,
        [&] (int) {
            // A timed restart clears the maxima of both channels, also behind the single
            // meter; an unlimited read-out clears what the meters show at once.
            for (int k = 0; k < (b.readoutInfinite ? meters : 2); ++k)
            {
                m.meters.readoutLevelMax[k] = m.meters.readoutPeakMax[k] = 0.0;
                if (b.readoutInfinite)
                    m.meters.results.readoutLevel[k] = m.meters.results.readoutPeak[k] = 0.0;
            }
        },
        [&] (int from, int to) {
            // kGain * max(a) is max(kGain * a): rounding keeps the order
            const DoublePair peaks = maxPeakOf (from, to, 0.0, 0.0);
            const DoublePair levels = maxLevelOf (from, to);
            for (int k = 0; k < meters; ++k)
            {
                m.meters.readoutPeakMax[k] = m.meters.results.readoutPeak[k] = std::max (m.meters.readoutPeakMax[k], b.kGain * lanes::get (peaks, k));
                m.meters.readoutLevelMax[k] = m.meters.results.readoutLevel[k] = lanes::get (levels, k);
            }
        });
}

// In a block with bad samples: each metered NaN or infinity, and anything beyond the largest
// float sample (a double block), becomes the largest float sample of its sign (NaN counts as
// a positive over). The meters then show an over that they can take in and that no product,
// square or sum of theirs turns into an infinity. The rest of a bad block's road: BadBlock.cpp.
void limitMetered (Stretch& s) noexcept
{
    static constexpr double largest = std::numeric_limits<float>::max();
    const auto limit = [] (double x) { return std::isnan (x) ? largest : std::clamp (x, -largest, largest); };
    for (int i = 0; i < s.length; ++i)
        s.metered[i] = { limit (s.metered[i].first()), limit (s.metered[i].second()) };
}

template <typename Sample>
void runStretch (Processor& p, const SampleLoopSettings& b, BlockMeters& m, Sample* out0, Sample* out1, Stretch& s)
{
    const double coefficientL = p.leftTrimSmoother.coefficient, coefficientR = p.rightTrimSmoother.coefficient;
    if (b.passThrough)
        meteredPairPass<Sample> (b, m, coefficientL, coefficientR, out0, out1, s);
    else if (smoothersSettled (b, m, coefficientL, coefficientR))
        signalPass<Sample, false> (b, m, coefficientL, coefficientR, out0, out1, s);
    else
        signalPass<Sample, true> (b, m, coefficientL, coefficientR, out0, out1, s);
    if (b.limitMetered)
        limitMetered (s);

    const bool holdRequest = m.holdRequest; // the meter pass consumes it; the peak hold shares it
    switch (m.meters.needleModels[0].ballistics())
    {
        case NeedleModel::vuOvershootModel: meterPass<NeedleModel::vuOvershootModel> (p, b, m, s); break;
        case NeedleModel::vuRiseFall: meterPass<NeedleModel::vuRiseFall> (p, b, m, s); break;
        case NeedleModel::vuFilter: meterPass<NeedleModel::vuFilter> (p, b, m, s); break;
        case NeedleModel::peakProgramme: meterPass<NeedleModel::peakProgramme> (p, b, m, s); break;
        case NeedleModel::direct: meterPass<NeedleModel::direct> (p, b, m, s); break;
    }
    holdPass (b, m, s, holdRequest);
}
} // namespace

template <typename Sample>
void runSampleLoop (Processor& p, const SampleLoopSettings& b, Sample* const* channels, int numSamples)
{
    BlockMeters m = load (p);
    Stretch s;
    Sample* out0 = channels[0];
    Sample* out1 = b.mono ? nullptr : channels[1];

    for (int start = 0; start < numSamples; start += stretchSize)
    {
        s.length = std::min (stretchSize, numSamples - start);
        runStretch (p, b, m, out0 + start, out1 != nullptr ? out1 + start : nullptr, s);
    }

    // The needles show the block's last sample.
    for (int k = 0; k < 2; ++k)
        m.meters.results.needlePosition[k] = (m.restingNeedles & (1 << k)) != 0 ? 0.0 : m.meters.needleModels[b.mono ? 0 : k].position();

    store (p, m, b);
}

template void runSampleLoop<float> (Processor&, const SampleLoopSettings&, float* const*, int);
template void runSampleLoop<double> (Processor&, const SampleLoopSettings&, double* const*, int);
