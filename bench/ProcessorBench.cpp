// Speed of the processor's message-thread work: construction, host state
// and presets, in an empty data folder.

#include "processor/Processor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
    struct EmptyDataFolder
    {
        EmptyDataFolder()
        {
            folder.createDirectory();
            ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~EmptyDataFolder() { folder.deleteRecursively(); }

        juce::File folder { juce::File::createTempFile ("oxlo-bench") };
    };

    void setUp()
    {
        static juce::ScopedJuceInitialiser_GUI juce;
        static EmptyDataFolder emptyDataFolder;
    }

    void processorConstruction (benchmark::State& state)
    {
        setUp();
        for (auto _ : state)
        {
            Processor p;
            benchmark::DoNotOptimize (&p);
        }
    }
    BENCHMARK (processorConstruction)->Unit (benchmark::kMicrosecond);

    void getState (benchmark::State& state)
    {
        setUp();
        Processor p;
        for (auto _ : state)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            benchmark::DoNotOptimize (block.getData());
        }
    }
    BENCHMARK (getState)->Unit (benchmark::kMicrosecond);

    void setState (benchmark::State& state)
    {
        setUp();
        Processor p;
        juce::MemoryBlock block;
        p.getStateInformation (block);
        for (auto _ : state)
            p.setStateInformation (block.getData(), (int) block.getSize());
    }
    BENCHMARK (setState)->Unit (benchmark::kMicrosecond);

    void applyFactoryPreset (benchmark::State& state)
    {
        setUp();
        Processor p;
        for (auto _ : state)
            p.applyPresetText (p.presetList[0]);
    }
    BENCHMARK (applyFactoryPreset)->Unit (benchmark::kMicrosecond);

    void rebuildPresetList (benchmark::State& state)
    {
        setUp();
        Processor p;
        for (auto _ : state)
            p.rebuildPresetList();
    }
    BENCHMARK (rebuildPresetList)->Unit (benchmark::kMicrosecond);
}
