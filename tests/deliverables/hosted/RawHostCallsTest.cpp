// The raw host (RawHost.h) calling the VST3 deliverable as hosts that bend the format's rules
// do: indices and ids past every list, a null array with a count, the edit controller released
// without terminate() before or after its component, and a state set on a worker while
// another thread terminates the controller.
// Each call must get an answer and nothing may be used after it went (AddressSanitizer watches
// the sanitizer build); every call is bounded by a Deadline, every wait by the minute of waitFor.

#include "RawHost.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <cstring>
#include <limits>
#include <set>

namespace
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

    /** A state as a host keeps it between getState and setComponentState. */
    class MemoryStream : public HostObject<IBStream>
    {
    public:
        tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
        {
            const auto count = std::clamp<int64> (numBytes, 0, (int64) bytes.size() - position);

            if (count > 0)
                std::memcpy (buffer, bytes.data() + position, (size_t) count);

            position += count;

            if (numBytesRead != nullptr)
                *numBytesRead = (int32) count;

            return kResultOk;
        }

        tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
        {
            if (numBytes < 0)
                return kInvalidArgument;

            if ((size_t) (position + numBytes) > bytes.size())
                bytes.resize ((size_t) (position + numBytes));

            std::memcpy (bytes.data() + position, buffer, (size_t) numBytes);
            position += numBytes;

            if (numBytesWritten != nullptr)
                *numBytesWritten = numBytes;

            return kResultOk;
        }

        tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
        {
            const auto from = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) bytes.size();

            if (from + pos < 0)
                return kInvalidArgument;

            position = from + pos;

            if (result != nullptr)
                *result = position;

            return kResultOk;
        }

        tresult PLUGIN_API tell (int64* pos) override
        {
            if (pos != nullptr)
                *pos = position;

            return kResultOk;
        }

    private:
        std::vector<char> bytes;
        int64 position = 0;
    };

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    template <typename Interface>
    Interface* interfaceOf (FUnknown* object)
    {
        Interface* result = nullptr;

        if (object != nullptr)
            object->queryInterface (Interface::iid, (void**) &result);

        return result;
    }

    /** The interfaces of an instance that take an index or an id, queried as a host does. */
    struct Interfaces
    {
        explicit Interfaces (RawInstance& i)
            : component (i.component), processor (i.processor), controller (i.controller),
              controllerUnits (interfaceOf<Vst::IUnitInfo> (i.controller)),
              componentUnits (interfaceOf<Vst::IUnitInfo> (i.component)),
              midiMapping (interfaceOf<Vst::IMidiMapping> (i.controller))
        {
        }

        ~Interfaces()
        {
            for (FUnknown* queried : std::initializer_list<FUnknown*> { controllerUnits, componentUnits, midiMapping })
                if (queried != nullptr)
                    queried->release();
        }

        Vst::IComponent* component;
        Vst::IAudioProcessor* processor;
        Vst::IEditController* controller;
        Vst::IUnitInfo* controllerUnits;
        Vst::IUnitInfo* componentUnits;
        Vst::IMidiMapping* midiMapping;

        JUCE_DECLARE_NON_COPYABLE (Interfaces)
    };

    /** One call a host makes with an index, an id or an array out of range. */
    struct OutOfRange
    {
        std::string name;
        std::function<tresult (Interfaces&)> call;
    };

    /** An id that is none of the controller's parameters. */
    Vst::ParamID unknownParameter (Vst::IEditController& controller)
    {
        std::set<Vst::ParamID> ids;

        for (int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            controller.getParameterInfo (i, info);
            ids.insert (info.id);
        }

        Vst::ParamID id = 0x12345;

        while (ids.count (id) != 0)
            ++id;

        return id;
    }

    /** The calls of the unit info, the same through the controller and the component. */
    void addUnitCalls (std::vector<OutOfRange>& calls, const char* prefix, Vst::IUnitInfo* Interfaces::* units)
    {
        const auto name = [prefix] (const char* call) { return std::string (prefix) + call; };
        const auto unitsOf = [units] (Interfaces& i) -> Vst::IUnitInfo& { return *(i.*units); };

        calls.push_back ({ name ("getUnitInfo(count)"), [=] (Interfaces& i) { Vst::UnitInfo info {}; return unitsOf (i).getUnitInfo (unitsOf (i).getUnitCount(), info); } });
        calls.push_back ({ name ("getUnitInfo(-1)"), [=] (Interfaces& i) { Vst::UnitInfo info {}; return unitsOf (i).getUnitInfo (-1, info); } });
        calls.push_back ({ name ("getProgramListInfo(count)"), [=] (Interfaces& i) { Vst::ProgramListInfo info {}; return unitsOf (i).getProgramListInfo (unitsOf (i).getProgramListCount(), info); } });
        calls.push_back ({ name ("getProgramListInfo(-1)"), [=] (Interfaces& i) { Vst::ProgramListInfo info {}; return unitsOf (i).getProgramListInfo (-1, info); } });

        // The program list's own id with indices past it, then ids that are no list.
        const auto listId = [=] (Interfaces& i)
        {
            Vst::ProgramListInfo info {};
            return unitsOf (i).getProgramListInfo (0, info) == kResultOk ? info.id : Vst::kNoProgramListId;
        };
        const auto programCount = [=] (Interfaces& i)
        {
            Vst::ProgramListInfo info {};
            return unitsOf (i).getProgramListInfo (0, info) == kResultOk ? info.programCount : 0;
        };

        calls.push_back ({ name ("getProgramName(list,count)"), [=] (Interfaces& i) { Vst::String128 text {}; return unitsOf (i).getProgramName (listId (i), programCount (i), text); } });
        calls.push_back ({ name ("getProgramName(list,-1)"), [=] (Interfaces& i) { Vst::String128 text {}; return unitsOf (i).getProgramName (listId (i), -1, text); } });
        calls.push_back ({ name ("getProgramName(unknownList,0)"), [=] (Interfaces& i) { Vst::String128 text {}; return unitsOf (i).getProgramName (0x7654321, 0, text); } });
        calls.push_back ({ name ("getProgramInfo(list,count)"), [=] (Interfaces& i) { Vst::String128 text {}; return unitsOf (i).getProgramInfo (listId (i), programCount (i), "Name", text); } });
        calls.push_back ({ name ("getProgramInfo(unknownList,0)"), [=] (Interfaces& i) { Vst::String128 text {}; return unitsOf (i).getProgramInfo (0x7654321, 0, "Name", text); } });
        calls.push_back ({ name ("hasProgramPitchNames(list,-1)"), [=] (Interfaces& i) { return unitsOf (i).hasProgramPitchNames (listId (i), -1); } });
        calls.push_back ({ name ("getProgramPitchName(list,count,200)"), [=] (Interfaces& i) { Vst::String128 text {}; return unitsOf (i).getProgramPitchName (listId (i), programCount (i), 200, text); } });
        calls.push_back ({ name ("selectUnit(unknown)"), [=] (Interfaces& i) { return unitsOf (i).selectUnit (0x7654321); } });
        calls.push_back ({ name ("setUnitProgramData(unknown,0)"), [=] (Interfaces& i) { MemoryStream data; return unitsOf (i).setUnitProgramData (0x7654321, 0, &data); } });
        calls.push_back ({ name ("setUnitProgramData(list,-1)"), [=] (Interfaces& i) { MemoryStream data; return unitsOf (i).setUnitProgramData (listId (i), -1, &data); } });
        calls.push_back ({ name ("getUnitByBus(audioIn,count,0)"), [=] (Interfaces& i) { Vst::UnitID unit {}; return unitsOf (i).getUnitByBus (Vst::kAudio, Vst::kInput, i.component->getBusCount (Vst::kAudio, Vst::kInput), 0, unit); } });
        calls.push_back ({ name ("getUnitByBus(audioOut,-1,0)"), [=] (Interfaces& i) { Vst::UnitID unit {}; return unitsOf (i).getUnitByBus (Vst::kAudio, Vst::kOutput, -1, 0, unit); } });
        calls.push_back ({ name ("getUnitByBus(audioIn,0,-1)"), [=] (Interfaces& i) { Vst::UnitID unit {}; return unitsOf (i).getUnitByBus (Vst::kAudio, Vst::kInput, 0, -1, unit); } });
        calls.push_back ({ name ("getUnitByBus(eventIn,count,0)"), [=] (Interfaces& i) { Vst::UnitID unit {}; return unitsOf (i).getUnitByBus (Vst::kEvent, Vst::kInput, i.component->getBusCount (Vst::kEvent, Vst::kInput), 0, unit); } });
    }

    std::vector<OutOfRange> outOfRangeCalls()
    {
        std::vector<OutOfRange> calls;
        constexpr auto most = std::numeric_limits<int32>::max();

        // The edit controller: parameter indices past the list, ids of no parameter.
        for (const auto& [name, index] : std::vector<std::pair<const char*, std::function<int32 (Interfaces&)>>> {
                 { "getParameterInfo(count)", [] (Interfaces& i) { return i.controller->getParameterCount(); } },
                 { "getParameterInfo(-1)", [] (Interfaces&) { return -1; } },
                 { "getParameterInfo(1000)", [] (Interfaces&) { return 1000; } },
                 { "getParameterInfo(int32 max)", [] (Interfaces&) { return most; } } })
            calls.push_back ({ name, [index = index] (Interfaces& i) { Vst::ParameterInfo info {}; return i.controller->getParameterInfo (index (i), info); } });

        for (const auto& [name, id] : std::vector<std::pair<const char*, std::function<Vst::ParamID (Interfaces&)>>> {
                 { "(unknown id)", [] (Interfaces& i) { return unknownParameter (*i.controller); } },
                 { "(kNoParamId)", [] (Interfaces&) { return Vst::kNoParamId; } } })
        {
            const std::string suffix (name);
            calls.push_back ({ "getParamStringByValue" + suffix,
                               [id = id] (Interfaces& i) { Vst::String128 text {}; return i.controller->getParamStringByValue (id (i), 0.5, text); } });
            calls.push_back ({ "getParamValueByString" + suffix,
                               [id = id] (Interfaces& i) { Vst::TChar text[] = { '1', 0 }; Vst::ParamValue value = 0; return i.controller->getParamValueByString (id (i), text, value); } });
            calls.push_back ({ "setParamNormalized" + suffix,
                               [id = id] (Interfaces& i) { return i.controller->setParamNormalized (id (i), 0.5); } });
            // These answer with a value, not a result: they must return, whatever they answer.
            calls.push_back ({ "value conversions" + suffix, [id = id] (Interfaces& i)
            {
                const auto unknown = id (i);
                i.controller->normalizedParamToPlain (unknown, 0.5);
                i.controller->plainParamToNormalized (unknown, 0.5);
                i.controller->getParamNormalized (unknown);
                return kResultFalse;
            } });
        }

        calls.push_back ({ "getMidiControllerAssignment(bus 5, channel 99, cc 9999)", [] (Interfaces& i)
        {
            Vst::ParamID id {};
            return i.midiMapping != nullptr ? i.midiMapping->getMidiControllerAssignment (5, 99, 9999, id) : kResultFalse;
        } });
        calls.push_back ({ "getMidiControllerAssignment(bus -1, channel -1, cc -1)", [] (Interfaces& i)
        {
            Vst::ParamID id {};
            return i.midiMapping != nullptr ? i.midiMapping->getMidiControllerAssignment (-1, -1, -1, id) : kResultFalse;
        } });

        addUnitCalls (calls, "controller ", &Interfaces::controllerUnits);
        addUnitCalls (calls, "component ", &Interfaces::componentUnits);

        // The component: buses past the count, routing of no bus, no I/O mode.
        for (const auto type : { Vst::kAudio, Vst::kEvent })
            for (const auto dir : { Vst::kInput, Vst::kOutput })
            {
                const std::string what = std::string (type == Vst::kAudio ? "audio" : "event") + (dir == Vst::kInput ? "In" : "Out");
                calls.push_back ({ "getBusInfo(" + what + ",count)",
                                   [=] (Interfaces& i) { Vst::BusInfo info {}; return i.component->getBusInfo (type, dir, i.component->getBusCount (type, dir), info); } });
                calls.push_back ({ "getBusInfo(" + what + ",-1)",
                                   [=] (Interfaces& i) { Vst::BusInfo info {}; return i.component->getBusInfo (type, dir, -1, info); } });
                calls.push_back ({ "activateBus(" + what + ",count)",
                                   [=] (Interfaces& i) { return i.component->activateBus (type, dir, i.component->getBusCount (type, dir), true); } });
                calls.push_back ({ "activateBus(" + what + ",-1)",
                                   [=] (Interfaces& i) { return i.component->activateBus (type, dir, -1, true); } });
            }

        calls.push_back ({ "getBusInfo(no media type)", [] (Interfaces& i) { Vst::BusInfo info {}; return i.component->getBusInfo (7, Vst::kInput, 0, info); } });
        calls.push_back ({ "getRoutingInfo(bus 99)", [] (Interfaces& i)
        {
            Vst::RoutingInfo in { Vst::kAudio, 99, 99 }, out {};
            return i.component->getRoutingInfo (in, out);
        } });
        calls.push_back ({ "setIoMode(99)", [] (Interfaces& i) { return i.component->setIoMode (99); } });

        // The processor: more arrangements than buses, a null array with a count, a negative count.
        const auto arrangements = [] (Interfaces& i, int32 extra, bool null) -> tresult
        {
            const auto ins = i.component->getBusCount (Vst::kAudio, Vst::kInput) + extra;
            const auto outs = i.component->getBusCount (Vst::kAudio, Vst::kOutput) + extra;
            std::vector<Vst::SpeakerArrangement> in ((size_t) std::max (ins, 1), Vst::SpeakerArr::kStereo);
            std::vector<Vst::SpeakerArrangement> out ((size_t) std::max (outs, 1), Vst::SpeakerArr::kStereo);
            return i.processor->setBusArrangements (null ? nullptr : in.data(), ins, null ? nullptr : out.data(), outs);
        };
        calls.push_back ({ "setBusArrangements(count + 1)", [=] (Interfaces& i) { return arrangements (i, 1, false); } });
        calls.push_back ({ "setBusArrangements(nullptr, count)", [=] (Interfaces& i) { return arrangements (i, 0, true); } });
        calls.push_back ({ "setBusArrangements(-1)", [] (Interfaces& i)
        {
            Vst::SpeakerArrangement stereo[] = { Vst::SpeakerArr::kStereo };
            return i.processor->setBusArrangements (stereo, -1, stereo, -1);
        } });
        calls.push_back ({ "setBusArrangements(nullptr, 1, stereo, 1)", [] (Interfaces& i)
        {
            Vst::SpeakerArrangement stereo[] = { Vst::SpeakerArr::kStereo };
            return i.processor->setBusArrangements (nullptr, 1, stereo, 1);
        } });
        calls.push_back ({ "getBusArrangement(in,count)", [] (Interfaces& i) { Vst::SpeakerArrangement a {}; return i.processor->getBusArrangement (Vst::kInput, i.component->getBusCount (Vst::kAudio, Vst::kInput), a); } });
        calls.push_back ({ "getBusArrangement(out,-1)", [] (Interfaces& i) { Vst::SpeakerArrangement a {}; return i.processor->getBusArrangement (Vst::kOutput, -1, a); } });
        calls.push_back ({ "canProcessSampleSize(99)", [] (Interfaces& i) { return i.processor->canProcessSampleSize (99); } });

        return calls;
    }

    /** The edit controller's parameter list after terminate(), which empties it. */
    const std::vector<OutOfRange> afterTerminate {
        { "getParameterInfo(0)", [] (Interfaces& i) { Vst::ParameterInfo info {}; return i.controller->getParameterInfo (0, info); } },
        { "getParameterInfo(-1)", [] (Interfaces& i) { Vst::ParameterInfo info {}; return i.controller->getParameterInfo (-1, info); } },
        { "getParameterInfo(the count before)", [] (Interfaces& i) { Vst::ParameterInfo info {}; return i.controller->getParameterInfo (3, info); } },
        { "getParamStringByValue(an id before)", [] (Interfaces& i) { Vst::String128 text {}; return i.controller->getParamStringByValue (0, 0.5, text); } },
        { "setComponentState", [] (Interfaces& i) { MemoryStream state; return i.controller->setComponentState (&state); } },
    };

    /** How a host takes an instance apart without terminate() on one side or both. */
    struct Teardown
    {
        const char* name;
        void (*run) (RawPlugin&, RawInstance&, RawInstance& witness);
    };

    void PrintTo (const Teardown& t, std::ostream* os) { *os << t.name; }

    void releaseControllerWithoutTerminate (RawInstance& instance)
    {
        RawPlugin::connect (instance, false);
        std::exchange (instance.controller, nullptr)->release();
    }

    void releaseComponent (RawInstance& instance, bool terminate)
    {
        RawPlugin::stop (instance);

        if (instance.processor != nullptr)
            std::exchange (instance.processor, nullptr)->release();

        if (terminate)
            instance.component->terminate();

        std::exchange (instance.component, nullptr)->release();
    }

    // The controller goes first; the component goes on processing with Link on (the follow
    // and the host's own values are told from the tick to the processor's listeners), then
    // goes itself, without terminate() or after it.
    const Teardown controllerFirstComponentUnterminated { "ControllerThenComponentNeitherTerminated", [] (RawPlugin& plugin, RawInstance& i, RawInstance& witness)
    {
        plugin.process (i, 2, { { i.bypass, 1.0 } });
        releaseControllerWithoutTerminate (i);
        plugin.process (i, 4, { { i.bypass, 0.0 } });
        awaitTicks (plugin, witness);
        releaseComponent (i, false);
    } };

    const Teardown controllerFirstComponentTerminated { "ControllerUnterminatedThenComponentTerminated", [] (RawPlugin& plugin, RawInstance& i, RawInstance& witness)
    {
        plugin.process (i, 2, { { i.bypass, 1.0 } });
        releaseControllerWithoutTerminate (i);
        plugin.process (i, 4, { { i.bypass, 0.0 } });
        awaitTicks (plugin, witness);
        releaseComponent (i, true);
    } };

    // The component goes first; the controller keeps the processor, the host still sets a
    // value through it, and then lets it go too, without terminate().
    const Teardown componentFirst { "ComponentThenControllerNeitherTerminated", [] (RawPlugin& plugin, RawInstance& i, RawInstance& witness)
    {
        plugin.process (i, 4, { { i.bypass, 1.0 } });
        RawPlugin::connect (i, false);
        releaseComponent (i, false);
        i.controller->setParamNormalized (i.trimL, 0.25);
        awaitTicks (plugin, witness);
        std::exchange (i.controller, nullptr)->release();
    } };

    class RawHostTeardown : public ::testing::TestWithParam<Teardown> {};
}

