// The road of a bad block: a NaN, an infinity or a sample no meter can show in the input,
// or a state of the audio path or the meters that turned bad inside. The block runs as any
// other, its meters seeing each bad sample as an over (SampleLoop's limitMetered); after it,
// recoverIfBad finds what the bad samples reached and starts only that again, so that from
// the next block on every state is finite and a channel the bad samples never reached goes on
// exactly as if nothing had happened.

#include "processor/ProcessBlock.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace
{
// No meter shows a level this far above full scale (+96 dBFS), and the square of a larger
// sample would leave a residue in the RMS windows' running sums that outlasts it.
constexpr double largestPlausibleSample = 65536.0;

// A finite stand-in for an output sample: NaN becomes silence, an infinity the largest
// finite sample of its sign.
template <typename Sample>
Sample finiteSample (Sample x) noexcept
{
    constexpr Sample largest = std::numeric_limits<Sample>::max();
    return std::isnan (x) ? Sample (0) : std::clamp (x, -largest, largest);
}

bool isFinite (double x) noexcept
{
    return std::abs (x) <= std::numeric_limits<double>::max();
}

template <typename F>
void forEachBit (int bits, F&& f)
{
    for (int k = 0; k < 2; ++k)
        if ((bits & (1 << k)) != 0)
            f (k);
}

constexpr int both = 3;
} // namespace

// One pass over the block's input, a small fraction of the block's cost: for single
// precision sixteen samples a step, each compare marking a magnitude that is not <= the
// limit (NaN included).
template <typename Sample>
int Processor::implausibleChannels (const Sample* const* channels, int numChannels, int n) noexcept
{
    int bad = 0;
    for (int c = 0; c < numChannels; ++c)
    {
        const Sample* x = channels[c];
        int implausible = 0;
        int i = 0;
        if constexpr (std::is_same_v<Sample, float>)
        {
            const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
            const __m128 limit = _mm_set1_ps (float (largestPlausibleSample));
            const auto above = [&] (int at) { return _mm_cmpnle_ps (_mm_and_ps (_mm_loadu_ps (x + at), magnitude), limit); };
            __m128 a = _mm_setzero_ps(), b = a, d = a, e = a;
            for (; i + 16 <= n; i += 16)
            {
                a = _mm_or_ps (a, above (i));
                b = _mm_or_ps (b, above (i + 4));
                d = _mm_or_ps (d, above (i + 8));
                e = _mm_or_ps (e, above (i + 12));
            }
            implausible |= _mm_movemask_ps (_mm_or_ps (_mm_or_ps (a, b), _mm_or_ps (d, e)));
        }
        for (; i < n; ++i)
            implausible |= ! (std::abs (x[i]) <= Sample (largestPlausibleSample)) ? 1 : 0;
        if (implausible != 0)
            bad |= 1 << c;
    }
    return bad;
}

