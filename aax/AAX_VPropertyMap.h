#pragma once

#include "aax/ACFPtr.h"
#include <map>
#include <memory>
#include <vector>

/** Properties (32-bit values and pointers by id) of an effect, a component
    or a processing callback. */
class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;
    virtual AAX_CBoolean GetProperty (AAX_EProperty id, AAX_CPropertyValue* value) const = 0;
    virtual AAX_CBoolean GetPointerProperty (AAX_EProperty id, const void** value) const = 0;
    virtual AAX_Result AddProperty (AAX_EProperty id, AAX_CPropertyValue value) = 0;
    /** A text property (a file or routine name), stored as its pointer. */
    virtual AAX_Result AddPointerProperty (AAX_EProperty id, const char* text) = 0;
    virtual AAX_Result AddPointerProperty (AAX_EProperty id, const void* value) = 0;
    virtual AAX_Result RemoveProperty (AAX_EProperty id) = 0;
    virtual AAX_Result HostOp7 (void* data) = 0;
    virtual AAX_CBoolean HostOp8 (void* data) const = 0;
    /** The host object to hand to the host: its latest interface. */
    virtual IACFUnknown* GetIUnknown() const = 0;
};

class AAX_VPropertyMap : public AAX_IPropertyMap
{
public:
    /** A new host property map made through the factory of the host unknown;
        null when the host unknown is null or has no factory. */
    static std::unique_ptr<AAX_VPropertyMap> Create (IACFUnknown* host);
    /** Create(), kept in the owner's list; null when no map could be made. */
    static AAX_VPropertyMap* CreateInto (IACFUnknown* host, std::vector<std::unique_ptr<AAX_VPropertyMap>>& owner);
    /** A wrapper over a map the host handed out (a feature's properties). */
    static std::unique_ptr<AAX_VPropertyMap> Acquire (IACFUnknown* hostMap);

    AAX_CBoolean GetProperty (AAX_EProperty, AAX_CPropertyValue*) const override;
    AAX_CBoolean GetPointerProperty (AAX_EProperty, const void**) const override;
    AAX_Result AddProperty (AAX_EProperty, AAX_CPropertyValue) override;
    AAX_Result AddPointerProperty (AAX_EProperty, const char*) override;
    AAX_Result AddPointerProperty (AAX_EProperty, const void*) override;
    AAX_Result RemoveProperty (AAX_EProperty) override;
    AAX_Result HostOp7 (void*) override;
    AAX_CBoolean HostOp8 (void*) const override;
    IACFUnknown* GetIUnknown() const override;

    /** Ids whose pointer values the map keeps itself when the host's map cannot take pointers. */
    static bool IsLocallyStoredPointer (AAX_EProperty id);

private:
    AAX_VPropertyMap() = default;
    void queryLaterVersions (IACFUnknown* from);

    ACFPtr<AAX_IACFPropertyMap> first;
    ACFPtr<AAX_IACFPropertyMap_V2> second;
    ACFPtr<AAX_IACFPropertyMap_V3> third;
    ACFPtr<AAX_IACFDescriptionHost> descriptionHost;
    std::map<AAX_EProperty, const void*> localPointers;
};
