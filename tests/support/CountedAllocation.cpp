/*
 * Replaces the process's global allocation functions so that each request first calls
 * noteAllocation and then takes its memory from glibc's own entry points, which lie beneath the
 * malloc defined here, so the replacements do not call themselves. Every operator new form ends in
 * malloc-family memory, which is why every operator delete form, sized or aligned, hands the
 * pointer to std::free. Array and nothrow forms forward to the scalar ones, so each request is
 * counted once. Releases are not counted; only requests are.
 */
#include "CountedAllocation.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// Declared by hand because no header declares them; calling malloc from the functions below would
// reach the replacement and recurse.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);

void* operator new (std::size_t size)
{
    noteAllocation();
    // A zero-size request is raised to one byte, so operator new returns a distinct non-null
    // pointer even for size 0.
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Forwards to the scalar form, so an array allocation is counted once, not twice.
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void* operator new (std::size_t size, std::align_val_t align)
{
    noteAllocation();
    // __libc_memalign takes the alignment first; the std::align_val_t is turned into its plain
    // number.
    if (void* p = __libc_memalign (static_cast<std::size_t> (align), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size, std::align_val_t align) { return operator new (size, align); }
// Memory from each operator new comes from the C library, so free releases it; free needs neither
// the size nor the alignment.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    // Unlike operator new, a zero size is passed on unchanged and malloc's own rule for zero
    // applies.
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    // noteAllocation runs before p or size is looked at, so a shrink, a null p or a zero size is
    // counted too.
    noteAllocation();
    return __libc_realloc (p, size);
}

extern "C" int posix_memalign (void** p, std::size_t alignment, std::size_t size)
{
    // Counted before the checks, so a rejected request still counts.
    noteAllocation();
    // The alignment must be a power of two no smaller than a pointer: on a 64-bit system 8 passes
    // (8 & 7 is 0), while 12 fails (12 & 11 is 8).
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    *p = __libc_memalign (alignment, size);
    // Failure is reported through the return value, not errno, and *p is then null.
    return *p != nullptr ? 0 : ENOMEM;
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}
