/*
 * Declares the effect description interface and its implementation over a host effect-descriptor
 * object. Callers get component descriptors and property maps from the descriptor itself, fill
 * them, and then pass them back through AddComponent, SetProperties or AddMeterDescription. Those
 * objects stay owned by the descriptor throughout. GetIUnknown exposes the host object for handing
 * the whole effect on.
 */
#pragma once

#include "aax/AAX_VComponentDescriptor.h"

/** One effect of the plug-in: names, category, creation callbacks, meters
    and its components. */
class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;
    /** A new component descriptor, owned by this descriptor. */
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    /* Expects a descriptor from NewComponentDescriptor of this same object. */
    virtual AAX_Result AddComponent (AAX_IComponentDescriptor* component) = 0;
    virtual AAX_Result AddName (const char* name) = 0;
    virtual AAX_Result AddCategory (uint32_t category) = 0;
    virtual AAX_Result HostOp7 (void* data) = 0;
    virtual AAX_Result AddProcPtr (void* proc, int32_t procID) = 0;
    /** A new property map, owned by this descriptor; null without a host. */
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result SetProperties (AAX_IPropertyMap* properties) = 0;
    virtual AAX_Result HostOp10 (void* data) = 0;
    virtual AAX_Result AddMeterDescription (AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties) = 0;
    virtual AAX_Result HostOp12 (void* data) = 0;
};

/* Owns every component descriptor and property map it hands out; they are destroyed with it. */
class AAX_VEffectDescriptor : public AAX_IEffectDescriptor
{
public:
    explicit AAX_VEffectDescriptor (IACFUnknown* host);

    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent (AAX_IComponentDescriptor*) override;
    AAX_Result AddName (const char*) override;
    AAX_Result AddCategory (uint32_t) override;
    AAX_Result HostOp7 (void*) override;
    AAX_Result AddProcPtr (void*, int32_t) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetProperties (AAX_IPropertyMap*) override;
    AAX_Result HostOp10 (void*) override;
    AAX_Result AddMeterDescription (AAX_CTypeID, const char*, AAX_IPropertyMap*) override;
    AAX_Result HostOp12 (void*) override;

    /* Null when the host object could not be created. */
    IACFUnknown* GetIUnknown() const noexcept { return first.get(); }

private:
    /* Kept so later component descriptors and property maps are made through the same host. */
    ACFPtr<IACFUnknown> host;
    ACFPtr<AAX_IACFEffectDescriptor> first;
    ACFPtr<AAX_IACFEffectDescriptor_V2> second;
    /* Also searched by AddComponent to find a descriptor's host object. */
    std::vector<std::unique_ptr<AAX_VComponentDescriptor>> components;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> propertyMaps;
};
