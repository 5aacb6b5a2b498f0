/*
 * Wraps a host unknown by asking it for up to three controller versions, two page-table controller
 * versions and a component factory, each held in an ACFPtr that stays null when the host lacks
 * that interface. Each forwarding method tests the one pointer it needs and returns an error code
 * when it is null. A call needing the first version gets AAX_ERROR_NULL_OBJECT, and one needing a
 * later version gets AAX_ERROR_UNIMPLEMENTED. Page-table copies go through copyTable, which makes
 * an empty table through the factory, lets a page-table controller fill it and wraps the result in
 * an AAX_VPageTable.
 */
#include "aax/AAX_VController.h"

AAX_VController::AAX_VController (IACFUnknown* host)
{
    // With a null host every pointer stays null, so each later call returns an error code or a
    // null table copy.
    if (host == nullptr)
        return;

    first.query (host, IID_IAAXControllerV1);
    second.query (host, IID_IAAXControllerV2);
    third.query (host, IID_IAAXControllerV3);
    pageTablesA.query (host, IID_IAAXPageTableControllerV1);
    pageTablesB.query (host, IID_IAAXPageTableControllerV2);
    // The factory is used only by copyTable; without it no empty table can be made for the host to
    // copy into.
    factory.query (host, IID_IACFComponentFactory, true);
}

// The first version is treated as required and the later ones as optional, so a caller can tell a
// missing controller (NULL_OBJECT) from an older host (UNIMPLEMENTED).
#define OXLO_FIRST(call) return first ? first->call : AAX_ERROR_NULL_OBJECT
#define OXLO_SECOND(call) return second ? second->call : AAX_ERROR_UNIMPLEMENTED
#define OXLO_THIRD(call) return third ? third->call : AAX_ERROR_UNIMPLEMENTED

AAX_Result AAX_VController::HostOp4 (void* d) const { OXLO_FIRST (HostOp4 (d)); }
AAX_Result AAX_VController::GetSampleRate (float* r) const { OXLO_FIRST (GetSampleRate (r)); }
AAX_Result AAX_VController::GetInputStemFormat (int32_t* f) const { OXLO_FIRST (GetInputStemFormat (f)); }
AAX_Result AAX_VController::GetOutputStemFormat (int32_t* f) const { OXLO_FIRST (GetOutputStemFormat (f)); }
AAX_Result AAX_VController::HostOp8 (void* d) const { OXLO_FIRST (HostOp8 (d)); }
AAX_Result AAX_VController::HostOp9 (void* d) const { OXLO_FIRST (HostOp9 (d)); }
AAX_Result AAX_VController::HostOp10 (void* d) const { OXLO_FIRST (HostOp10 (d)); }
AAX_Result AAX_VController::SetSignalLatency (int32_t s) { OXLO_FIRST (SetSignalLatency (s)); }
AAX_Result AAX_VController::HostOp12 (void* d) const { OXLO_FIRST (HostOp12 (d)); }
AAX_Result AAX_VController::PostPacket (AAX_CFieldIndex p, const void* d, uint32_t s) { OXLO_FIRST (PostPacket (p, d, s)); }
// The short overload passes zero for both trailing arguments to the host's four-argument call, so
// both overloads need the second version.
AAX_Result AAX_VController::HostOp21 (void* a, void* b) const { OXLO_SECOND (HostOp21 (a, b, 0, 0)); }
AAX_Result AAX_VController::HostOp21 (void* a, void* b, int64_t c, int64_t d) const { OXLO_SECOND (HostOp21 (a, b, c, d)); }
AAX_Result AAX_VController::HostOp14 (void* d) const { OXLO_FIRST (HostOp14 (d)); }
AAX_Result AAX_VController::HostOp15 (void* d) const { OXLO_FIRST (HostOp15 (d)); }
AAX_Result AAX_VController::HostOp16 (void* d) const { OXLO_FIRST (HostOp16 (d)); }
AAX_Result AAX_VController::HostOp19 (void* d) const { OXLO_FIRST (HostOp19 (d)); }
AAX_Result AAX_VController::HostOp17 (void* d) const { OXLO_FIRST (HostOp17 (d)); }
AAX_Result AAX_VController::HostOp18 (void* d) const { OXLO_FIRST (HostOp18 (d)); }
AAX_Result AAX_VController::HostOp20 (void* d) const { OXLO_FIRST (HostOp20 (d)); }
AAX_Result AAX_VController::HostOp22 (void* d) const { OXLO_SECOND (HostOp22 (d)); }

AAX_Result AAX_VController::HostOp23 (int64_t* out) const
{
    // Without the second version the output is still set to zero when given, so a caller that
    // reads it after the error sees 0 rather than an unwritten value; a null out is tolerated.
    if (! second)
    {
        if (out != nullptr)
            *out = 0;
        return AAX_ERROR_UNIMPLEMENTED;
    }
    return second->HostOp23 (out);
}

AAX_Result AAX_VController::HostOp24 (void* d) const { OXLO_SECOND (HostOp24 (d)); }
AAX_Result AAX_VController::HostOp25 (void* d) const { OXLO_THIRD (HostOp25 (d)); }
AAX_Result AAX_VController::GetLayoutHint (int32_t* v) const { OXLO_THIRD (GetLayoutHint (v)); }

template <class Copy>
std::unique_ptr<AAX_IPageTable> AAX_VController::copyTable (bool sourceExists, Copy&& copy) const
{
    // A missing source controller gives null, whereas a failed copy below still gives a wrapper,
    // so null means the host offers no such tables.
    if (! sourceExists)
        return nullptr;

    ACFPtr<IACFUnknown> table;
    // Without a factory, or when creation fails, table stays null and the copy callback below is
    // handed a null target.
    if (factory)
        if (factory->CreateComponent (AAXCompID_PageTable, nullptr, IID_IAAXPageTableV1, table.receive()) != AAX_SUCCESS)
            table.reset();

    // On failure the half-made table is dropped, so the wrapper holds nothing.
    if (copy (table.get()) != AAX_SUCCESS)
        table.reset();

    // The result here is always a non-null wrapper, even over a null table; callers tell a usable
    // copy by IsSupported().
    return std::make_unique<AAX_VPageTable> (table.get());
}

std::unique_ptr<AAX_IPageTable> AAX_VController::CreateTableCopyForEffect (int32_t a, int32_t b, int32_t c, int32_t d) const
{
    // Effect and layout copies use the first page-table controller; the from-file variants below
    // need the second.
    return copyTable (static_cast<bool> (pageTablesA), [&] (IACFUnknown* t) { return pageTablesA->CopyTableForEffect (a, b, c, d, t); });
}

std::unique_ptr<AAX_IPageTable> AAX_VController::CreateTableCopyForLayout (int32_t a, int32_t b, int32_t c) const
{
    return copyTable (static_cast<bool> (pageTablesA), [&] (IACFUnknown* t) { return pageTablesA->CopyTableOfLayout (a, b, c, t); });
}

std::unique_ptr<AAX_IPageTable> AAX_VController::CreateTableCopyForEffectFromFile (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) const
{
    return copyTable (static_cast<bool> (pageTablesB), [&] (IACFUnknown* t) { return pageTablesB->CopyTableForEffectFromFile (a, b, c, d, e, f, t); });
}

std::unique_ptr<AAX_IPageTable> AAX_VController::CreateTableCopyForLayoutFromFile (int32_t a, int32_t b, int32_t c, int32_t d) const
{
    return copyTable (static_cast<bool> (pageTablesB), [&] (IACFUnknown* t) { return pageTablesB->CopyTableOfLayoutFromFile (a, b, c, d, t); });
}
