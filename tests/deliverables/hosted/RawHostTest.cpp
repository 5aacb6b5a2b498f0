// A host without JUCE's hosting that calls the deliverables' own entry points as some hosts
// load a project: instances made, processed and deleted on several worker threads at once,
// the last one going on one thread while another thread makes the next, the module loaded on
// several threads at once, and instances made or deleted on a worker while the thread that
// runs the plug-in's message loop waits for it and runs nothing. No event loop runs in this
// test, but where a test says so. Every call must return: a call still running after
// CallsAtOnce::callLimit fails the test and ends the process at once, since a thread stuck
// inside the plug-in can neither be joined nor outlived by the module's teardown.

#include "HostedFormats.h"
#include "tests/support/CallsAtOnce.h"

#include <juce_core/juce_core.h>

#include <pluginterfaces/vst2.x/aeffect.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <gtest/gtest.h>

#if defined (_WIN32)
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    using namespace Steinberg;
    using Clock = std::chrono::steady_clock;

    using CallsAtOnce::Deadline;
    using CallsAtOnce::callAtOnce;
    constexpr int rounds = 5;
    constexpr int blockSize = 256;
    constexpr int channels = 2;

    // Host parameter indices (VST2) and titles (VST3).
    constexpr int trimLIndex = 0, trimRIndex = 1, linkIndex = 4;

    class RawInstance;

    /** What the host does when an instance tells it that the Link follow moved TrimR: the
        test's own step, run on the thread the plug-in tells the host from. */
    class FollowHook
    {
    public:
        static void set (std::function<void (RawInstance&)> hook)
        {
            const std::lock_guard<std::mutex> held (lock());
            current() = std::move (hook);
        }

        static void run (RawInstance& instance)
        {
            std::function<void (RawInstance&)> hook;
            {
                const std::lock_guard<std::mutex> held (lock());
                hook = current();
            }

            if (hook)
                hook (instance);
        }

    private:
        static std::mutex& lock() { static std::mutex m; return m; }
        static std::function<void (RawInstance&)>& current() { static std::function<void (RawInstance&)> f; return f; }
    };

    // The SDK's interfaces end their objects' lives through release(), never through a
    // delete of the interface: they have no virtual destructor, by design.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

    /** Refcounting of objects the host owns and keeps for as long as the plug-in may use them. */
    template <typename Interface>
    class HostObject : public Interface
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
        {
            if (FUnknownPrivate::iidEqual (wanted, Interface::iid) || FUnknownPrivate::iidEqual (wanted, FUnknown::iid))
            {
                this->addRef();
                *obj = this;
                return kResultOk;
            }

            *obj = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    };

    /** One parameter's value for a whole block. */
    class ValueQueue : public HostObject<Vst::IParamValueQueue>
    {
    public:
        ValueQueue (Vst::ParamID idIn, Vst::ParamValue valueIn) : id (idIn), value (valueIn) {}

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return 1; }

        tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& valueOut) override
        {
            if (index != 0)
                return kInvalidArgument;

            sampleOffset = 0;
            valueOut = value;
            return kResultOk;
        }

        tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

    private:
        Vst::ParamID id;
        Vst::ParamValue value;
    };

    class ValueChanges : public HostObject<Vst::IParameterChanges>
    {
    public:
        explicit ValueChanges (std::vector<ValueQueue> queuesIn) : queues (std::move (queuesIn)) {}

        int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }

        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && index < (int32) queues.size() ? &queues[(size_t) index] : nullptr;
        }

        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

    private:
        std::vector<ValueQueue> queues;
    };

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    /** An instance as the host keeps it: VST2 its effect, VST3 its component, processor and
        edit controller, connected, with the host's component handler. */
    class RawInstance
    {
    public:
        /** How many times the host heard the Link follow move TrimR. */
        int followsHeard() const { return follows.load(); }

        void heardFollow()
        {
            ++follows;
            FollowHook::run (*this);
        }

        AEffect* effect = nullptr;

        Vst::IComponent* component = nullptr;
        Vst::IAudioProcessor* processor = nullptr;
        Vst::IEditController* controller = nullptr;
        Vst::ParamID trimL = 0, trimR = 0, link = 0, bypass = Vst::kNoParamId;

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

        class Handler : public HostObject<Vst::IComponentHandler>
        {
        public:
            explicit Handler (RawInstance& ownerIn) : owner (ownerIn) {}

            tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
            tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
            tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }

            tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue) override
            {
                if (id == owner.trimR)
                    owner.heardFollow();

                return kResultOk;
            }

        private:
            RawInstance& owner;
        };

        JUCE_END_IGNORE_WARNINGS_GCC_LIKE

        Handler handler { *this };
        bool processing = false;
        int blocks = 0;

    private:
        std::atomic<int> follows { 0 };
    };

    VstIntPtr hostCallback (AEffect* effect, int opcode, int index, VstIntPtr, void*, float)
    {
        if (opcode == audioMasterVersion)
            return 2400;

        if (opcode == audioMasterAutomate && index == trimRIndex && effect != nullptr && effect->user != nullptr)
            static_cast<RawInstance*> (effect->user)->heardFollow();

        return 0;
    }

    juce::String titleOf (const Vst::ParameterInfo& info)
    {
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title)));
    }

    /** A deliverable's module, its instances made and deleted through its own entry points
        as a host without any framework does: VST2 VSTPluginMain, effOpen and effClose; VST3
        the factory's component and edit controller, connected, initialised, terminated and
        released. */
    class RawPlugin
    {
    public:
        explicit RawPlugin (const Format& format) : isVst2 (std::string (format.name) == vst2.name)
        {
            const juce::File path (format.path);
            const auto module = path.isDirectory() ? path.getChildFile ("Contents/x86_64-linux/Oxlomaster.so") : path;

            {
                const std::lock_guard<std::mutex> held (loaderLock());

                if (! library.open (module.getFullPathName()))
                    return;
            }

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

                if (factory->getClassInfo (i, &info) != kResultOk)
                    continue;

                if (std::string (info.category) == kVstAudioEffectClass)
                    std::copy (std::begin (info.cid), std::end (info.cid), std::begin (componentClass));
                else if (std::string (info.category) == kVstComponentControllerClass)
                    std::copy (std::begin (info.cid), std::end (info.cid), std::begin (controllerClass));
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

            const std::lock_guard<std::mutex> held (loaderLock());
            library.close();
        }

        bool isLoaded() const { return pluginMain != nullptr || factory != nullptr; }
        bool isVST2() const { return isVst2; }
        IPluginFactory* getFactory() const { return factory; }

        /** The VST3 factory fetched once more, as another thread of the host does; the
            caller releases it. */
        IPluginFactory* fetchFactory()
        {
            auto* getFactory = reinterpret_cast<IPluginFactory* (*)()> (library.getFunction ("GetPluginFactory"));
            return getFactory != nullptr ? getFactory() : nullptr;
        }

        /** A new instance, or nullptr; the caller hands it back to remove(). */
        RawInstance* make()
        {
            auto instance = std::make_unique<RawInstance>();

            if (isVst2)
            {
                instance->effect = pluginMain (hostCallback);

                if (instance->effect == nullptr)
                    return nullptr;

                instance->effect->user = instance.get();
                instance->effect->dispatcher (instance->effect, effOpen, 0, 0, nullptr, 0.0f);
                return instance.release();
            }

            if (factory->createInstance (componentClass, Vst::IComponent::iid, (void**) &instance->component) != kResultOk
                || instance->component == nullptr)
                return nullptr;

            instance->component->initialize (nullptr);
            instance->component->queryInterface (Vst::IAudioProcessor::iid, (void**) &instance->processor);

            if (factory->createInstance (controllerClass, Vst::IEditController::iid, (void**) &instance->controller) == kResultOk
                && instance->controller != nullptr)
            {
                instance->controller->initialize (nullptr);
                connect (*instance, true);
                instance->controller->setComponentHandler (&instance->handler);

                for (int32 i = 0; i < instance->controller->getParameterCount(); ++i)
                {
                    Vst::ParameterInfo info {};
                    instance->controller->getParameterInfo (i, info);
                    const auto title = titleOf (info);

                    if (title == "TrimL")
                        instance->trimL = info.id;
                    else if (title == "TrimR")
                        instance->trimR = info.id;
                    else if (title == "Link")
                        instance->link = info.id;

                    if ((info.flags & Vst::ParameterInfo::kIsBypass) != 0)
                        instance->bypass = info.id;
                }
            }

            return instance.release();
        }

        /** Blocks of noise with Link on and TrimL at a new value in each, as a host playing
            automation does: the right trim follows, and the plug-in tells the host on its
            message thread. */
        void process (RawInstance& instance, int count, std::vector<std::pair<Vst::ParamID, double>> alsoSet = {})
        {
            std::vector<float> in ((size_t) (channels * blockSize)), out (in.size());
            float* inputs[channels] = { in.data(), in.data() + blockSize };
            float* outputs[channels] = { out.data(), out.data() + blockSize };
            juce::Random noise (instance.blocks);

            for (auto& sample : in)
                sample = noise.nextFloat() - 0.5f;

            if (! instance.processing)
                prepare (instance);

            for (int i = 0; i < count; ++i, ++instance.blocks)
            {
                const auto trimL = 0.3f + 0.05f * (float) (instance.blocks % 8);

                if (isVst2)
                {
                    auto* effect = instance.effect;
                    effect->setParameter (effect, linkIndex, 1.0f);
                    effect->setParameter (effect, trimLIndex, trimL);
                    effect->processReplacing (effect, inputs, outputs, blockSize);
                    continue;
                }

                if (instance.processor == nullptr)
                    continue;

                std::vector<ValueQueue> queues { ValueQueue (instance.link, 1.0), ValueQueue (instance.trimL, trimL) };

                for (const auto& [id, value] : alsoSet)
                    queues.emplace_back (id, value);

                ValueChanges changes (std::move (queues));
                Vst::AudioBusBuffers inBus {}, outBus {};
                inBus.numChannels = outBus.numChannels = channels;
                inBus.channelBuffers32 = inputs;
                outBus.channelBuffers32 = outputs;
                Vst::ProcessData data;
                data.processMode = Vst::kRealtime;
                data.symbolicSampleSize = Vst::kSample32;
                data.numSamples = blockSize;
                data.numInputs = data.numOutputs = 1;
                data.inputs = &inBus;
                data.outputs = &outBus;
                data.inputParameterChanges = &changes;
                instance.processor->process (data);
            }
        }

        void remove (RawInstance* instance)
        {
            const std::unique_ptr<RawInstance> owned (instance);
            unmake (*instance);
        }

        /** What remove() does but delete the host's own side of the instance (its component
            handler): for a host that keeps that until a call of the plug-in into it has
            returned. */
        void unmake (RawInstance& instance)
        {
            if (isVst2)
            {
                auto* effect = instance.effect;

                if (instance.processing)
                    effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);

                effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
                return;
            }

            stop (instance);

            if (instance.processor != nullptr)
                instance.processor->release();

            releaseController (instance);
            instance.component->terminate();
            instance.component->release();
        }

        /** VST3: the host stops processing (the component stays). */
        static void stop (RawInstance& instance)
        {
            if (std::exchange (instance.processing, false))
            {
                instance.processor->setProcessing (false);
                instance.component->setActive (false);
            }
        }

        /** VST3: the edit controller disconnected, terminated and released (the component stays). */
        static void releaseController (RawInstance& instance)
        {
            if (instance.controller != nullptr)
            {
                connect (instance, false);
                instance.controller->terminate();
                std::exchange (instance.controller, nullptr)->release();
            }
        }

        /** Connects (or disconnects) the component and its edit controller both ways, as
            hosts do: the controller reaches the processor through it. */
        static void connect (RawInstance& instance, bool on)
        {
            Vst::IConnectionPoint* componentPoint = nullptr;
            Vst::IConnectionPoint* controllerPoint = nullptr;
            instance.component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint);
            instance.controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerPoint);

            if (componentPoint != nullptr && controllerPoint != nullptr)
            {
                if (on)
                {
                    componentPoint->connect (controllerPoint);
                    controllerPoint->connect (componentPoint);
                }
                else
                {
                    componentPoint->disconnect (controllerPoint);
                    controllerPoint->disconnect (componentPoint);
                }
            }

            if (componentPoint != nullptr)
                componentPoint->release();

            if (controllerPoint != nullptr)
                controllerPoint->release();
        }

    private:
        using PluginMain = AEffect* (*) (audioMasterCallback);

        /** The system loads and unloads modules one at a time under its own lock, which
            ThreadSanitizer does not see: this one says the same to it, so that a module's
            static set-up on one thread is known to come before another thread's use. */
        static std::mutex& loaderLock()
        {
            static std::mutex lock;
            return lock;
        }

        void prepare (RawInstance& instance)
        {
            instance.processing = true;

            if (isVst2)
            {
                auto* effect = instance.effect;
                effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
                effect->dispatcher (effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
                effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);
                return;
            }

            if (instance.processor == nullptr)
                return;

            Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
            instance.processor->setupProcessing (setup);
            instance.component->setActive (true);
            instance.processor->setProcessing (true);
        }

        const bool isVst2;
        juce::DynamicLibrary library;
        PluginMain pluginMain = nullptr;
        IPluginFactory* factory = nullptr;
        TUID componentClass {}, controllerClass {};
        bool entered = false;
    };

    /** Milliseconds since start. */
    double msSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    /** Waits until the condition holds, at most `limit`. On Windows the thread that made the
        first instance is the plug-in's message thread: it runs the plug-in's messages
        meanwhile, as a host's UI thread does. On Linux the plug-in's own thread runs them. */
    template <typename Condition>
    bool waitFor (Condition&& condition, std::chrono::milliseconds limit = std::chrono::seconds (60))
    {
        for (const auto end = Clock::now() + limit; ! condition(); std::this_thread::sleep_for (std::chrono::milliseconds (1)))
        {
            if (Clock::now() > end)
                return false;

           #if defined (_WIN32)
            MSG message;

            while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
            {
                TranslateMessage (&message);
                DispatchMessageW (&message);
            }
           #endif
        }

        return true;
    }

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

        waitFor ([&] { return release.load(); }, std::chrono::seconds (10));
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
                waitFor ([&] { return unmade.load(); }, std::chrono::seconds (5));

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
    EXPECT_TRUE (waitFor ([&] { return done.load() && returned.load(); }, std::chrono::seconds (15)));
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

    /** A host object counted as hosts count theirs, starting with the host's own reference. */
    template <typename Interface>
    class Counted : public HostObject<Interface>
    {
    public:
        uint32 PLUGIN_API addRef() override { return (uint32) ++refs; }

        uint32 PLUGIN_API release() override
        {
            const auto left = --refs;
            released (left);
            return (uint32) left;
        }

        std::atomic<int> refs { 1 };

    protected:
        virtual void released (int left) = 0;
    };

    /** A component handler counted as hosts count theirs. The host hands it to the plug-in
        and lets go of its own reference, so the plug-in's last release deletes it; its memory
        stays for the test, which records a call after that deletion and a deletion while a
        call of the plug-in still ran inside it. While `hold` is set, performEdit takes its
        time until the host lets it go, as a slow host's does (at most holdLimit). */
    class CountedHandler : public Counted<Vst::IComponentHandler>
    {
    public:
        static constexpr auto holdLimit = std::chrono::seconds (2);

        tresult PLUGIN_API beginEdit (Vst::ParamID) override { return called(); }
        tresult PLUGIN_API endEdit (Vst::ParamID) override { return called(); }
        tresult PLUGIN_API restartComponent (int32) override { return called(); }

        tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override
        {
            ++inside;
            called();
            ++edits;
            const auto end = Clock::now() + holdLimit;

            while (hold && Clock::now() < end)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));

            if (hold)
                ++heldToTheLimit;

            --inside;
            return kResultOk;
        }

        std::atomic<int> inside { 0 }, edits { 0 }, callsAfterDeletion { 0 }, deletedInsideACall { 0 }, heldToTheLimit { 0 };
        std::atomic<bool> deleted { false }, hold { false };

    private:
        void released (int left) override
        {
            if (left == 0)
            {
                if (inside > 0)
                    ++deletedInsideACall;

                deleted = true;
            }
        }

        tresult called()
        {
            if (deleted)
                ++callsAfterDeletion;

            return kResultOk;
        }
    };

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

    /** Returns once the process tick has gone through every instance at least once since the
        call: the witness's Link follow moved and heard twice, each in a later tick. */
    void awaitTicks (RawPlugin& plugin, RawInstance& witness)
    {
        for (int i = 0; i < 2; ++i)
        {
            const auto heard = witness.followsHeard();
            plugin.process (witness, 1);
            EXPECT_TRUE (waitFor ([&] { return witness.followsHeard() > heard; })) << "the tick does not run";
        }
    }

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
            const Deadline deadline (std::string ("clearing the handler: ") + GetParam().name);

            // The host's audio thread moves TrimL until a follow is inside the handler.
            for (const auto end = Clock::now() + std::chrono::seconds (5); handler.inside == 0 && Clock::now() < end;)
            {
                plugin.process (*instance, 1);
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }

            EXPECT_GT (handler.inside.load(), 0) << "no follow reached the host";
            GetParam().call (*instance);
            handler.hold = false;
            done = true;
        });

        EXPECT_TRUE (waitFor ([&] { return done.load(); }, std::chrono::seconds (15)));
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

            for (const auto end = Clock::now() + std::chrono::seconds (5); ! waiting && Clock::now() < end;)
            {
                plugin.process (*instance.load(), 1);
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }

            EXPECT_TRUE (waiting.load()) << "no follow reached the host";
            const Deadline deadline (std::string (GetParam().name) + " under a lock the host takes in performEdit");
            GetParam().call (*instance.load());
            done = true;
        });

        EXPECT_TRUE (waitFor ([&] { return done.load(); }, std::chrono::seconds (25)));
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
