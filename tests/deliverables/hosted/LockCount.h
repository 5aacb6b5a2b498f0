#pragma once

#include <array>
#include <cstdint>
#include <string>

/** Counts the mutexes this thread locks from inside one loaded module (the plug-in) while
    it lives: every pthread_mutex_lock and pthread_mutex_trylock whose caller's code lies in
    that module (JUCE's CriticalSection and std::mutex both end there), and among them the
    waits, the locks that found the mutex held by another thread. A host's own locks, in
    this binary, are not counted, and neither are other threads' locks. The binary's
    definitions of the two functions replace the C library's for the whole process; the
    module's calls bind to them. */
class LockCount
{
public:
    /** Counts the locks of the module that contains the given address (code or data),
        except those of the mutex ignoredMutex points to (nullptr: none). */
    explicit LockCount (const void* addressInModule, const void* ignoredMutex = nullptr);
    ~LockCount();

    int locks() const noexcept { return lockCount; }
    int waits() const noexcept { return waitCount; }

    /** The callers of the first locks, as offsets into the module (for addr2line). */
    std::string firstCallers() const;

    /** Called by the replaced lock functions. */
    void note (std::uintptr_t caller, const void* mutex, bool waited) noexcept;

private:
    std::uintptr_t moduleStart = 0, moduleEnd = 0;
    const void* ignored = nullptr;
    int lockCount = 0, waitCount = 0;
    std::array<std::uintptr_t, 8> callers {};
    LockCount* outer = nullptr;

    LockCount (const LockCount&) = delete;
    LockCount& operator= (const LockCount&) = delete;
};
