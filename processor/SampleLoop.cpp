// The per-sample part of the block processing. Every sample goes, in order, through:
// trims (50 ms smoothing), mute, polarity, routing to the outputs, the metered pair,
// RMS (for the RMS meter), the needle models, hold needle, peak hold, peak LED, clip
// hold and read-outs. The work runs in passes over stretches of up to 128 samples:
//  1. signal: trims to routing, writing the outputs and the metered pair;
//  2. RMS: weighting and the RMS windows (RMS meter only);
//  3. needles: needle models, hold needle and the peak and hold followers;
//  4. holds: peak hold, clip hold and read-outs as maxima over the runs between restarts.
// Each result equals the sample-by-sample one exactly: the passes only reorder work
// that does not depend on each other, and a maximum over a run is the maximum of its samples.

#include "processor/SampleLoop.h"

#include "processor/Processor.h"
#include "processor/dsp/NeedleMapping.h"

#include <algorithm>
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

// Per-stretch values handed from pass to pass.
struct Stretch
{
    int length = 0;
    double metered[2][stretchSize]; // the metered pair (uncalibrated)
    double magnitude[2][stretchSize]; // |metered|
    double rmsValue[2][stretchSize];  // RMS meter inputs
    double level[2][stretchSize];     // needle-model levels after each sample
    const double* meterInput[2] {};   // rmsValue for the RMS meter, else metered
};

// The meter fields, copied out of the processor for the block and written back after it.
struct MeterState
{
    double needle[2];
    double holdRaw[2];
    double holdPosition[2];
    double peakHold[2];
    double peakLed[2];
    double rmsPeak[2];
    double readoutLevel[2], readoutLevelMax[2];
    double readoutPeak[2], readoutPeakMax[2];
    double clipHold[2];
    int holdCounter, peakCounter, clipCounter, readoutCounter;
    bool holdRequest, peakRequest, readoutRequest;
    bool liveNeedle[2]; // false after a sample that showed the type-change rest position

    // The needle mapping never falls as the level rises, so the hold needle (the highest
    // position) only moves when the level passes the highest level since the block began
    // or the hold restarted: only then is a level mapped to a position.
    double highestLevel[2];

    double smoothL, smoothR;
    NeedleModel models[2];
    LevelFollower peakFollowers[2], holdFollowers[2], rmsPeakFollowers[2];
};

MeterState load (Processor& p)
{
    MeterState m;
    for (int k = 0; k < 2; ++k)
    {
        m.needle[k] = p.needlePosition[k].load (relaxed);
        m.holdRaw[k] = p.holdNeedleRaw[k];
        m.holdPosition[k] = p.holdNeedlePosition[k].load (relaxed);
        m.peakHold[k] = p.peakHold[k].load (relaxed);
        m.peakLed[k] = p.peakLedLevel[k].load (relaxed);
        m.rmsPeak[k] = p.rmsPeakLevel[k].load (relaxed);
        m.readoutLevel[k] = p.readoutLevel[k].load (relaxed);
        m.readoutLevelMax[k] = p.readoutLevelMax[k];
        m.readoutPeak[k] = p.readoutPeak[k].load (relaxed);
        m.readoutPeakMax[k] = p.readoutPeakMax[k];
        m.clipHold[k] = p.clipPeakHold[k];
        m.liveNeedle[k] = true;
        m.highestLevel[k] = noLevel;
        m.models[k] = p.needleModels[k];
        m.peakFollowers[k] = p.peakLedFollowers[k];
        m.holdFollowers[k] = p.holdNeedleFollowers[k];
        m.rmsPeakFollowers[k] = p.rmsPeakFollowers[k];
    }
    m.holdCounter = p.holdNeedleCounter;
    m.peakCounter = p.peakHoldCounter;
    m.clipCounter = p.clipHoldCounter;
    m.readoutCounter = p.readoutHoldCounter;
    m.smoothL = p.leftTrimSmoother.value;
    m.smoothR = p.rightTrimSmoother.value;
    // Every request is acted on by the block's first sample, in either hold mode.
    m.holdRequest = p.resetHoldNeedleRequest.exchange (false, relaxed);
    m.peakRequest = p.resetPeakRequest.exchange (false, relaxed);
    m.readoutRequest = p.resetReadoutRequest.exchange (false, relaxed);
    return m;
}

