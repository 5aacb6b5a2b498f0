/*
 * Declares the page-table interface handed out by the controller and its wrapper over a host page
 * table. The wrapper owns one host interface queried once. A wrapper over a failed or missing copy
 * is still a valid object: IsSupported() reports false and every call returns an error.
 */
#pragma once

#include "aax/ACFPtr.h"

/** One of the host's page tables (control surface layouts). */
class AAX_IPageTable
{
public:
    virtual ~AAX_IPageTable() = default;
    virtual AAX_Result HostOp4 (void* data) = 0;
    virtual AAX_Result HostOp5 (void* data) = 0;
    virtual AAX_Result HostOp6 (void* data) = 0;
    virtual AAX_Result HostOp7 (void* data) = 0;
    virtual AAX_Result HostOp8 (void* data) = 0;
    virtual AAX_Result HostOp9 (void* data) = 0;
    virtual AAX_Result HostOp10 (void* data) = 0;
    virtual AAX_Result HostOp11 (void* data) = 0;
    virtual AAX_Result HostOp12 (void* data) = 0;
};

/* Made by AAX_VController's copy methods, often over a null table when the copy failed. */
class AAX_VPageTable : public AAX_IPageTable
{
public:
    /** Asks the page-table unknown (which may be null) for its interface. */
    explicit AAX_VPageTable (IACFUnknown* pageTable);

    /* False when the table was null or lacks the interface, which is the case after a failed copy. */
    bool IsSupported() const noexcept { return static_cast<bool> (table); }

    AAX_Result HostOp4 (void*) override;
    AAX_Result HostOp5 (void*) override;
    AAX_Result HostOp6 (void*) override;
    AAX_Result HostOp7 (void*) override;
    AAX_Result HostOp8 (void*) override;
    AAX_Result HostOp9 (void*) override;
    AAX_Result HostOp10 (void*) override;
    AAX_Result HostOp11 (void*) override;
    AAX_Result HostOp12 (void*) override;

private:
    /* Null when unsupported; every forwarding method checks it. */
    ACFPtr<AAX_IACFPageTable> table;
};