// Every call of the controller, its unit info, the component and the processor that takes an
// index, an id or an array, out of range, gets an answer that is no success: none throws
// out of the plug-in (the host's process would end) or reads past a list. After terminate(),
// which empties the controller's parameter list, its indices are all out of range.
TEST (RawHostVST3, EveryIndexOrIdOutOfRangeIsRefused)
{
    RawPlugin plugin (vst3);
    ASSERT_TRUE (plugin.isLoaded());
    RawInstance* instance = plugin.make();
    ASSERT_NE (instance, nullptr);
    ASSERT_GT (instance->controller->getParameterCount(), 3);

    {
        Interfaces interfaces (*instance);
        ASSERT_NE (interfaces.controllerUnits, nullptr);
        ASSERT_NE (interfaces.componentUnits, nullptr);

        const auto refused = [&] (const OutOfRange& call, const std::string& what)
        {
            const Deadline deadline (what);

            try
            {
                EXPECT_NE (call.call (interfaces), kResultOk) << what;
            }
            catch (...)
            {
                ADD_FAILURE() << what << " threw out of the plug-in: the host's process would end";
            }
        };

        for (const auto& call : outOfRangeCalls())
            refused (call, call.name);

        instance->controller->terminate();

        for (const auto& call : afterTerminate)
            refused (call, call.name + " after terminate");
    }

    plugin.remove (instance);
}

