// A host without JUCE's hosting that calls the deliverables' own entry points as some hosts
// load a project: instances made, processed and deleted on several worker threads at once,
// the last one going on one thread while another thread makes the next, the module loaded on
// several threads at once, and instances made or deleted on a worker while the thread that
// runs the plug-in's message loop waits for it and runs nothing. No event loop runs in this
// test, but where a test says so. Every call must return: a call still running after
// CallsAtOnce::callLimit fails the test and ends the process at once, since a thread stuck
// inside the plug-in can neither be joined nor outlived by the module's teardown.

#include "RawHost.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
    class RawHost : public ::testing::TestWithParam<Format>
    {
    protected:
        void TearDown() override { FollowHook::set ({}); }

        /** The fastest and slowest round, for the test's record. */
        void recordRounds (const std::vector<double>& ms, const char* what = "rounds")
        {
            if (ms.empty())
                return;

            const auto [least, most] = std::minmax_element (ms.begin(), ms.end());
            RecordProperty (std::string (what) + "_fastest_ms", juce::String (*least, 1).toStdString());
            RecordProperty (std::string (what) + "_slowest_ms", juce::String (*most, 1).toStdString());
            std::printf ("%s took %.1f to %.1f ms\n", what, *least, *most);
        }
    };
}

// Four threads make two instances each at once, as a host loading a project on worker
// threads does; the main thread, which made the first instance (on Windows it is then the
// plug-in's message thread), waits for them and then deletes them, round after round.
TEST_P (RawHost, SeveralThreadsMakeInstancesAtOnceAndEveryCallReturns)
{
    RawPlugin plugin (GetParam());
    ASSERT_TRUE (plugin.isLoaded());
    RawInstance* first = nullptr;
    {
        const Deadline deadline ("making the first instance on the main thread");
        first = plugin.make();
    }
    ASSERT_NE (first, nullptr);
    std::vector<double> roundMs;

    for (int round = 0; round < rounds; ++round)
    {
        const auto start = Clock::now();
        std::vector<RawInstance*> made (8, nullptr);
        std::vector<std::function<void()>> calls;

        for (size_t t = 0; t < made.size(); t += 2)
            calls.push_back ([&plugin, &made, t] { made[t] = plugin.make(); made[t + 1] = plugin.make(); });

        callAtOnce ("making instances on four threads at once", std::move (calls));
        {
            const Deadline deadline ("deleting the workers' instances on the main thread");

            for (auto* instance : made)
                if (instance != nullptr)
                    plugin.remove (instance);
        }
        roundMs.push_back (msSince (start));
        EXPECT_EQ (std::count (made.begin(), made.end(), nullptr), 0) << "round " << round;
    }

    const Deadline deadline ("deleting the first instance on the main thread");
    plugin.remove (first);
    recordRounds (roundMs);
}

// The main thread made instances and waits, running no events, while a worker makes another
// and deletes one of several. On Windows the main thread is the plug-in's message thread.
// On Linux the VST2 wrapper makes a thread the message thread while an instance's editor
// is open there (a host's UI thread): the main thread keeps one open while the worker makes
// instances. Deleting one then would wait for the main thread in JUCE's own Linux VST2
// wrapper (it deletes under the message manager's lock), so that part runs with the editor
// closed, when JUCE's own message thread runs its loop.
TEST_P (RawHost, InstancesMadeAndDeletedOnAWorkerWhileTheLoopThreadWaits)
{
    RawPlugin plugin (GetParam());
    ASSERT_TRUE (plugin.isLoaded());
    std::vector<RawInstance*> instances;
    {
        const Deadline deadline ("making two instances on the main thread");
        instances = { plugin.make(), plugin.make() };
    }
    ASSERT_EQ (std::count (instances.begin(), instances.end(), nullptr), 0);

    AEffect* editing = nullptr;
   #if ! defined (_WIN32)
    if (plugin.isVST2())
    {
        editing = instances.front()->effect;
        void* rect = nullptr;
        editing->dispatcher (editing, effEditGetRect, 0, 0, &rect, 0.0f);
        ASSERT_NE (rect, nullptr) << "the editor was not made";
    }
   #endif

    std::vector<double> roundMs;

    for (int round = 0; round < rounds; ++round)
    {
        const auto start = Clock::now();
        RawInstance* made = nullptr;
        callAtOnce ("an instance made on a worker", { [&] { made = plugin.make(); } });
        ASSERT_NE (made, nullptr);
        instances.push_back (made);
        roundMs.push_back (msSince (start));
    }

    if (editing != nullptr)
        editing->dispatcher (editing, effEditClose, 0, 0, nullptr, 0.0f);

    for (int round = 0; round < rounds; ++round)
    {
        auto* leaving = instances.back();
        instances.pop_back();
        callAtOnce ("one of several instances deleted on a worker", { [&] { plugin.remove (leaving); } });
    }

    const Deadline deadline ("deleting the rest on the main thread");

    for (auto* instance : instances)
        plugin.remove (instance);

    recordRounds (roundMs);
}

