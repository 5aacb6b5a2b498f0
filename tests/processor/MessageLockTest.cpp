// The message manager's lock that the plug-in wrappers take on a host's threads (deleting
// an instance, opening, scaling and closing a window), taken and let go of over and over on
// two threads while the message thread runs its messages: it excludes the message thread.
// Two, not more, so that a thread's lock message often finds the message thread free to
// take it at once, which is when JUCE's own lock, on the taking thread's stack, could be
// destroyed while the message thread still signalled it. tools/test.sh runs this under
// ThreadSanitizer too, which watches the lock's event.

#include "processor/MessageLockOutlivingItsSignal.h"
#include "support/PendingMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST (MessageLockOutlivingItsSignal, ExcludesTheMessageThreadAndGoesWithItsMessages)
{
    constexpr int threads = 2, locksEach = 500;
    std::atomic<int> holders { 0 }, sharedHolds { 0 }, heldWhileMessagesRan { 0 }, finished { 0 };
    std::vector<std::thread> takers;

    for (int t = 0; t < threads; ++t)
        takers.emplace_back ([&]
        {
            for (int i = 0; i < locksEach; ++i)
            {
                const MessageLockOutlivingItsSignal lock;

                if (holders.fetch_add (1) != 0)
                    ++sharedHolds;

                holders.fetch_sub (1);
            }

            ++finished;
        });

    // The message thread is inside the lock's message for as long as a thread holds the
    // lock: between its messages nobody does.
    EXPECT_TRUE (runMessagesUntil ([&]
    {
        if (holders.load() != 0)
            ++heldWhileMessagesRan;

        return finished.load() == threads;
    }));

    for (auto& taker : takers)
        taker.join();

    runPendingMessages();   // the locks' own messages, which let go of them
    EXPECT_EQ (sharedHolds.load(), 0) << "two threads held the lock at once";
    EXPECT_EQ (heldWhileMessagesRan.load(), 0) << "the message thread ran on while a thread held the lock";
}
