// The AAX deliverable loaded by the test host: registration, parameters,
// automation, both chunks, audio and the GUI object.

#include "AaxTestHost.h"
#include "tests/support/CallsAtOnce.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace
{
using namespace aaxhost;

// The two chunk identifiers the deliverable serves. kState is reported at chunk index 1.
constexpr AAX_CTypeID kControls = AAX_FourCC ('e', 'l', 'c', 'k');
constexpr AAX_CTypeID kState = AAX_FourCC ('j', 'u', 'c', 'e');

// In the order GetParameterIDFromIndex reports them: 24 entries, with the master bypass last.
const std::vector<std::string> parameterIDs = {
    "TrimL", "TrimR", "TrimMid", "TrimSide", "Link", "Monitor", "PolarityL", "PolarityR", "MuteL", "MuteR", "FilterOn", "FilterHPFtype",
    "FilterHPF", "FilterLPFtype", "FilterLPF", "DynEqOn", "DynEqListen", "DynEqType", "DynEqFreq", "DynEqDepth", "MonoMakerOn",
    "MonoMakerFreq", "MonoMakerAmountPct", "MasterBypassID",
};

/** A chunk record with its data area. */
struct Chunk
{
    // Room for the header, the requested capacity and 4 spare zero bytes. fSize tells GetChunk how
    // much space it has.
    explicit Chunk (uint32_t capacity) : bytes (AAX_CChunkHeaderSize + capacity + 4, 0) { get()->fSize = static_cast<int32_t> (capacity); }
    AAX_SPlugInChunk* get() { return reinterpret_cast<AAX_SPlugInChunk*> (bytes.data()); }
    // Copies fSize bytes after the header, so it shows the size GetChunk wrote back, not the
    // capacity.
    std::vector<uint8_t> data() { return { bytes.begin() + AAX_CChunkHeaderSize, bytes.begin() + AAX_CChunkHeaderSize + get()->fSize }; }
    std::vector<uint8_t> bytes;
};

class Deliverable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.loaded()) << module.error();
        // Registration fills host.description, which every test reads for the effect it
        // instantiates.
        ASSERT_EQ (host.startAndRegister (module), 0);
    }

    void TearDown() override
    {
        host.shutDown (module);
        // After shutdown the module must agree to unload, and only the host unknown may still be
        // alive.
        EXPECT_EQ (module.canUnloadNow (nullptr), 0);
        EXPECT_EQ (liveHostObjects(), 1) << "only the host unknown may remain";
        EXPECT_EQ (host.unknownReferences(), 1u);
    }

    // Asks for the size first. GetChunk without a preceding size request fails, as
    // TheControlsChunkHoldsEveryParameterButTheBypass shows, so this order is required.
    Chunk chunkOf (Instance& instance, AAX_CTypeID id)
    {
        uint32_t size = 0;
        EXPECT_EQ (instance.parameters()->GetChunkSize (id, &size), 0);
        Chunk chunk (size);
        chunk.get()->fChunkID = id;
        EXPECT_EQ (instance.parameters()->GetChunk (id, chunk.get()), 0);
        return chunk;
    }

    double valueOf (Instance& instance, const char* id)
    {
        double v = -1;
        EXPECT_EQ (instance.parameters()->GetParameterNormalizedValue (id, &v), 0) << id;
        return v;
    }

    void set (Instance& instance, const char* id, double v)
    {
        ASSERT_EQ (instance.parameters()->SetParameterNormalizedValue (id, v), 0) << id;
        // A set only reaches the host. The echo sends the value back so that later reads and
        // chunks see it.
        instance.echoAutomation();
    }

    Module module { OXLO_AAX_DELIVERABLE };
    Host host;
};

