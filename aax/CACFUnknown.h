#pragma once

#include "aax/AAX_HostInterfaces.h"
#include <atomic>

/** The reference-counted base of every object the host reaches after
    registration. Its interfaces delegate their unknown operations to the
    outer unknown, which here is always the object's own private unknown; the
    object destroys itself when the last reference is released. Every live
    object is counted, so the module knows when it may be unloaded. */
class CACFUnknown
{
public:
    CACFUnknown();
    virtual ~CACFUnknown();

    CACFUnknown (const CACFUnknown&) = delete;
    CACFUnknown& operator= (const CACFUnknown&) = delete;

    /** Hook after construction; not called within the module. */
    virtual AAX_Result InternalConstruct() { return AAX_SUCCESS; }
    /** Hook before the last release destroys the object. */
    virtual void FinalRelease() {}
    virtual void ReleaseInstance();

    /** Derived classes answer their own interface ids first and fall back to this. */
    virtual AAX_Result InternalQueryInterface (const AAX_Guid& iid, void** out);
    virtual uint32_t InternalAddRef();
    virtual uint32_t InternalRelease();

    IACFUnknown* GetOuterUnknown() const noexcept { return outer; }

    /** Number of ACF objects alive in the module. */
    static int32_t GetActiveObjectCount() noexcept;

private:
    class PrivateUnknown final : public IACFUnknown
    {
    public:
        explicit PrivateUnknown (CACFUnknown& o) : owner (o) {}
        AAX_Result QueryInterface (const AAX_Guid& iid, void** out) override { return owner.InternalQueryInterface (iid, out); }
        uint32_t AddRef() override { return owner.InternalAddRef(); }
        uint32_t Release() override { return owner.InternalRelease(); }

    private:
        CACFUnknown& owner;
    };

    std::atomic<uint32_t> refCount { 0 };
    IACFUnknown* outer;
    PrivateUnknown privateUnknown;
};

/** The unknown operations of a host-visible interface: all forward to the outer unknown. */
#define ACF_DECLARE_STANDARD_UNKNOWN()                                                                             \
    AAX_Result QueryInterface (const AAX_Guid& iid, void** out) override { return GetOuterUnknown()->QueryInterface (iid, out); } \
    uint32_t AddRef() override { return GetOuterUnknown()->AddRef(); }                                              \
    uint32_t Release() override { return GetOuterUnknown()->Release(); }