void store (Processor& p, const MeterState& m, const SampleLoopSettings& b)
{
    for (int k = 0; k < 2; ++k)
    {
        p.needlePosition[k].store (m.needle[k], relaxed);
        p.holdNeedleRaw[k] = m.holdRaw[k];
        p.holdNeedlePosition[k].store (m.holdPosition[k], relaxed);
        p.peakHold[k].store (m.peakHold[k], relaxed);
        p.peakLedLevel[k].store (m.peakLed[k], relaxed);
        if (b.rms)
            p.rmsPeakLevel[k].store (m.rmsPeak[k], relaxed);
        p.readoutLevel[k].store (m.readoutLevel[k], relaxed);
        p.readoutLevelMax[k] = m.readoutLevelMax[k];
        p.readoutPeak[k].store (m.readoutPeak[k], relaxed);
        p.readoutPeakMax[k] = m.readoutPeakMax[k];
        p.clipPeakHold[k] = m.clipHold[k];
        if (b.dual || k == 0) // the single meter leaves the second LED as it was
            p.clipLed[k].store (m.clipHold[k] > b.clipThreshold, relaxed);
        p.needleModels[k] = m.models[k];
        p.peakLedFollowers[k] = m.peakFollowers[k];
        p.holdNeedleFollowers[k] = m.holdFollowers[k];
        p.rmsPeakFollowers[k] = m.rmsPeakFollowers[k];
    }
    p.holdNeedleCounter = m.holdCounter;
    p.peakHoldCounter = m.peakCounter;
    p.clipHoldCounter = m.clipCounter;
    p.readoutHoldCounter = m.readoutCounter;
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

// The largest of x[from..to) and start. Four running maxima let the additions of the
// maximum overlap; the maximum does not depend on the order.
double maxOf (const double* x, int from, int to, double start) noexcept
{
    double m0 = start, m1 = start, m2 = start, m3 = start;
    int i = from;
    for (; i + 4 <= to; i += 4)
    {
        m0 = std::max (m0, x[i]);
        m1 = std::max (m1, x[i + 1]);
        m2 = std::max (m2, x[i + 2]);
        m3 = std::max (m3, x[i + 3]);
    }
    for (; i < to; ++i)
        m0 = std::max (m0, x[i]);
    return std::max (std::max (m0, m1), std::max (m2, m3));
}

//==============================================================================
// A smoother whose next step would not change it has settled for good (on its target
// or, through rounding, one step of the last digit beside it): it need not run.
bool smoothersSettled (const SampleLoopSettings& b, const MeterState& m, double coefficientL, double coefficientR) noexcept
{
    return b.gainL + (m.smoothL - b.gainL) * coefficientL == m.smoothL
           && b.gainR + (m.smoothR - b.gainR) * coefficientR == m.smoothR;
}

// Pass 1: trims, mute, polarity, routing; the metered pair.
template <typename Sample, bool smoothing>
void signalPass (const SampleLoopSettings& b, MeterState& m, double coefficientL, double coefficientR,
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

        if (b.mono)
        {
            out0[i] = l;
            s.metered[0][i] = l;
            s.magnitude[0][i] = std::abs (static_cast<double> (l));
            continue;
        }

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

        double m0 = mid, m1 = mid;
        if (b.pair == MeteredPair::leftRight)
        {
            m0 = l;
            m1 = r;
        }
        else if (b.pair == MeteredPair::midSide)
        {
            m1 = side;
        }
        s.metered[0][i] = m0;
        s.metered[1][i] = m1;
        s.magnitude[0][i] = std::abs (m0);
        s.magnitude[1][i] = std::abs (m1);
    }
    m.smoothL = smoothL;
    m.smoothR = smoothR;
}

// Pass 1 when the outputs equal the inputs (no trim, mute or polarity, straight routing):
// only the metered pair is formed, in loops the compiler can vectorise.
template <typename Sample>
void meteredPairPass (const SampleLoopSettings& b, MeterState& m, double coefficientL, double coefficientR,
                      const Sample* in0, const Sample* in1, Stretch& s)
{
    // The smoothers advance whether or not their gains are applied.
    if (! smoothersSettled (b, m, coefficientL, coefficientR))
        for (int i = 0; i < s.length; ++i)
        {
            m.smoothL = b.gainL + (m.smoothL - b.gainL) * coefficientL;
            m.smoothR = b.gainR + (m.smoothR - b.gainR) * coefficientR;
        }

    double* m0 = s.metered[0];
    double* m1 = s.metered[1];
    const int n = s.length;
    if (b.mono || b.pair == MeteredPair::leftRight)
    {
        for (int i = 0; i < n; ++i)
            m0[i] = in0[i];
        if (! b.mono)
            for (int i = 0; i < n; ++i)
                m1[i] = in1[i];
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const double xL = in0[i], xR = in1[i];
            m0[i] = static_cast<Sample> (xL + xR) * Sample (0.5);
            m1[i] = b.pair == MeteredPair::midSide ? static_cast<Sample> (xL - xR) * Sample (0.5) : m0[i];
        }
    }
    for (int k = 0; k < (b.mono ? 1 : 2); ++k)
        for (int i = 0; i < n; ++i)
            s.magnitude[k][i] = std::abs (s.metered[k][i]);
}

