// A host without JUCE's hosting that calls the deliverables' own entry points as some hosts
// load a project: instances made on several worker threads at once, and made or deleted on
// a worker while the thread that runs the plug-in's message loop waits for it and runs
// nothing. No event loop runs in this test at all. Every call must return: a call still
// running after CallsAtOnce::callLimit fails the test and ends the process at once, since a thread stuck
// inside the plug-in can neither be joined nor outlived by the module's teardown.

#include "HostedFormats.h"
#include "tests/support/CallsAtOnce.h"

#include <juce_core/juce_core.h>

#include <pluginterfaces/vst2.x/aeffect.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <gtest/gtest.h>

#include <algorithm>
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

namespace
{
    using namespace Steinberg;
    using Clock = std::chrono::steady_clock;

    using CallsAtOnce::Deadline;
    using CallsAtOnce::callAtOnce;
    constexpr int rounds = 5;

    VstIntPtr hostCallback (AEffect*, int opcode, int, VstIntPtr, void*, float)
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }

    /** A deliverable's module, its instances made and deleted through its own entry points
        as a host without any framework does: VST2 VSTPluginMain, effOpen and effClose; VST3
        the factory's component, initialised, terminated and released. */
    class RawPlugin
    {
    public:
        explicit RawPlugin (const Format& format) : isVst2 (std::string (format.name) == vst2.name)
        {
            const juce::File path (format.path);
            const auto module = path.isDirectory() ? path.getChildFile ("Contents/x86_64-linux/Oxlomaster.so") : path;

            if (! library.open (module.getFullPathName()))
                return;

            if (isVst2)
            {
                pluginMain = reinterpret_cast<PluginMain> (library.getFunction ("VSTPluginMain"));
                return;
            }

           #if defined (_WIN32)
            if (auto* init = reinterpret_cast<bool (*)()> (library.getFunction ("InitDll")))
                init();
           #else
            if (auto* entry = reinterpret_cast<bool (*) (void*)> (library.getFunction ("ModuleEntry")))
                entered = entry (library.getNativeHandle());
           #endif

            if (auto* getFactory = reinterpret_cast<IPluginFactory* (*)()> (library.getFunction ("GetPluginFactory")))
                factory = getFactory();

            for (int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
            {
                PClassInfo info {};

                if (factory->getClassInfo (i, &info) == kResultOk && std::string (info.category) == kVstAudioEffectClass)
                    std::copy (std::begin (info.cid), std::end (info.cid), std::begin (componentClass));
            }
        }

        ~RawPlugin()
        {
            if (factory != nullptr)
                factory->release();

           #if defined (_WIN32)
            if (auto* exit = reinterpret_cast<bool (*)()> (library.getFunction ("ExitDll")); exit != nullptr && factory != nullptr)
                exit();
           #else
            if (auto* exit = reinterpret_cast<bool (*)()> (library.getFunction ("ModuleExit")); exit != nullptr && entered)
                exit();
           #endif
        }

        bool isLoaded() const { return pluginMain != nullptr || factory != nullptr; }
        bool isVST2() const { return isVst2; }

        /** An instance, or nullptr. */
        void* make()
        {
            if (isVst2)
            {
                auto* effect = pluginMain (hostCallback);

                if (effect != nullptr)
                    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);

                return effect;
            }

            Vst::IComponent* component = nullptr;

            if (factory->createInstance (componentClass, Vst::IComponent::iid, (void**) &component) != kResultOk || component == nullptr)
                return nullptr;

            component->initialize (nullptr);
            return component;
        }

        void remove (void* instance)
        {
            if (isVst2)
            {
                auto* effect = static_cast<AEffect*> (instance);
                effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
                return;
            }

            auto* component = static_cast<Vst::IComponent*> (instance);
            component->terminate();
            component->release();
        }

    private:
        using PluginMain = AEffect* (*) (audioMasterCallback);

        const bool isVst2;
        juce::DynamicLibrary library;
        PluginMain pluginMain = nullptr;
        IPluginFactory* factory = nullptr;
        TUID componentClass {};
        bool entered = false;
    };

    /** Milliseconds since start. */
    double msSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    class RawHost : public ::testing::TestWithParam<Format>
    {
    protected:
        /** The fastest and slowest round, for the test's record. */
        void recordRounds (const std::vector<double>& ms)
        {
            const auto [least, most] = std::minmax_element (ms.begin(), ms.end());
            RecordProperty ("fastest_round_ms", juce::String (*least, 1).toStdString());
            RecordProperty ("slowest_round_ms", juce::String (*most, 1).toStdString());
            std::printf ("rounds took %.1f to %.1f ms\n", *least, *most);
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
    void* first = nullptr;
    {
        const Deadline deadline ("making the first instance on the main thread");
        first = plugin.make();
    }
    ASSERT_NE (first, nullptr);
    std::vector<double> roundMs;

    for (int round = 0; round < rounds; ++round)
    {
        const auto start = Clock::now();
        std::vector<void*> made (8, nullptr);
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
    std::vector<void*> instances;
    {
        const Deadline deadline ("making two instances on the main thread");
        instances = { plugin.make(), plugin.make() };
    }
    ASSERT_EQ (std::count (instances.begin(), instances.end(), nullptr), 0);

    AEffect* editing = nullptr;
   #if ! defined (_WIN32)
    if (plugin.isVST2())
    {
        editing = static_cast<AEffect*> (instances.front());
        void* rect = nullptr;
        editing->dispatcher (editing, effEditGetRect, 0, 0, &rect, 0.0f);
        ASSERT_NE (rect, nullptr) << "the editor was not made";
    }
   #endif

    std::vector<double> roundMs;

    for (int round = 0; round < rounds; ++round)
    {
        const auto start = Clock::now();
        void* made = nullptr;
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

INSTANTIATE_TEST_SUITE_P (Deliverables, RawHost, ::testing::ValuesIn (formats),
                          [] (const auto& test) { return std::string (test.param.name); });
