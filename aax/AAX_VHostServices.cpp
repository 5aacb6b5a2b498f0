/*
 * Keeps a module-wide pointer to the host services in an atomic with release stores and acquire
 * loads, so a thread that sees the pointer also sees the object it points to fully built. Each
 * service call tests its own interface pointer, which createThrough filled through the host's
 * factory.
 */
#include "aax/AAX_VHostServices.h"
#include <atomic>

namespace
{
std::atomic<AAX_VHostServices*> globalHostServices { nullptr };
}

AAX_VHostServices* AAX_VHostServices::Global() noexcept { return globalHostServices.load (std::memory_order_acquire); }
void AAX_VHostServices::SetGlobal (AAX_VHostServices* s) noexcept { globalHostServices.store (s, std::memory_order_release); }

void AAX_VHostServices::createThrough (IACFComponentFactory& factory)
{
    factory.CreateComponent (AAXCompID_HostServices, nullptr, IID_IAAXHostServicesV1, first.receive());
    factory.CreateComponent (AAXCompID_HostServices, nullptr, IID_IAAXHostServicesV2, second.receive());
}

// The first version is treated as required (NULL_OBJECT) and the second as optional
// (UNIMPLEMENTED).
AAX_Result AAX_VHostServices::HostOp4 (void* d) { return first ? first->HostOp4 (d) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VHostServices::Trace (int32_t p, const char* t) { return first ? first->Trace (p, t) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VHostServices::HostOp6 (void* d) { return second ? second->HostOp6 (d) : AAX_ERROR_UNIMPLEMENTED; }