// Every state that outlives a block, with what it belongs to: an audio channel k (its tools
// and trim smoother) or a meter k. For each, the values through which a NaN or an infinity
// that entered it shows (a recursion holds one for good once it took it in, and its last
// output has it), and how it starts again after a bad block.
// The finite check, the meters' restart and the recovery all read this one list, so that a
// state added here is checked and restarted wherever that is due.
template <typename Visit>
void Processor::forEachOutlivingState (Visit&& visit)
{
    using P = Processor;
    const auto unchecked = [] (const P&, int) noexcept { return true; };

    // The audio channels'. A trim smoother takes in no samples: only one gone bad restarts,
    // from the gain it glides to.
    visit (
        OutlivingState::channel,
        [] (const P& p, int k) noexcept { return isFinite ((k == 0 ? p.leftTrimSmoother : p.rightTrimSmoother).value); },
        [] (P& p, int k, const Block& b) noexcept {
            auto& smoother = k == 0 ? p.leftTrimSmoother : p.rightTrimSmoother;
            if (! isFinite (smoother.value))
                smoother.value = k == 0 ? b.gainL : b.gainR;
        });
    visit (
        OutlivingState::channel,
        [] (const P& p, int k) noexcept {
            return isFinite (p.hpfOnePole.state[k]) & isFinite (p.lpfOnePole.state[k]) & isFinite (p.hpfBiquad1.states[k].y1)
                   & isFinite (p.hpfBiquad2.states[k].y1) & isFinite (p.lpfBiquad1.states[k].y1) & isFinite (p.lpfBiquad2.states[k].y1);
        },
        [] (P& p, int k, const Block&) noexcept {
            p.hpfOnePole.state[k] = p.lpfOnePole.state[k] = 0.0;
            for (auto* q : { &p.hpfBiquad1, &p.hpfBiquad2, &p.lpfBiquad1, &p.lpfBiquad2 })
                q->states[k] = {};
        });
    visit (
        OutlivingState::channel,
        [] (const P& p, int k) noexcept {
            const auto& eq = p.dynamicEq;
            return isFinite (eq.gainSmoothers[k].value) & isFinite (eq.envelopes[k].value) & isFinite (eq.detectors[k].states[0].y1)
                   & isFinite (eq.bells[k].y1);
        },
        [] (P& p, int k, const Block&) noexcept { p.dynamicEq.restartChannel (k); });
    // The mono maker mixes the channels' low bands after its crossovers, which each hear
    // their own channel only.
    visit (
        OutlivingState::channel, [] (const P& p, int k) noexcept { return isFinite (p.monoMaker.crossover.states[k].y1); },
        [] (P& p, int k, const Block&) noexcept { p.monoMaker.crossover.states[k] = {}; });

    // The meters'. Each restarts from rest, as a fresh meter's.
    visit (
        OutlivingState::meter, [] (const P& p, int k) noexcept { return isFinite (p.meters.needleModels[k].level); },
        [] (P& p, int k, const Block&) noexcept {
            p.meters.needleModels[k].reset();
            p.meters.results.needlePosition[k] = 0.0;
        });
    visit (
        OutlivingState::meter, [] (const P& p, int k) noexcept { return isFinite (p.meters.peakLedFollowers[k].value); },
        [] (P& p, int k, const Block&) noexcept { p.meters.peakLedFollowers[k].value = p.meters.results.peakLedLevel[k] = 0.0; });
    visit (
        OutlivingState::meter, [] (const P& p, int k) noexcept { return isFinite (p.meters.rmsPeakFollowers[k].value); },
        [] (P& p, int k, const Block&) noexcept { p.meters.rmsPeakFollowers[k].value = p.meters.results.rmsPeakLevel[k] = 0.0; });
    // The weighting's sections show a value gone bad in the RMS window's sum below.
    visit (OutlivingState::meter, unchecked, [] (P& p, int k, const Block&) noexcept { p.weightingFilters[k] = {}; });
    visit (
        OutlivingState::meter, [] (const P& p, int k) noexcept { return isFinite (p.rmsWindows.sums[k]); },
        [] (P& p, int k, const Block&) noexcept { p.rmsWindows.restart (k); });

    // What the holds show, and the maxima behind them, keep their value until their usual
    // restart; they only stay finite whatever came in. The meters saw the bad samples as
    // overs of the largest finite sample, which the peak hold, the peak read-out and the
    // clip LED show.
    visit (
        OutlivingState::meter, [] (const P& p, int k) noexcept { return isFinite (p.meters.holdNeedleFollowers[k].value); },
        [] (P& p, int k, const Block&) noexcept {
            auto& m = p.meters;
            auto& r = m.results;
            for (double* x : { &r.holdNeedlePosition[k], &r.peakHold[k], &r.readoutLevel[k], &r.readoutPeak[k], &m.holdNeedleRaw[k],
                               &m.readoutLevelMax[k], &m.readoutPeakMax[k], &m.clipPeakHold[k], &m.holdNeedleFollowers[k].value })
                *x = finiteSample (*x);
        });
}