// Four threads each make an instance, process a few blocks with Link on, wait a moment and
// delete it, over and over, so that the last instance often goes on one thread while another
// thread makes the next; then two threads hand the only instance over, one deleting it while
// the other makes the next at the same moment. JUCE ends and starts again each time, with
// its message thread on Linux. Every call returns, and at the end the plug-in's message loop
// still runs (Linux): a new instance's Link follow reaches the host.
TEST_P (RawHost, InstancesComeAndGoOnSeveralThreadsTheLastGoingWhileTheNextComes)
{
    RawPlugin plugin (GetParam());
    ASSERT_TRUE (plugin.isLoaded());
    std::atomic<int> notMade { 0 };
    std::mutex recordLock;
    std::vector<double> cycleMs, handOverMs;

    std::vector<std::function<void()>> loops;

    for (unsigned t = 0; t < 4; ++t)
        loops.push_back ([&, t]
        {
            std::mt19937 random (t);

            for (int cycle = 0; cycle < 40; ++cycle)
            {
                const auto start = Clock::now();
                RawInstance* instance = nullptr;
                {
                    const Deadline deadline ("making an instance while others come and go");
                    instance = plugin.make();
                }

                if (instance == nullptr)
                {
                    ++notMade;
                    continue;
                }

                {
                    const Deadline deadline ("processing while others come and go");
                    plugin.process (*instance, 4);
                }
                std::this_thread::sleep_for (std::chrono::microseconds (random() % 3000));
                {
                    const Deadline deadline ("deleting an instance while others come and go");
                    plugin.remove (instance);
                }
                const std::lock_guard<std::mutex> held (recordLock);
                cycleMs.push_back (msSince (start));
            }
        });

    CallsAtOnce::runAtOnce (loops);
    EXPECT_EQ (notMade.load(), 0);

    RawInstance* only = plugin.make();
    ASSERT_NE (only, nullptr);

    for (int round = 0; round < 60; ++round)
    {
        const auto start = Clock::now();
        RawInstance* next = nullptr;
        callAtOnce ("the only instance deleted on one thread while another thread makes the next",
                    { [&] { plugin.remove (only); },
                      [&] { if ((next = plugin.make()) != nullptr) plugin.process (*next, 2); } });
        handOverMs.push_back (msSince (start));
        only = next;
        ASSERT_NE (only, nullptr) << "round " << round;
    }

   #if ! defined (_WIN32)
    {
        const Deadline deadline ("a Link follow after instances came and went");
        plugin.process (*only, 2);
        EXPECT_TRUE (waitFor ([&] { return only->followsHeard() > 0; }))
            << "the plug-in's message loop no longer runs: the host never hears the follow";
    }
   #endif

    const Deadline deadline ("deleting the last instance");
    plugin.remove (only);
    recordRounds (cycleMs, "cycles");
    recordRounds (handOverMs, "hand_overs");
}

