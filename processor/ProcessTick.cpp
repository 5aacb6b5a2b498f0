#include "processor/ProcessTick.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// The calls kept by afterCallback during the client callback that runs on this thread.
thread_local std::vector<std::function<void()>>* callsAfterCallback = nullptr;

class Tick : private juce::Timer
{
public:
    // Made on first use, after JUCE's own statics in this module: so it goes before them
    // when the module unloads, stopped already, and takes no lock that is gone.
    static Tick& instance()
    {
        static Tick tick;
        return tick;
    }

    void join (ProcessTick::Client& client, const void* instance)
    {
        const std::lock_guard<std::mutex> held (lock);
        clients.push_back ({ &client, instance });

        if (! running)
            start();
    }

    void leave (ProcessTick::Client& client)
    {
        std::unique_lock<std::mutex> held (lock);
        clients.erase (std::remove_if (clients.begin(), clients.end(), [&] (const auto& c) { return c.client == &client; }),
                       clients.end());

        // A client deleted from inside its own callback is simply not read again; one
        // deleted on another thread meanwhile stays until its callback has returned.
        const auto self = std::this_thread::get_id();
        calledBack.wait (held, [&] { return current != &client || currentThread == self; });

        if (clients.empty() && running)
            stop();
    }

    void withoutCallbacksOf (const void* instance, const std::function<void()>& change)
    {
        std::unique_lock<std::mutex> held (lock);
        const auto self = std::this_thread::get_id();
        calledBack.wait (held, [&] { return current == nullptr || currentInstance != instance || currentThread == self; });
        change();
    }

    bool isRunning()
    {
        const std::lock_guard<std::mutex> held (lock);
        return ! clients.empty();
    }

private:
    /** Deleted by JUCE when it shuts down, just before its timer thread: the tick stops
        there and starts again, with the timer thread of JUCE's next start, when a client
        joins. A client may outlive JUCE's shutdown: a VST3 host may release the component,
        whose JUCE initialiser is the last, before the edit controller that still holds the
        processor. A timer left running there would never be called again, and stopping it
        later would take another timer's place in the new timer thread's queue. */
    struct ShutdownWatch : juce::DeletedAtShutdown
    {
        ~ShutdownWatch() override { Tick::instance().juceShutsDown(); }
    };

    Tick() = default;
    ~Tick() override { stopTimer(); }

    void start()
    {
        startTimer (ProcessTick::intervalMs);   // makes JUCE's timer thread where there is none

        if (watch == nullptr)
            watch = new ShutdownWatch();   // after the timer thread, so deleted before it

        running = true;
    }

    void stop()
    {
        stopTimer();
        running = false;
    }

    void juceShutsDown()
    {
        const std::lock_guard<std::mutex> held (lock);
        watch = nullptr;

        if (running)
            stop();
    }

    void timerCallback() override
    {
        std::unique_lock<std::mutex> held (lock);

        // A host running a modal loop inside a notification lets the next tick in early.
        if (current != nullptr)
            return;

        std::vector<std::function<void()>> after;

        for (size_t i = 0; i < clients.size(); ++i)
        {
            auto* client = clients[i].client;
            current = client;
            currentInstance = clients[i].instance;
            currentThread = std::this_thread::get_id();
            held.unlock();
            auto* const outer = std::exchange (callsAfterCallback, &after);
            client->processTick();
            callsAfterCallback = outer;
            held.lock();
            current = nullptr;
            currentInstance = nullptr;
            calledBack.notify_all();

            // The host's part, once nothing waits for this callback any more.
            if (! after.empty())
            {
                held.unlock();

                for (auto& call : after)
                    call();

                after.clear();
                held.lock();
            }

            // Clients joining or leaving meanwhile move the others; one passed over now
            // is called on the next tick.
            const auto at = std::find_if (clients.begin(), clients.end(), [&] (const auto& c) { return c.client == client; });
            i = at != clients.end() ? (size_t) (at - clients.begin())
                                    : std::min (i, clients.size()) - 1;   // wraps to the start for i == 0
        }
    }

    std::mutex lock;
    std::condition_variable calledBack;
    struct Joined
    {
        ProcessTick::Client* client;
        const void* instance;   // what it belongs to
    };

    std::vector<Joined> clients;
    ProcessTick::Client* current = nullptr;   // the client whose callback runs
    const void* currentInstance = nullptr;    // and what it belongs to
    std::thread::id currentThread;
    bool running = false;                     // the timer is in JUCE's timer thread
    ShutdownWatch* watch = nullptr;           // JUCE deletes it
};
} // namespace

void ProcessTick::join (Client& client, const void* instance) { Tick::instance().join (client, instance); }
void ProcessTick::leave (Client& client) { Tick::instance().leave (client); }
bool ProcessTick::isRunning() { return Tick::instance().isRunning(); }

bool ProcessTick::isInsideCallback() { return callsAfterCallback != nullptr; }

void ProcessTick::afterCallback (std::function<void()> call)
{
    if (callsAfterCallback != nullptr)
        callsAfterCallback->push_back (std::move (call));
    else
        call();
}

void ProcessTick::withoutCallbacksOf (const void* instance, const std::function<void()>& change)
{
    Tick::instance().withoutCallbacksOf (instance, change);
}
