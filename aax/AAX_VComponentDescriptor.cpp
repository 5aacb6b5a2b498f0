/*
 * Implements the component descriptor wrapper. The constructor creates the host object (first)
 * and, only if that worked, queries it for the V2 and V3 interfaces (second, third). Most methods
 * forward to first, and HostOp20 needs second. AddProcessProcs prefers third; without it, the
 * wrapper registers the native and TI callbacks itself from the map's pointer properties through
 * AddProcessProc_Native and AddProcessProc_TI. Property maps made here are owned by the
 * descriptor.
 */
#include "aax/AAX_VComponentDescriptor.h"
#include "aax/AAX_Exception.h"
#include "aax/AAX_VDescriptionSupport.h"

AAX_VComponentDescriptor::AAX_VComponentDescriptor (IACFUnknown* hostUnknown)
{
    host.share (hostUnknown);
    AAX_CreateHostObject (hostUnknown, AAXCompID_ComponentDescriptor, IID_IAAXComponentDescriptorV1, first);
    if (first)
    {
        // Both interfaces are queried from first, not from the host, so they stay null when
        // creation failed, and later calls fall back on their null checks.
        second.query (first.get(), IID_IAAXComponentDescriptorV2);
        third.query (first.get(), IID_IAAXComponentDescriptorV3);
    }
}

#define OXLO_FIRST(call) return first ? first->call : AAX_ERROR_NULL_OBJECT