//==============================================================================
// Pass 2: RMS of both channels (a mono bus feeds both with the same signal): weighting,
// window and the RMS-peak followers in one loop.
void rmsPass (Processor& p, MeterState& m, Stretch& s)
{
    LevelFollower peak0 = m.rmsPeakFollowers[0], peak1 = m.rmsPeakFollowers[1];
    const double* in0 = s.metered[0];
    const double* in1 = s.metered[1];
    double* rms0 = s.rmsValue[0];
    double* rms1 = s.rmsValue[1];

    if (p.rmsWindows.ready())
    {
        RmsWindows::PairRunner window (p.rmsWindows);
        WeightingFilter::processPair (p.weightingFilters[0], p.weightingFilters[1], in0, in1, s.length,
                                      [&] (int i, double y0, double y1) {
                                          window.process (y0, y1, rms0[i], rms1[i]);
                                          peak0.process (std::abs (in0[i]));
                                          peak1.process (std::abs (in1[i]));
                                      });
        window.storeTo (p.rmsWindows);
    }
    else
    {
        for (int i = 0; i < s.length; ++i)
        {
            rms0[i] = p.rmsWindows.processSample (0, p.weightingFilters[0].processSample (in0[i]));
            rms1[i] = p.rmsWindows.processSample (1, p.weightingFilters[1].processSample (in1[i]));
            peak0.process (std::abs (in0[i]));
            peak1.process (std::abs (in1[i]));
        }
    }

    m.rmsPeakFollowers[0] = peak0;
    m.rmsPeakFollowers[1] = peak1;
    m.rmsPeak[0] = peak0.value;
    m.rmsPeak[1] = peak1.value;
}

//==============================================================================
// Pass 3: needle models, the hold needle, and the peak LED and hold-needle followers,
// on local copies of the models and followers (plain scalars the compiler can keep in
// registers), written back at the end.
template <NeedleModel::Ballistics kind, bool dual>
void needlePass (const SampleLoopSettings& b, MeterState& m, Stretch& s)
{
    const bool mono = b.mono;
    const double calGain = b.calGain;
    const int type = m.models[0].meterType, scaleOffset = m.models[0].scaleOffset;
    const auto position = [type, scaleOffset] (double level) { return NeedleMapping::forType (type, level, scaleOffset); };

    NeedleRunner<kind> model0 (m.models[0]), model1 (m.models[1]);
    double raw0 = m.holdRaw[0], raw1 = m.holdRaw[1];
    double highest0 = m.highestLevel[0], highest1 = m.highestLevel[1];
    bool live0 = m.liveNeedle[0], live1 = m.liveNeedle[1];
    LevelFollower peak0 = m.peakFollowers[0], peak1 = m.peakFollowers[1];
    LevelFollower hold0 = m.holdFollowers[0], hold1 = m.holdFollowers[1];
    const double* in0 = s.meterInput[0];
    const double* in1 = s.meterInput[1];
    const double* magnitude0 = s.magnitude[0];
    const double* magnitude1 = mono ? s.magnitude[0] : s.magnitude[1];
    double* level0 = s.level[0];
    double* level1 = s.level[1];

    // !(level <= highest) takes a NaN level too: it maps to the rest position.
    const auto step = [&] (int i, bool restart) {
        live0 = model0.advance (calGain * in0[i]);
        const double l0 = model0.currentLevel();
        level0[i] = l0;
        if (! restart && live0 && ! (l0 <= highest0))
        {
            highest0 = l0;
            const double p0 = position (l0);
            raw0 = std::max (raw0, p0);
            if (mono) // the second needle shows the first model
                raw1 = std::max (raw1, p0);
        }
        if (! mono)
        {
            live1 = model1.advance (calGain * in1[i]);
            const double l1 = model1.currentLevel();
            level1[i] = l1;
            if (! restart && live1 && ! (l1 <= highest1))
            {
                highest1 = l1;
                raw1 = std::max (raw1, position (l1));
            }
        }
        if (restart)
        {
            raw0 = raw1 = 0.0;
            highest0 = highest1 = noLevel;
        }

        if constexpr (dual)
        {
            peak0.process (magnitude0[i]);
            hold0.process (raw0);
            peak1.process (magnitude1[i]);
            hold1.process (raw1);
        }
        else
        {
            hold0.process (std::max (raw0, raw1));
            peak0.process (std::max (magnitude0[i], magnitude1[i]));
        }
    };

    walkHold (
        m.holdCounter, b.holdSamples, b.holdInfinite, m.holdRequest, s.length,
        [&] (int i) { step (i, true); },
        [&] (int from, int to) {
            for (int i = from; i < to; ++i)
                step (i, false);
        });

    if (mono) // one model shows on both needles
    {
        live1 = live0;
        highest1 = highest0;
        std::copy (level0, level0 + s.length, level1);
    }

    model0.storeTo (m.models[0]);
    if (! mono)
        model1.storeTo (m.models[1]);
    m.holdRaw[0] = raw0;
    m.holdRaw[1] = raw1;
    m.highestLevel[0] = highest0;
    m.highestLevel[1] = highest1;
    m.liveNeedle[0] = live0;
    m.liveNeedle[1] = live1;
    m.peakFollowers[0] = peak0;
    m.holdFollowers[0] = hold0;
    m.peakLed[0] = peak0.value;
    m.holdPosition[0] = hold0.value;
    if constexpr (dual)
    {
        m.peakFollowers[1] = peak1;
        m.holdFollowers[1] = hold1;
        m.peakLed[1] = peak1.value;
        m.holdPosition[1] = hold1.value;
    }
}

