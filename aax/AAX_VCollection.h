#pragma once

#include "aax/AAX_VDescriptionHost.h"
#include "aax/AAX_VEffectDescriptor.h"

/** The whole description of the plug-in handed to the host at registration. */
class AAX_ICollection
{
public:
    virtual ~AAX_ICollection() = default;
    /** A new effect descriptor, owned by the collection. */
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    virtual AAX_Result AddEffect (const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
    virtual AAX_Result SetManufacturerName (const char* name) = 0;
    virtual AAX_Result AddPackageName (const char* name) = 0;
    virtual AAX_Result SetPackageVersion (uint32_t version) = 0;
    /** A new property map, owned by the collection; null without a host. */
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result SetProperties (AAX_IPropertyMap* properties) = 0;
    /** The host's description services; null when the host offers none. */
    virtual AAX_IDescriptionHost* DescriptionHost() = 0;
    virtual const AAX_IDescriptionHost* DescriptionHost() const = 0;
    /** The host's definition object (no reference added). */
    virtual IACFUnknown* HostDefinition() const = 0;
};

class AAX_VCollection : public AAX_ICollection
{
public:
    explicit AAX_VCollection (IACFUnknown* host);
    ~AAX_VCollection() override;

    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect (const char*, AAX_IEffectDescriptor*) override;
    AAX_Result SetManufacturerName (const char*) override;
    AAX_Result AddPackageName (const char*) override;
    AAX_Result SetPackageVersion (uint32_t) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetProperties (AAX_IPropertyMap*) override;
    AAX_IDescriptionHost* DescriptionHost() override;
    const AAX_IDescriptionHost* DescriptionHost() const override;
    IACFUnknown* HostDefinition() const override;

    /** The host's collection object (no reference added), queried for the plug-in definition. */
    IACFUnknown* GetIUnknown() const noexcept { return collection.get(); }

private:
    ACFPtr<IACFUnknown> host;
    ACFPtr<AAX_IACFCollection> collection;
    AAX_VDescriptionHost descriptionHost;
    std::vector<std::unique_ptr<AAX_VEffectDescriptor>> effects;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> propertyMaps;
};
