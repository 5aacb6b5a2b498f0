// Both deliverables hosted in this process, called as hosts that bend the formats' rules
// call them: processing while suspended, NaN and infinite values through the VST3 edit
// controller, a state load after a host left switches between off and on. And what every
// host expects unasked: the floating-point mode of its audio thread is its own after a block.

#include "HostedFormats.h"
#include "tests/support/GlobalLocale.h"
#include "tests/support/PendingMessages.h"
#include "tools/host/HostedPlugin.h"

#include <pluginterfaces/vst2.x/aeffect.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
 #include <xmmintrin.h>
#endif

namespace
{
    constexpr int preparedMaximum = 512;
    constexpr double sampleRate = 48000.0;
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    const char* const switchNames[] = { "Link", "PolarityL", "PolarityR", "MuteL", "MuteR",
                                        "FilterOn", "DynEqOn", "DynEqListen", "MonoMakerOn" };

    bool isSwitch (const juce::String& name)
    {
        for (auto* s : switchNames)
            if (name == s)
                return true;

        return false;
    }

    /** The deliverable loaded, in stereo and prepared at 48 kHz for blocks of at most 512. */
    std::unique_ptr<HostedPlugin> loadPrepared (const Format& format)
    {
        juce::String error;
        auto hosted = HostedPlugin::load (juce::File (format.path), sampleRate, preparedMaximum, error);
        EXPECT_NE (hosted, nullptr) << error;

        if (hosted == nullptr)
            return nullptr;

        auto& plugin = hosted->instance();
        const auto stereo = juce::AudioChannelSet::stereo();
        EXPECT_TRUE (plugin.setBusesLayout ({ { stereo }, { stereo } }));
        plugin.setRateAndBufferSizeDetails (sampleRate, preparedMaximum);
        plugin.prepareToPlay (sampleRate, preparedMaximum);
        return hosted;
    }

    juce::AudioBuffer<float> tone (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.05f * (float) (i + 1) * (float) (c + 1)));

        return buffer;
    }

    void processTone (juce::AudioPluginInstance& plugin, int numSamples = preparedMaximum)
    {
        auto buffer = tone (numSamples);
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
    }

    int samplesDiffering (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        int differing = 0;

        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                differing += a.getSample (c, i) != b.getSample (c, i) ? 1 : 0;

        return differing;
    }

    /** A stereo tone through the VST2's processReplacing as a host calls it, into separate
        or the same buffers; the number of output samples that differ from the input. */
    int processRaw (AEffect* effect, int numSamples, bool inPlace)
    {
        const auto input = tone (numSamples);
        auto in = input;
        juce::AudioBuffer<float> out (2, numSamples);
        out.clear();
        auto& target = inPlace ? in : out;
        float* ins[] = { in.getWritePointer (0), in.getWritePointer (1) };
        float* outs[] = { target.getWritePointer (0), target.getWritePointer (1) };
        effect->processReplacing (effect, ins, outs, numSamples);
        return samplesDiffering (target, input);
    }

    class HostRules : public ::testing::TestWithParam<Format>
    {
    };
}

TEST_P (HostRules, TheAudioThreadKeepsItsFloatingPointModeAfterABlock)
{
   #if defined(__SSE__) || defined(_M_X64)
    auto hosted = loadPrepared (GetParam());
    ASSERT_NE (hosted, nullptr);

    // The mode hosts run with: no flush-to-zero, no denormals-are-zero.
    const auto hostMode = _mm_getcsr();
    _mm_setcsr (hostMode & ~0x8040u);
    const auto before = _mm_getcsr();

    for (const int numSamples : { preparedMaximum, 256, 1024 })
    {
        processTone (hosted->instance(), numSamples);
        EXPECT_EQ (_mm_getcsr(), before) << numSamples << " samples";
    }

    _mm_setcsr (hostMode);
    hosted->instance().releaseResources();
   #else
    GTEST_SKIP() << "x86 floating-point mode only";
   #endif
}

