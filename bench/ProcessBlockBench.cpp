// Speed of the whole block processing: 48 kHz, stereo, 512-sample blocks. Reported per
// stereo frame (ns_per_frame) and as a real-time factor (seconds of audio per second).
#include "processor/Processor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

enum Tools
{
    toolsOff,
    toolsOn
};

std::unique_ptr<Processor> makeProcessor (int meterType, int weighting, Tools tools)
{
    auto p = std::make_unique<Processor>();
    p->setRateAndBufferSizeDetails (rate, blockSize);
    p->prepareToPlay (rate, blockSize);
    p->globalSettings->disableParamsIfHiddenOnGUI = false;
    p->meterType = meterType;
    p->weighting = weighting;
    p->settings[Setting::ShowDualMeters]->setRealValue (1.0f);

    const bool on = tools == toolsOn;
    *p->boolParams[BoolParam::FilterOn] = on;
    *p->choiceParams[ChoiceParam::FilterHPFtype] = 4;
    *p->choiceParams[ChoiceParam::FilterLPFtype] = 4;
    *p->floatParams[FloatParam::FilterHPF] = 40.0f;
    *p->floatParams[FloatParam::FilterLPF] = 16000.0f;
    *p->boolParams[BoolParam::DynEqOn] = on;
    *p->floatParams[FloatParam::DynEqDepth] = 60.0f;
    *p->boolParams[BoolParam::MonoMakerOn] = on;
    *p->floatParams[FloatParam::MonoMakerAmountPct] = 70.0f;
    *p->floatParams[FloatParam::TrimMid] = on ? -2.0f : 0.0f;
    *p->floatParams[FloatParam::TrimSide] = on ? 1.5f : 0.0f;
    *p->floatParams[FloatParam::TrimL] = on ? 1.0f : 0.0f;
    *p->boolParams[BoolParam::Link] = on;
    return p;
}

void runProcessBlock (benchmark::State& state, int meterType, int weighting, Tools tools)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto p = makeProcessor (meterType, weighting, tools);
    juce::AudioBuffer<float> signal (2, blockSize), buffer (2, blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        signal.setSample (0, i, float (0.3 * std::sin (2.0 * 3.141592653589793 * 1000.0 * i / rate)));
        signal.setSample (1, i, float (0.2 * std::sin (2.0 * 3.141592653589793 * 375.0 * i / rate)));
    }
    juce::MidiBuffer midi;
    for (int i = 0; i < 100; ++i) // past the first blocks' fades
    {
        buffer.makeCopyOf (signal, true);
        p->processBlock (buffer, midi);
    }

    // The copy of the input (about 0.1 ns per frame) is timed with the block.
    for (auto _ : state)
    {
        buffer.makeCopyOf (signal, true);
        p->processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }
    const double frames = double (state.iterations()) * blockSize;
    state.counters["ns_per_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter (frames / rate, benchmark::Counter::kIsRate);
}
} // namespace

static void ProcessBlock_ToolsOff (benchmark::State& state)
{
    runProcessBlock (state, int (state.range (0)), 0, toolsOff);
}
BENCHMARK (ProcessBlock_ToolsOff)->DenseRange (0, 5)->ArgName ("meterType");

static void ProcessBlock_RmsK_ToolsOff (benchmark::State& state)
{
    runProcessBlock (state, 5, 5, toolsOff);
}
BENCHMARK (ProcessBlock_RmsK_ToolsOff);

static void ProcessBlock_EverythingOn (benchmark::State& state)
{
    runProcessBlock (state, int (state.range (0)), 5, toolsOn);
}
BENCHMARK (ProcessBlock_EverythingOn)->DenseRange (0, 5)->ArgName ("meterType");