// After the block ran: which channels and meters a bad input sample or a state gone bad
// reached, and their recovery. Mid/side joins the channels before every tool that keeps a
// state, so a bad sample in one reaches both. A meter measures one channel alone only while
// it shows that channel's own signal, unjoined by mid/side, the mono maker or forced mono.
template <typename Sample>
void Processor::recoverIfBad (Sample* const* channels, const Block& b, const ChannelToolsRun& tools, bool passedThrough)
{
    Reach reach;
    reach.channels = b.implausibleChannels;
    if (audioPathFinite (channels, b, reach) && reach.channels == 0)
        return;

    if (tools.midSide && reach.channels != 0)
        reach.channels = both;

    const bool dual = b.dual && ! b.mono;
    const bool metersApart = ! b.mono && ! b.forceMono && ! tools.midSide && ! tools.monoMaker
                             && (dual ? b.duo == 0 : b.solo == 1); // left and right, each on its own meter
    reach.meters |= metersApart ? reach.channels : (reach.channels != 0 ? both : 0);

    recoverFromBadBlock (channels, b, reach, tools.changedAudio || ! passedThrough);
}

// Whether the states that outlive the block are finite: the values the list above names. A
// bad input is caught before this; what this catches is a value that turned bad inside. The
// channels and meters holding a state gone bad are added to notFinite. A last output sample
// gone bad from good input and good states came from no known place: both channels restart.
template <typename Sample>
bool Processor::audioPathFinite (Sample* const* channels, const Block& b, Reach& notFinite) const noexcept
{
    // Independent tests joined without branches: a chain of them would wait on each other.
    bool outputsFinite = true;
    for (int c = 0; c < b.numChannels && b.numSamples > 0; ++c)
        outputsFinite &= isFinite (channels[c][b.numSamples - 1]);

    int channelsOk = outputsFinite || b.implausibleChannels != 0 ? both : 0, metersOk = both;
    forEachOutlivingState ([&] (OutlivingState owner, auto finiteAt, auto) {
        int& ok = owner == OutlivingState::channel ? channelsOk : metersOk;
        for (int k = 0; k < 2; ++k)
            ok &= finiteAt (*this, k) ? both : both & ~(1 << k);
    });
    notFinite.channels |= both & ~channelsOk;
    notFinite.meters |= both & ~metersOk;
    return (channelsOk & metersOk) == both;
}

void Processor::restartMeterDynamics (int meterBits, const Block& b) noexcept
{
    forEachOutlivingState ([&] (OutlivingState owner, auto, auto restart) {
        if (owner == OutlivingState::meter)
            forEachBit (meterBits, [&] (int k) { restart (*this, k, b); });
    });
}

// Starts again what the bad samples reached. The output of the bad block is left alone when
// the audio passed through untouched (a NaN in is the same NaN out); otherwise its samples
// are made finite.
template <typename Sample>
void Processor::recoverFromBadBlock (Sample* const* channels, const Block& b, const Reach& reach, bool audioChanged)
{
    if (audioChanged)
        for (int c = 0; c < b.numChannels; ++c)
            for (int i = 0; i < b.numSamples; ++i)
                channels[c][i] = finiteSample (channels[c][i]);

    forEachOutlivingState ([&] (OutlivingState owner, auto, auto restart) {
        if (owner == OutlivingState::channel)
            forEachBit (reach.channels, [&] (int k) { restart (*this, k, b); });
    });
    restartMeterDynamics (reach.meters, b);
    meters.results.dynEqGain = dynamicEq.gain;
}

template int Processor::implausibleChannels (const float* const*, int, int) noexcept;
template int Processor::implausibleChannels (const double* const*, int, int) noexcept;
template void Processor::recoverIfBad (float* const*, const Block&, const ChannelToolsRun&, bool);
template void Processor::recoverIfBad (double* const*, const Block&, const ChannelToolsRun&, bool);
