/*
 * Exercises the description wrappers (property maps, component and effect descriptors, the
 * collection) against the test host, with host interfaces disabled one at a time. Each test checks
 * how a wrapper falls back when a newer interface is gone: refusing some values, keeping data on
 * the wrapper, registering callbacks by hand, or answering AAX_ERROR_NULL_OBJECT. The collection
 * test also counts live host objects to confirm that everything made through it is freed with it.
 */
#include "LayerFixture.h"
#include "aax/AAX_VCollection.h"

namespace
{
using Description = LayerFixture;

// An empty process callback; only its address is stored in a property.
void process (void* const[], const void*) {}

TEST_F (Description, StemFormatsNeedADescriptionHostBeyondTheClassicOnes)
{
    struct Case
    {
        AAX_CPropertyValue value;
        AAX_Result result;
    };
    // Without the description host, a stem-format value with 13 in the upper 16 bits is refused
    // with AAX_ERROR_PROPERTY_UNDEFINED, while (12 << 16) | 2, None and Any are accepted, on both
    // the input and the output stem-format ids.
    const Case cases[] = { { 13 << 16, AAX_ERROR_PROPERTY_UNDEFINED }, { (12 << 16) | 2, 0 }, { AAX_eStemFormat_None, 0 }, { AAX_eStemFormat_Any, 0 } };

    host->disable (IID_IAAXDescriptionHostV1);
    auto map = AAX_VPropertyMap::Create (host->unknown());
    ASSERT_NE (map, nullptr);
    for (const auto& c : cases)
    {
        EXPECT_EQ (map->AddProperty (AAX_eProperty_InputStemFormat, c.value), c.result) << std::hex << c.value;
        EXPECT_EQ (map->AddProperty (AAX_eProperty_OutputStemFormat, c.value), c.result) << std::hex << c.value;
    }
    // Only the stem-format ids are checked, so the same value is accepted under ProductID.
    EXPECT_EQ (map->AddProperty (AAX_eProperty_ProductID, 13 << 16), 0) << "other ids are not tested";

    host->enableAll();
    auto described = AAX_VPropertyMap::Create (host->unknown());
    // Once the description host is back, the same value is accepted.
    EXPECT_EQ (described->AddProperty (AAX_eProperty_InputStemFormat, 13 << 16), 0);
}

TEST_F (Description, PointerPropertiesAreKeptLocallyWhenTheMapCannotTakeThem)
{
    host->disable (IID_IAAXPropertyMapV3);
    auto map = AAX_VPropertyMap::Create (host->unknown());
    const void* p = nullptr;
    int x = 0;
    // With the map's third interface disabled, the native process pointer is kept on the wrapper
    // and read back unchanged; any other pointer id, such as 43, is refused and cannot be read,
    // and a null out pointer makes the read fail.
    EXPECT_EQ (map->AddPointerProperty (AAX_eProperty_NativeProcessProc, &x), 0);
    EXPECT_TRUE (map->GetPointerProperty (AAX_eProperty_NativeProcessProc, &p));
    EXPECT_EQ (p, &x);
    EXPECT_FALSE (map->GetPointerProperty (AAX_eProperty_NativeProcessProc, nullptr));
    EXPECT_EQ (map->AddPointerProperty (43, &x), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_FALSE (map->GetPointerProperty (43, &p));
    // GetIUnknown still answers through the second interface.
    EXPECT_NE (map->GetIUnknown(), nullptr) << "the second interface stands in";
}

TEST_F (Description, ProcessCallbacksAreRegisteredByHandWithoutTheThirdInterface)
{
    host->disable (IID_IAAXComponentDescriptorV3);
    host->disable (IID_IAAXPropertyMapV3);
    AAX_VComponentDescriptor component (host->unknown());
    auto* map = component.NewPropertyMap();
    ASSERT_NE (map, nullptr);
    map->AddProperty (AAX_eProperty_PlugInID_Native, 1);
    map->AddProperty (AAX_eProperty_NotForManualRegistration, 1);
    map->AddPointerProperty (AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*> (&process));

    int32_t ids[3] = { -1, -1, -1 };
    // ids receives the registered id followed by a 0 terminator, so a capacity of 1 overflows
    // while 2 succeeds with a positive first id and 0 after it.
    EXPECT_EQ (component.AddProcessProcs (map, ids, 1), AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);
    EXPECT_EQ (component.AddProcessProcs (map, ids, 2), 0);
    EXPECT_GT (ids[0], 0);
    EXPECT_EQ (ids[1], 0);
    EXPECT_TRUE (host->traces.empty());
    // A null map is rejected before anything is registered.
    EXPECT_EQ (component.AddProcessProcs (nullptr, ids, 2), AAX_ERROR_NULL_OBJECT);

    // Without the callback property the registration still goes on, traced.
    auto* bare = component.NewPropertyMap();
    bare->AddProperty (AAX_eProperty_PlugInID_AudioSuite, 1);
    bare->AddProperty (AAX_eProperty_PlugInID_TI, 1);
    // Registration succeeds with no id array at all; each callback property it looks for but
    // cannot find, here the native process, TI DLL file name and TI process entries, is traced at
    // the same priority and skipped.
    EXPECT_EQ (component.AddProcessProcs (bare, nullptr, 0), 0);
    const std::vector<std::pair<int32_t, std::string>> expected = {
        { 0x08000000, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_NativeProcessProc" },
        { 0x08000000, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIDLLFileName" },
        { 0x08000000, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIProcessProc" },
    };
    EXPECT_EQ (host->traces, expected);
}

TEST_F (Description, DuplicatingAMapCopiesIdsTenTo401)
{
    AAX_VComponentDescriptor component (host->unknown());
    auto* source = component.NewPropertyMap();
    int x = 0;
    // 9 and 402 lie just outside the copied range 10 to 401, so they check both boundaries.
    for (AAX_EProperty id : { 9, 10, 200, 401, 402 })
        source->AddProperty (id, id);
    source->AddPointerProperty (AAX_eProperty_NativeProcessProc, &x);

    auto* copy = component.DuplicatePropertyMap (source);
    ASSERT_NE (copy, nullptr);
    AAX_CPropertyValue v = 0;
    const void* p = nullptr;
    EXPECT_FALSE (copy->GetProperty (9, &v));
    EXPECT_TRUE (copy->GetProperty (10, &v));
    EXPECT_TRUE (copy->GetProperty (401, &v));
    EXPECT_FALSE (copy->GetProperty (402, &v));
    // Pointer properties are duplicated along with the plain ones.
    EXPECT_TRUE (copy->GetPointerProperty (AAX_eProperty_NativeProcessProc, &p));
    EXPECT_EQ (p, &x);
}

TEST_F (Description, TheCollectionOwnsEverythingMadeThroughIt)
{
    // Live host objects are counted before the scope so the check after it shows every object made
    // through the collection was freed when it went.
    const auto before = aaxhost::liveHostObjects();
    {
        AAX_VCollection collection (host->unknown());
        auto* effect = collection.NewDescriptor();
        auto* component = effect->NewComponentDescriptor();
        component->NewPropertyMap();
        effect->NewPropertyMap();
        collection.NewPropertyMap();
        EXPECT_EQ (effect->AddComponent (component), 0);
        EXPECT_EQ (collection.AddEffect ("x", effect), 0);
        EXPECT_EQ (collection.AddEffect ("y", nullptr), AAX_ERROR_NULL_OBJECT);
        EXPECT_GT (aaxhost::liveHostObjects(), before);

        auto* description = collection.DescriptionHost();
        ASSERT_NE (description, nullptr);
        // The stem-formats feature reports support level 1 and lists Mono among its properties; an
        // unknown feature id gives null.
        auto feature = description->AcquireFeatureProperties (AAXATTR_ClientFeature_StemFormats);
        ASSERT_NE (feature, nullptr);
        int32_t level = 0;
        EXPECT_EQ (feature->SupportLevel (&level), 0);
        EXPECT_EQ (level, 1);
        auto properties = feature->AcquireProperties();
        ASSERT_NE (properties, nullptr);
        AAX_CPropertyValue supported = 0;
        EXPECT_TRUE (properties->GetProperty (AAX_eStemFormat_Mono, &supported));
        EXPECT_EQ (description->AcquireFeatureProperties (IID_IACFUnknown), nullptr);
        EXPECT_NE (collection.HostDefinition(), nullptr);
    }
    EXPECT_EQ (aaxhost::liveHostObjects(), before);
}

TEST_F (Description, WithoutAFactoryTheWrappersStandButReportNullObjects)
{
    // With neither the component factory nor the description host, the collection, descriptors and
    // components can still be made, but calls that need the host answer AAX_ERROR_NULL_OBJECT and
    // the numbered host ops answer AAX_ERROR_UNIMPLEMENTED.
    host->disable (IID_IACFComponentFactory);
    host->disable (IID_IAAXDescriptionHostV1);
    AAX_VCollection collection (host->unknown());
    EXPECT_EQ (collection.DescriptionHost(), nullptr);
    EXPECT_EQ (collection.NewPropertyMap(), nullptr);
    EXPECT_EQ (collection.SetManufacturerName ("x"), AAX_ERROR_NULL_OBJECT);
    auto* effect = collection.NewDescriptor();
    EXPECT_EQ (effect->AddName ("x"), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (effect->HostOp12 (nullptr), AAX_ERROR_UNIMPLEMENTED);
    auto* component = effect->NewComponentDescriptor();
    EXPECT_EQ (component->AddAudioIn (0), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (component->HostOp20 (nullptr), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (component->AddProcessProcs (nullptr, nullptr, 0), AAX_ERROR_NULL_OBJECT);

    // A collection built from a null host unknown still hands out descriptors, but their property
    // maps and the host definition are null.
    AAX_VCollection orphan (nullptr);
    EXPECT_EQ (orphan.NewDescriptor()->NewPropertyMap(), nullptr);
    EXPECT_EQ (orphan.HostDefinition(), nullptr);
}
} // namespace