// A host that crashes or abandons a load lets go of the controller without terminate(),
// before or after the component, terminated or not. Nothing calls the controller once it is
// gone (AddressSanitizer watches; plain builds crashed in the tick), and once both are gone
// the host's handler has been let go of: a leak of the host's object at most, never a crash.
TEST_P (RawHostTeardown, WithoutTerminateNothingCallsWhatWentAndTheHandlerIsLetGo)
{
    RawPlugin plugin (vst3);
    ASSERT_TRUE (plugin.isLoaded());
    RawInstance* witness = plugin.make();
    ASSERT_NE (witness, nullptr);
    std::deque<CountedHandler> handlers;   // kept, so a deleted one records what still reaches it

    for (int round = 0; round < rounds; ++round)
    {
        auto instance = std::unique_ptr<RawInstance> (plugin.make());
        ASSERT_NE (instance, nullptr);
        ASSERT_NE (instance->bypass, Vst::kNoParamId);
        auto& handler = handlers.emplace_back();
        instance->controller->setComponentHandler (&handler);
        handler.release();   // the host's own reference
        {
            const Deadline deadline (GetParam().name);
            GetParam().run (plugin, *instance, *witness);
            awaitTicks (plugin, *witness);
        }
        EXPECT_TRUE (waitFor ([&] { return handler.deleted.load(); })) << "the host's handler is never let go, round " << round;
        EXPECT_EQ (handler.callsAfterDeletion.load(), 0) << "round " << round;
    }

    plugin.remove (witness);
}

