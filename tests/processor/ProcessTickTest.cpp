// The process's one message-thread tick: clients join and leave on any thread while it runs,
// and one leaving waits only while the tick is inside that very client's callback.

#include "processor/ProcessTick.h"
#include "support/PendingMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
struct Client : ProcessTick::Client
{
    explicit Client (std::function<void (Client&)> onTickIn = {}, const void* instance = nullptr)
        : onTick (std::move (onTickIn))
    {
        ProcessTick::join (*this, instance);
    }
    ~Client() override { leave(); }

    void leave()
    {
        if (std::exchange (joined, false))
            ProcessTick::leave (*this);
    }

    void processTick() override
    {
        ++ticks;
        if (onTick)
            onTick (*this);
    }

    std::function<void (Client&)> onTick;
    std::atomic<int> ticks { 0 };
    bool joined = true;
};
} // namespace

TEST (ProcessTick, RunsWhileAnyClientHasJoinedAndCallsEach)
{
    EXPECT_FALSE (ProcessTick::isRunning());
    {
        Client a, b;
        EXPECT_TRUE (ProcessTick::isRunning());
        EXPECT_TRUE (runMessagesUntil ([&] { return a.ticks >= 2 && b.ticks >= 2; }));
        b.leave();
        EXPECT_TRUE (ProcessTick::isRunning());
    }
    EXPECT_FALSE (ProcessTick::isRunning());

    // Stopped with its last client, it starts again with the next.
    Client again;
    EXPECT_TRUE (runMessagesUntil ([&] { return again.ticks >= 1; }));
}

// While the tick is inside one client's callback, another client leaves on a host thread
// at once; the one whose callback runs leaves only once its callback has returned.
TEST (ProcessTick, LeavingWaitsOnlyForTheLeavingClientsOwnCallback)
{
    std::atomic<bool> inside { false }, release { false }, otherLeft { false }, busyLeft { false };
    auto busy = std::make_unique<Client> ([&] (Client&)
    {
        if (release)
            return;
        inside = true;
        while (! release)
            std::this_thread::yield();
        // Still inside: the other client left meanwhile, this one not.
        EXPECT_TRUE (otherLeft.load());
        EXPECT_FALSE (busyLeft.load());
    });
    auto other = std::make_unique<Client>();

    std::thread host ([&]
    {
        while (! inside)
            std::this_thread::yield();
        other.reset();
        otherLeft = true;
        std::thread releaser ([&] { std::this_thread::sleep_for (std::chrono::milliseconds (50)); release = true; });
        busy.reset();
        busyLeft = true;
        releaser.join();
    });

    EXPECT_TRUE (runMessagesUntil ([&] { return busyLeft.load(); }));
    host.join();
    EXPECT_FALSE (ProcessTick::isRunning());
}

// A change to what an instance's callbacks read unlocked (a VST3 controller joining or
// leaving its processor's listeners on a host thread) waits while the tick is inside a
// callback of that instance, and only then; none of its callbacks starts meanwhile.
TEST (ProcessTick, AChangeToAnInstanceWaitsOnlyForThatInstancesCallback)
{
    const int instanceA = 0, instanceB = 0;
    std::atomic<bool> inside { false }, release { false }, changedB { false }, changedA { false };
    Client busy ([&] (Client&)
    {
        if (release)
            return;
        inside = true;
        while (! release)
            std::this_thread::yield();
        EXPECT_TRUE (changedB.load());
        EXPECT_FALSE (changedA.load());
    }, &instanceA);

    std::thread host ([&]
    {
        while (! inside)
            std::this_thread::yield();
        ProcessTick::withoutCallbacksOf (&instanceB, [&] { changedB = true; });
        std::thread releaser ([&] { std::this_thread::sleep_for (std::chrono::milliseconds (50)); release = true; });
        ProcessTick::withoutCallbacksOf (&instanceA, [&] { EXPECT_TRUE (release.load()); changedA = true; });
        releaser.join();
    });

    EXPECT_TRUE (runMessagesUntil ([&] { return changedA.load(); }));
    host.join();
}