// What a randomising validator checks: every parameter between its ends, the state saved,
// every parameter elsewhere, the state loaded; each parameter must then hold what the state
// holds (a parameter of steps its nearest step), and a switch exactly off or on.
TEST_P (HostRules, AfterAStateLoadEverySwitchIsExactlyOffOrOn)
{
    auto hosted = loadPrepared (GetParam());
    ASSERT_NE (hosted, nullptr);
    auto& plugin = hosted->instance();
    juce::Random random (31);

    const auto randomise = [&]
    {
        for (auto* p : plugin.getParameters())
            p->setValueNotifyingHost (juce::jmap (random.nextFloat(), 0.02f, 0.98f));

        processTone (plugin);
        runPendingMessages();
    };

    for (int round = 0; round < 4; ++round)
    {
        randomise();
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        std::vector<float> saved;

        for (auto* p : plugin.getParameters())
            saved.push_back (p->getValue());

        randomise();
        plugin.setStateInformation (state.getData(), (int) state.getSize());
        processTone (plugin);
        runPendingMessages();

        for (auto* p : plugin.getParameters())
        {
            const auto name = p->getName (64);
            const auto value = p->getValue();
            const auto before = saved[(size_t) p->getParameterIndex()];

            if (isSwitch (name))
            {
                EXPECT_EQ (value, before >= 0.5f ? 1.0f : 0.0f) << name << ", round " << round << ", saved at " << before;
            }
            else if (name != "Bypass")
            {
                // A choice lands on its nearest index; a VST3 host reads back the value it set.
                const auto halfStep = 0.5f / (float) std::max (1, p->getNumSteps() - 1);
                EXPECT_NEAR (value, before, std::max (0.1f, halfStep)) << name << ", round " << round;
            }
        }
    }

    plugin.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Deliverables, HostRules, ::testing::ValuesIn (formats),
                          [] (const auto& test) { return std::string (test.param.name); });

// A host that keeps calling processReplacing after it suspended the plug-in (effMainsChanged 0),
// with fewer samples than prepared, separate and in-place buffers; then resumes it.
TEST (HostRulesVst2, ProcessingWhileSuspendedPassesTheInputThrough)
{
    auto hosted = loadPrepared (vst2);
    ASSERT_NE (hosted, nullptr);
    auto& plugin = hosted->instance();
    auto* effect = static_cast<AEffect*> (plugin.getPlatformSpecificData());
    ASSERT_NE (effect, nullptr);
    processTone (plugin);

    for (const bool resumeBetween : { false, true })
    {
        effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);

        for (const int numSamples : { 256, preparedMaximum, 1024 })
            for (const bool inPlace : { false, true })
                EXPECT_EQ (processRaw (effect, numSamples, inPlace), 0) << "suspended, " << numSamples << " samples, in place " << inPlace;

        // Resumed again, the plug-in processes (and its output is its input, all tools off).
        effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);

        if (resumeBetween)
        {
            EXPECT_EQ (processRaw (effect, 256, false), 0) << "resumed";
        }
    }

    plugin.releaseResources();
}

// A host that suspends during its set-up (effMainsChanged 0) and then processes without ever
// resuming is resumed on its first block, as a host that never suspends is; only a suspend
// after that is the host's own and passes the input through.
TEST (HostRulesVst2, ASuspendBeforeAnyResumeLeavesTheFirstBlockToResume)
{
    juce::String error;
    auto hosted = HostedPlugin::load (juce::File (vst2.path), sampleRate, preparedMaximum, error);
    ASSERT_NE (hosted, nullptr) << error;
    auto* effect = static_cast<AEffect*> (hosted->instance().getPlatformSpecificData());
    ASSERT_NE (effect, nullptr);
    auto* polarity = hosted->findParameter ("PolarityL");
    ASSERT_NE (polarity, nullptr);
    polarity->setValue (1.0f);   // processed, the left channel is no longer the input

    effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);

    for (int block = 0; block < 4; ++block)
        EXPECT_GT (processRaw (effect, 256, block % 2 == 1), 0) << "block " << block << " after the set-up's suspend";

    effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    EXPECT_EQ (processRaw (effect, 256, false), 0) << "suspended after processing";
}

namespace
{
    using namespace Steinberg;

