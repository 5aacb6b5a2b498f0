// oxlo_wrapper_bench: one block of 64 samples at 48 kHz through the VST3 and the VST2
// deliverable's own entry points, as a host calls them: clean (no parameter changes) and
// automated (every parameter set to a new value before each block, as a host's automation
// does). The VST3 goes through JUCE's hosting (its parameter changes reach process() in
// the block's queue); the VST2 through its AEffect. The deliverables are the build's own;
// OXLO_BENCH_VST3 and OXLO_BENCH_VST2 name others (another build's, to compare).

#include "tools/host/HostedPlugin.h"

#include <pluginterfaces/vst2.x/aeffect.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
constexpr int blockSize = 64;
constexpr double rate = 48000.0;

juce::File deliverable (const char* variable, const char* built)
{
    const auto* other = std::getenv (variable);
    return juce::File (other != nullptr && *other != 0 ? other : built);
}

void hostedBlock (benchmark::State& state, const juce::File& path, bool automated)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String error;
    auto hosted = HostedPlugin::load (path, rate, blockSize, error);

    if (hosted == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    auto& plugin = hosted->instance();
    const auto stereo = juce::AudioChannelSet::stereo();
    plugin.setBusesLayout ({ { stereo }, { stereo } });
    plugin.setRateAndBufferSizeDetails (rate, blockSize);
    plugin.prepareToPlay (rate, blockSize);
    auto* effect = hosted->isVST3() ? nullptr : static_cast<AEffect*> (plugin.getPlatformSpecificData());
    const auto parameters = plugin.getParameters();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int block = 0;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, 0.25f * std::sin (0.05f * (float) (i + 1) * (float) (c + 1)));

    for (auto _ : state)
    {
        if (automated)
        {
            // Two values by turns: every parameter changes in every block.
            const auto value = ++block % 2 == 0 ? 0.7f : 0.3f;

            if (effect != nullptr)
                for (int i = 0; i < effect->numParams; ++i)
                    effect->setParameter (effect, i, value);
            else
                for (auto* p : parameters)
                    p->setValue (value);
        }

        if (effect != nullptr)
            effect->processReplacing (effect, const_cast<float**> (buffer.getArrayOfWritePointers()), const_cast<float**> (buffer.getArrayOfWritePointers()), blockSize);
        else
            plugin.processBlock (buffer, midi);

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    plugin.releaseResources();
    state.counters["ns_per_frame"] = benchmark::Counter (double (state.iterations()) * blockSize,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Vst3Clean (benchmark::State& state) { hostedBlock (state, deliverable ("OXLO_BENCH_VST3", OXLO_VST3_PATH), false); }
void Vst3Automated (benchmark::State& state) { hostedBlock (state, deliverable ("OXLO_BENCH_VST3", OXLO_VST3_PATH), true); }
void Vst2Clean (benchmark::State& state) { hostedBlock (state, deliverable ("OXLO_BENCH_VST2", OXLO_VST2_PATH), false); }
void Vst2Automated (benchmark::State& state) { hostedBlock (state, deliverable ("OXLO_BENCH_VST2", OXLO_VST2_PATH), true); }

BENCHMARK (Vst3Clean);
BENCHMARK (Vst3Automated);
BENCHMARK (Vst2Clean);
BENCHMARK (Vst2Automated);
} // namespace
