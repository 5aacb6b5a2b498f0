// Our meters beside the LV2 meters of Debian's x42-plugins, in one process, on the same
// -20 dBFS stereo noise at 48 kHz: X42/<standard> runs the x42 stereo plug-in of that
// standard through lilv, Ours/<standard> our processor with its meter of that standard
// (both meters shown, the channel tools off). Compare the minima of ns_per_frame.
// Without the x42 meters installed nothing is registered here.
#include "BenchSignals.h"
#include "ProcessBlockBench.h"

#include "processor/Processor.h"

#include <benchmark/benchmark.h>
#include <lilv/lilv.h>
#include <lv2/core/lv2.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using namespace ProcessBlockBench;

constexpr const char* x42Prefix = "http://gareus.org/oss/lv2/meters#";
constexpr int blockSizes[] = { 64, 512 };

struct Standard
{
    const char* name;
    const char* x42Plugin; // stereo plug-in, after the prefix
    Meter ours;
};

const Standard standards[] = {
    { "VU", "VUstereo", { "VU", MeterType::vu, 0, 1 } },
    { "DIN", "DINstereo", { "DIN", MeterType::ppmDin, 0, 1 } },
    { "BBC", "BBCstereo", { "BBC", MeterType::ppmBbc, 0, 1 } },
    { "EBU", "EBUstereo", { "EBU", MeterType::ppmEbu, 0, 1 } },
    { "Nordic", "NORstereo", { "Nordic", MeterType::ppmNordic, 0, 1 } },
    { "K-20", "K20stereo", { "K-20", MeterType::rms, WeightingFilter::z, 4 } }, // flat RMS on the K-20 scale
};

/** One lilv world for the process: loading every installed bundle takes a while. */
LilvWorld* world()
{
    static LilvWorld* const w = [] {
        LilvWorld* created = lilv_world_new();
        lilv_world_load_all (created);
        return created;
    }();
    return w;
}

const LilvPlugin* findPlugin (const char* name)
{
    LilvNode* uri = lilv_new_uri (world(), (std::string (x42Prefix) + name).c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world()), uri);
    lilv_node_free (uri);
    return plugin;
}

/** An instance with its ports connected: audio inputs to the two noise channels' block,
    audio outputs to buffers of their own, control inputs at their defaults. */
class X42Meter
{
public:
    X42Meter (const LilvPlugin* plugin, int blockSize)
        : inputs (2, std::vector<float> (size_t (blockSize))), outputs (2, std::vector<float> (size_t (blockSize)))
    {
        instance = lilv_plugin_instantiate (plugin, rate, nullptr);
        if (instance == nullptr)
            return;
        LilvNode* audioClass = lilv_new_uri (world(), LV2_CORE__AudioPort);
        LilvNode* inputClass = lilv_new_uri (world(), LV2_CORE__InputPort);
        LilvNode* controlClass = lilv_new_uri (world(), LV2_CORE__ControlPort);
        const uint32_t numPorts = lilv_plugin_get_num_ports (plugin);
        controls.resize (numPorts, 0.0f);
        size_t audioIn = 0, audioOut = 0;
        for (uint32_t i = 0; i < numPorts; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
            const bool input = lilv_port_is_a (plugin, port, inputClass);
            if (lilv_port_is_a (plugin, port, audioClass))
            {
                auto& channels = input ? inputs : outputs;
                size_t& used = input ? audioIn : audioOut;
                lilv_instance_connect_port (instance, i, channels[std::min<size_t> (used++, 1)].data());
            }
            else
            {
                if (input && lilv_port_is_a (plugin, port, controlClass))
                {
                    LilvNode* byDefault = nullptr;
                    lilv_port_get_range (plugin, port, &byDefault, nullptr, nullptr);
                    if (byDefault != nullptr)
                        controls[i] = lilv_node_as_float (byDefault);
                    lilv_node_free (byDefault);
                }
                lilv_instance_connect_port (instance, i, &controls[i]);
            }
        }
        lilv_node_free (audioClass);
        lilv_node_free (inputClass);
        lilv_node_free (controlClass);
        lilv_instance_activate (instance);
    }

    ~X42Meter()
    {
        if (instance == nullptr)
            return;
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }

    bool valid() const { return instance != nullptr; }

    void run (const float* left, const float* right, int n)
    {
        std::copy (left, left + n, inputs[0].begin());
        std::copy (right, right + n, inputs[1].begin());
        lilv_instance_run (instance, uint32_t (n));
    }

private:
    LilvInstance* instance = nullptr;
    std::vector<std::vector<float>> inputs, outputs;
    std::vector<float> controls;
};

void runX42 (benchmark::State& state, const LilvPlugin* plugin, int blockSize)
{
    static const BenchSignals::StereoNoise noise;
    X42Meter meter (plugin, blockSize);
    if (! meter.valid())
    {
        state.SkipWithError ("the x42 plug-in did not instantiate");
        return;
    }
    int position = 0;
    // Like ours, each block copies the next stretch of the noise first.
    const auto next = [&] {
        meter.run (noise.left.data() + position, noise.right.data() + position, blockSize);
        position = (position + blockSize) % BenchSignals::length;
    };
    for (int done = 0; done < int (rate); done += blockSize)
        next();
    for (auto _ : state)
    {
        next();
        benchmark::ClobberMemory();
    }
    setRates (state, blockSize);
}

const bool registered = [] {
    int found = 0;
    for (const auto& standard : standards)
    {
        const LilvPlugin* plugin = findPlugin (standard.x42Plugin);
        if (plugin == nullptr)
            continue;
        ++found;
        for (const int blockSize : blockSizes)
        {
            const std::string suffix = std::string (standard.name) + "/block:" + std::to_string (blockSize);
            benchmark::RegisterBenchmark (("X42/" + suffix).c_str(),
                                          [plugin, blockSize] (benchmark::State& state) { runX42 (state, plugin, blockSize); });
            benchmark::RegisterBenchmark (("Ours/" + suffix).c_str(), [&standard, blockSize] (benchmark::State& state) {
                runProcessBlock (state, standard.ours, false, blockSize);
            });
        }
    }
    if (found == 0)
        std::fprintf (stderr, "x42 meters (Debian x42-plugins) not found: the side-by-side benchmarks are left out\n");
    return true;
}();
} // namespace
