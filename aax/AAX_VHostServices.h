#pragma once

#include "aax/ACFPtr.h"

class AAX_IHostServices
{
public:
    virtual ~AAX_IHostServices() = default;
    virtual AAX_Result HostOp4 (void* data) = 0;
    virtual AAX_Result Trace (int32_t priority, const char* text) = 0;
    virtual AAX_Result HostOp6 (void* data) = 0;
};

/** The host's services (trace output); one per module, from start-up to shut-down. */
class AAX_VHostServices : public AAX_IHostServices
{
public:
    AAX_VHostServices() = default;
    AAX_Result HostOp4 (void* data) override;
    AAX_Result Trace (int32_t priority, const char* text) override;
    AAX_Result HostOp6 (void* data) override;

    /** Fills both interfaces through the host's component factory; results ignored. */
    void createThrough (IACFComponentFactory& factory);

    /** The module's host services, or null outside start-up and shut-down. */
    static AAX_VHostServices* Global() noexcept;
    static void SetGlobal (AAX_VHostServices* services) noexcept;

private:
    ACFPtr<AAX_IACFHostServices> first;
    ACFPtr<AAX_IACFHostServices_V2> second;
};
