/*
 * Tests AAX_CEffectParameters and AAX_CEffectGUI through a small effect with a float Gain and the
 * master bypass. The Effect fixture builds a controller context on the test host, creates and
 * initialises one TestEffect holding a single reference, and on teardown releases what is left and
 * expects no ACF object to remain active. Tests cover the controls chunk, how loaded values land
 * in the range, name and index lookups, duplicate ids, the bypass packet, repeated initialisation,
 * destruction order and the GUI's reference to the effect.
 */
#include "LayerFixture.h"
#include "aax/AAX_CEffectGUI.h"
#include "aax/AAX_CEffectParameters.h"
#include "aax/AAX_CParameter.h"
#include <cmath>

namespace
{
/** An effect with a bypass and one float parameter, as a framework would build it. */
class TestEffect final : public AAX_CEffectParameters
{
public:
    // Called by Initialize; initCount lets a test see it run again on a second Initialize.
    AAX_Result EffectInit() override
    {
        ++initCount;
        add ("Gain", 0.5f);
        add (kMasterBypassID, 0.0f);
        // The bypass is tied to packet port 3 with a single-value packet generator, so
        // GenerateCoefficients posts its value there.
        packetDispatcher.RegisterPacket (kMasterBypassID, 3,
                                         AAX_CPacketHandler<AAX_CPacketDispatcher> (&packetDispatcher, &AAX_CPacketDispatcher::GenerateSingleValuePacket));
        return AAX_SUCCESS;
    }

    // Returns what AddParameter returns, which is false for an id already present.
    bool add (const char* id, float value)
    {
        return parameterManager.AddParameter (std::make_unique<AAX_CParameter<float>> (
            id, AAX_CString (id), value, AAX_CLinearTaperDelegate<float, 0>(), AAX_CNumberDisplayDelegate<float, 3, 0>(), true));
    }

    int initCount = 0;
};

struct Effect : LayerFixture
{
    void SetUp() override
    {
        LayerFixture::SetUp();
        context = aaxhost::makeControllerContext (*host);
        effect = new TestEffect();
        effect->AddRef();
        // The fixture's reference is the one TearDown releases, unless a test has released it and
        // set effect to null.
        ASSERT_EQ (effect->Initialize (context), 0);
    }
    void TearDown() override
    {
        if (effect != nullptr)
            effect->Release();
        context->Release();
        LayerFixture::TearDown();
        // Counted after the host fixture's own teardown, so every ACF object, effect and context
        // included, must be gone by then.
        EXPECT_EQ (CACFUnknown::GetActiveObjectCount(), 0);
    }

    std::vector<uint8_t> controlsChunk()
    {
        uint32_t size = 0;
        EXPECT_EQ (effect->GetChunkSize (AAX_CEffectParameters::kControlsChunkID, &size), 0);
        // Four spare bytes follow the reported size; fSize is still set to exactly the reported
        // size.
        std::vector<uint8_t> bytes (AAX_CChunkHeaderSize + size + 4);
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (bytes.data());
        chunk->fSize = static_cast<int32_t> (size);
        chunk->fChunkID = AAX_CEffectParameters::kControlsChunkID;
        EXPECT_EQ (effect->GetChunk (AAX_CEffectParameters::kControlsChunkID, chunk), 0);
        return bytes;
    }

