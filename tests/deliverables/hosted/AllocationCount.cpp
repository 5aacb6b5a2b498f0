/*
 * Counts the calling thread's allocations through a thread-local pointer to the innermost live
 * AllocationCount, which noteAllocation bumps. Under AddressSanitizer a malloc hook, installed
 * once, calls it. Each instance saves and restores the enclosing pointer, so instances must end in
 * reverse order.
 */
#include "AllocationCount.h"

#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own interface (g++ ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onMalloc) (const volatile void*, std::size_t),
                                                          void (*onFree) (const volatile void*));
#endif

namespace
{
// Null while no AllocationCount lives on this thread, so allocations then go uncounted.
thread_local int* counter = nullptr;
} // namespace

void noteAllocation() noexcept
{
    if (counter != nullptr)
        ++*counter;
}

namespace
{
#if defined(__SANITIZE_ADDRESS__)
void onMalloc (const volatile void*, std::size_t) { noteAllocation(); }
void onFree (const volatile void*) {}

void startCounting()
{
    // The static installs the hook once per process; a zero answer aborts rather than letting
    // tests pass on a count of nothing.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks (onMalloc, onFree) != 0;

    if (! hooked)
        std::abort();
}
#else
void startCounting() {} // CountedAllocation.cpp counts
#endif
} // namespace

AllocationCount::AllocationCount() : outer (counter)
{
    startCounting();
    counter = &count;
}

AllocationCount::~AllocationCount()
{
    // Restores the enclosing count, so an outer AllocationCount resumes counting.
    counter = outer;
}
