#pragma once

#include "aax/ACFPtr.h"

/** Thrown when a host answers a query with success but no object; caught
    by the entry points as an unknown failure. */
struct ACFNullAnswer
{
    AAX_Result code = ACF_E_POINTER;
};

/** The component factory of a host unknown, or null when it has none.
    Throws ACFNullAnswer when the host claims success without an object. */
ACFPtr<IACFComponentFactory> AAX_QueryFactory (IACFUnknown* host);

/** Creates a host object of the class through the host's factory and asks
    it for the interface; leaves out null on any failure. */
template <class Interface>
void AAX_CreateHostObject (IACFUnknown* host, const AAX_Guid& classID, const AAX_Guid& iid, ACFPtr<Interface>& out)
{
    if (host == nullptr)
        return;
    if (auto factory = AAX_QueryFactory (host))
        if (factory->CreateComponent (classID, nullptr, iid, out.receive()) != AAX_SUCCESS)
            out.reset();
}
