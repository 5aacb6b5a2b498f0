#pragma once

#include "aax/ACFPtr.h"

/** The host's native parent view for the plug-in's GUI. */
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;
    virtual int32_t GetType() = 0;
    virtual void* GetPtr() = 0;
    virtual AAX_Result GetModifiers (uint32_t* modifiers) = 0;
    virtual AAX_Result HostOp7 (void* data) = 0;
    virtual AAX_Result HostOp8 (void* data) = 0;
    virtual AAX_Result HostOp9 (void* data) = 0;
    virtual AAX_Result HostOp10 (void* data) = 0;
    virtual AAX_Result HostOp11 (void* data) = 0;
    virtual AAX_Result HostOp12 (void* data) = 0;
    virtual AAX_Result HostOp13 (void* data) = 0;
};

class AAX_VViewContainer : public AAX_IViewContainer
{
public:
    explicit AAX_VViewContainer (IACFUnknown* view);

    /** The view type; 0 when the host's answer is missing or fails. */
    int32_t GetType() override;
    /** The native parent view; null when missing or failing. */
    void* GetPtr() override;
    AAX_Result GetModifiers (uint32_t*) override;
    AAX_Result HostOp7 (void*) override;
    AAX_Result HostOp8 (void*) override;
    AAX_Result HostOp9 (void*) override;
    AAX_Result HostOp10 (void*) override;
    AAX_Result HostOp11 (void*) override;
    AAX_Result HostOp12 (void*) override;
    AAX_Result HostOp13 (void*) override;

private:
    ACFPtr<AAX_IACFViewContainer> first;
    ACFPtr<AAX_IACFViewContainer_V2> second;
};