#if ! defined (_WIN32)
// Instances come and go on four threads as above, and on two of them each instance's view is
// made, scaled up and back and released between its blocks and its deletion, as by a host
// whose UI threads open and close windows while a project loads, and which gives its views no
// run loop: JUCE's own message thread stays the plug-in's, so the view makes, rescales and
// deletes its content under the message manager's lock on the host's thread. (The view is
// attached to no window: the raw host runs no window system's events for one.) Every call
// returns, and every view is made and scaled. Linux: on Windows hosts make views on the
// plug-in's message thread, and the view takes no such lock.
TEST (RawHostVST3, ViewsMadeScaledAndReleasedOnHostThreadsWhileInstancesComeAndGo)
{
    RawPlugin plugin (vst3);
    ASSERT_TRUE (plugin.isLoaded());
    constexpr int cycles = 12;
    std::atomic<int> notMade { 0 }, viewsMade { 0 }, viewsScaled { 0 };
    std::vector<std::function<void()>> loops;

    for (unsigned t = 0; t < 4; ++t)
        loops.push_back ([&, t]
        {
            std::mt19937 random (t);

            for (int cycle = 0; cycle < cycles; ++cycle)
            {
                RawInstance* instance = nullptr;
                {
                    const Deadline deadline ("making an instance while views come and go");
                    instance = plugin.make();
                }

                if (instance == nullptr)
                {
                    ++notMade;
                    continue;
                }

                {
                    const Deadline deadline ("processing while views come and go");
                    plugin.process (*instance, 2);
                }

                if (t % 2 == 0)
                {
                    const Deadline deadline ("a view made, scaled and released while instances come and go");

                    if (auto* view = instance->controller->createView (Vst::ViewType::kEditor))
                    {
                        ++viewsMade;
                        IPlugViewContentScaleSupport* scaling = nullptr;

                        if (view->queryInterface (IPlugViewContentScaleSupport::iid, (void**) &scaling) == kResultOk && scaling != nullptr)
                        {
                            if (scaling->setContentScaleFactor (1.5f) == kResultTrue && scaling->setContentScaleFactor (1.0f) == kResultTrue)
                                ++viewsScaled;

                            scaling->release();
                        }

                        view->release();
                    }
                }

                std::this_thread::sleep_for (std::chrono::microseconds (random() % 2000));
                const Deadline deadline ("deleting an instance while views come and go");
                plugin.remove (instance);
            }
        });

    CallsAtOnce::runAtOnce (loops);
    EXPECT_EQ (notMade.load(), 0);
    EXPECT_EQ (viewsMade.load(), 2 * cycles) << "the edit controller made no view";
    EXPECT_EQ (viewsScaled.load(), viewsMade.load()) << "a view refused its scale";
}
#endif

// Four threads each load the module, fetch its factory (VST3) or call its entry (VST2) and
// make an instance at the same moment, as a host scanning plug-ins or opening a project on
// worker threads does; the module is unloaded between cycles. Each thread's factory is
// whole: every one of them makes its instance.
TEST_P (RawHost, SeveralThreadsLoadTheModuleAtOnceAndEachMakesAnInstance)
{
    std::vector<double> cycleMs;

    for (int cycle = 0; cycle < 60; ++cycle)
    {
        const auto start = Clock::now();
        std::atomic<int> made { 0 };
        std::vector<std::function<void()>> calls;

        for (int t = 0; t < 4; ++t)
            calls.push_back ([&]
            {
                RawPlugin plugin (GetParam());

                if (auto* instance = plugin.isLoaded() ? plugin.make() : nullptr)
                {
                    ++made;
                    plugin.remove (instance);
                }
            });

        callAtOnce ("four threads loading the module and making an instance each", calls);
        cycleMs.push_back (msSince (start));
        ASSERT_EQ (made.load(), 4) << "cycle " << cycle;
    }

    recordRounds (cycleMs, "cycles");
}

// A host asking the VST3 factory for a class past its count is refused, not read past the list.
TEST (RawHostFactory, RefusesAClassPastItsCount)
{
    RawPlugin plugin (vst3);
    ASSERT_NE (plugin.getFactory(), nullptr);
    auto* factory = plugin.getFactory();
    const auto count = factory->countClasses();
    PClassInfo info {};
    PClassInfo2 info2 {};
    PClassInfoW infoW {};
    IPluginFactory2* factory2 = nullptr;
    IPluginFactory3* factory3 = nullptr;
    factory->queryInterface (IPluginFactory2::iid, (void**) &factory2);
    factory->queryInterface (IPluginFactory3::iid, (void**) &factory3);
    ASSERT_NE (factory2, nullptr);
    ASSERT_NE (factory3, nullptr);

    for (const auto index : { count, count + 5, -1 })
    {
        EXPECT_EQ (factory->getClassInfo (index, &info), kInvalidArgument) << index;
        EXPECT_EQ (factory2->getClassInfo2 (index, &info2), kInvalidArgument) << index;
        EXPECT_EQ (factory3->getClassInfoUnicode (index, &infoW), kInvalidArgument) << index;
    }

    factory2->release();
    factory3->release();
}

