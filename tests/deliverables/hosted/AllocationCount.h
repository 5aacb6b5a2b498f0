#pragma once

/** Counts the heap allocations this thread makes while it lives: every operator new
    and C allocation, made by this binary or by a plug-in it has loaded. Other threads'
    allocations are not counted. In a plain build the binary's allocation functions are
    replaced by counting ones (tests/support/CountedAllocation.h; the loaded plug-in's
    calls bind to them); under AddressSanitizer, which replaces them itself, its
    allocation hook counts. */
class AllocationCount
{
public:
    AllocationCount();
    ~AllocationCount();

    int allocations() const noexcept { return count; }

private:
    int count = 0;
    int* outer = nullptr;

    AllocationCount (const AllocationCount&) = delete;
    AllocationCount& operator= (const AllocationCount&) = delete;
};
