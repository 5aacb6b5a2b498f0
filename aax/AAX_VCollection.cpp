/*
 * Implements the collection wrapper over the host's collection object, which the constructor asks
 * the host to create. Descriptors and property maps made here are owned in vectors. The forwarding
 * calls unwrap plug-in objects into host objects and return AAX_ERROR_NULL_OBJECT when the host
 * collection is missing.
 */
#include "aax/AAX_VCollection.h"
#include "aax/AAX_VDescriptionSupport.h"

AAX_VCollection::AAX_VCollection (IACFUnknown* hostUnknown) : descriptionHost (hostUnknown)
{
    host.share (hostUnknown);
    AAX_CreateHostObject (hostUnknown, AAXCompID_Collection, IID_IAAXCollectionV1, collection);
}

AAX_VCollection::~AAX_VCollection()
{
    // Descriptors and maps first: they hold host objects made within the collection.
    effects.clear();
    propertyMaps.clear();
}

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
    // Each descriptor gets the same shared host. The unique_ptr keeps the object alive until the
    // collection dies, so the returned pointer stays valid even when the vector grows.
    effects.push_back (std::make_unique<AAX_VEffectDescriptor> (host.get()));
    return effects.back().get();
}

AAX_Result AAX_VCollection::AddEffect (const char* effectID, AAX_IEffectDescriptor* descriptor)
{
    IACFUnknown* hostDescriptor = nullptr;
    // Only descriptors made by this collection's NewDescriptor are accepted. A foreign pointer
    // finds no match, leaves hostDescriptor null and gets AAX_ERROR_NULL_OBJECT.
    for (const auto& e : effects)
        if (e.get() == descriptor)
            hostDescriptor = e->GetIUnknown();

    if (! collection || hostDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return collection->AddEffect (effectID, hostDescriptor);
}

#define OXLO_COLLECTION(call) return collection ? collection->call : AAX_ERROR_NULL_OBJECT

AAX_Result AAX_VCollection::SetManufacturerName (const char* n) { OXLO_COLLECTION (SetManufacturerName (n)); }
AAX_Result AAX_VCollection::AddPackageName (const char* n) { OXLO_COLLECTION (AddPackageName (n)); }
AAX_Result AAX_VCollection::SetPackageVersion (uint32_t v) { OXLO_COLLECTION (SetPackageVersion (v)); }

AAX_IPropertyMap* AAX_VCollection::NewPropertyMap() { return AAX_VPropertyMap::CreateInto (host.get(), propertyMaps); }

AAX_Result AAX_VCollection::SetProperties (AAX_IPropertyMap* p) { OXLO_COLLECTION (SetProperties (AAX_HostObjectOf (p))); }

// Returns null rather than the member when the host lacks description support, so callers can test
// the result.
AAX_IDescriptionHost* AAX_VCollection::DescriptionHost() { return descriptionHost.Supported() ? &descriptionHost : nullptr; }
const AAX_IDescriptionHost* AAX_VCollection::DescriptionHost() const { return descriptionHost.Supported() ? &descriptionHost : nullptr; }
IACFUnknown* AAX_VCollection::HostDefinition() const { return descriptionHost.HostDefinition(); }