#ifndef _WIN32   // the Windows module's export table is read by tests/deliverables/WindowsModules.cmake
TEST_F (Deliverable, ExportsExactlyTheSevenEntryPoints)
{
    // Lists the module's defined dynamic symbols, keeps only the name column and sorts them, so
    // the result can be compared as one string.
    const auto command = std::string ("nm -D --defined-only ") + OXLO_AAX_DELIVERABLE + " | awk '{print $3}' | sort";
    FILE* pipe = popen (command.c_str(), "r");
    ASSERT_NE (pipe, nullptr);
    std::string symbols;
    char line[256];
    while (fgets (line, sizeof (line), pipe) != nullptr)
        symbols += line;
    pclose (pipe);
    // Exactly the seven ACF entry points, in sorted order, each followed by a newline.
    EXPECT_EQ (symbols, "ACFCanUnloadNow\nACFGetClassFactory\nACFGetSDKVersion\nACFRegisterComponent\nACFRegisterPlugin\nACFShutdown\nACFStartup\n");
}
#endif

TEST_F (Deliverable, RegistrationDescribesMonoAndStereoComponents)
{
    // Registration must not have traced anything.
    EXPECT_TRUE (host.traces.empty());
    EXPECT_EQ (host.description.manufacturer, "Brimvolde");
    EXPECT_EQ (host.description.packageNames, (std::vector<std::string> { "Oxlomaster", "Oxlomaster" }));
    EXPECT_EQ (host.description.packageVersion, 0x00020502u);
    ASSERT_EQ (host.description.effects.size(), 1u);
    const auto& effect = *host.description.effects.front();
    EXPECT_EQ (effect.names.front(), "Oxlomaster");
    EXPECT_EQ (effect.categories, std::vector<uint32_t> { 512 });
    EXPECT_EQ (effect.procs.size(), 2u);
    // Two components: mono first, then stereo.
    ASSERT_EQ (effect.components.size(), 2u);

    const struct
    {
        int32_t stem;
        AAX_CTypeID native, audioSuite;
    } expected[] = { { AAX_eStemFormat_Mono, AAX_FourCC ('j', 'c', 'a', 'a') + 1, AAX_FourCC ('j', 'y', 'a', 'a') + 1 },
                     { AAX_eStemFormat_Stereo, AAX_FourCC ('j', 'c', 'a', 'a'), AAX_FourCC ('j', 'y', 'a', 'a') } };
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& component = *effect.components[i];
        ASSERT_EQ (component.processProcs.size(), 1u);
        auto& values = component.processProcs.front().properties->values;
        EXPECT_EQ (values[AAX_eProperty_ManufacturerID], static_cast<int32_t> (AAX_FourCC ('B', 'r', 'V', 'd')));
        EXPECT_EQ (values[AAX_eProperty_ProductID], static_cast<int32_t> (AAX_FourCC ('O', 'X', 'L', 'X')));
        EXPECT_EQ (values[AAX_eProperty_InputStemFormat], expected[i].stem);
        EXPECT_EQ (values[AAX_eProperty_OutputStemFormat], expected[i].stem);
        EXPECT_EQ (values[AAX_eProperty_PlugInID_Native], static_cast<int32_t> (expected[i].native));
        EXPECT_EQ (values[AAX_eProperty_PlugInID_AudioSuite], static_cast<int32_t> (expected[i].audioSuite));
        // Each component declares data-in port 3.
        EXPECT_EQ (component.dataInPorts.count (3), 1u) << "the bypass packet's port";
    }
}

