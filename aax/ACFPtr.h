#pragma once

#include "aax/AAX_HostInterfaces.h"
#include <utility>

/** One counted reference to a host interface, released when the holder goes
    away, so that a constructor that throws part-way releases what its
    members already hold. */
template <class Interface>
class ACFPtr
{
public:
    ACFPtr() = default;
    ~ACFPtr() { reset(); }

    ACFPtr (const ACFPtr&) = delete;
    ACFPtr& operator= (const ACFPtr&) = delete;
    ACFPtr (ACFPtr&& other) noexcept : ptr (std::exchange (other.ptr, nullptr)) {}
    ACFPtr& operator= (ACFPtr&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            ptr = std::exchange (other.ptr, nullptr);
        }
        return *this;
    }

    Interface* get() const noexcept { return ptr; }
    Interface* operator->() const noexcept { return ptr; }
    explicit operator bool() const noexcept { return ptr != nullptr; }

    void reset() noexcept
    {
        if (auto* old = std::exchange (ptr, nullptr))
            old->Release();
    }

    /** Takes over a reference that the caller already counted. */
    void adopt (Interface* counted) noexcept
    {
        reset();
        ptr = counted;
    }

    /** Adds a reference of its own to the object. */
    void share (Interface* object) noexcept
    {
        if (object != nullptr)
            object->AddRef();
        adopt (object);
    }

    /** Asks an object for an interface; keeps it only on success (result 0,
        or any non-negative result when acceptNonNegative is set). */
    AAX_Result query (IACFUnknown* from, const AAX_Guid& iid, bool acceptNonNegative = false)
    {
        reset();
        if (from == nullptr)
            return ACF_E_POINTER;

        void* answer = nullptr;
        const auto result = from->QueryInterface (iid, &answer);
        const bool ok = acceptNonNegative ? result >= 0 : result == 0;
        if (ok)
            ptr = static_cast<Interface*> (answer);
        return ok && ptr == nullptr ? ACF_E_NOINTERFACE : result;
    }

    /** The slot a create-component call writes its counted reference into. */
    void** receive() noexcept
    {
        reset();
        return reinterpret_cast<void**> (&ptr);
    }

private:
    Interface* ptr = nullptr;
};
