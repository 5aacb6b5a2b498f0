#pragma once

#include <cstddef>

/** Doubles in pages fresh from the system: they read as zero, and a page becomes
    resident only when it is first written. For long buffers of which a setting may use
    only a part (the heap's allocators would hand back used pages that must be cleared,
    which makes all of them resident). Moves, never copies. */
class ZeroPages
{
public:
    ZeroPages() = default;

    /** Reserves count doubles, all 0; none when count is 0. Allocates: never on the
        audio thread. Throws std::bad_alloc when the system has no room. */
    explicit ZeroPages (std::size_t count);
    ~ZeroPages();

    ZeroPages (ZeroPages&& other) noexcept;
    ZeroPages& operator= (ZeroPages&& other) noexcept;
    ZeroPages (const ZeroPages&) = delete;
    ZeroPages& operator= (const ZeroPages&) = delete;

    double* data() const noexcept { return values; }
    std::size_t size() const noexcept { return count; }

private:
    void release() noexcept;

    double* values = nullptr;
    std::size_t count = 0;
};
