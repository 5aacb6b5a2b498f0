#pragma once

// Calls that a host makes on several threads at once, each bounded in time: a call
// still running after callLimit fails the test and ends the process at once, since a
// thread stuck inside the plug-in can neither be joined nor outlived by the module's
// unloading.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace CallsAtOnce
{
constexpr auto callLimit = std::chrono::seconds (20);

/** Ends the process with a failure unless it is gone within callLimit. */
class Deadline
{
public:
    explicit Deadline (std::string whatIn) : what (std::move (whatIn)) {}

    ~Deadline()
    {
        {
            const std::lock_guard<std::mutex> held (lock);
            passed = true;
        }
        metOrMissed.notify_all();
        watcher.join();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> held (lock);

        if (! metOrMissed.wait_for (held, callLimit, [this] { return passed; }))
        {
            std::fprintf (stderr, "Failure: %s has not returned after %d s: the call hangs\n", what.c_str(),
                          (int) std::chrono::duration_cast<std::chrono::seconds> (callLimit).count());
            std::fflush (stdout);
            std::fflush (stderr);
            std::_Exit (1);
        }
    }

    const std::string what;
    std::mutex lock;
    std::condition_variable metOrMissed;
    bool passed = false;
    std::thread watcher { [this] { watch(); } };   // last: starts once the rest is there
};

/** Every call on a thread of its own, all let go at the same moment; the calling thread
    waits for them without running any event loop. For calls that run long and bound each
    step of their own with a Deadline. */
inline void runAtOnce (const std::vector<std::function<void()>>& calls)
{
    std::atomic<size_t> ready { 0 };
    std::vector<std::thread> threads;

    for (const auto& call : calls)
        threads.emplace_back ([&ready, &call, count = calls.size()]
        {
            for (++ready; ready.load() < count;)
                std::this_thread::yield();

            call();
        });

    for (auto& thread : threads)
        thread.join();
}

/** Every call on a thread of its own, all let go at the same moment, within one deadline. */
inline void callAtOnce (const std::string& what, const std::vector<std::function<void()>>& calls)
{
    const Deadline deadline (what);
    runAtOnce (calls);
}
} // namespace CallsAtOnce