TEST_F (Deliverable, AnInstanceHasTheHostParametersAndTheMasterBypass)
{
    Instance instance (host, *host.description.effects.front());
    ASSERT_EQ (instance.initializeResult, 0);
    auto* p = instance.parameters();

    int32_t count = 0;
    EXPECT_EQ (p->GetNumberOfParameters (&count), 0);
    // One per entry in parameterIDs, the bypass included.
    ASSERT_EQ (count, 24);
    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CString id;
        EXPECT_EQ (p->GetParameterIDFromIndex (i, &id), 0);
        EXPECT_EQ (id.StdString(), parameterIDs[static_cast<size_t> (i)]);
    }
    AAX_CString bypass;
    p->GetMasterBypassParameter (&bypass);
    EXPECT_STREQ (bypass.Get(), "MasterBypassID");
    EXPECT_EQ (host.registeredParameters.size(), 24u);

    const struct
    {
        const char* id;
        int32_t steps, type;
        const char* text;
    } cases[] = { { "TrimL", 2048, 1, "0.500" }, { "Link", 2, 0, "0.000" }, { "Monitor", 9, 0, "0.000" },
                  { "FilterHPFtype", 5, 0, "0.250" }, { "MasterBypassID", 2, 0, "0.000" } };
    for (const auto& c : cases)
    {
        int32_t steps = 0, type = -1;
        AAX_CString text, name;
        EXPECT_EQ (p->GetParameterNumberOfSteps (c.id, &steps), 0);
        EXPECT_EQ (steps, c.steps) << c.id;
        EXPECT_EQ (p->GetParameterType (c.id, &type), 0);
        EXPECT_EQ (type, c.type) << c.id;
        EXPECT_EQ (p->GetParameterValueString (c.id, &text, 32), 0);
        EXPECT_STREQ (text.Get(), c.text) << c.id;
    }
    AAX_CString shortName;
    EXPECT_EQ (p->GetParameterNameOfLength ("MonoMakerFreq", &shortName, 4), 0);
    EXPECT_STREQ (shortName.Get(), "Mono");
    int32_t steps = 0;
    // An unknown identifier is rejected with AAX_ERROR_INVALID_PARAMETER_ID.
    EXPECT_EQ (p->GetParameterNumberOfSteps ("Nope", &steps), AAX_ERROR_INVALID_PARAMETER_ID);
}

TEST_F (Deliverable, AutomationGoesThroughTheHostAndBack)
{
    Instance instance (host, *host.description.effects.front());
    auto* p = instance.parameters();
    host.automation.clear();

    EXPECT_EQ (p->SetParameterNormalizedValue ("TrimL", 0.75), 0);
    EXPECT_EQ (host.automation, (std::vector<std::string> { "touch TrimL", "set TrimL 0.750000", "release TrimL" }));
    EXPECT_EQ (valueOf (instance, "TrimL"), 0.5) << "stored only when the host answers";

    int32_t changes = 0;
    instance.echoAutomation();
    EXPECT_EQ (valueOf (instance, "TrimL"), 0.75);
    p->GetNumberOfChanges (&changes);
    // The echo counts as one change; updating to the same value adds none.
    EXPECT_EQ (changes, 1);
    p->UpdateParameterNormalizedValue ("TrimL", 0.75, 0);
    p->GetNumberOfChanges (&changes);
    EXPECT_EQ (changes, 1) << "the same value is no change";

    set (instance, "MuteR", 1.0);
    // Relative moves are clamped: MuteR at 1.0 plus 0.3 stays 1.0, and TrimL minus 2 goes to 0.0.
    // Only pending host values are checked until the echo.
    p->SetParameterNormalizedRelative ("MuteR", 0.3);
    ASSERT_FALSE (host.pending.empty());
    EXPECT_EQ (host.pending.back().value, 1.0);
    p->SetParameterNormalizedRelative ("TrimL", -2.0);
    ASSERT_FALSE (host.pending.empty());
    EXPECT_EQ (host.pending.back().value, 0.0);
    EXPECT_EQ (p->SetParameterNormalizedRelative ("Nope", 0.1), AAX_ERROR_INVALID_PARAMETER_ID);

    // The processor follows the host's value: its state carries it to another instance.
    instance.echoAutomation();
    Instance other (host, *host.description.effects.front());
    auto state = chunkOf (instance, kState);
    EXPECT_EQ (other.parameters()->SetChunk (kState, state.get()), 0);
    EXPECT_EQ (valueOf (other, "TrimL"), 0.0);
    EXPECT_EQ (valueOf (other, "MuteR"), 1.0);
}

