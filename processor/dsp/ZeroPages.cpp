/*
 * Owns a block of n doubles taken directly from the operating system as anonymous pages, which
 * arrive zero-filled. The block is move-only: moving passes ownership and empties the source, and
 * the destructor gives the pages back. A failed request throws std::bad_alloc, and n = 0 allocates
 * nothing.
 */
#include "processor/dsp/ZeroPages.h"

#include <new>
#include <utility>

#ifdef _WIN32
 #include <windows.h>
#else
 #include <sys/mman.h>
#endif

ZeroPages::ZeroPages (std::size_t n)
{
    if (n == 0)
        return;
    // Rejects a count whose byte size would wrap std::size_t.
    if (n > static_cast<std::size_t> (-1) / sizeof (double))
        throw std::bad_alloc();

    const auto bytes = n * sizeof (double);
#ifdef _WIN32
    void* p = ::VirtualAlloc (nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (p == nullptr)
        throw std::bad_alloc();
#else
    void* p = ::mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
#endif
    values = static_cast<double*> (p);
    count = n;
}

ZeroPages::~ZeroPages()
{
    release();
}

ZeroPages::ZeroPages (ZeroPages&& other) noexcept
    : values (std::exchange (other.values, nullptr)), count (std::exchange (other.count, 0))
{
}

ZeroPages& ZeroPages::operator= (ZeroPages&& other) noexcept
{
    // Without this check, a self-move would release its own block and then keep the dangling
    // pointer.
    if (this != &other)
    {
        release();
        values = std::exchange (other.values, nullptr);
        count = std::exchange (other.count, 0);
    }
    return *this;
}

void ZeroPages::release() noexcept
{
    if (values == nullptr)
        return;
#ifdef _WIN32
    ::VirtualFree (values, 0, MEM_RELEASE);
#else
    ::munmap (values, count * sizeof (double));
#endif
    // Resetting the members turns a later release or destructor call into a no-op.
    values = nullptr;
    count = 0;
}