// A host closes another instance from inside an instance's notification (the Link follow,
// told on the plug-in's message thread): allowed, and both formats go on whole: the closed
// one is gone, the notifying one is told again later. (Closing the notifying instance
// itself there is not allowed: see processor/ProcessTick.h.)
TEST_P (RawHost, AnotherInstanceClosedInsideANotificationLeavesTheRestWhole)
{
    RawPlugin plugin (GetParam());
    ASSERT_TRUE (plugin.isLoaded());
    RawInstance* notifying = nullptr;
    RawInstance* closing = nullptr;
    std::atomic<bool> closedInside { false };
    {
        const Deadline deadline ("making two instances on the main thread");
        notifying = plugin.make();
        closing = plugin.make();
    }
    ASSERT_NE (notifying, nullptr);
    ASSERT_NE (closing, nullptr);
    plugin.process (*closing, 1);

    FollowHook::set ([&] (RawInstance& instance)
    {
        if (&instance == notifying && ! closedInside)
        {
            plugin.remove (closing);
            closedInside = true;
        }
    });

    const Deadline deadline ("closing another instance inside a notification");
    plugin.process (*notifying, 2);
    ASSERT_TRUE (waitFor ([&] { return closedInside.load(); })) << "no follow was heard";
    FollowHook::set ({});

    const auto heard = notifying->followsHeard();
    plugin.process (*notifying, 2);
    EXPECT_TRUE (waitFor ([&] { return notifying->followsHeard() > heard; })) << "the notifying instance no longer tells the host";
    plugin.remove (notifying);
}

// A host deletes an instance on a worker while its own code runs inside that instance's
// notification on the message thread (the Link follow: VST2 audioMasterAutomate, VST3
// performEdit), keeping its own side of the instance until that code has returned. Nothing
// of the instance is used after it goes (AddressSanitizer watches). VST2 tells the host
// inside the process tick's notification, which the deletion waits for; VST3 tells it once
// that notification has returned, holding its own reference to the host's handler, so the
// deletion does not wait for the host (on Linux JUCE still deletes the component under the
// message manager's lock, which waits for the message thread's current message). On Windows
// another instance deleted meanwhile never waits for it.
TEST_P (RawHost, AnInstanceDeletedWhileTheHostIsInsideItsNotificationGoesWhole)
{
    RawPlugin plugin (GetParam());
    ASSERT_TRUE (plugin.isLoaded());
    RawInstance* notifying = nullptr;
    RawInstance* other = nullptr;
    {
        const Deadline deadline ("making two instances on the main thread");
        notifying = plugin.make();
        other = plugin.make();
    }
    ASSERT_NE (notifying, nullptr);
    ASSERT_NE (other, nullptr);

    std::atomic<bool> inside { false }, processed { false }, release { false }, returned { false }, done { false };
    FollowHook::set ([&] (RawInstance& instance)
    {
        if (&instance != notifying || inside.exchange (true))
            return;

        waitFor ([&] { return release.load(); });
        returned = true;
    });

    const Deadline deadline ("deleting an instance while the host is inside its notification");
    std::thread host ([&]
    {
        // The host's audio thread is done with the instance before it goes.
        while (! inside || ! processed)
            std::this_thread::yield();

       #if defined (_WIN32)
        plugin.remove (other);
        EXPECT_FALSE (returned.load()) << "deleting another instance waited for this one's notification";
       #endif

       #if defined (_WIN32)
        const bool waits = plugin.isVST2();
       #else
        const bool waits = true;
       #endif
        // The host's code returns a moment later where the deletion waits for it, and only
        // once the deletion has returned where it must not wait.
        std::atomic<bool> unmade { false };
        std::thread releaser ([&]
        {
            if (waits)
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
            else
                waitFor ([&] { return unmade.load(); });

            release = true;
        });
        plugin.unmake (*notifying);
        unmade = true;

        if (waits)
            EXPECT_TRUE (returned.load()) << "the instance went while its notification still ran";
        else
            EXPECT_FALSE (returned.load()) << "deleting the instance waited for the host's own performEdit";

        releaser.join();
        done = true;
    });

    plugin.process (*notifying, 2);
    processed = true;
    EXPECT_TRUE (waitFor ([&] { return done.load() && returned.load(); }));
    host.join();
    FollowHook::set ({});
    delete notifying;   // the host's own side, now that its code has returned

   #if ! defined (_WIN32)
    plugin.remove (other);
   #endif
}

