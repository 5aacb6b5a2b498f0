/*
 * Answers description-time questions about host features. AAX_VDescriptionHost asks the host for
 * one feature's info object and wraps it in AAX_VFeatureInfo. That object can in turn hand out the
 * feature's property map through AAX_VPropertyMap::Acquire. A missing interface, a failing call or
 * a null answer each yields null.
 */
#include "aax/AAX_VDescriptionHost.h"

AAX_VFeatureInfo::AAX_VFeatureInfo (IACFUnknown* hostFeature, const AAX_Guid& feature) : featureID (feature)
{
    info.query (hostFeature, IID_IAAXFeatureInfoV1);
}

AAX_Result AAX_VFeatureInfo::SupportLevel (int32_t* level) const
{
    return info ? info->SupportLevel (level) : AAX_ERROR_NULL_OBJECT;
}

std::unique_ptr<AAX_IPropertyMap> AAX_VFeatureInfo::AcquireProperties() const
{
    if (! info)
        return nullptr;

    ACFPtr<IACFUnknown> hostMap;
    IACFUnknown* answer = nullptr;
    // Success with a null answer is treated as failure as well.
    if (info->AcquireProperties (&answer) != AAX_SUCCESS || answer == nullptr)
        return nullptr;
    hostMap.adopt (answer);
    return AAX_VPropertyMap::Acquire (hostMap.get());
}

AAX_VDescriptionHost::AAX_VDescriptionHost (IACFUnknown* host)
{
    descriptionHost.query (host, IID_IAAXDescriptionHostV1);
    // Only stored for HostDefinition(); nothing here calls through it.
    hostDefinition.query (host, IID_IAAXHostDefinition);
}

std::unique_ptr<AAX_IFeatureInfo> AAX_VDescriptionHost::AcquireFeatureProperties (const AAX_Guid& feature) const
{
    if (! descriptionHost)
        return nullptr;

    IACFUnknown* answer = nullptr;
    if (descriptionHost->AcquireFeatureProperties (feature, &answer) != AAX_SUCCESS || answer == nullptr)
        return nullptr;

    ACFPtr<IACFUnknown> hostFeature;
    hostFeature.adopt (answer);
    return std::make_unique<AAX_VFeatureInfo> (hostFeature.get(), feature);
}