template <NeedleModel::Ballistics kind>
void needlePass (const SampleLoopSettings& b, MeterState& m, Stretch& s)
{
    if (b.dual)
        needlePass<kind, true> (b, m, s);
    else
        needlePass<kind, false> (b, m, s);
}

//==============================================================================
// Pass 4: peak hold, clip hold and read-outs.

// Maxima over runs of the stretch's magnitudes and levels. Holds restart seconds apart,
// so a run is nearly always the whole stretch: its maximum is found once per array.
class RunMaxima
{
public:
    RunMaxima (const double* a0, const double* a1, const double* l0, const double* l1, int numSamples)
        : arrays { a0, a1, l0, l1 }, length (numSamples) {}

    enum Array
    {
        magnitude0,
        magnitude1,
        level0,
        level1
    };

    /** The larger of start and the largest of array[from..to). */
    double of (Array array, int from, int to, double start)
    {
        if (from != 0 || to != length)
            return maxOf (arrays[array], from, to, start);
        if (! known[array])
        {
            whole[array] = maxOf (arrays[array], 0, length, noLevel);
            known[array] = true;
        }
        return std::max (start, whole[array]);
    }

private:
    const double* arrays[4];
    int length;
    double whole[4] {};
    bool known[4] {};
};

void holdPass (const SampleLoopSettings& b, MeterState& m, Stretch& s, bool requestedHold)
{
    const double* a0 = s.magnitude[0];
    const double* a1 = b.mono ? s.magnitude[0] : s.magnitude[1];
    RunMaxima maxima (a0, a1, s.level[0], s.level[1], s.length);

    // Peak hold of both channels, restarted with the hold needle.
    bool holdRequest = requestedHold;
    walkHold (
        m.peakCounter, b.holdSamples, b.holdInfinite, holdRequest, s.length,
        [&] (int i) { m.peakHold[0] = a0[i]; m.peakHold[1] = a1[i]; },
        [&] (int from, int to) {
            m.peakHold[0] = maxima.of (RunMaxima::magnitude0, from, to, m.peakHold[0]);
            m.peakHold[1] = maxima.of (RunMaxima::magnitude1, from, to, m.peakHold[1]);
        });

    // Clip hold and read-outs. Both meters restart together and the counters count
    // samples, so both holds last as long as set and a request clears both meters. The
    // single meter measures the larger of both channels.
    const int meters = b.dual ? 2 : 1;
    const auto peakOf = [&] (int k, int i) { return b.dual ? (k == 0 ? a0[i] : a1[i]) : std::max (a0[i], a1[i]); };
    const auto maxPeakOf = [&] (int k, int from, int to, double start) {
        if (b.dual)
            return maxima.of (k == 0 ? RunMaxima::magnitude0 : RunMaxima::magnitude1, from, to, start);
        return maxima.of (RunMaxima::magnitude1, from, to, maxima.of (RunMaxima::magnitude0, from, to, start));
    };
    const auto maxLevelOf = [&] (int k, int from, int to, double start) {
        const double own = maxima.of (k == 0 ? RunMaxima::level0 : RunMaxima::level1, from, to, start);
        return (! b.dual && b.maxOfBothLevels) ? maxima.of (RunMaxima::level1, from, to, own) : own;
    };

    walkHold (
        m.clipCounter, b.clipSamples, b.clipInfinite, m.peakRequest, s.length,
        [&] (int i) {
            for (int k = 0; k < meters; ++k)
                m.clipHold[k] = peakOf (k, i);
        },
        [&] (int from, int to) {
            for (int k = 0; k < meters; ++k)
                m.clipHold[k] = maxPeakOf (k, from, to, m.clipHold[k]);
        });

    walkHold (
        m.readoutCounter, b.readoutSamples, b.readoutInfinite, m.readoutRequest, s.length,
        [&] (int) {
            // A timed restart clears the maxima of both channels, also behind the single
            // meter; an unlimited read-out clears what the meters show at once.
            for (int k = 0; k < (b.readoutInfinite ? meters : 2); ++k)
            {
                m.readoutLevelMax[k] = m.readoutPeakMax[k] = 0.0;
                if (b.readoutInfinite)
                    m.readoutLevel[k] = m.readoutPeak[k] = 0.0;
            }
        },
        [&] (int from, int to) {
            for (int k = 0; k < meters; ++k)
            {
                // kGain * max(a) is max(kGain * a): rounding keeps the order
                m.readoutPeakMax[k] = m.readoutPeak[k] = std::max (m.readoutPeakMax[k], b.kGain * maxPeakOf (k, from, to, 0.0));
                m.readoutLevelMax[k] = m.readoutLevel[k] = maxLevelOf (k, from, to, m.readoutLevelMax[k]);
            }
        });
}