TEST_F (Deliverable, TheControlsChunkHoldsEveryParameterButTheBypass)
{
    Instance instance (host, *host.description.effects.front());
    auto* p = instance.parameters();
    set (instance, "TrimL", 0.25);

    Chunk tooEarly (64);
    EXPECT_EQ (p->GetChunk (kControls, tooEarly.get()), AAX_ERROR_INCORRECT_CHUNK_SIZE) << "no size request before";

    auto chunk = chunkOf (instance, kControls);
    // The controls chunk always has version -1 and this fixed name.
    EXPECT_EQ (chunk.get()->fVersion, -1);
    EXPECT_STREQ (chunk.get()->fName, "Complete Controls State");
    const auto data = chunk.data();
    ASSERT_GE (data.size(), 24u);
    // The first record is four bytes of 1, then the identifier with a "d_" prefix and its
    // terminator, then its value as eight bytes.
    EXPECT_EQ (std::vector<uint8_t> (data.begin(), data.begin() + 12), (std::vector<uint8_t> { 1, 1, 1, 1, 'd', '_', 'T', 'r', 'i', 'm', 'L', 0 }));
    const double trimL = -12.0 * 0 + 0.25; // stored as the normalised value, big-endian double
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | data[12 + static_cast<size_t> (i)];
    double stored = 0;
    std::memcpy (&stored, &bits, 8);
    EXPECT_EQ (stored, trimL);
    const std::string text (data.begin(), data.end());
    // The bypass is left out, while the last ordinary parameter is present.
    EXPECT_EQ (text.find ("MasterBypassID"), std::string::npos);
    EXPECT_NE (text.find ("MonoMakerAmountPct"), std::string::npos);

    AAX_CBoolean equal = false;
    EXPECT_EQ (p->CompareActiveChunk (chunk.get(), &equal), 0);
    // A chunk just taken compares equal. After TrimL moves to 0.8 it no longer does.
    EXPECT_TRUE (equal);
    set (instance, "TrimL", 0.8);
    p->CompareActiveChunk (chunk.get(), &equal);
    EXPECT_FALSE (equal);

    EXPECT_EQ (p->SetChunk (kControls, chunk.get()), 0);
    instance.echoAutomation();
    // SetChunk goes through the host, so the restored value becomes visible only after the echo.
    EXPECT_EQ (valueOf (instance, "TrimL"), 0.25) << "the older value is restored through the host";
    p->CompareActiveChunk (chunk.get(), &equal);
    EXPECT_TRUE (equal);

    int32_t chunks = 0;
    AAX_CTypeID id = 0;
    p->GetNumberOfChunks (&chunks);
    // Two chunks, so index 2 is out of range.
    EXPECT_EQ (chunks, 2);
    EXPECT_EQ (p->GetChunkIDFromIndex (1, &id), 0);
    EXPECT_EQ (id, kState);
    EXPECT_EQ (p->GetChunkIDFromIndex (2, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    uint32_t size = 0;
    // An identifier that is not one of the two chunks is rejected.
    EXPECT_EQ (p->GetChunkSize (AAX_FourCC ('x', 'x', 'x', 'x'), &size), AAX_ERROR_INVALID_CHUNK_ID);
}

TEST_F (Deliverable, TheStateChunkRestoresEveryValueIntoAFreshInstance)
{
    Instance a (host, *host.description.effects.front());
    const std::pair<const char*, double> edits[] = { { "TrimR", 0.3 }, { "Monitor", 0.5 }, { "FilterHPF", 0.7 }, { "DynEqOn", 1.0 }, { "MonoMakerAmountPct", 0.42 } };
    for (const auto& [id, v] : edits)
        set (a, id, v);

    auto state = chunkOf (a, kState);
    Chunk small (4);
    // A 4-byte buffer is too small for the state, and the call fails instead of writing past it.
    EXPECT_EQ (a.parameters()->GetChunk (kState, small.get()), AAX_ERROR_INCORRECT_CHUNK_SIZE) << "never past the host's buffer";

    Instance b (host, *host.description.effects.front());
    EXPECT_EQ (b.parameters()->SetChunk (kState, state.get()), 0);
    // The processor keeps its parameters on their intervals: a host value lands on the nearest one.
    for (const auto& id : parameterIDs)
        EXPECT_NEAR (valueOf (b, id.c_str()), valueOf (a, id.c_str()), 1.0e-3) << id;
    // b's state chunk is byte for byte the same as the one it was restored from.
    EXPECT_EQ (chunkOf (b, kState).data(), state.data());

    Chunk garbage (16);
    garbage.get()->fSize = 16;
    // A zero-filled state of 16 bytes is accepted with 0 and changes nothing. A negative size is
    // rejected.
    EXPECT_EQ (b.parameters()->SetChunk (kState, garbage.get()), 0) << "an unreadable state is ignored";
    garbage.get()->fSize = -1;
    EXPECT_EQ (b.parameters()->SetChunk (kState, garbage.get()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
}

TEST_F (Deliverable, AudioPassesThroughMonoAndStereoWithAndWithoutBypass)
{
    for (const int32_t stem : { AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo })
    {
        // Set before the instance is made, so the instance is built with this layout.
        host.inputStemFormat = host.outputStemFormat = stem;
        Instance instance (host, *host.description.effects.front());
        const size_t channels = stem == AAX_eStemFormat_Mono ? 1 : 2;
        for (const double bypass : { 0.0, 1.0 })
        {
            set (instance, "MasterBypassID", bypass);
            // Outputs start at 9.0 so that any sample the callback fails to write stands out.
            std::vector<std::vector<float>> in (channels, std::vector<float> (512)), out (channels, std::vector<float> (512, 9.0f));
            for (size_t c = 0; c < channels; ++c)
                for (size_t i = 0; i < 512; ++i)
                    in[c][i] = 0.25f * std::sin (0.05f * float (i) + float (c));
            std::vector<float*> inputs, outputs;
            for (size_t c = 0; c < channels; ++c)
            {
                inputs.push_back (in[c].data());
                outputs.push_back (out[c].data());
            }
            ASSERT_EQ (instance.process (inputs, outputs, 512), 0);
            for (size_t c = 0; c < channels; ++c)
                for (size_t i = 0; i < 512; i += 37)
                    EXPECT_NEAR (out[c][i], in[c][i], 1.0e-5f) << "channel " << c << " sample " << i << " bypass " << bypass;
        }
    }
}

TEST_F (Deliverable, TheMasterBypassSkipsTheChannelTools)
{
    Instance instance (host, *host.description.effects.front());
    set (instance, "MuteL", 1.0);

    const auto run = [&instance] (std::vector<float>& l, std::vector<float>& r) {
        std::vector<float> inL (l.size()), inR (r.size());
        for (size_t i = 0; i < l.size(); ++i)
            inL[i] = inR[i] = 0.5f * std::sin (0.03f * float (i));
        const std::vector<float*> inputs { inL.data(), inR.data() }, outputs { l.data(), r.data() };
        EXPECT_EQ (instance.process (inputs, outputs, static_cast<int32_t> (l.size())), 0);
        return inL;
    };

    std::vector<float> l (256), r (256);
    auto in = run (l, r);
    // The muted left channel is all zeros, while the right still passes the input.
    EXPECT_EQ (l, std::vector<float> (256, 0.0f)) << "the left channel is muted";
    EXPECT_NEAR (r[100], in[100], 1.0e-5f);

    set (instance, "MasterBypassID", 1.0);
    in = run (l, r);
    // With the master bypass on, both outputs equal the input exactly, mute included.
    EXPECT_EQ (l, in) << "bypassed, the mute does not apply";
    EXPECT_EQ (r, in);
}

TEST_F (Deliverable, TheGUIObjectMakesAndDropsTheEditor)
{
    Instance instance (host, *host.description.effects.front());
    // The GUI opens with a null parent.
    ASSERT_EQ (instance.openGUI (nullptr), 0);
    AAX_Point size;
    EXPECT_EQ (instance.gui()->GetViewSize (&size), 0);
    // The plug-in's own window in its default view: two meters with the panel
    // and the instance label at GUI size 3.
    EXPECT_EQ (size.horz, 708.0f);
    EXPECT_EQ (size.vert, 526.0f);
    instance.closeGUI();
    // Opening again after a close must work just as the first time did.
    ASSERT_EQ (instance.openGUI (nullptr), 0) << "a second opening";
    instance.closeGUI();
}

TEST_F (Deliverable, NotificationsWithShortPayloadsAreRejected)
{
    Instance instance (host, *host.description.effects.front());
    const int32_t on = 1;
    const auto preview = AAX_FourCC ('A', 'S', 'P', 'v');
    // A null payload gives AAX_ERROR_NULL_ARGUMENT and a 2-byte payload gives
    // AAX_ERROR_INVALID_ARGUMENT. The 4-byte payload is accepted, and an unknown notification is
    // accepted with 0.
    EXPECT_EQ (instance.parameters()->NotificationReceived (preview, nullptr, 4), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_EQ (instance.parameters()->NotificationReceived (preview, &on, 2), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ (instance.parameters()->NotificationReceived (preview, &on, 4), 0);
    EXPECT_EQ (instance.parameters()->NotificationReceived (AAX_FourCC ('x', 'x', 'x', 'x'), nullptr, 0), 0);
}

// A host loading or closing a session makes and deletes instances on worker threads at
// once. Every instance holds JUCE up, and here no other does: each round starts JUCE with
// several threads counting at once and shuts it down the same way. A count lost between
// threads shut JUCE down under living instances (the next call hung on the message
// manager's lock or used a deleted object) or never shut it down (the sanitizers report
// what the unloaded module left behind).
TEST_F (Deliverable, InstancesMadeAndDeletedOnSeveralThreadsAtOnceAllReturn)
{
    // 8 threads making 2 instances each, repeated over 10 rounds.
    constexpr size_t threads = 8, perThread = 2;
    constexpr int rounds = 10;
    const auto& effect = *host.description.effects.front();

    // The test host records what it is told without locks: each thread has its own.
    std::vector<std::unique_ptr<Host>> hosts;
    for (size_t t = 0; t < threads; ++t)
    {
        hosts.push_back (std::make_unique<Host>());
        // Each host copies the registered description, so instances can be made on it without
        // registering again.
        hosts.back()->description = host.description;
    }

    for (int round = 0; round < rounds; ++round)
    {
        std::vector<std::vector<std::unique_ptr<Instance>>> made (threads);
        std::vector<std::function<void()>> calls;
        for (size_t t = 0; t < threads; ++t)
            calls.push_back ([&, t] {
                for (size_t i = 0; i < perThread; ++i)
                    made[t].push_back (std::make_unique<Instance> (*hosts[t], effect));
            });
        // Starts every call at once and waits for all of them to return.
        CallsAtOnce::callAtOnce ("making instances on several threads at once", calls);

        for (size_t t = 0; t < threads; ++t)
            for (const auto& instance : made[t])
                EXPECT_EQ (instance->initializeResult, 0) << "round " << round << " thread " << t;

        // Each thread deletes another's instances, as a host's pool hands out work.
        calls.clear();
        for (size_t t = 0; t < threads; ++t)
            calls.push_back ([&made, t] { made[(t + 1) % made.size()].clear(); });
        CallsAtOnce::callAtOnce ("deleting instances on several threads at once", calls);
    }
}
} // namespace

TEST_F (Deliverable, TheAudioCallbackKeepsToItsComponentsChannelsWhateverTheControllerSaid)
{
    // The controller's stem formats lay the processor out; a controller that reports
    // none, or one that the component called does not match, must not make the
    // callback reach past the host's channel arrays.
    for (const int32_t controllerStem : { (int32_t) AAX_eStemFormat_None, (int32_t) AAX_eStemFormat_Stereo })
    {
        // The instance lays out its processor from this stem format when it is made.
        host.inputStemFormat = host.outputStemFormat = controllerStem;
        Instance instance (host, *host.description.effects.front());
        // Switching to mono after construction makes process use the mono component's
        // single-channel arrays.
        host.inputStemFormat = host.outputStemFormat = AAX_eStemFormat_Mono;

        std::vector<float> in (512), out (512, 9.0f), beyond (512, 9.0f);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = 0.25f * std::sin (0.05f * float (i));
        // The mono component's arrays hold one channel; a second entry leads to a
        // guard buffer that the callback must leave alone.
        const std::vector<float*> inputs { in.data(), beyond.data() }, outputs { out.data(), beyond.data() };

        ASSERT_EQ (instance.process (inputs, outputs, 512), 0);
        for (size_t i = 0; i < 512; i += 37)
            EXPECT_NEAR (out[i], in[i], 1.0e-5f) << "controller stem " << controllerStem << " sample " << i;
        EXPECT_EQ (beyond, std::vector<float> (512, 9.0f)) << "controller stem " << controllerStem;
    }
}