    /** The VST3 deliverable's edit controller, made by its factory and connected to the
        component that JUCE's hosting made, as a host connects the two. */
    class RawController
    {
    public:
        explicit RawController (HostedPlugin& hosted)
        {
            auto* component = static_cast<Vst::IComponent*> (hosted.instance().getPlatformSpecificData());
            const auto binary = juce::File (OXLO_VST3_PATH).getChildFile ("Contents/x86_64-linux/Oxlomaster.so");

            // Already loaded by the hosting: this only takes another reference.
            if (component == nullptr || ! library.open (binary.getFullPathName()))
                return;

            using GetFactory = IPluginFactory* (*)();
            auto* factory = library.getFunction ("GetPluginFactory") != nullptr
                                ? reinterpret_cast<GetFactory> (library.getFunction ("GetPluginFactory"))()
                                : nullptr;
            TUID controllerClass {};

            if (factory == nullptr || component->getControllerClassId (controllerClass) != kResultOk
                || factory->createInstance (controllerClass, Vst::IEditController::iid, (void**) &controller) != kResultOk)
                return;

            factory->release();
            controller->initialize (nullptr);
            Vst::IConnectionPoint* own = nullptr;
            Vst::IConnectionPoint* other = nullptr;

            if (controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &own) == kResultOk
                && component->queryInterface (Vst::IConnectionPoint::iid, (void**) &other) == kResultOk)
                connected = own->connect (other) == kResultOk;

            if (own != nullptr)
                own->release();

            if (other != nullptr)
                other->release();
        }

        ~RawController()
        {
            if (controller != nullptr)
            {
                controller->terminate();
                controller->release();
            }
        }

        bool isConnected() const { return controller != nullptr && connected; }
        Vst::IEditController& get() { return *controller; }

        /** The id of the parameter of that title; none when there is no such parameter. */
        std::optional<Vst::ParamID> idOf (const juce::String& title)
        {
            for (int32 i = 0; i < controller->getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};

                if (controller->getParameterInfo (i, info) == kResultOk
                    && juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title))) == title)
                    return info.id;
            }

            return std::nullopt;
        }

    private:
        juce::DynamicLibrary library;
        Vst::IEditController* controller = nullptr;
        bool connected = false;
    };
}

// A host sets the controller's parameters to NaN and to infinities and reads them back,
// as its automation lanes, generic editors and project data do; and asks for the value of
// the text "nan".
TEST (HostRulesVst3, TheControllerHandsBackNoNaN)
{
    auto hosted = loadPrepared (vst3);
    ASSERT_NE (hosted, nullptr);
    RawController raw (*hosted);
    ASSERT_TRUE (raw.isConnected());
    auto& controller = raw.get();

    struct Case
    {
        const char* title;
        double start;   // normalised, set before the bad values
    };

    const Case cases[] = { { "TrimL", 0.6 }, { "FilterHPF", 0.3 }, { "Link", 1.0 }, { "Monitor", 0.5 }, { "MuteL", 0.0 } };

    for (const auto& c : cases)
    {
        const auto id = raw.idOf (c.title);
        ASSERT_TRUE (id.has_value()) << c.title;
        controller.setParamNormalized (*id, c.start);
        const auto kept = controller.getParamNormalized (*id);
        ASSERT_TRUE (std::isfinite (kept)) << c.title;

        controller.setParamNormalized (*id, (double) notANumber);
        EXPECT_EQ (controller.getParamNormalized (*id), kept) << c.title << " after NaN";

        for (const auto& [bad, end] : { std::pair { (double) infinity, 1.0 }, std::pair { (double) -infinity, 0.0 } })
        {
            controller.setParamNormalized (*id, bad);
            EXPECT_EQ (controller.getParamNormalized (*id), end) << c.title << " after " << bad;
        }

        Vst::String128 text {};
        const std::u16string nan = u"nan";
        std::copy (nan.begin(), nan.end(), text);
        Vst::ParamValue value = 0.25;
        const auto result = controller.getParamValueByString (*id, text, value);
        EXPECT_TRUE (result != kResultOk || (value >= 0.0 && value <= 1.0)) << c.title << ": \"nan\" read as " << value;
    }

    hosted->instance().releaseResources();
}

namespace
{
    /** Texts a user types into the host's own field for a parameter, and the text of
        the value each gives; none for a text the plug-in must refuse. */
    struct TypedCase
    {
        const char* title;
        const char* typed;
        const char* shown;
    };

