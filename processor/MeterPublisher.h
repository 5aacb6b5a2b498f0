#pragma once

#include "processor/MeterSnapshot.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>

/** Hands the meter results of each block from the audio thread to any number of
    readers as one value: a reader gets the results of one block, never a mix of two.

    The snapshot travels as machine words with a sequence number around them, odd
    while a block's results are being written. The audio thread never waits; a
    reader that meets a write, or sees the sequence move while it copied, copies
    again. Header only, so that a tool compiled from this header reads the
    results of a processor it does not link. */
class MeterPublisher
{
public:
    /** Only one thread publishes: the audio thread (or the constructor, before any
        reader exists). */
    void publish (const MeterSnapshot& snapshot) noexcept
    {
        std::uint64_t copy[numWords] {};
        std::memcpy (copy, &snapshot, sizeof snapshot);

        const auto s = sequence.load (std::memory_order_relaxed);
        sequence.store (s + 1, std::memory_order_relaxed);

        // Release stores: a reader that sees one new word also sees the odd sequence.
        for (size_t i = 0; i < numWords; ++i)
            words[i].store (copy[i], std::memory_order_release);

        sequence.store (s + 2, std::memory_order_release);
    }

    /** The results of the last published block; any thread. */
    MeterSnapshot read() const noexcept
    {
        for (;;)
        {
            const auto before = sequence.load (std::memory_order_acquire);
            std::uint64_t copy[numWords];

            for (size_t i = 0; i < numWords; ++i)
                copy[i] = words[i].load (std::memory_order_acquire);

            if ((before & 1u) == 0 && sequence.load (std::memory_order_relaxed) == before)
            {
                MeterSnapshot snapshot;
                std::memcpy (&snapshot, copy, sizeof snapshot);
                return snapshot;
            }

            std::this_thread::yield();
        }
    }

private:
    static constexpr size_t numWords = (sizeof (MeterSnapshot) + sizeof (std::uint64_t) - 1) / sizeof (std::uint64_t);

    std::atomic<std::uint32_t> sequence { 0 };
    std::atomic<std::uint64_t> words[numWords] {};
};