INSTANTIATE_TEST_SUITE_P (VST3, RawHostTeardown,
                          ::testing::Values (controllerFirstComponentUnterminated, controllerFirstComponentTerminated, componentFirst),
                          [] (const auto& test) { return std::string (test.param.name); });

// A host restores a state on a worker (setComponentState, the component's state handed to
// the controller) while another thread terminates the controller, round after round: each
// call completes or is refused, and nothing is used after terminate() let go of it.
TEST (RawHostVST3, ComponentStateSetOnAWorkerWhileAnotherThreadTerminates)
{
    RawPlugin plugin (vst3);
    ASSERT_TRUE (plugin.isLoaded());
    MemoryStream state;

    for (int round = 0; round < 100; ++round)
    {
        RawInstance* instance = plugin.make();
        ASSERT_NE (instance, nullptr);

        if (round == 0)
        {
            ASSERT_EQ (instance->component->getState (&state), kResultOk);
        }

        std::atomic<bool> terminated { false };
        std::atomic<int> set { 0 };
        callAtOnce ("setComponentState on a worker beside terminate()",
                    { [&]
                      {
                          // Until terminate() has returned, and a few times after it.
                          for (int after = 0; after < 3; after += terminated ? 1 : 0, ++set)
                          {
                              state.seek (0, IBStream::kIBSeekSet, nullptr);
                              instance->controller->setComponentState (&state);
                          }
                      },
                      [&]
                      {
                          while (set.load() < 1 + round % 4)
                              std::this_thread::yield();

                          instance->controller->terminate();
                          terminated = true;
                      } });
        plugin.remove (instance);
    }
}
