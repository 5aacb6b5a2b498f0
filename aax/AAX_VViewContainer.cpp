/*
 * Wraps the host's view container by asking one host object for two interface versions in the
 * constructor. GetType, GetPtr, GetModifiers and HostOp7 to HostOp10 go through the first;
 * HostOp11 to HostOp13 go through the second. Each call gives a fixed answer when its interface
 * was not obtained.
 */
#include "aax/AAX_VViewContainer.h"

AAX_VViewContainer::AAX_VViewContainer (IACFUnknown* view)
{
    // query keeps an interface only when the host returns 0; a null view leaves both members
    // empty.
    first.query (view, IID_IAAXViewContainerV1);
    second.query (view, IID_IAAXViewContainerV2);
}

int32_t AAX_VViewContainer::GetType()
{
    int32_t type = 0;
    // A failed call returns 0 even if the host wrote a type.
    if (first && first->GetType (&type) == AAX_SUCCESS)
        return type;
    return 0;
}

void* AAX_VViewContainer::GetPtr()
{
    void* parent = nullptr;
    if (first && first->GetNativePointer (&parent) == AAX_SUCCESS)
        return parent;
    return nullptr;
}

// With no first interface, HostOp7 reports AAX_SUCCESS while every other call reports
// AAX_ERROR_UNIMPLEMENTED.
#define OXLO_FIRST(missing, call) return first ? first->call : (missing)
#define OXLO_SECOND(call) return second ? second->call : AAX_ERROR_UNIMPLEMENTED

AAX_Result AAX_VViewContainer::GetModifiers (uint32_t* m) { OXLO_FIRST (AAX_ERROR_UNIMPLEMENTED, GetModifiers (m)); }
AAX_Result AAX_VViewContainer::HostOp7 (void* d) { OXLO_FIRST (AAX_SUCCESS, HostOp7 (d)); }
AAX_Result AAX_VViewContainer::HostOp8 (void* d) { OXLO_FIRST (AAX_ERROR_UNIMPLEMENTED, HostOp8 (d)); }
AAX_Result AAX_VViewContainer::HostOp9 (void* d) { OXLO_FIRST (AAX_ERROR_UNIMPLEMENTED, HostOp9 (d)); }
AAX_Result AAX_VViewContainer::HostOp10 (void* d) { OXLO_FIRST (AAX_ERROR_UNIMPLEMENTED, HostOp10 (d)); }
AAX_Result AAX_VViewContainer::HostOp11 (void* d) { OXLO_SECOND (HostOp11 (d)); }
AAX_Result AAX_VViewContainer::HostOp12 (void* d) { OXLO_SECOND (HostOp12 (d)); }
AAX_Result AAX_VViewContainer::HostOp13 (void* d) { OXLO_SECOND (HostOp13 (d)); }