    const TypedCase typedCases[] = {
        { "TrimL", "1,5", "1.5 dB" },
        { "TrimL", "-12,3 dB", "-12.3 dB" },
        { "TrimR", "0,37", "0.4 dB" },
        { "TrimMid", "-3.5", "-3.5 dB" },
        { "DynEqFreq", "2,4 kHz", "2400 Hz" },
        { "FilterLPF", "14474 Hz", "14474 Hz" },
        { "DynEqDepth", "37,5 %", "38 %" },
        { "TrimL", "abc", nullptr },
        { "DynEqFreq", "abc", nullptr },
        { "TrimSide", "", nullptr },
        { "FilterHPF", "nan", nullptr },
        { "Monitor", "rl", "RL" },
        { "Monitor", "abc", nullptr },
        { "MuteL", "abc", nullptr },
    };

    /** The German locale, as a host sets it for its whole process. */
    const GlobalLocale::Case german { "de_DE.UTF-8", GlobalLocale::named ("de_DE.UTF-8") };
}

// A value typed in the host's own field while the host has a German locale for its whole
// process: read as the window's field reads it (a point or a comma, the unit, kHz), its text
// is the C locale's, and a text that holds no number is refused (kResultFalse, no value).
TEST (HostRulesVst3, TypedTextsReadAsInTheWindowAndOnesWithoutANumberAreRefused)
{
    OXLO_REQUIRE_LOCALE (german);
    auto hosted = loadPrepared (vst3);
    ASSERT_NE (hosted, nullptr);
    RawController raw (*hosted);
    ASSERT_TRUE (raw.isConnected());
    auto& controller = raw.get();
    const GlobalLocale::Scoped scoped (*german.locale);

    for (const auto& c : typedCases)
    {
        const auto id = raw.idOf (c.title);
        ASSERT_TRUE (id.has_value()) << c.title;

        Vst::String128 text {};
        const juce::String typedText (c.typed);
        const auto typed = typedText.toUTF16();
        std::copy (typed.getAddress(), typed.getAddress() + typed.length(), text);
        Vst::ParamValue value = -1.0;
        const auto result = controller.getParamValueByString (*id, text, value);

        if (c.shown == nullptr)
        {
            EXPECT_NE (result, kResultOk) << c.title << " \"" << c.typed << "\"";
            EXPECT_EQ (value, -1.0) << c.title << " \"" << c.typed << "\"";
            continue;
        }

        ASSERT_EQ (result, kResultOk) << c.title << " \"" << c.typed << "\"";
        Vst::String128 shown {};
        ASSERT_EQ (controller.getParamStringByValue (*id, value, shown), kResultOk);
        EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (shown))), c.shown)
            << c.title << " \"" << c.typed << "\"";
    }

    hosted->instance().releaseResources();
}

// The same through VST2's effString2Parameter: a refused text answers 0 and leaves the value.
TEST (HostRulesVst2, TypedTextsReadAsInTheWindowAndOnesWithoutANumberAreRefused)
{
    OXLO_REQUIRE_LOCALE (german);
    auto hosted = loadPrepared (vst2);
    ASSERT_NE (hosted, nullptr);
    auto* effect = static_cast<AEffect*> (hosted->instance().getPlatformSpecificData());
    ASSERT_NE (effect, nullptr);
    const GlobalLocale::Scoped scoped (*german.locale);

    for (const auto& c : typedCases)
    {
        auto* parameter = hosted->findParameter (c.title);
        ASSERT_NE (parameter, nullptr) << c.title;
        const auto index = parameter->getParameterIndex();
        effect->setParameter (effect, index, 0.37f);
        const auto before = effect->getParameter (effect, index);

        std::string text (c.typed);
        const auto answer = effect->dispatcher (effect, effString2Parameter, index, 0, text.data(), 0.0f);

        if (c.shown == nullptr)
        {
            EXPECT_EQ (answer, 0) << c.title << " \"" << c.typed << "\"";
            EXPECT_EQ (effect->getParameter (effect, index), before) << c.title << " \"" << c.typed << "\"";
            continue;
        }

        EXPECT_EQ (answer, 1) << c.title << " \"" << c.typed << "\"";
        char shown[64] {};
        effect->dispatcher (effect, effGetParamDisplay, index, 0, shown, 0.0f);
        EXPECT_STREQ (shown, c.shown) << c.title << " \"" << c.typed << "\"";
    }

    hosted->instance().releaseResources();
}

