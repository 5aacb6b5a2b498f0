// What bad audio and a longer RMS window cost the audio thread, beside clean audio.
//   NaNStream/rate:<Hz>/window:<ms>/nan:<0|1>: blocks of 64 frames of the -20 dBFS noise
//     through a processor at its defaults (VU), the RMS window set to <ms>; with nan:1 one
//     sample of the left channel of every block is a NaN, as a broken upstream plug-in sends.
//     realtime_x: seconds of audio per second of one core.
//   WindowChange/rate:<Hz>/block:<n>/change:<0|1>: the one block after the RMS window went
//     from 600 to 3000 ms (change:1), or after none (change:0), each in a fresh processor
//     that ran a few blocks at 600 ms; block_ms is the block's length, for comparison.
// Run with repetitions and read the minima on a busy machine, e.g.
//   oxlo_bench --benchmark_filter='NaNStream|WindowChange' --benchmark_repetitions=5
#include "BenchSignals.h"

#include "processor/Processor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <memory>

namespace
{
const BenchSignals::StereoNoise& noise()
{
    static const BenchSignals::StereoNoise signal;
    return signal;
}

std::unique_ptr<Processor> preparedProcessor (double rate, int blockSize, float windowMs)
{
    auto p = std::make_unique<Processor>();
    p->setRateAndBufferSizeDetails (rate, blockSize);
    p->settings[Setting::RmsWindow]->setRealValue (windowMs);
    p->prepareToPlay (rate, blockSize);
    return p;
}

// Plays the next stretch of the noise through the processor; a NaN in the left channel
// when bad.
struct Player
{
    explicit Player (int blockSize) : buffer (2, blockSize) {}

    void play (Processor& p, bool bad)
    {
        const int n = buffer.getNumSamples();
        buffer.copyFrom (0, 0, noise().left.data() + position, n);
        buffer.copyFrom (1, 0, noise().right.data() + position, n);
        if (bad)
            buffer.setSample (0, n / 2, std::numeric_limits<float>::quiet_NaN());
        position = (position + n) % BenchSignals::length;
        p.processBlock (buffer, midi);
    }

    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    int position = 0;
};

void nanStream (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const double rate = double (state.range (0));
    const auto windowMs = float (state.range (1));
    const bool bad = state.range (2) != 0;
    constexpr int blockSize = 64;

    auto p = preparedProcessor (rate, blockSize, windowMs);
    Player player (blockSize);
    for (int i = 0; i < 64; ++i) // past the set-up
        player.play (*p, bad);

    for (auto _ : state)
    {
        player.play (*p, bad);
        benchmark::ClobberMemory();
    }
    const double frames = double (state.iterations()) * blockSize;
    state.counters["realtime_x"] = benchmark::Counter (frames / rate, benchmark::Counter::kIsRate);
}
BENCHMARK (nanStream)
    ->ArgNames ({ "rate", "window", "nan" })
    ->ArgsProduct ({ { 192000, 768000 }, { 600, 3000 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);

void windowChange (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const double rate = double (state.range (0));
    const int blockSize = int (state.range (1));
    const bool change = state.range (2) != 0;

    for (auto _ : state)
    {
        // A fresh processor each time: the longer ring's pages are new to the process, as
        // they are the first time the setting is lengthened.
        auto p = preparedProcessor (rate, blockSize, 600.0f);
        Player player (blockSize);
        for (int i = 0; i < 16; ++i)
            player.play (*p, false);
        if (change)
            p->settings[Setting::RmsWindow]->setRealValue (3000.0f);

        const auto start = std::chrono::steady_clock::now();
        player.play (*p, false);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
    }
    state.counters["block_ms"] = 1000.0 * blockSize / rate;
}
BENCHMARK (windowChange)
    ->ArgNames ({ "rate", "block", "change" })
    ->ArgsProduct ({ { 48000 }, { 64 }, { 0, 1 } })
    ->ArgsProduct ({ { 96000 }, { 64 }, { 0, 1 } })
    ->ArgsProduct ({ { 768000 }, { 512 }, { 0, 1 } })
    ->UseManualTime()
    ->Iterations (100)
    ->Unit (benchmark::kMicrosecond);
} // namespace
