// Speed of the processor's message-thread work: construction, host state
// and presets, in an empty data folder; reading a typed value; and what an
// instance costs a mixer that holds one per channel.

#include "processor/NumberText.h"
#include "processor/Processor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <unistd.h>
#include <vector>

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

    // JUCE is started per benchmark: one kept in a static would be shut down at exit,
    // after statics of its own that its shutdown still uses.
    struct Session
    {
        Session() { static EmptyDataFolder emptyDataFolder; }
        juce::ScopedJuceInitialiser_GUI juce;
    };

    void processorConstruction (benchmark::State& state)
    {
        const Session session;
        for (auto _ : state)
        {
            Processor p;
            benchmark::DoNotOptimize (&p);
        }
    }
    BENCHMARK (processorConstruction)->Unit (benchmark::kMicrosecond);

    void getState (benchmark::State& state)
    {
        const Session session;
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
        const Session session;
        Processor p;
        juce::MemoryBlock block;
        p.getStateInformation (block);
        for (auto _ : state)
            p.setStateInformation (block.getData(), (int) block.getSize());
    }
    BENCHMARK (setState)->Unit (benchmark::kMicrosecond);

    void applyFactoryPreset (benchmark::State& state)
    {
        const Session session;
        Processor p;
        for (auto _ : state)
            p.applyPresetText (p.presetList[0]);
    }
    BENCHMARK (applyFactoryPreset)->Unit (benchmark::kMicrosecond);

    void rebuildPresetList (benchmark::State& state)
    {
        const Session session;
        Processor p;
        for (auto _ : state)
            p.rebuildPresetList();
    }
    BENCHMARK (rebuildPresetList)->Unit (benchmark::kMicrosecond);

    // A value typed or pasted into the window's field or the host's: a short one, and
    // texts of n digits (linear in n, as the complexity fit shows).
    void readTypedShort (benchmark::State& state)
    {
        const juce::String typed ("-12,3 dB");
        for (auto _ : state)
            benchmark::DoNotOptimize (NumberText::readTyped (typed));
    }
    BENCHMARK (readTypedShort);

    void readTypedDigits (benchmark::State& state)
    {
        const auto typed = juce::String::repeatedString ("7", (int) state.range (0)) + " Hz";
        for (auto _ : state)
            benchmark::DoNotOptimize (NumberText::readTyped (typed, true));
        state.SetComplexityN (state.range (0));
    }
    BENCHMARK (readTypedDigits)->RangeMultiplier (10)->Range (100, 100000)->Complexity()->Unit (benchmark::kMicrosecond);

    // The process's resident memory in bytes.
    double residentBytes()
    {
        std::ifstream statm ("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return double (resident) * double (::sysconf (_SC_PAGESIZE));
    }

    // Per instance, for 1 and 100 instances side by side as in a mixer, stereo and
    // with the default settings: the time of construction and of destruction, and the
    // resident memory each adds once prepared at the rate and run for one second.
    // Arguments: instances, sample rate, RMS meter (1) instead of the default VU (0);
    // the RMS meter fills its 600 ms window.
    void instanceCost (benchmark::State& state)
    {
        const Session session;
        const auto instances = (size_t) state.range (0);
        const auto rate = (double) state.range (1);
        const bool rms = state.range (2) != 0;
        constexpr int blockSize = 512;
        using Clock = std::chrono::steady_clock;
        const auto msPerInstance = [instances] (Clock::duration d)
        { return std::chrono::duration<double, std::milli> (d).count() / double (instances); };

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double constructionMs = 0.0, destructionMs = 0.0, residentPerInstance = 0.0;
        std::vector<std::unique_ptr<Processor>> processors;
        processors.reserve (instances);
        std::make_unique<Processor>().reset(); // what the process makes once for its first instance

        for (auto _ : state)
        {
            ::malloc_trim (0); // what earlier rounds freed goes back to the system before counting
            const double residentBefore = residentBytes();

            const auto constructed = Clock::now();
            for (size_t i = 0; i < instances; ++i)
                processors.push_back (std::make_unique<Processor>());
            const auto constructionTime = Clock::now() - constructed;

            for (auto& p : processors)
            {
                if (rms)
                    p->meterType = MeterType::rms;
                p->prepareToPlay (rate, blockSize);
                for (int done = 0; done < int (rate); done += blockSize)
                {
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < blockSize; ++i)
                            buffer.setSample (c, i, 0.25f * std::sin (0.05f * float (done + i)));
                    p->processBlock (buffer, midi);
                }
            }
            const double resident = (residentBytes() - residentBefore) / double (instances);

            const auto destructed = Clock::now();
            processors.clear();
            const auto destructionTime = Clock::now() - destructed;

            state.SetIterationTime (std::chrono::duration<double> (constructionTime).count() / double (instances));
            constructionMs += msPerInstance (constructionTime);
            destructionMs += msPerInstance (destructionTime);
            residentPerInstance += resident;
        }

        const auto rounds = double (state.iterations());
        state.counters["construct_ms"] = constructionMs / rounds;
        state.counters["destruct_ms"] = destructionMs / rounds;
        state.counters["resident_MB"] = residentPerInstance / rounds / 1.0e6;
    }
    BENCHMARK (instanceCost)
        ->ArgNames ({ "instances", "rate", "rms" })
        ->ArgsProduct ({ { 1, 100 }, { 48000, 96000, 192000 }, { 0, 1 } })
        ->UseManualTime()
        ->Iterations (3)
        ->Unit (benchmark::kMillisecond);
}