template <typename Sample>
void runStretch (Processor& p, const SampleLoopSettings& b, MeterState& m, Sample* out0, Sample* out1, Stretch& s)
{
    const double coefficientL = p.leftTrimSmoother.coefficient, coefficientR = p.rightTrimSmoother.coefficient;
    if (b.passThrough)
        meteredPairPass<Sample> (b, m, coefficientL, coefficientR, out0, out1, s);
    else if (smoothersSettled (b, m, coefficientL, coefficientR))
        signalPass<Sample, false> (b, m, coefficientL, coefficientR, out0, out1, s);
    else
        signalPass<Sample, true> (b, m, coefficientL, coefficientR, out0, out1, s);

    if (b.mono)
        std::copy (s.metered[0], s.metered[0] + s.length, s.metered[1]);

    if (b.rms)
    {
        rmsPass (p, m, s);
        s.meterInput[0] = s.rmsValue[0];
        s.meterInput[1] = s.rmsValue[1];
    }
    else
    {
        s.meterInput[0] = s.metered[0];
        s.meterInput[1] = s.metered[1];
    }

    const bool holdRequest = m.holdRequest; // the needle pass consumes it; the peak hold shares it
    switch (m.models[0].ballistics())
    {
        case NeedleModel::vuOvershootModel: needlePass<NeedleModel::vuOvershootModel> (b, m, s); break;
        case NeedleModel::vuRiseFall: needlePass<NeedleModel::vuRiseFall> (b, m, s); break;
        case NeedleModel::vuFilter: needlePass<NeedleModel::vuFilter> (b, m, s); break;
        case NeedleModel::peakProgramme: needlePass<NeedleModel::peakProgramme> (b, m, s); break;
        case NeedleModel::direct: needlePass<NeedleModel::direct> (b, m, s); break;
    }
    holdPass (b, m, s, holdRequest);
}
} // namespace

template <typename Sample>
void runSampleLoop (Processor& p, const SampleLoopSettings& b, Sample* const* channels, int numSamples)
{
    MeterState m = load (p);
    Stretch s;
    Sample* out0 = channels[0];
    Sample* out1 = b.mono ? nullptr : channels[1];

    for (int start = 0; start < numSamples; start += stretchSize)
    {
        s.length = std::min (stretchSize, numSamples - start);
        runStretch (p, b, m, out0 + start, out1 != nullptr ? out1 + start : nullptr, s);
    }

    // The needles show the block's last sample.
    const int numModels = b.mono ? 1 : 2;
    for (int k = 0; k < numModels; ++k)
        m.needle[k] = m.liveNeedle[k] ? m.models[k].position() : 0.0;
    if (b.mono)
        m.needle[1] = m.needle[0];

    store (p, m, b);
}

template void runSampleLoop<float> (Processor&, const SampleLoopSettings&, float* const*, int);
template void runSampleLoop<double> (Processor&, const SampleLoopSettings&, double* const*, int);
