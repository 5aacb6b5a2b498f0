#pragma once

#include "aax/AAX_VPropertyMap.h"

/** What the host says about one of its features. */
class AAX_IFeatureInfo
{
public:
    virtual ~AAX_IFeatureInfo() = default;
    virtual AAX_Result SupportLevel (int32_t* level) const = 0;
    /** The feature's properties, owned by the caller; null when there are none. */
    virtual std::unique_ptr<AAX_IPropertyMap> AcquireProperties() const = 0;
    virtual const AAX_Guid& ID() const = 0;
};

/** The host's answers about itself at description time. */
class AAX_IDescriptionHost
{
public:
    virtual ~AAX_IDescriptionHost() = default;
    /** Information on a feature, owned by the caller; null when the host has none. */
    virtual std::unique_ptr<AAX_IFeatureInfo> AcquireFeatureProperties (const AAX_Guid& feature) const = 0;
};

class AAX_VFeatureInfo : public AAX_IFeatureInfo
{
public:
    AAX_VFeatureInfo (IACFUnknown* hostFeature, const AAX_Guid& feature);

    AAX_Result SupportLevel (int32_t*) const override;
    std::unique_ptr<AAX_IPropertyMap> AcquireProperties() const override;
    const AAX_Guid& ID() const override { return featureID; }

private:
    AAX_Guid featureID;
    ACFPtr<AAX_IACFFeatureInfo> info;
};

class AAX_VDescriptionHost : public AAX_IDescriptionHost
{
public:
    explicit AAX_VDescriptionHost (IACFUnknown* host);

    std::unique_ptr<AAX_IFeatureInfo> AcquireFeatureProperties (const AAX_Guid& feature) const override;

    bool Supported() const noexcept { return static_cast<bool> (descriptionHost); }
    IACFUnknown* HostDefinition() const noexcept { return hostDefinition.get(); }

private:
    ACFPtr<AAX_IACFDescriptionHost> descriptionHost;
    ACFPtr<AAX_IACFHostDefinition> hostDefinition;
};
