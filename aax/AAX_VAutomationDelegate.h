/*
 * Declares the automation interface the plug-in calls to register parameters and to post touch,
 * release and value requests, and a wrapper that implements it over a host ACF interface held in
 * an ACFPtr.
 */
#pragma once

#include "aax/ACFPtr.h"

/** The host's automation: parameter registration, touch and value requests. */
class AAX_IAutomationDelegate
{
public:
    virtual ~AAX_IAutomationDelegate() = default;
    virtual AAX_Result RegisterParameter (AAX_CParamID id) = 0;
    virtual AAX_Result UnregisterParameter (AAX_CParamID id) = 0;
    /* The value is passed in normalised form, the same double range that AAX_IParameter works in. */
    virtual AAX_Result PostSetValueRequest (AAX_CParamID id, double normalised) const = 0;
    virtual AAX_Result PostCurrentValue (AAX_CParamID id, double normalised) const = 0;
    virtual AAX_Result PostTouchRequest (AAX_CParamID id) = 0;
    virtual AAX_Result PostReleaseRequest (AAX_CParamID id) = 0;
    virtual AAX_Result HostOp10 (void* data) = 0;
};

class AAX_VAutomationDelegate : public AAX_IAutomationDelegate
{
public:
    /** Asks the controller unknown (which may be null) for the automation interface. */
    explicit AAX_VAutomationDelegate (IACFUnknown* controller);

    AAX_Result RegisterParameter (AAX_CParamID) override;
    AAX_Result UnregisterParameter (AAX_CParamID) override;
    AAX_Result PostSetValueRequest (AAX_CParamID, double) const override;
    AAX_Result PostCurrentValue (AAX_CParamID, double) const override;
    AAX_Result PostTouchRequest (AAX_CParamID) override;
    AAX_Result PostReleaseRequest (AAX_CParamID) override;
    AAX_Result HostOp10 (void*) override;

private:
    /* Null when the controller did not offer IID_IAAXAutomationDelegateV1; each method checks it
       before use. */
    ACFPtr<AAX_IACFAutomationDelegate> first;
};
