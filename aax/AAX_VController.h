/*
 * Declares the controller a plug-in instance calls to reach its host, and AAX_VController, which
 * implements it over host interfaces queried once at construction. Each method forwards to one of
 * the held host interfaces, chosen by the interface version that offers the call. Results come
 * back as AAX_Result codes, and page tables come back as AAX_IPageTable objects owned by the
 * caller. The host interfaces live as long as the controller, so a controller built without a host
 * stays usable but answers every call with an error or a null table.
 */
#pragma once

#include "aax/AAX_VPageTable.h"
#include <memory>

/** The host's controller of one plug-in instance: sample rate, stem
    formats, latency, packet posting and page tables. */
class AAX_IController
{
public:
    virtual ~AAX_IController() = default;
    virtual AAX_Result HostOp4 (void* data) const = 0;
    virtual AAX_Result GetSampleRate (float* rate) const = 0;
    virtual AAX_Result GetInputStemFormat (int32_t* format) const = 0;
    virtual AAX_Result GetOutputStemFormat (int32_t* format) const = 0;
    virtual AAX_Result HostOp8 (void* data) const = 0;
    virtual AAX_Result HostOp9 (void* data) const = 0;
    virtual AAX_Result HostOp10 (void* data) const = 0;
    /* Only this and PostPacket are non-const, the two calls that hand data to the host rather than
       ask it. */
    virtual AAX_Result SetSignalLatency (int32_t samples) = 0;
    virtual AAX_Result HostOp12 (void* data) const = 0;
    virtual AAX_Result PostPacket (AAX_CFieldIndex port, const void* data, uint32_t size) = 0;
    /** The host's operation 21 with its last two arguments zero. */
    virtual AAX_Result HostOp21 (void* a, void* b) const = 0;
    virtual AAX_Result HostOp21 (void* a, void* b, int64_t c, int64_t d) const = 0;
    /* These calls, with the ones above them, need the first controller version; HostOp21 through
       HostOp24 need the second. */
    virtual AAX_Result HostOp14 (void* data) const = 0;
    virtual AAX_Result HostOp15 (void* data) const = 0;
    virtual AAX_Result HostOp16 (void* data) const = 0;
    virtual AAX_Result HostOp19 (void* data) const = 0;
    virtual AAX_Result HostOp17 (void* data) const = 0;
    virtual AAX_Result HostOp18 (void* data) const = 0;
    virtual AAX_Result HostOp20 (void* data) const = 0;
    virtual AAX_Result HostOp22 (void* data) const = 0;
    virtual AAX_Result HostOp23 (int64_t* out) const = 0;
    virtual AAX_Result HostOp24 (void* data) const = 0;
    virtual AAX_Result HostOp25 (void* data) const = 0;
    /* Needs the third controller version, like HostOp25; older hosts return
       AAX_ERROR_UNIMPLEMENTED. */
    virtual AAX_Result GetLayoutHint (int32_t* value) const = 0;
    /** Copies of the host's page tables, owned by the caller; null when the host offers none. */
    virtual std::unique_ptr<AAX_IPageTable> CreateTableCopyForEffect (int32_t a, int32_t b, int32_t c, int32_t d) const = 0;
    /* Only the effect and layout copies work with the first page-table controller; the two
       FromFile copies need the second. */
    virtual std::unique_ptr<AAX_IPageTable> CreateTableCopyForLayout (int32_t a, int32_t b, int32_t c) const = 0;
    virtual std::unique_ptr<AAX_IPageTable> CreateTableCopyForEffectFromFile (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) const = 0;
    virtual std::unique_ptr<AAX_IPageTable> CreateTableCopyForLayoutFromFile (int32_t a, int32_t b, int32_t c, int32_t d) const = 0;
};

/* Holds nothing but the host interfaces, so copying state between instances or changing it after
   construction never happens. */
class AAX_VController : public AAX_IController
{
public:
    /* A null host is accepted and leaves all six interfaces null. */
    explicit AAX_VController (IACFUnknown* host);

    AAX_Result HostOp4 (void*) const override;
    AAX_Result GetSampleRate (float*) const override;
    AAX_Result GetInputStemFormat (int32_t*) const override;
    AAX_Result GetOutputStemFormat (int32_t*) const override;
    AAX_Result HostOp8 (void*) const override;
    AAX_Result HostOp9 (void*) const override;
    AAX_Result HostOp10 (void*) const override;
    AAX_Result SetSignalLatency (int32_t) override;
    AAX_Result HostOp12 (void*) const override;
    AAX_Result PostPacket (AAX_CFieldIndex, const void*, uint32_t) override;
    AAX_Result HostOp21 (void*, void*) const override;
    AAX_Result HostOp21 (void*, void*, int64_t, int64_t) const override;
    AAX_Result HostOp14 (void*) const override;
    AAX_Result HostOp15 (void*) const override;
    AAX_Result HostOp16 (void*) const override;
    AAX_Result HostOp19 (void*) const override;
    AAX_Result HostOp17 (void*) const override;
    AAX_Result HostOp18 (void*) const override;
    AAX_Result HostOp20 (void*) const override;
    AAX_Result HostOp22 (void*) const override;
    AAX_Result HostOp23 (int64_t*) const override;
    AAX_Result HostOp24 (void*) const override;
    AAX_Result HostOp25 (void*) const override;
    AAX_Result GetLayoutHint (int32_t*) const override;
    std::unique_ptr<AAX_IPageTable> CreateTableCopyForEffect (int32_t, int32_t, int32_t, int32_t) const override;
    std::unique_ptr<AAX_IPageTable> CreateTableCopyForLayout (int32_t, int32_t, int32_t) const override;
    std::unique_ptr<AAX_IPageTable> CreateTableCopyForEffectFromFile (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) const override;
    std::unique_ptr<AAX_IPageTable> CreateTableCopyForLayoutFromFile (int32_t, int32_t, int32_t, int32_t) const override;

private:
    /** An empty host page table made by the factory (null without one), the copy call's target. */
    template <class Copy>
    std::unique_ptr<AAX_IPageTable> copyTable (bool sourceExists, Copy&& copy) const;

    /* Needed by most calls; when null those calls report AAX_ERROR_NULL_OBJECT. */
    ACFPtr<AAX_IACFController> first;
    /* Optional later controller versions; their absence gives AAX_ERROR_UNIMPLEMENTED. */
    ACFPtr<AAX_IACFController_V2> second;
    ACFPtr<AAX_IACFController_V3> third;
    /* Source of page-table copies; pageTablesB serves only the FromFile copies. */
    ACFPtr<AAX_IACFPageTableController> pageTablesA;
    ACFPtr<AAX_IACFPageTableController_V2> pageTablesB;
    /* Makes the empty tables that copies are written into. */
    ACFPtr<IACFComponentFactory> factory;
};