// The state a host stores in its project, and the parameters' texts, while the host has set a
// locale for its whole process (JUCE's number text took it: "0,508", "2.346,0"): byte for byte
// what the C locale gives, and the values come back.
TEST_P (HostRules, UnderAHostLocaleTheStateAndTextsAreTheCLocales)
{
    auto hosted = loadPrepared (GetParam());
    ASSERT_NE (hosted, nullptr);
    auto& plugin = hosted->instance();
    juce::Random random (38);

    for (auto* p : plugin.getParameters())
        p->setValueNotifyingHost (juce::jmap (random.nextFloat(), 0.02f, 0.98f));

    processTone (plugin);
    runPendingMessages();

    const auto written = [&]
    {
        juce::MemoryBlock state;
        juce::String error;
        EXPECT_TRUE (hosted->currentState (state, error)) << error;
        juce::StringArray texts;

        // VST2 gives no text for a value other than the current one (JUCE's hosting makes one).
        for (auto* p : plugin.getParameters())
            texts.add (p->getCurrentValueAsText() + " | " + (hosted->isVST3() ? p->getText (0.508f, 1024) : juce::String()));

        return std::pair { state, texts.joinIntoString ("\n") };
    };

    const auto restoredValues = [&] (const juce::MemoryBlock& state)
    {
        for (auto* p : plugin.getParameters())
            p->setValueNotifyingHost (0.5f);

        hosted->restoreState (state);
        runPendingMessages();
        std::vector<float> values;

        for (auto* p : plugin.getParameters())
            values.push_back (p->getValue());

        return values;
    };

    // Restored once first: a restore settles values a host may set apart (the linked trims).
    const auto fromC = restoredValues (written().first);
    const auto inC = written();

    for (const auto& localeCase : GlobalLocale::hostLocales())
    {
        OXLO_REQUIRE_LOCALE (localeCase);
        const GlobalLocale::Scoped scoped (*localeCase.locale);
        const auto underHost = written();
        EXPECT_EQ (underHost.first, inC.first) << localeCase.name;
        EXPECT_EQ (underHost.second, inC.second) << localeCase.name;
        EXPECT_EQ (restoredValues (underHost.first), fromC) << localeCase.name;
    }

    plugin.releaseResources();
}

// A host hands process() buses of more channels than the plug-in was set up for: a block of
// normal length and one longer than prepared (which VST3 forbids, hosts do anyway) both get
// silence and the same answer.
TEST (HostRulesVst3, AnUnpreparedChannelCountGetsSilenceAndTheSameAnswerAtAnyLength)
{
    auto hosted = loadPrepared (vst3);
    ASSERT_NE (hosted, nullptr);
    processTone (hosted->instance());
    auto* component = static_cast<Vst::IComponent*> (hosted->instance().getPlatformSpecificData());
    ASSERT_NE (component, nullptr);
    Vst::IAudioProcessor* processor = nullptr;
    ASSERT_EQ (component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor), kResultOk);

    for (const int numSamples : { 256, 2 * preparedMaximum })
    {
        constexpr int numChannels = 3;
        auto in = tone (numSamples);
        juce::AudioBuffer<float> out (numChannels, numSamples);

        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::fill (out.getWritePointer (c), 0.25f, numSamples);

        float* ins[numChannels] = { in.getWritePointer (0), in.getWritePointer (1), in.getWritePointer (1) };
        float* outs[numChannels] = { out.getWritePointer (0), out.getWritePointer (1), out.getWritePointer (2) };
        Vst::AudioBusBuffers inBus {}, outBus {};
        inBus.numChannels = outBus.numChannels = numChannels;
        inBus.channelBuffers32 = ins;
        outBus.channelBuffers32 = outs;

        Vst::ProcessData data {};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;

        EXPECT_EQ (processor->process (data), kResultTrue) << numSamples << " samples";
        EXPECT_EQ (out.getMagnitude (0, numSamples), 0.0f) << numSamples << " samples";
    }

    processor->release();
    hosted->instance().releaseResources();
}
