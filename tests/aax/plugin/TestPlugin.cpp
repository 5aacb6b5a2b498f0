// A plug-in module built from the AAX layer alone: it describes one effect
// with one component and creates plain ACF objects. OXLO_AAX_TEST_MODE
// steers its description callback: "fail" returns an error, "throw" throws.

#include "aax/AAX_Exports.h"
#include "aax/AAX_VCollection.h"
#include "aax/CACFUnknown.h"
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace
{
// Reference-counted object that gets its standard unknown methods from the
// ACF_DECLARE_STANDARD_UNKNOWN macro and adds nothing else, so creating one exercises only the ACF
// object plumbing.
class TestObject final : public IACFUnknown, public CACFUnknown
{
public:
    ACF_DECLARE_STANDARD_UNKNOWN()
};

// Registered below as the creator for both the effect parameters and the GUI, so either request
// yields a new instance of the same empty object.
IACFUnknown* createTestObject() { return static_cast<IACFUnknown*> (new TestObject()); }

// Its address becomes the native process proc, which gives the component a render entry that
// touches no audio.
void process (void* const[], const void*) {}

// Reads the variable on every call and turns an unset variable into an empty string, so the strcmp
// calls below never get a null pointer.
const char* mode()
{
    const char* m = std::getenv ("OXLO_AAX_TEST_MODE");
    return m != nullptr ? m : "";
}
} // namespace

AAX_Result GetEffectDescriptions (AAX_ICollection* collection)
{
    // Both modes are checked before any descriptor is created, so a failing or throwing run adds
    // nothing to the collection.
    if (std::strcmp (mode(), "fail") == 0)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    if (std::strcmp (mode(), "throw") == 0)
        throw std::runtime_error ("description failed");

    auto* effect = collection->NewDescriptor();
    effect->AddName ("Test Effect");
    effect->AddCategory (512);
    effect->AddProcPtr (reinterpret_cast<void*> (&createTestObject), AAX_eProcPtrID_Create_EffectParameters);
    effect->AddProcPtr (reinterpret_cast<void*> (&createTestObject), AAX_eProcPtrID_Create_EffectGUI);

    auto* component = effect->NewComponentDescriptor();
    component->AddAudioIn (0);
    component->AddAudioOut (1);
    auto* properties = component->NewPropertyMap();
    // When the map is null, the properties are skipped, and the null map is still passed to
    // AddProcessProcs below.
    if (properties != nullptr)
    {
        properties->AddProperty (AAX_eProperty_ManufacturerID, static_cast<int32_t> (AAX_FourCC ('T', 'e', 's', 't')));
        properties->AddProperty (AAX_eProperty_PlugInID_Native, static_cast<int32_t> (AAX_FourCC ('t', 's', 't', 'n')));
        properties->AddProperty (AAX_eProperty_InputStemFormat, AAX_eStemFormat_Stereo);
        properties->AddProperty (AAX_eProperty_OutputStemFormat, AAX_eStemFormat_Stereo);
        properties->AddPointerProperty (AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*> (&process));
    }
    // Two zeroed IDs, matching the count of 2 passed with them.
    int32_t ids[2] = {};
    component->AddProcessProcs (properties, ids, 2);
    effect->AddComponent (component);

    collection->AddEffect ("com.brimvolde.test", effect);
    collection->SetManufacturerName ("Brimvolde");
    collection->AddPackageName ("Test");
    collection->SetPackageVersion (0x00010000);
    return AAX_SUCCESS;
}