namespace
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

    /** The host's application object, counted: the least count it ever had, and the count now. */
    class CountingHostApplication : public Counted<Vst::IHostApplication>
    {
    public:
        tresult PLUGIN_API getName (Vst::String128 name) override
        {
            const char16_t text[] = u"Raw host";
            std::copy (std::begin (text), std::end (text), name);
            return kResultOk;
        }

        tresult PLUGIN_API createInstance (TUID, TUID, void** obj) override
        {
            *obj = nullptr;
            return kNotImplemented;
        }

        std::atomic<int> least { 1 };

    private:
        void released (int left) override
        {
            for (auto was = least.load(); left < was && ! least.compare_exchange_weak (was, left);)
                ;
        }
    };

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    /** What a host does on its own thread to the edit controller of an instance. */
    struct ControllerCall
    {
        const char* name;
        void (*call) (RawInstance&);
    };

    void PrintTo (const ControllerCall& c, std::ostream* os) { *os << c.name; }

    const ControllerCall clearingTheHandler { "setComponentHandlerNull", [] (RawInstance& i) { i.controller->setComponentHandler (nullptr); } };
    const ControllerCall terminating { "terminate", [] (RawInstance& i) { i.controller->terminate(); } };
    const ControllerCall disconnecting { "disconnect", [] (RawInstance& i) { RawPlugin::connect (i, false); } };

    class RawHostHandler : public ::testing::TestWithParam<ControllerCall>
    {
    protected:
        void TearDown() override { FollowHook::set ({}); }
    };

    class RawHostLock : public RawHostHandler {};
}

// A host bypasses an instance through its kIsBypass parameter while it processes, and
// terminates and releases the edit controller before the component, which the formats
// allow (first right after the bypass, then with the component still processing after
// the controller went). The component tells its bypass parameter's listeners later, on the
// message thread: the released controller is none of them (AddressSanitizer watches; plain
// builds crashed there).
TEST (RawHostVST3, BypassedAndTheControllerReleasedBeforeTheComponent)
{
    RawPlugin plugin (vst3);
    ASSERT_TRUE (plugin.isLoaded());
    RawInstance* witness = plugin.make();
    ASSERT_NE (witness, nullptr);

    for (int round = 0; round < rounds; ++round)
    {
        RawInstance* instance = plugin.make();
        ASSERT_NE (instance, nullptr);
        ASSERT_NE (instance->bypass, Vst::kNoParamId) << "no parameter is the host's bypass";
        {
            const Deadline deadline ("bypassing, then releasing the edit controller before the component");
            plugin.process (*instance, 4, { { instance->bypass, 1.0 } });
            RawPlugin::releaseController (*instance);
            plugin.process (*instance, 2, { { instance->bypass, 0.0 } });
            RawPlugin::stop (*instance);
            awaitTicks (plugin, *witness);
            plugin.remove (instance);
        }
    }

    plugin.remove (witness);
}