    IACFUnknown* context = nullptr;
    TestEffect* effect = nullptr;
};

TEST_F (Effect, TheControlsChunkLeavesTheBypassOut)
{
    auto bytes = controlsChunk();
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (bytes.data());
    // 4 marker bytes, "d_Gain" with its terminator, 7 bytes padded to 8, and an 8-byte value: only
    // Gain is stored, the bypass is not.
    EXPECT_EQ (chunk->fSize, 4 + 8 + 8);
    EXPECT_EQ (std::string (reinterpret_cast<char*> (chunk->fData + 4), 6), std::string ("d_Gain", 6));

    // A parameter added between size and chunk requests is caught.
    uint32_t size = 0;
    effect->GetChunkSize (AAX_CEffectParameters::kControlsChunkID, &size);
    effect->add ("Late", 0.1f);
    // With Late added after the size was taken, the chunk no longer matches and GetChunk reports
    // AAX_ERROR_INCORRECT_CHUNK_SIZE.
    EXPECT_EQ (effect->GetChunk (AAX_CEffectParameters::kControlsChunkID, chunk), AAX_ERROR_INCORRECT_CHUNK_SIZE);

    // A chunk without an entry for a parameter leaves it alone.
    effect->UpdateParameterNormalizedValue ("Late", 0.9, 0);
    EXPECT_EQ (effect->SetChunk (AAX_CEffectParameters::kControlsChunkID, chunk), 0);
    double late = 0;
    effect->GetParameterNormalizedValue ("Late", &late);
    EXPECT_FLOAT_EQ (float (late), 0.9f);

    AAX_CBoolean equal = false;
    // Even under a chunk id other than the controls chunk, CompareActiveChunk reports the chunk as
    // equal.
    chunk->fChunkID = AAX_FourCC ('n', 'o', 'p', 'e');
    effect->CompareActiveChunk (chunk, &equal);
    EXPECT_TRUE (equal);
}

TEST_F (Effect, FarOffAndNonNumericChunkValuesLandInTheRange)
{
    // A stored value far above the range requests 1.0, far below requests 0.0, NaN requests 0.0,
    // and an in-range 0.25 passes through; each load posts exactly one request to the host.
    const std::pair<double, double> cases[] = { { 1.0e300, 1.0 }, { -1.0e300, 0.0 }, { std::nan (""), 0.0 }, { 0.25, 0.25 } };
    for (const auto& [stored, requested] : cases)
    {
        AAX_CChunkDataParser parser;
        parser.AddDouble ("Gain", stored);
        // 64 bytes hold the 20-byte chunk with room to spare.
        std::vector<uint8_t> bytes (AAX_CChunkHeaderSize + 64);
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (bytes.data());
        chunk->fSize = 64;
        ASSERT_EQ (parser.GetChunkData (chunk), 0);

        host->pending.clear();
        EXPECT_EQ (effect->SetChunk (AAX_CEffectParameters::kControlsChunkID, chunk), 0);
        ASSERT_EQ (host->pending.size(), 1u) << stored;
        EXPECT_EQ (host->pending.front().value, requested) << stored;
    }
}

TEST_F (Effect, NameOfLengthAndIdentifierFromIndex)
{
    AAX_CString name ("untouched");
    EXPECT_EQ (effect->GetParameterNameOfLength ("Gain", &name, 0), 0);
    // Length 0 gives an empty name, length 2 the first two characters, a null out string is an
    // error, and an unknown id succeeds with an empty name.
    EXPECT_STREQ (name.Get(), "") << "every short name is longer";
    EXPECT_EQ (effect->GetParameterNameOfLength ("Gain", &name, 2), 0);
    EXPECT_STREQ (name.Get(), "Ga");
    EXPECT_EQ (effect->GetParameterNameOfLength ("Gain", nullptr, 2), AAX_ERROR_INVALID_STRING_CONVERSION);
    EXPECT_EQ (effect->GetParameterNameOfLength ("Nope", &name, 2), 0);
    EXPECT_STREQ (name.Get(), "");

    AAX_CString id ("x");
    // With two parameters the valid indexes are 0 and 1; index 2 empties the out string and fails,
    // as does -1, and an unknown id sets the index to -1.
    EXPECT_EQ (effect->GetParameterIDFromIndex (2, &id), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_STREQ (id.Get(), "");
    EXPECT_EQ (effect->GetParameterIDFromIndex (-1, &id), AAX_ERROR_INVALID_PARAMETER_ID);
    int32_t index = 0;
    EXPECT_EQ (effect->GetParameterIndex ("Nope", &index), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (index, -1);
}

TEST_F (Effect, DuplicateIdentifiersAreRefusedWithoutALeak)
{
    // The count stays at the two parameters from EffectInit.
    EXPECT_FALSE (effect->add ("Gain", 0.1f));
    int32_t count = 0;
    effect->GetNumberOfParameters (&count);
    EXPECT_EQ (count, 2);
}

TEST_F (Effect, TheBypassPacketCarriesItsFloatValue)
{
    // Setting the bypass to 1.0 makes GenerateCoefficients post one packet on port 3 whose four
    // bytes are the float 1.0 in native byte order.
    effect->UpdateParameterNormalizedValue (AAX_CEffectParameters::kMasterBypassID, 1.0, 0);
    EXPECT_EQ (effect->GenerateCoefficients(), 0);
    ASSERT_EQ (host->packets.size(), 1u);
    EXPECT_EQ (host->packets[0].port, 3);
    const float one = 1.0f;
    EXPECT_EQ (host->packets[0].bytes, std::vector<uint8_t> (reinterpret_cast<const uint8_t*> (&one), reinterpret_cast<const uint8_t*> (&one) + 4));
}

TEST_F (Effect, InitialisingTwiceAndUninitialisingLeaveNothingBehind)
{
    // A second Initialize runs EffectInit again, yet the count stays 2, so re-adding the same ids
    // does not grow the list.
    ASSERT_EQ (effect->Initialize (context), 0);
    EXPECT_EQ (effect->initCount, 2);
    int32_t count = 0;
    effect->GetNumberOfParameters (&count);
    EXPECT_EQ (count, 2);

    // After Uninitialize a changed parameter posts no packet and no parameter remains registered
    // with the host.
    EXPECT_EQ (effect->Uninitialize(), 0);
    effect->UpdateParameterNormalizedValue ("Gain", 1.0, 0);
    EXPECT_EQ (effect->GenerateCoefficients(), 0) << "no controller is used after uninitialise";
    EXPECT_TRUE (host->packets.empty());
    EXPECT_TRUE (host->registeredParameters.empty());
}

TEST_F (Effect, DestroyingWithoutUninitialiseIsSafe)
{
    // Dropping the only reference without Uninitialize must still unregister every parameter from
    // the host.
    effect->Release();
    effect = nullptr;
    EXPECT_TRUE (host->registeredParameters.empty()) << "parameters unregistered before the delegate went";
}

/** A GUI whose hooks count their calls. */
class TestGUI final : public AAX_CEffectGUI
{
public:
    void CreateViewContents() override { ++contents; }
    void CreateViewContainer() override { ++created; }
    void DeleteViewContainer() override { ++deleted; }
    // Counts the call and returns AAX_SUCCESS through a comma expression.
    AAX_Result ParameterUpdated (AAX_CParamID) override { return ++updated, AAX_SUCCESS; }
    int contents = 0, created = 0, deleted = 0, updated = 0;
};

TEST_F (Effect, TheGUIHoldsOneReferenceToTheEffect)
{
    // Answers queries for the effect-parameters interface from the effect and all others from the
    // controller context; its reference counts are fixed because it lives on the stack.
    struct Forwarder final : IACFUnknown
    {
        TestEffect* effect;
        IACFUnknown* context;
        AAX_Result QueryInterface (const AAX_Guid& iid, void** out) override
        {
            return iid == IID_IAAXEffectParametersV1 ? effect->QueryInterface (iid, out) : context->QueryInterface (iid, out);
        }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
    } forwarder;
    forwarder.effect = effect;
    forwarder.context = context;

    auto* gui = new TestGUI();
    gui->AddRef();
    // Initialize without a context fails with AAX_ERROR_NOT_INITIALIZED; with the forwarder it
    // succeeds and calls CreateViewContents once.
    EXPECT_EQ (gui->Initialize (nullptr), AAX_ERROR_NOT_INITIALIZED);
    EXPECT_EQ (gui->Initialize (&forwarder), 0);
    EXPECT_EQ (gui->contents, 1);

    int parent = 0;
    auto* view = aaxhost::makeViewContainer (*host, &parent);
    EXPECT_EQ (gui->SetViewContainer (view), 0);
    EXPECT_EQ (gui->created, 1);
    // Attaching a container calls CreateViewContainer once and ParameterUpdated twice, matching
    // the effect's two parameters.
    EXPECT_EQ (gui->updated, 2);
    EXPECT_EQ (gui->GetViewContainer()->GetPtr(), &parent);
    // Detaching calls DeleteViewContainer and leaves no container.
    EXPECT_EQ (gui->SetViewContainer (nullptr), 0);
    EXPECT_EQ (gui->deleted, 1);
    EXPECT_EQ (gui->GetViewContainer(), nullptr);
    view->Release();

    EXPECT_EQ (gui->Uninitialize(), 0);
    EXPECT_EQ (gui->Uninitialize(), 0) << "a second uninitialise releases nothing more";
    // The GUI's count reaches 0 and the fixture's reference to the effect is then the last, so the
    // GUI took and gave back exactly one; effect is set to null so TearDown does not release it
    // again.
    EXPECT_EQ (gui->Release(), 0u);
    EXPECT_EQ (effect->Release(), 0u) << "the effect's own reference is the last";
    effect = nullptr;
}
} // namespace
