/*
 * Implements CACFUnknown's reference counting, interface lookup and self-destruction, and keeps a
 * module-wide atomic count of live objects.
 */
#include "aax/CACFUnknown.h"

namespace
{
std::atomic<int32_t> activeObjects { 0 };
}

int32_t CACFUnknown::GetActiveObjectCount() noexcept { return activeObjects.load(); }

// The count starts at 0, so whoever creates the object must add the first reference.
CACFUnknown::CACFUnknown() : outer (&privateUnknown), privateUnknown (*this) { ++activeObjects; }

CACFUnknown::~CACFUnknown() { --activeObjects; }

void CACFUnknown::ReleaseInstance() { delete this; }

AAX_Result CACFUnknown::InternalQueryInterface (const AAX_Guid& iid, void** out)
{
    if (out == nullptr)
        return ACF_E_POINTER;

    *out = nullptr;
    if (iid == IID_IACFUnknown)
    {
        *out = static_cast<IACFUnknown*> (&privateUnknown);
        // The caller receives a counted reference it must release.
        privateUnknown.AddRef();
        return ACF_OK;
    }
    return ACF_E_NOINTERFACE;
}

uint32_t CACFUnknown::InternalAddRef() { return ++refCount; }

uint32_t CACFUnknown::InternalRelease()
{
    // The decremented count is kept in a local because the object may be deleted before the
    // return.
    const auto count = --refCount;
    if (count == 0)
    {
        FinalRelease();
        ReleaseInstance();
    }
    return count;
}