// The host clears its component handler on a thread of its own (setComponentHandler
// (nullptr), or terminate()) while the Link follow's performEdit runs inside it on the
// message thread. The host kept no reference of its own, so the plug-in's last release
// deletes it: that comes only once the call has returned, nothing is called after it, and
// the clearing does not wait for the host's call.
TEST_P (RawHostHandler, ClearedWhileTheFollowRunsInsideItGoesOnlyAfterTheCall)
{
    RawPlugin plugin (vst3);
    ASSERT_TRUE (plugin.isLoaded());
    std::deque<CountedHandler> handlers;   // kept, so a deleted one records what still reaches it

    for (int round = 0; round < rounds; ++round)
    {
        RawInstance* instance = plugin.make();
        ASSERT_NE (instance, nullptr);
        auto& handler = handlers.emplace_back();
        instance->controller->setComponentHandler (&handler);
        handler.release();   // the host's own reference
        handler.hold = true;
        std::atomic<bool> done { false };

        std::thread host ([&]
        {
            // The host's audio thread moves TrimL until a follow is inside the handler.
            EXPECT_TRUE (waitFor ([&] { plugin.process (*instance, 1); return handler.inside > 0; })) << "no follow reached the host";
            const Deadline deadline (std::string ("clearing the handler: ") + GetParam().name);
            GetParam().call (*instance);
            handler.hold = false;
            done = true;
        });

        EXPECT_TRUE (waitFor ([&] { return done.load(); }));
        host.join();
        EXPECT_TRUE (waitFor ([&] { return handler.deleted.load(); })) << "the handler was never let go, round " << round;
        plugin.remove (instance);
        EXPECT_EQ (handler.deletedInsideACall.load(), 0) << "deleted inside a call, round " << round;
        EXPECT_EQ (handler.callsAfterDeletion.load(), 0) << "called after its deletion, round " << round;
        EXPECT_EQ (handler.heldToTheLimit.load(), 0) << "the clearing waited for the host's own call, round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P (VST3, RawHostHandler, ::testing::Values (clearingTheHandler, terminating),
                          [] (const auto& test) { return std::string (test.param.name); });

// A host guards an instance with a lock of its own, holds it over terminate(),
// setComponentHandler or disconnect, and takes it in its performEdit, while the Link
// follow's performEdit waits for it on the message thread: the call returns (the host's
// performEdit is not inside anything those calls wait for).
TEST_P (RawHostLock, OverAControllerCallTakenInPerformEditWaitsForNothing)
{
    RawPlugin plugin (vst3);
    ASSERT_TRUE (plugin.isLoaded());
    std::mutex hostLock;
    std::atomic<RawInstance*> instance { nullptr };
    std::atomic<bool> waiting { false };

    FollowHook::set ([&] (RawInstance& notifying)
    {
        if (&notifying == instance)
        {
            waiting = true;
            const std::lock_guard<std::mutex> taken (hostLock);
        }
    });

    for (int round = 0; round < rounds; ++round)
    {
        instance = plugin.make();
        ASSERT_NE (instance.load(), nullptr);
        waiting = false;
        std::atomic<bool> done { false };

        std::thread host ([&]
        {
            const std::lock_guard<std::mutex> held (hostLock);

            EXPECT_TRUE (waitFor ([&] { plugin.process (*instance.load(), 1); return waiting.load(); })) << "no follow reached the host";
            const Deadline deadline (std::string (GetParam().name) + " under a lock the host takes in performEdit");
            GetParam().call (*instance.load());
            done = true;
        });

        EXPECT_TRUE (waitFor ([&] { return done.load(); }));
        host.join();
        const Deadline deadline ("deleting the instance");
        plugin.remove (instance.exchange (nullptr));
    }
}

INSTANTIATE_TEST_SUITE_P (VST3, RawHostLock, ::testing::Values (terminating, clearingTheHandler, disconnecting),
                          [] (const auto& test) { return std::string (test.param.name); });

// Eight threads each fetch the shared VST3 factory and set its host context 500 times, as
// hosts loading on several threads do, with a counted host object: no reference to it is
// lost or taken twice, and the factory lets go of it when the host clears it.
TEST (RawHostFactory, HostContextSetOnSeveralThreadsAtOnceKeepsTheHostsCount)
{
    CountingHostApplication hostApplication;   // outlives the module's factory
    RawPlugin plugin (vst3);
    ASSERT_NE (plugin.getFactory(), nullptr);
    std::vector<std::function<void()>> calls;

    for (int t = 0; t < 8; ++t)
        calls.push_back ([&]
        {
            for (int i = 0; i < 500; ++i)
            {
                auto* factory = plugin.fetchFactory();
                IPluginFactory3* factory3 = nullptr;

                if (factory != nullptr && factory->queryInterface (IPluginFactory3::iid, (void**) &factory3) == kResultOk)
                {
                    factory3->setHostContext (&hostApplication);
                    factory3->release();
                }

                if (factory != nullptr)
                    factory->release();
            }
        });

    callAtOnce ("eight threads setting the factory's host context", std::move (calls));
    EXPECT_GE (hostApplication.least.load(), 1) << "released more often than referenced";
    EXPECT_EQ (hostApplication.refs.load(), 2) << "the host's own reference and the factory's";

    IPluginFactory3* factory3 = nullptr;
    ASSERT_EQ (plugin.getFactory()->queryInterface (IPluginFactory3::iid, (void**) &factory3), kResultOk);
    factory3->setHostContext (nullptr);
    factory3->release();
    EXPECT_EQ (hostApplication.refs.load(), 1);
}

INSTANTIATE_TEST_SUITE_P (Deliverables, RawHost, ::testing::ValuesIn (formats),
                          [] (const auto& test) { return std::string (test.param.name); });
