// Speed of the whole block processing: 48 kHz stereo, both meters shown (one per channel),
// block sizes 16, 64, 512 and 4096. Reported per stereo frame (ns_per_frame) and as a
// real-time factor (realtime_x: seconds of audio per second of one core).
//   OneMeter/<meter>:   the channel tools off, every meter type and every RMS weighting
//   EverythingOn/<meter>: filters, dynamic EQ, mono maker, mid/side trims, linked trims
//   WorstCase/RMS-D:    everything on, D weighting, the dynamic EQ's band reducing all along
//   Moving/VU:          everything on, every frequency stepped to the other end of a wide
//                       step each block: the stages glide, designed anew piece by piece
//   Still/VU/rate:, Moving/VU/rate:  the same at the lowest and the highest rate the plug-in
//                       takes (8 and 768 kHz), where a glide's pieces are fewest and most
//                       samples long
// The signal is white noise at -20 dBFS RMS, which sets the dynamic EQ's detector off
// (its gain, reported as dyn_eq_gain, stays below 1). Run with repetitions and read the
// minima on a busy machine, e.g.
//   oxlo_bench --benchmark_filter='OneMeter|EverythingOn|WorstCase' --benchmark_repetitions=5
#include "BenchSignals.h"
#include "ProcessBlockBench.h"

#include "processor/Processor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace ProcessBlockBench
{
std::unique_ptr<Processor> makeProcessor (const Meter& meter, bool toolsOn, double sampleRate)
{
    auto p = std::make_unique<Processor>();
    p->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    p->prepareToPlay (sampleRate, maxBlockSize);
    p->globalSettings->disableParamsIfHiddenOnGUI = false;
    p->meterType = meter.type;
    p->weighting = meter.weighting;
    p->settings[Setting::RmsOffset]->setRealValue (float (meter.rmsOffset));
    p->settings[Setting::ShowDualMeters]->setRealValue (1.0f);

    *p->boolParams[BoolParam::FilterOn] = toolsOn;
    *p->choiceParams[ChoiceParam::FilterHPFtype] = 4;
    *p->choiceParams[ChoiceParam::FilterLPFtype] = 4;
    *p->floatParams[FloatParam::FilterHPF] = 40.0f;
    *p->floatParams[FloatParam::FilterLPF] = 16000.0f;
    *p->boolParams[BoolParam::DynEqOn] = toolsOn;
    *p->choiceParams[ChoiceParam::DynEqType] = 0; // the bell: its coefficients follow the gain
    *p->floatParams[FloatParam::DynEqDepth] = 60.0f;
    *p->boolParams[BoolParam::MonoMakerOn] = toolsOn;
    *p->floatParams[FloatParam::MonoMakerAmountPct] = 70.0f;
    *p->floatParams[FloatParam::TrimMid] = toolsOn ? -2.0f : 0.0f;
    *p->floatParams[FloatParam::TrimSide] = toolsOn ? 1.5f : 0.0f;
    *p->floatParams[FloatParam::TrimL] = toolsOn ? 1.0f : 0.0f;
    *p->boolParams[BoolParam::Link] = toolsOn;
    return p;
}

void setRates (benchmark::State& state, int blockSize, double sampleRate)
{
    const double frames = double (state.iterations()) * blockSize;
    state.counters["ns_per_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

void runProcessBlock (benchmark::State& state, const Meter& meter, bool toolsOn, int blockSize, bool moving, double sampleRate)
{
    static const BenchSignals::StereoNoise noise;
    juce::ScopedJuceInitialiser_GUI juce;
    auto p = makeProcessor (meter, toolsOn, sampleRate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    bool up = false;
    // Each block copies the next stretch of the noise into the buffer (about 0.1 ns per
    // frame), timed with the block.
    const auto next = [&] {
        if (moving)
        {
            up = ! up;
            *p->floatParams[FloatParam::FilterHPF] = up ? 2000.0f : 40.0f;
            *p->floatParams[FloatParam::FilterLPF] = up ? 16000.0f : 1000.0f;
            *p->floatParams[FloatParam::DynEqFreq] = up ? 8000.0f : 100.0f;
            *p->floatParams[FloatParam::MonoMakerFreq] = up ? 2000.0f : 60.0f;
        }
        buffer.copyFrom (0, 0, noise.left.data() + position, blockSize);
        buffer.copyFrom (1, 0, noise.right.data() + position, blockSize);
        position = (position + blockSize) % BenchSignals::length;
        p->processBlock (buffer, midi);
    };
    // A second of audio first: past the fades, the trims' smoothing and the dynamic EQ's attack.
    for (int done = 0; done < int (sampleRate); done += blockSize)
        next();

    for (auto _ : state)
    {
        next();
        benchmark::ClobberMemory();
    }
    setRates (state, blockSize, sampleRate);
    if (toolsOn)
        state.counters["dyn_eq_gain"] = p->readMeters().dynEqGain;
}

namespace
{
constexpr int blockSizes[] = { 16, 64, 512, 4096 };

const Meter meters[] = {
    { "VU", MeterType::vu, 0, 1 },
    { "DIN", MeterType::ppmDin, 0, 1 },
    { "BBC", MeterType::ppmBbc, 0, 1 },
    { "EBU", MeterType::ppmEbu, 0, 1 },
    { "Nordic", MeterType::ppmNordic, 0, 1 },
    { "RMS-Z", MeterType::rms, WeightingFilter::z, 1 },
    { "RMS-A", MeterType::rms, WeightingFilter::a, 1 },
    { "RMS-B", MeterType::rms, WeightingFilter::b, 1 },
    { "RMS-C", MeterType::rms, WeightingFilter::c, 1 },
    { "RMS-D", MeterType::rms, WeightingFilter::d, 1 },
    { "RMS-K", MeterType::rms, WeightingFilter::k, 1 },
};

void add (const std::string& group, const Meter& meter, bool toolsOn, bool moving = false)
{
    for (const int blockSize : blockSizes)
        benchmark::RegisterBenchmark ((group + "/" + meter.name + "/block:" + std::to_string (blockSize)).c_str(),
                                      [&meter, toolsOn, blockSize, moving] (benchmark::State& state) {
                                          runProcessBlock (state, meter, toolsOn, blockSize, moving);
                                      });
}

const bool registered = [] {
    for (const auto& meter : meters)
        add ("OneMeter", meter, false);
    for (const auto& meter : meters)
        if (meter.type != MeterType::rms || meter.weighting == WeightingFilter::k)
            add ("EverythingOn", meter, true);
    add ("WorstCase", meters[9], true);
    add ("Moving", meters[0], true, true);
    for (const double sampleRate : { 8000.0, 768000.0 })
        for (const bool moving : { false, true })
            for (const int blockSize : { 64, 512 })
                benchmark::RegisterBenchmark ((std::string (moving ? "Moving" : "Still") + "/VU/rate:" + std::to_string (int (sampleRate))
                                               + "/block:" + std::to_string (blockSize))
                                                  .c_str(),
                                              [sampleRate, moving, blockSize] (benchmark::State& state) {
                                                  runProcessBlock (state, meters[0], true, blockSize, moving, sampleRate);
                                              });
    return true;
}();
} // namespace
} // namespace ProcessBlockBench
