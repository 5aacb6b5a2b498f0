/*
 * Builds one effect's description through a host effect-descriptor object made by the host's
 * factory, with the second version queried from that object. Component descriptors and property
 * maps made here live in owning vectors for the descriptor's lifetime, so the raw pointers handed
 * out stay valid. When they are passed back, each is turned into its host object before the call
 * reaches the host.
 */
#include "aax/AAX_VEffectDescriptor.h"
#include "aax/AAX_VDescriptionSupport.h"

AAX_VEffectDescriptor::AAX_VEffectDescriptor (IACFUnknown* hostUnknown)
{
    host.share (hostUnknown);
    // May throw ACFNullAnswer through AAX_QueryFactory when the host claims a factory but returns
    // none.
    AAX_CreateHostObject (hostUnknown, AAXCompID_EffectDescriptor, IID_IAAXEffectDescriptorV1, first);
    if (first)
        second.query (first.get(), IID_IAAXEffectDescriptorV2);
}

#define OXLO_FIRST(call) return first ? first->call : AAX_ERROR_NULL_OBJECT

AAX_IComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
    // The vector holds unique_ptrs, so growth moves only the owners and earlier returned pointers
    // stay valid.
    components.push_back (std::make_unique<AAX_VComponentDescriptor> (host.get()));
    return components.back().get();
}

AAX_Result AAX_VEffectDescriptor::AddComponent (AAX_IComponentDescriptor* component)
{
    // Only descriptors made here can be handed on: their host object is known.
    IACFUnknown* hostComponent = nullptr;
    // A descriptor not made by this object leaves hostComponent null, and the host is then called
    // with null.
    for (const auto& c : components)
        if (c.get() == component)
            hostComponent = c->GetIUnknown();
    OXLO_FIRST (AddComponent (hostComponent));
}

AAX_Result AAX_VEffectDescriptor::AddName (const char* n) { OXLO_FIRST (AddName (n)); }
AAX_Result AAX_VEffectDescriptor::AddCategory (uint32_t c) { OXLO_FIRST (AddCategory (c)); }
AAX_Result AAX_VEffectDescriptor::HostOp7 (void* d) { OXLO_FIRST (HostOp7 (d)); }
AAX_Result AAX_VEffectDescriptor::AddProcPtr (void* p, int32_t id) { OXLO_FIRST (AddProcPtr (p, id)); }

// Null when no host map could be made; otherwise owned by propertyMaps.
AAX_IPropertyMap* AAX_VEffectDescriptor::NewPropertyMap() { return AAX_VPropertyMap::CreateInto (host.get(), propertyMaps); }

AAX_Result AAX_VEffectDescriptor::SetProperties (AAX_IPropertyMap* p) { OXLO_FIRST (SetProperties (AAX_HostObjectOf (p))); }
AAX_Result AAX_VEffectDescriptor::HostOp10 (void* d) { OXLO_FIRST (HostOp10 (d)); }

AAX_Result AAX_VEffectDescriptor::AddMeterDescription (AAX_CTypeID id, const char* name, AAX_IPropertyMap* p)
{
    OXLO_FIRST (AddMeterDescription (id, name, AAX_HostObjectOf (p)));
}

// Needs the second version; hosts without it return AAX_ERROR_UNIMPLEMENTED.
AAX_Result AAX_VEffectDescriptor::HostOp12 (void* d) { return second ? second->HostOp12 (d) : AAX_ERROR_UNIMPLEMENTED; }
