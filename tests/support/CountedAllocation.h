#pragma once

/** A test binary that compiles CountedAllocation.cpp has its global allocation functions
    (operator new in all its forms, malloc, calloc, realloc, posix_memalign and
    aligned_alloc) replaced by ones that call this, then allocate through the C library;
    a plug-in the binary loads binds to them too. The binary defines it; it must not
    allocate. Not for sanitizer builds, which replace the same functions. */
void noteAllocation() noexcept;