// A call kept from inside a callback (a VST3 edit controller's call into the host) runs on
// the message thread once that callback has returned, and what waits for the callback
// (withoutCallbacksOf, leave) does not wait for it: a host may hold a lock of its own over
// those and take it in the call. Outside a callback, or on another thread than the
// callback's, it runs at once.
TEST (ProcessTick, ACallKeptInsideACallbackRunsAfterItAndNothingWaitsForIt)
{
    int ranAtOnce = 0;
    EXPECT_FALSE (ProcessTick::isInsideCallback());
    ProcessTick::afterCallback ([&] { ++ranAtOnce; });
    EXPECT_EQ (ranAtOnce, 1);

    const int instance = 0;
    std::atomic<bool> inside { false }, returned { false }, kept { false }, changed { false }, left { false };
    auto client = std::make_unique<Client> ([&] (Client&)
    {
        if (inside.exchange (true))
            return;

        EXPECT_TRUE (ProcessTick::isInsideCallback());
        std::thread ([&] { EXPECT_FALSE (ProcessTick::isInsideCallback()); ProcessTick::afterCallback ([&] { ++ranAtOnce; }); }).join();
        EXPECT_EQ (ranAtOnce, 2) << "a call made on another thread waited for this callback";

        ProcessTick::afterCallback ([&]
        {
            EXPECT_TRUE (returned.load());
            EXPECT_FALSE (ProcessTick::isInsideCallback());
            kept = true;

            // The host's call, waiting for the host's lock until the host is done (a minute
            // at most: the tests' one deadline).
            for (auto end = std::chrono::steady_clock::now() + std::chrono::minutes (1); ! left && std::chrono::steady_clock::now() < end;)
                std::this_thread::yield();

            EXPECT_TRUE (changed.load());
            EXPECT_TRUE (left.load()) << "the client's leaving waited for the call kept from its callback";
        });

        EXPECT_FALSE (kept.load());
        returned = true;   // the callback's last step
    }, &instance);

    std::thread host ([&]
    {
        while (! kept)
            std::this_thread::yield();

        ProcessTick::withoutCallbacksOf (&instance, [&] { changed = true; });
        client.reset();
        left = true;
    });

    EXPECT_TRUE (runMessagesUntil ([&] { return left.load(); }));
    host.join();
}

// Clients leave from inside the tick, another client's callback or their own, and new ones
// join there: nothing waits, and a client gone is not called again. (A host may not close
// the instance whose notification it is in; the tick itself does not stand in the way.)
TEST (ProcessTick, ClientsLeaveAndJoinFromInsideTheTick)
{
    std::vector<std::unique_ptr<Client>> clients;
    std::unique_ptr<Client> joinedInside;
    clients.push_back (std::make_unique<Client>());
    clients.push_back (std::make_unique<Client> ([&] (Client&)
    {
        joinedInside = std::make_unique<Client>();
        clients[0].reset();   // one called before it this round
        clients[2].reset();   // one after it
        clients[1].reset();   // itself, last: this function goes with it
    }));
    clients.push_back (std::make_unique<Client>());

    EXPECT_TRUE (runMessagesUntil ([&] { return joinedInside != nullptr && joinedInside->ticks >= 2; }));
    joinedInside.reset();
    EXPECT_FALSE (ProcessTick::isRunning());
}

// Host threads make and delete clients all the time while the message thread ticks: the
// ThreadSanitizer tree judges the tick's list and lifetime here.
TEST (ProcessTick, ClientsComeAndGoOnHostThreadsWhileItTicks)
{
    std::atomic<int> running { 4 };
    std::vector<std::thread> hosts;
    for (int h = 0; h < 4; ++h)
        hosts.emplace_back ([&]
        {
            for (int round = 0; round < 200; ++round)
            {
                Client a, b;
                if (round % 50 == 0)
                    std::this_thread::sleep_for (std::chrono::milliseconds (ProcessTick::intervalMs));
            }
            --running;
        });

    EXPECT_TRUE (runMessagesUntil ([&] { return running == 0; }));
    for (auto& h : hosts)
        h.join();
    EXPECT_FALSE (ProcessTick::isRunning());
}

// JUCE shuts down under a client that outlives the last JUCE user (a VST3 edit controller
// holding the processor after the host released the component) and starts again for the
// next instance: that instance is ticked, on JUCE's new timer thread.
TEST (ProcessTick, AClientOutlivingJuceShutdownLeavesTheTickToTheNextStart)
{
    auto outliving = std::make_unique<Client>();
    EXPECT_TRUE (runMessagesUntil ([&] { return outliving->ticks >= 1; }));

    // What shutting JUCE down deletes, the timer thread among it; the message manager,
    // which this test binary keeps, aside.
    juce::DeletedAtShutdown::deleteAll();

    Client next;
    EXPECT_TRUE (runMessagesUntil ([&] { return next.ticks >= 2; })) << "the next instance is not ticked";
    outliving.reset();
    EXPECT_TRUE (runMessagesUntil ([&] { return next.ticks >= 4; }));
}
