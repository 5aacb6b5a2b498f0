// Speed of the DSP records on 512-sample stereo blocks at 48 kHz. Items are samples per
// channel (frames), so the reported time per item is ns per frame.
#include "BenchSignals.h"

#include "processor/dsp/Ballistics.h"
#include "processor/dsp/ChannelFilters.h"
#include "processor/dsp/DynamicEq.h"
#include "processor/dsp/Filters.h"
#include "processor/dsp/MonoMaker.h"
#include "processor/dsp/Weighting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
// Every benchmark here uses 512 frames per block, and its item count per iteration.
constexpr int blockSize = 512;

// Two sines at different rates, so that left and right differ. The channels array points into this
// object's own vectors and is filled in by the constructor.
struct StereoBlock
{
    std::vector<float> left, right;
    float* channels[2];

    StereoBlock() : left (blockSize), right (blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            left[i] = float (0.25 * std::sin (0.05 * i));
            right[i] = float (0.25 * std::cos (0.031 * i));
        }
        channels[0] = left.data();
        channels[1] = right.data();
    }
};

// Runs process on the same block in place on every iteration, so later passes filter the earlier
// output, and counts blockSize frames per pass.
template <typename Process>
void runBlocks (benchmark::State& state, Process process)
{
    StereoBlock block;
    for (auto _ : state)
    {
        process (block.channels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

static void BiquadBlockStereo (benchmark::State& state)
{
    Biquad q;
    designCookbookBiquad (q, cookbookHighPass, 80.0, fs, 1.84, 0.0, true);
    runBlocks (state, [&] (float* const* ch) { q.processBlock (ch, 2, blockSize); });
}
BENCHMARK (BiquadBlockStereo);

static void OnePoleBlockStereo (benchmark::State& state)
{
    OnePoleFilter f;
    f.setup (OnePoleFilter::lowPass, 12000.0, fs);
    runBlocks (state, [&] (float* const* ch) { f.processBlock (ch, 2, blockSize); });
}
BENCHMARK (OnePoleBlockStereo);

static void ChannelFilters24dBStereo (benchmark::State& state)
{
    OnePoleFilter hp, lp;
    Biquad hq1, hq2, lq1, lq2;
    // Both filters are designed again inside the timed call on every block, so the figure includes
    // the cost of the design.
    runBlocks (state, [&] (float* const* ch) {
        ChannelFilter::designHighPass (4, 80.0f, fs, hp, hq1, hq2);
        ChannelFilter::process (4, hp, hq1, hq2, ch, 2, blockSize);
        ChannelFilter::designLowPass (4, 12000.0f, fs, lp, lq1, lq2);
        ChannelFilter::process (4, lp, lq1, lq2, ch, 2, blockSize);
    });
}
BENCHMARK (ChannelFilters24dBStereo);

// As a block does while its frequencies glide: both filters designed anew for each piece of
// 32 samples, at a frequency a step further on. The block is refilled each time (the ones
// above filter theirs in place again and again).
static void ChannelFilters24dBStereoMoving (benchmark::State& state)
{
    // This is the untouched source that is copied into block at the start of each iteration.
    const StereoBlock input;
    StereoBlock block;
    OnePoleFilter hp, lp;
    Biquad hq1, hq2, lq1, lq2;
    float step = 1.0f;
    for (auto _ : state)
    {
        std::copy (input.left.begin(), input.left.end(), block.left.begin());
        std::copy (input.right.begin(), input.right.end(), block.right.begin());
        for (int start = 0; start < blockSize; start += 32)
        {
            // Each 32-sample piece raises step by 5 %. Once step reaches 16, which takes 57
            // pieces, it falls back to 1. Over that cycle the high-pass rises from 80 Hz to about
            // 1280 Hz, and the low-pass falls from 12000 Hz to about 750 Hz.
            step = step < 16.0f ? step * 1.05f : 1.0f;
            // Pointers to the piece's first sample in each channel. There are 16 pieces per
            // 512-frame block.
            float* piece[] = { block.channels[0] + start, block.channels[1] + start };
            ChannelFilter::designHighPass (4, 80.0f * step, fs, hp, hq1, hq2);
            ChannelFilter::designLowPass (4, 12000.0f / step, fs, lp, lq1, lq2);
            ChannelFilter::process (4, hp, hq1, hq2, piece, 2, 32);
            ChannelFilter::process (4, lp, lq1, lq2, piece, 2, 32);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (ChannelFilters24dBStereoMoving);

static void DynamicEqStereo (benchmark::State& state)
{
    DynamicEq eq;
    // The type comes from DenseRange (0, 3), giving one run for each value.
    const int type = int (state.range (0));
    runBlocks (state, [&] (float* const* ch) {
        // The setup is repeated before every block, so its cost is inside the figure.
        eq.setup (1000.0, fs, 60.0, false, type);
        eq.processBlock (ch, 2, blockSize);
    });
}
BENCHMARK (DynamicEqStereo)->DenseRange (0, 3);

// The dynamic EQ on -20 dBFS noise, which its detector follows above the threshold: the
// gain moves every sample, and with it the bell's coefficients.
static void DynamicEqStereoReducing (benchmark::State& state)
{
    // Static, so the noise is generated once and shared by every type argument.
    static const BenchSignals::StereoNoise noise;
    DynamicEq eq;
    const int type = int (state.range (0));
    std::vector<float> left (blockSize), right (blockSize);
    float* ch[] = { left.data(), right.data() };
    int position = 0;
    for (auto _ : state)
    {
        std::copy_n (noise.left.data() + position, blockSize, left.data());
        std::copy_n (noise.right.data() + position, blockSize, right.data());
        // The 65536-frame signal divides evenly into 512-frame blocks, so the input repeats only
        // after 128 blocks.
        position = (position + blockSize) % BenchSignals::length;
        eq.setup (1000.0, fs, 60.0, false, type);
        eq.processBlock (ch, 2, blockSize);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
    // The gain left after the last block, reported as a counter next to the timing.
    state.counters["gain"] = eq.gain;
}
BENCHMARK (DynamicEqStereoReducing)->DenseRange (0, 3);

static void MonoMakerStereo (benchmark::State& state)
{
    MonoMaker mm;
    runBlocks (state, [&] (float* const* ch) {
        // The setup is repeated on every block, as in the other setup-per-block cases.
        mm.setup (120.0, fs, 70.0, 1.0);
        mm.processBlock (ch, blockSize);
    });
}
BENCHMARK (MonoMakerStereo);

static void MidSideTrimsStereo (benchmark::State& state)
{
    runBlocks (state, [&] (float* const* ch) {
        // Encodes to mid/side and decodes back with the two trims on each pass, in place.
        encodeMidSide (ch, blockSize);
        decodeMidSide (ch, blockSize, 0.9f, 1.1f);
    });
}
BENCHMARK (MidSideTrimsStereo);

// Weighting and the RMS window of one channel; items are samples.
static void WeightingAndRmsWindow (benchmark::State& state)
{
    WeightingFilter w;
    w.setup (fs, int (state.range (0)));
    RmsWindows r;
    r.prepare (fs);
    r.setup (fs, 600.0f, 450.0f / 2850.0f, true);
    StereoBlock block;
    for (auto _ : state)
    {
        double v = 0.0;
        // Only the left channel is fed through the weighting filter and the RMS window, so items
        // count samples of one channel. The sum keeps the work from being optimised away.
        for (int i = 0; i < blockSize; ++i)
            v += r.processSample (0, w.processSample (block.left[i]));
        benchmark::DoNotOptimize (v);
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (WeightingAndRmsWindow)->DenseRange (0, 5);

// One needle; items are samples. Arguments: meter type, VU variant.
static void NeedleModelProcessSample (benchmark::State& state)
{
    NeedleModel m;
    const int type = int (state.range (0));
    // The VU type gets one pair of values for its second and third arguments, and every other type
    // gets another pair. The last argument is the benchmark's second range.
    m.setup (type, type == MeterType::vu ? 300 : 10, type == MeterType::vu ? 300 : 2800, fs, 4.0, int (state.range (1)));
    m.scaleOffset = 7;
    // One zero sample is processed before timing starts.
    m.processSample (0.0);
    StereoBlock block;
    for (auto _ : state)
    {
        double p = 0.0;
        for (int i = 0; i < blockSize; ++i)
            p += m.processSample (block.left[i]);
        benchmark::DoNotOptimize (p);
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (NeedleModelProcessSample)
    ->Args ({ MeterType::vu, 0 })
    ->Args ({ MeterType::vu, 1 })
    ->Args ({ MeterType::vu, 2 })
    ->Args ({ MeterType::ppmDin, 1 })
    ->Args ({ MeterType::ppmBbc, 1 })
    ->Args ({ MeterType::ppmEbu, 1 })
    ->Args ({ MeterType::ppmNordic, 1 })
    ->Args ({ MeterType::rms, 1 });
