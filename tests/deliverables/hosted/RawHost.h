#pragma once

// The raw host's own side: a deliverable's module loaded and its instances made, processed and
// deleted through the entry points alone, as a host without any framework does, and the host
// objects it hands them. Shared by the raw host's test files.

#include "HostedFormats.h"
#include "tests/support/CallsAtOnce.h"

#include <juce_core/juce_core.h>

#include <pluginterfaces/vst2.x/aeffect.h>

#include <pluginterfaces/base/ipluginbase.h>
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

    inline VstIntPtr hostCallback (AEffect* effect, int opcode, int index, VstIntPtr, void*, float)
    {
        if (opcode == audioMasterVersion)
            return 2400;

        if (opcode == audioMasterAutomate && index == trimRIndex && effect != nullptr && effect->user != nullptr)
            static_cast<RawInstance*> (effect->user)->heardFollow();

        return 0;
    }

    inline juce::String titleOf (const Vst::ParameterInfo& info)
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
    inline double msSince (Clock::time_point start)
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
        static constexpr auto holdLimit = std::chrono::minutes (1);   // the tests' one deadline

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

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    /** Returns once the process tick has gone through every instance at least once since the
        call: the witness's Link follow moved and heard twice, each in a later tick. */
    inline void awaitTicks (RawPlugin& plugin, RawInstance& witness)
    {
        for (int i = 0; i < 2; ++i)
        {
            const auto heard = witness.followsHeard();
            plugin.process (witness, 1);
            EXPECT_TRUE (waitFor ([&] { return witness.followsHeard() > heard; })) << "the tick does not run";
        }
    }
}
