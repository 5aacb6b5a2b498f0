/*
 * Declares the component descriptor interface, which covers audio ports, context fields, meters,
 * property maps and processing callbacks. Also declares its wrapper over up to three versions of
 * the host's interface. AAX_HostObjectOf turns a plug-in property map into the host object that
 * the forwarding calls pass on.
 */
#pragma once

#include "aax/AAX_VPropertyMap.h"
#include <vector>

/** One processing component of an effect (one channel layout): its context
    fields (ports) and processing callbacks. */
class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;
    virtual AAX_Result AddAudioIn (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddSampleRate (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t packetSize) = 0;
    virtual AAX_Result AddPrivateData (AAX_CFieldIndex field, int32_t size) = 0;
    /* meterIDs points to count ids. */
    virtual AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t count) = 0;
    virtual AAX_Result HostOp12 (void* data) = 0;
    virtual AAX_Result HostOp13 (void* data) = 0;
    virtual AAX_Result HostOp14 (void* data) = 0;
    virtual AAX_Result HostOp20 (void* data) = 0;
    virtual AAX_Result HostOp15 (void* data) = 0;
    virtual AAX_Result HostOp19 (void* data) = 0;
    virtual AAX_Result HostOp16 (void* data) = 0;
    virtual AAX_Result HostOp5 (void* data) = 0;
    /** A new property map, owned by this descriptor; null without a host. */
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    /** A copy of the map's properties 10 to 401, owned by this descriptor. */
    virtual AAX_IPropertyMap* DuplicatePropertyMap (AAX_IPropertyMap* map) = 0;
    /* The native form takes function pointers, while the TI form takes names of functions in a
       DLL; each returns the host's new id through outID. */
    virtual AAX_Result AddProcessProc_Native (AAX_ProcessProc process, AAX_IPropertyMap* properties, AAX_InitProc init,
                                              void* background, int32_t* outID) = 0;
    virtual AAX_Result AddProcessProc_TI (const char* dllName, const char* processName, AAX_IPropertyMap* properties,
                                          const char* initName, const char* backgroundName, int32_t* outID) = 0;
    /** Registers the callbacks named in the map's properties; fills outIDs
        (when given) with the new ids and a closing 0. */
    virtual AAX_Result AddProcessProcs (AAX_IPropertyMap* properties, int32_t* outIDs, int32_t capacity) = 0;
};

class AAX_VComponentDescriptor : public AAX_IComponentDescriptor
{
public:
    explicit AAX_VComponentDescriptor (IACFUnknown* host);

    AAX_Result AddAudioIn (AAX_CFieldIndex) override;
    AAX_Result AddAudioOut (AAX_CFieldIndex) override;
    AAX_Result AddAudioBufferLength (AAX_CFieldIndex) override;
    AAX_Result AddSampleRate (AAX_CFieldIndex) override;
    AAX_Result AddDataInPort (AAX_CFieldIndex, uint32_t) override;
    AAX_Result AddPrivateData (AAX_CFieldIndex, int32_t) override;
    AAX_Result AddMeters (AAX_CFieldIndex, const AAX_CTypeID*, uint32_t) override;
    AAX_Result HostOp12 (void*) override;
    AAX_Result HostOp13 (void*) override;
    AAX_Result HostOp14 (void*) override;
    AAX_Result HostOp20 (void*) override;
    AAX_Result HostOp15 (void*) override;
    AAX_Result HostOp19 (void*) override;
    AAX_Result HostOp16 (void*) override;
    AAX_Result HostOp5 (void*) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_IPropertyMap* DuplicatePropertyMap (AAX_IPropertyMap*) override;
    AAX_Result AddProcessProc_Native (AAX_ProcessProc, AAX_IPropertyMap*, AAX_InitProc, void*, int32_t*) override;
    AAX_Result AddProcessProc_TI (const char*, const char*, AAX_IPropertyMap*, const char*, const char*, int32_t*) override;
    AAX_Result AddProcessProcs (AAX_IPropertyMap*, int32_t*, int32_t) override;

    /* Returns first, so it is null when the host object could not be created. */
    IACFUnknown* GetIUnknown() const noexcept { return first.get(); }

private:
    /* Fallback for AddProcessProcs on hosts without the V3 interface; it expects first to exist. */
    AAX_Result registerByHand (AAX_IPropertyMap& properties, int32_t* outIDs, int32_t capacity);

    ACFPtr<IACFUnknown> host;
    /* first is required by nearly every method; second and third are optional and stay null on
       hosts that lack them. */
    ACFPtr<AAX_IACFComponentDescriptor> first;
    ACFPtr<AAX_IACFComponentDescriptor_V2> second;
    ACFPtr<AAX_IACFComponentDescriptor_V3> third;
    /* Owns each map returned by NewPropertyMap and DuplicatePropertyMap, so those pointers stay
       valid while the descriptor lives. */
    std::vector<std::unique_ptr<AAX_VPropertyMap>> propertyMaps;
};

/** The host object of a wrapped map, or null. */
inline IACFUnknown* AAX_HostObjectOf (const AAX_IPropertyMap* map) { return map != nullptr ? map->GetIUnknown() : nullptr; }
