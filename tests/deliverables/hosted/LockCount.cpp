#include "LockCount.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>

#include <algorithm>
#include <cstdio>

namespace
{
using LockFunction = int (*) (pthread_mutex_t*);

/** The C library's own lock functions, past any other replacement of them (a sanitizer's
    runtime replaces them too, and binds its own to the C library's only once it starts). */
struct LibcLocks
{
    LockFunction lock = nullptr, trylock = nullptr;

    LibcLocks()
    {
        if (auto* c = dlopen ("libc.so.6", RTLD_NOW | RTLD_NOLOAD))
        {
            lock = reinterpret_cast<LockFunction> (dlvsym (c, "pthread_mutex_lock", "GLIBC_2.2.5"));
            trylock = reinterpret_cast<LockFunction> (dlvsym (c, "pthread_mutex_trylock", "GLIBC_2.2.5"));
            dlclose (c);
        }

        if (lock == nullptr || trylock == nullptr)
            std::abort();
    }
};

// Looked up at the first lock, which comes before this file's static objects are made.
const LibcLocks& libc()
{
    static const LibcLocks functions;
    return functions;
}

thread_local LockCount* current = nullptr;

struct Range
{
    std::uintptr_t address, start, end;
};

int findModule (dl_phdr_info* info, size_t, void* data)
{
    auto& range = *static_cast<Range*> (data);
    std::uintptr_t low = UINTPTR_MAX, high = 0;

    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const auto& segment = info->dlpi_phdr[i];

        if (segment.p_type != PT_LOAD)
            continue;

        low = std::min<std::uintptr_t> (low, info->dlpi_addr + segment.p_vaddr);
        high = std::max<std::uintptr_t> (high, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
    }

    if (range.address < low || range.address >= high)
        return 0;

    range.start = low;
    range.end = high;
    return 1;
}
} // namespace

LockCount::LockCount (const void* addressInModule, const void* ignoredMutex) : ignored (ignoredMutex), outer (current)
{
    // Found before counting starts: the walk over the modules takes the loader's lock.
    Range range { reinterpret_cast<std::uintptr_t> (addressInModule), 0, 0 };
    dl_iterate_phdr (findModule, &range);
    moduleStart = range.start;
    moduleEnd = range.end;
    current = this;
}

LockCount::~LockCount()
{
    current = outer;
}

void LockCount::note (std::uintptr_t caller, const void* mutex, bool waited) noexcept
{
    if (caller < moduleStart || caller >= moduleEnd)
        return;

    waitCount += waited ? 1 : 0;

    if (mutex == ignored)
        return;

    if (lockCount < (int) callers.size())
        callers[(size_t) lockCount] = caller - moduleStart;

    ++lockCount;
}

std::string LockCount::firstCallers() const
{
    std::string text;

    for (int i = 0; i < std::min (lockCount, (int) callers.size()); ++i)
    {
        char offset[32];
        std::snprintf (offset, sizeof offset, " 0x%zx", (size_t) callers[(size_t) i]);
        text += offset;
    }

    return text;
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    const auto result = libc().trylock (mutex);

    if (auto* count = current; count != nullptr && result == 0)
        count->note (reinterpret_cast<std::uintptr_t> (__builtin_return_address (0)), mutex, false);

    return result;
}

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    auto* count = current;

    if (count == nullptr)
        return libc().lock (mutex);

    // A lock that a try would not have had is one the thread waited for.
    const auto tried = libc().trylock (mutex);
    const bool waited = tried == EBUSY;
    const auto result = tried == 0 ? 0 : libc().lock (mutex);

    if (result == 0)
        count->note (reinterpret_cast<std::uintptr_t> (__builtin_return_address (0)), mutex, waited);

    return result;
}
