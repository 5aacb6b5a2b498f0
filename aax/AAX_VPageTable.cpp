/*
 * Forwards each page-table call to the host page table interface queried at construction. When the
 * unknown was null or lacks that interface, every call returns AAX_ERROR_UNIMPLEMENTED.
 */
#include "aax/AAX_VPageTable.h"

AAX_VPageTable::AAX_VPageTable (IACFUnknown* pageTable) { table.query (pageTable, IID_IAAXPageTableV1); }

// The same condition IsSupported() reports, so a caller can check once instead of per call.
#define OXLO_TABLE(call) return table ? table->call : AAX_ERROR_UNIMPLEMENTED

AAX_Result AAX_VPageTable::HostOp4 (void* d) { OXLO_TABLE (HostOp4 (d)); }
AAX_Result AAX_VPageTable::HostOp5 (void* d) { OXLO_TABLE (HostOp5 (d)); }
AAX_Result AAX_VPageTable::HostOp6 (void* d) { OXLO_TABLE (HostOp6 (d)); }
AAX_Result AAX_VPageTable::HostOp7 (void* d) { OXLO_TABLE (HostOp7 (d)); }
AAX_Result AAX_VPageTable::HostOp8 (void* d) { OXLO_TABLE (HostOp8 (d)); }
AAX_Result AAX_VPageTable::HostOp9 (void* d) { OXLO_TABLE (HostOp9 (d)); }
AAX_Result AAX_VPageTable::HostOp10 (void* d) { OXLO_TABLE (HostOp10 (d)); }
AAX_Result AAX_VPageTable::HostOp11 (void* d) { OXLO_TABLE (HostOp11 (d)); }
AAX_Result AAX_VPageTable::HostOp12 (void* d) { OXLO_TABLE (HostOp12 (d)); }