AAX_Result AAX_VComponentDescriptor::AddAudioIn (AAX_CFieldIndex f) { OXLO_FIRST (AddAudioIn (f)); }
AAX_Result AAX_VComponentDescriptor::AddAudioOut (AAX_CFieldIndex f) { OXLO_FIRST (AddAudioOut (f)); }
AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength (AAX_CFieldIndex f) { OXLO_FIRST (AddAudioBufferLength (f)); }
AAX_Result AAX_VComponentDescriptor::AddSampleRate (AAX_CFieldIndex f) { OXLO_FIRST (AddSampleRate (f)); }
AAX_Result AAX_VComponentDescriptor::AddDataInPort (AAX_CFieldIndex f, uint32_t s) { OXLO_FIRST (AddDataInPort (f, s)); }
AAX_Result AAX_VComponentDescriptor::AddPrivateData (AAX_CFieldIndex f, int32_t s) { OXLO_FIRST (AddPrivateData (f, s)); }
AAX_Result AAX_VComponentDescriptor::AddMeters (AAX_CFieldIndex f, const AAX_CTypeID* ids, uint32_t n) { OXLO_FIRST (AddMeters (f, ids, n)); }
AAX_Result AAX_VComponentDescriptor::HostOp12 (void* d) { OXLO_FIRST (HostOp12 (d)); }
AAX_Result AAX_VComponentDescriptor::HostOp13 (void* d) { OXLO_FIRST (HostOp13 (d)); }
AAX_Result AAX_VComponentDescriptor::HostOp14 (void* d) { OXLO_FIRST (HostOp14 (d)); }
// A missing V2 interface means the host lacks this call, hence AAX_ERROR_UNIMPLEMENTED rather than
// the null-object error.
AAX_Result AAX_VComponentDescriptor::HostOp20 (void* d) { return second ? second->HostOp20 (d) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VComponentDescriptor::HostOp15 (void* d) { OXLO_FIRST (HostOp15 (d)); }
AAX_Result AAX_VComponentDescriptor::HostOp19 (void* d) { OXLO_FIRST (HostOp19 (d)); }
AAX_Result AAX_VComponentDescriptor::HostOp16 (void* d) { OXLO_FIRST (HostOp16 (d)); }
AAX_Result AAX_VComponentDescriptor::HostOp5 (void* d) { OXLO_FIRST (HostOp5 (d)); }

AAX_IPropertyMap* AAX_VComponentDescriptor::NewPropertyMap() { return AAX_VPropertyMap::CreateInto (host.get(), propertyMaps); }

AAX_IPropertyMap* AAX_VComponentDescriptor::DuplicatePropertyMap (AAX_IPropertyMap* source)
{
    // The copy is made even for a null source, which therefore yields an empty map; null comes
    // back only when NewPropertyMap itself gives null.
    auto* copy = NewPropertyMap();
    if (copy == nullptr || source == nullptr)
        return copy;

    // Scans ids 10 to 401 inclusive. A present id is copied as an integer, otherwise as a pointer,
    // so an id that answers both ways keeps only its integer value. Ids outside the range are not
    // copied.
    for (AAX_EProperty id = 10; id <= 401; ++id)
    {
        AAX_CPropertyValue value = 0;
        const void* pointer = nullptr;
        if (source->GetProperty (id, &value))
            copy->AddProperty (id, value);
        else if (source->GetPointerProperty (id, &pointer))
            copy->AddPointerProperty (id, pointer);
    }
    return copy;
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc_Native (AAX_ProcessProc process, AAX_IPropertyMap* properties,
                                                            AAX_InitProc init, void* background, int32_t* outID)
{
    // AAX_HostObjectOf unwraps the plug-in map; a null map goes on as a null host object.
    OXLO_FIRST (AddProcessProc_Native (process, AAX_HostObjectOf (properties), init, background, outID));
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc_TI (const char* dll, const char* process, AAX_IPropertyMap* properties,
                                                        const char* init, const char* background, int32_t* outID)
{
    OXLO_FIRST (AddProcessProc_TI (dll, process, AAX_HostObjectOf (properties), init, background, outID));
}

AAX_Result AAX_VComponentDescriptor::AddProcessProcs (AAX_IPropertyMap* properties, int32_t* outIDs, int32_t capacity)
{
    // A V3 host registers everything itself. The by-hand path runs only without V3, and it needs
    // first and a non-null map.
    if (third)
        return third->AddProcessProcs (AAX_HostObjectOf (properties), outIDs, capacity);
    if (first && properties != nullptr)
        return registerByHand (*properties, outIDs, capacity);
    return AAX_ERROR_NULL_OBJECT;
}

namespace
{
// Reads a pointer property and casts it to the callback or string type. A missing value comes back
// as null and is traced only when a name is given, so optional callbacks stay silent.
template <typename T>
T pointerProperty (const AAX_IPropertyMap& map, AAX_EProperty id, const char* missingTrace)
{
    const void* value = nullptr;
    if (! map.GetPointerProperty (id, &value) && missingTrace != nullptr)
        AAX_Trace (AAX_eTracePriorityHost_High, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for %s", missingTrace);
    return reinterpret_cast<T> (const_cast<void*> (value));
}
} // namespace

AAX_Result AAX_VComponentDescriptor::registerByHand (AAX_IPropertyMap& properties, int32_t* outIDs, int32_t capacity)
{
    AAX_CPropertyValue unused = 0;
    // Only whether these ids are present decides the path; their values are ignored. Native and
    // AudioSuite share one native registration.
    const bool native = properties.GetProperty (AAX_eProperty_PlugInID_Native, &unused) != 0;
    const bool audioSuite = properties.GetProperty (AAX_eProperty_PlugInID_AudioSuite, &unused) != 0;
    const bool dsp = properties.GetProperty (AAX_eProperty_PlugInID_TI, &unused) != 0;
    std::vector<int32_t> ids;

    if (native || audioSuite)
    {
        const auto process = pointerProperty<AAX_ProcessProc> (properties, AAX_eProperty_NativeProcessProc, "AAX_eProperty_NativeProcessProc");
        const auto init = pointerProperty<AAX_InitProc> (properties, AAX_eProperty_NativeInstanceInitProc, nullptr);
        const auto background = pointerProperty<void*> (properties, AAX_eProperty_NativeBackgroundProc, nullptr);

        // When the map carries AAX_eProperty_NotForManualRegistration, a copy without it is
        // registered instead. If the copy or the removal fails, the original map is used
        // unchanged.
        AAX_IPropertyMap* chosen = &properties;
        if (properties.GetProperty (AAX_eProperty_NotForManualRegistration, &unused))
            if (auto* copy = DuplicatePropertyMap (&properties))
                if (copy->RemoveProperty (AAX_eProperty_NotForManualRegistration) == AAX_SUCCESS)
                    chosen = copy;

        int32_t id = 0;
        // A failed registration returns at once, and ids of callbacks already registered are then
        // not reported.
        if (const auto result = AddProcessProc_Native (process, chosen, init, background, &id); result != AAX_SUCCESS)
            return result;
        ids.push_back (id);
    }

    if (dsp)
    {
        const auto dll = pointerProperty<const char*> (properties, AAX_eProperty_TIDLLFileName, "AAX_eProperty_TIDLLFileName");
        const auto process = pointerProperty<const char*> (properties, AAX_eProperty_TIProcessProc, "AAX_eProperty_TIProcessProc");
        const auto init = pointerProperty<const char*> (properties, AAX_eProperty_TIInstanceInitProc, nullptr);
        const auto background = pointerProperty<const char*> (properties, AAX_eProperty_TIBackgroundProc, nullptr);

        int32_t id = 0;
        // The TI call gets the original map, not the copy made for the native path.
        if (const auto result = AddProcessProc_TI (dll, process, &properties, init, background, &id); result != AAX_SUCCESS)
            return result;
        ids.push_back (id);
    }

    if (outIDs != nullptr)
    {
        // The ids plus the closing 0 must fit. One id needs a capacity of at least 2, two ids at
        // least 3, and no ids at least 1. For example, capacity 2 with both paths returns
        // AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW after both callbacks are already registered.
        if (static_cast<int32_t> (ids.size()) >= capacity)
            return AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;
        for (size_t i = 0; i < ids.size(); ++i)
            outIDs[i] = ids[i];
        outIDs[ids.size()] = 0;
    }
    return AAX_SUCCESS;
}
