#pragma once

#include <benchmark/benchmark.h>

#include <memory>

class Processor;

/** The set-ups of the block-processing benchmarks, shared with the benchmarks that time
    other meters beside ours. */
namespace ProcessBlockBench
{
constexpr double rate = 48000.0;
constexpr int maxBlockSize = 4096;

struct Meter
{
    const char* name;
    int type;      // MeterType
    int weighting; // WeightingFilter::Type, for the RMS meter
    int rmsOffset; // the RmsOffset setting: 1 +3 dB, 4 K-20
};

/** A processor prepared at sampleRate showing both meters of the given kind; toolsOn
    switches on the filters, the dynamic EQ, the mono maker, mid/side and linked trims. */
std::unique_ptr<Processor> makeProcessor (const Meter& meter, bool toolsOn, double sampleRate = rate);

/** Times blocks of blockSize frames of the -20 dBFS noise through a processor made by
    makeProcessor, after a second of warm-up; sets ns_per_frame and realtime_x. With
    moving, every block sends the filters', the dynamic EQ's and the mono maker's
    frequencies to the other end of a wide step, as automation that never rests. */
void runProcessBlock (benchmark::State& state, const Meter& meter, bool toolsOn, int blockSize, bool moving = false,
                      double sampleRate = rate);

/** Sets the ns_per_frame and realtime_x counters of blocks of blockSize frames at sampleRate. */
void setRates (benchmark::State& state, int blockSize, double sampleRate = rate);
} // namespace ProcessBlockBench
