// oxlo_aax_bench: the AAX layer's costs on the host's threads: the controls
// chunk written and restored for the plug-in's 23 parameters, and one audio
// block through the deliverable's process callback (the adapter's share of
// a block, with the processor's own work included).

#include "AaxTestHost.h"
#include "aax/AAX_CChunkDataParser.h"
#include <benchmark/benchmark.h>
#include <cmath>

namespace
{
// The ids that both chunk benchmarks write and read back, 23 in all, each stored as a double of
// 0.5.
const char* const ids[] = { "TrimL", "TrimR", "TrimMid", "TrimSide", "Link", "Monitor", "PolarityL", "PolarityR",
                            "MuteL", "MuteR", "FilterOn", "FilterHPFtype", "FilterHPF", "FilterLPFtype", "FilterLPF", "DynEqOn",
                            "DynEqListen", "DynEqType", "DynEqFreq", "DynEqDepth", "MonoMakerOn", "MonoMakerFreq", "MonoMakerAmountPct" };

void ControlsChunkWrite (benchmark::State& state)
{
    AAX_CChunkDataParser parser;
    std::vector<uint8_t> bytes (4096);
    // The 4096-byte vector is treated as one chunk, with its header at the start and its data
    // after it.
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (bytes.data());
    for (auto _ : state)
    {
        // Cleared on each pass so that every iteration builds the same 23 entries from empty.
        parser.Clear();
        for (const char* id : ids)
            parser.AddDouble (id, 0.5);
        // Set before every write to the room after the header, 4096 minus AAX_CChunkHeaderSize
        // bytes.
        chunk->fSize = static_cast<int32_t> (bytes.size() - AAX_CChunkHeaderSize);
        benchmark::DoNotOptimize (parser.GetChunkData (chunk));
    }
}
BENCHMARK (ControlsChunkWrite);

void ControlsChunkRestore (benchmark::State& state)
{
    AAX_CChunkDataParser parser;
    for (const char* id : ids)
        parser.AddDouble (id, 0.5);
    std::vector<uint8_t> bytes (4096);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (bytes.data());
    chunk->fSize = static_cast<int32_t> (bytes.size() - AAX_CChunkHeaderSize);
    // The chunk is written once, outside the loop, so only the load and the lookups are timed.
    parser.GetChunkData (chunk);

    AAX_CChunkDataParser loader;
    for (auto _ : state)
    {
        loader.LoadChunk (chunk);
        double sum = 0, v = 0;
        // An id that is not found is skipped. The sum keeps the lookups from being optimised away.
        for (const char* id : ids)
            if (loader.FindDouble (id, &v))
                sum += v;
        benchmark::DoNotOptimize (sum);
    }
}
BENCHMARK (ControlsChunkRestore);

/** One stereo block of the given size through the deliverable's audio callback. */
void ProcessCallbackStereo (benchmark::State& state)
{
    aaxhost::Module module (OXLO_AAX_DELIVERABLE);
    aaxhost::Host host;
    // If the deliverable does not load or describes no effect, the run is marked failed and
    // nothing is timed.
    if (host.startAndRegister (module) != AAX_SUCCESS || host.description.effects.empty())
    {
        state.SkipWithError ("the deliverable did not register");
        return;
    }

    const auto samples = static_cast<int32_t> (state.range (0));
    {
        // The instance lives in this inner block so that it is destroyed before the host shuts the
        // module down below.
        aaxhost::Instance instance (host, *host.description.effects.front());
        std::vector<float> l (static_cast<size_t> (samples)), r (static_cast<size_t> (samples));
        for (size_t i = 0; i < l.size(); ++i)
            l[i] = r[i] = 0.25f * std::sin (0.01f * float (i));
        // The same two pointers serve as input and output, so each block is processed in place on
        // the previous iteration's result.
        const std::vector<float*> channels { l.data(), r.data() };
        for (auto _ : state)
            benchmark::DoNotOptimize (instance.process (channels, channels, samples));
        // Items are samples per channel: 64 or 512 per iteration.
        state.SetItemsProcessed (state.iterations() * samples);
    }
    host.shutDown (module);
}
BENCHMARK (ProcessCallbackStereo)->Arg (64)->Arg (512);
} // namespace
