// Both deliverables hosted in this process, with an audio thread of their own that automates
// every parameter in every block (Link on and off by turns), as a host's automation does:
// the plug-in's code on that thread must take no lock, so that it never waits for the
// message thread, also while the message thread loads states and the host syncs its VST3
// controller. The only lock counted apart is the wrappers' callback lock around a block,
// which nothing of the plug-in's takes elsewhere: it must never be waited for either.

#include "HostedFormats.h"
#include "LockCount.h"
#include "tests/support/PendingMessages.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/MeterProbe.h"

#include <pluginterfaces/vst2.x/aeffect.h>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    constexpr int blockSize = 64;
    constexpr double sampleRate = 192000.0;

    /** Hears what the plug-in reports to the host about its parameters. */
    struct HostEars : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::atomic<int> changes { 0 };
    };

    class AudioThreadLocks : public ::testing::TestWithParam<Format>
    {
    protected:
        void SetUp() override
        {
            juce::String error;
            hosted = HostedPlugin::load (juce::File (GetParam().path), sampleRate, blockSize, error);
            ASSERT_NE (hosted, nullptr) << error;
            auto& plugin = hosted->instance();
            const auto stereo = juce::AudioChannelSet::stereo();
            ASSERT_TRUE (plugin.setBusesLayout ({ { stereo }, { stereo } }));
            plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
            plugin.prepareToPlay (sampleRate, blockSize);
            probe = MeterProbe::find (*hosted, error);
            ASSERT_NE (probe, nullptr) << error;

            // The VST2 is driven through its own entry points: JUCE's VST2 hosting holds a
            // lock of its own around every call, the message thread's state loads too.
            if (! hosted->isVST3())
                effect = static_cast<AEffect*> (plugin.getPlatformSpecificData());

            const auto* object = plugin.getPlatformSpecificData();
            module = effect != nullptr ? reinterpret_cast<const void*> (effect->dispatcher)
                                       : *static_cast<const void* const*> (object);   // the component's virtual table
        }

        void TearDown() override
        {
            if (hosted != nullptr)
                hosted->instance().releaseResources();
        }

        /** Every parameter to one of two values by turns, then a block. */
        void automatedBlock (int index, juce::AudioBuffer<float>& buffer)
        {
            const auto value = index % 2 == 0 ? 0.75f : 0.25f;
            auto& plugin = hosted->instance();

            if (effect != nullptr)
            {
                for (int i = 0; i < effect->numParams; ++i)
                    effect->setParameter (effect, i, value);

                effect->processReplacing (effect, const_cast<float**> (buffer.getArrayOfWritePointers()), const_cast<float**> (buffer.getArrayOfWritePointers()), blockSize);
                return;
            }

            for (auto* p : plugin.getParameters())
                p->setValue (value);

            juce::MidiBuffer midi;
            plugin.processBlock (buffer, midi);
        }

        struct Counts
        {
            int blocks = 0, locks = 0, waits = 0;
            std::string callers;
        };

        /** Automated blocks on an audio thread while the message thread calls messageThread
            over and over, until it has returned false once and the audio thread has run more
            than minimumBlocks: however a busy machine shares its time between the two, they
            overlap by that much. */
        template <typename MessageThread>
        Counts run (MessageThread&& messageThread)
        {
            Counts counts;
            std::atomic<bool> stop { false };
            std::atomic<int> blocksRun { 0 };
            std::thread audio ([&]
            {
                juce::AudioBuffer<float> buffer (2, blockSize);
                buffer.clear();
                automatedBlock (1, buffer);   // the thread's first block, outside the count
                const LockCount count (module, &probe->callbackLock());

                while (! stop.load())
                {
                    automatedBlock (counts.blocks++, buffer);
                    blocksRun.store (counts.blocks);
                }

                counts.locks = count.locks();
                counts.waits = count.waits();
                counts.callers = count.firstCallers();
            });

            // Only a broken run reaches it.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (120);
            bool calling = true;

            while ((calling || blocksRun.load() <= minimumBlocks) && std::chrono::steady_clock::now() < end)
            {
                calling = messageThread() && calling;
                runPendingMessages();
            }

            stop = true;
            audio.join();
            RecordProperty ("blocks", counts.blocks);
            RecordProperty ("locks", counts.locks);
            RecordProperty ("waits", counts.waits);
            return counts;
        }

        /** Lets the message thread's timers run for a while. */
        static void runMessagesFor (std::chrono::milliseconds time)
        {
            const auto end = std::chrono::steady_clock::now() + time;

            while (std::chrono::steady_clock::now() < end)
            {
                runPendingMessages();
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        }

        static constexpr int minimumBlocks = 100;

        std::unique_ptr<HostedPlugin> hosted;
        std::unique_ptr<MeterProbe> probe;
        AEffect* effect = nullptr;
        const void* module = nullptr;
    };
}

// Nothing else runs: no lock at all, and the host hears nothing back of its own values.
TEST_P (AudioThreadLocks, EveryParameterAutomatedInEveryBlockTakesNoLock)
{
    HostEars ears;
    hosted->instance().addListener (&ears);
    int rounds = 0;
    const auto counts = run ([&]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
        return ++rounds < 300;
    });

    runMessagesFor (std::chrono::milliseconds (200));
    hosted->instance().removeListener (&ears);

    EXPECT_GT (counts.blocks, minimumBlocks);
    EXPECT_EQ (counts.locks, 0) << "in " << counts.blocks << " blocks, first at" << counts.callers;
    EXPECT_EQ (counts.waits, 0) << "in " << counts.blocks << " blocks";
    EXPECT_EQ (ears.changes.load(), 0) << "host values reported back to the host";
}

// The message thread loads two states by turns (every parameter changes with each, and
// their listeners hear of it), while the VST3 host syncs its edit controller with the
// automated values.
TEST_P (AudioThreadLocks, WhileTheMessageThreadLoadsStatesTheAudioThreadNeverWaits)
{
    auto& plugin = hosted->instance();
    juce::MemoryBlock states[2];

    for (int s = 0; s < 2; ++s)
    {
        for (auto* p : plugin.getParameters())
            p->setValueNotifyingHost (s == 0 ? 0.1f : 0.9f);

        plugin.getStateInformation (states[s]);
    }

    int loads = 0;
    const auto counts = run ([&]
    {
        const auto& state = states[loads % 2];
        plugin.setStateInformation (state.getData(), (int) state.getSize());
        return ++loads < 400;
    });

    EXPECT_GT (counts.blocks, minimumBlocks);
    EXPECT_EQ (counts.waits, 0) << "in " << counts.blocks << " blocks during " << loads << " state loads";
    EXPECT_EQ (counts.locks, 0) << "in " << counts.blocks << " blocks, first at" << counts.callers;
}

// What the audio thread only stores still reaches every listener: Link and TrimL automated
// on the audio thread, the Link follow moves TrimR on the message thread and tells the host.
TEST_P (AudioThreadLocks, AValueStoredOnTheAudioThreadReachesTheListenersAndTheHost)
{
    constexpr int link = 4, trimL = 0, trimR = 1;
    constexpr float trim = 0.8f;

    struct TrimREars : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (index == trimR)
                heard = value;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::atomic<float> heard { -1.0f };
    } ears;

    auto& plugin = hosted->instance();
    const auto& parameters = plugin.getParameters();
    ASSERT_EQ (parameters[link]->getName (16), "Link");
    ASSERT_EQ (parameters[trimR]->getName (16), "TrimR");
    plugin.addListener (&ears);

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();

        for (int block = 0; block < 4; ++block)
        {
            if (effect != nullptr)
            {
                effect->setParameter (effect, link, 1.0f);
                effect->setParameter (effect, trimL, trim);
                auto** channels = const_cast<float**> (buffer.getArrayOfWritePointers());
                effect->processReplacing (effect, channels, channels, blockSize);
                continue;
            }

            parameters[link]->setValue (1.0f);
            parameters[trimL]->setValue (trim);
            juce::MidiBuffer midi;
            plugin.processBlock (buffer, midi);
        }
    });
    audio.join();

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (60);

    while (ears.heard.load() != trim && std::chrono::steady_clock::now() < end)
        runMessagesFor (std::chrono::milliseconds (10));

    plugin.removeListener (&ears);
    EXPECT_EQ (ears.heard.load(), trim) << "the host was not told of the followed TrimR";
    EXPECT_EQ (parameters[trimR]->getValue(), trim);
}

// A host automates TrimL, TrimR and Link on its audio thread, Link on and off by turns, while
// its message thread runs: it hears the Link follows (TrimR given TrimL's value) and never a
// value of its own back. Its TrimL and TrimR values come from two sets far apart, so a value
// heard tells whose it is; the last follow, made with Link left on, must be heard.
TEST_P (AudioThreadLocks, TheHostHearsEveryLinkFollowAndNoneOfItsOwnValues)
{
    constexpr int trimL = 0, trimR = 1, link = 4;
    constexpr float leftValues[] = { 0.20f, 0.25f, 0.30f, 0.35f };   // the follows give TrimR these
    constexpr float rightValues[] = { 0.70f, 0.75f, 0.80f, 0.85f };  // the host's own for TrimR
    constexpr float lastLeft = 0.40f;

    struct Ears : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            const std::lock_guard<std::mutex> held (lock);
            heard.emplace_back (index, value);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::vector<std::pair<int, float>> copy()
        {
            const std::lock_guard<std::mutex> held (lock);
            return heard;
        }

        std::mutex lock;
        std::vector<std::pair<int, float>> heard;
    } ears;

    auto& plugin = hosted->instance();
    const auto& parameters = plugin.getParameters();
    ASSERT_EQ (parameters[link]->getName (16), "Link");
    ASSERT_EQ (parameters[trimL]->getName (16), "TrimL");
    ASSERT_EQ (parameters[trimR]->getName (16), "TrimR");
    plugin.addListener (&ears);

    const auto set = [&] (int index, float value)
    {
        if (effect != nullptr)
            effect->setParameter (effect, index, value);
        else
            parameters[index]->setValue (value);
    };
    const auto block = [&] (juce::AudioBuffer<float>& buffer)
    {
        if (effect != nullptr)
        {
            auto** channels = const_cast<float**> (buffer.getArrayOfWritePointers());
            effect->processReplacing (effect, channels, channels, blockSize);
            return;
        }
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
    };

    std::atomic<bool> automated { true }, done { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();

        for (int b = 0; b < 1500; ++b)
        {
            set (link, b % 40 < 30 ? 1.0f : 0.0f);
            set (trimL, leftValues[(size_t) (b / 7) % 4]);
            set (trimR, rightValues[(size_t) (b / 5) % 4]);
            block (buffer);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }

        // Blocks go on, as in a host: a VST3 host's controller may still get the host's
        // last TrimR after the follow, which the next block's follow then mends.
        set (link, 1.0f);
        set (trimL, lastLeft);
        automated = false;

        while (! done)
        {
            block (buffer);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    const auto heardLast = [&]
    {
        const auto heard = ears.copy();
        return ! heard.empty() && heard.back().first == trimR && std::abs (heard.back().second - lastLeft) < 1.0e-4f;
    };
    while (automated)
        runMessagesFor (std::chrono::milliseconds (5));
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds (60); ! heardLast() && std::chrono::steady_clock::now() < end;)
        runMessagesFor (std::chrono::milliseconds (10));
    done = true;
    audio.join();
    plugin.removeListener (&ears);

    const auto isNear = [] (float value, const auto& values)
    {
        return std::any_of (std::begin (values), std::end (values), [value] (float v) { return std::abs (value - v) < 1.0e-4f; });
    };
    int follows = 0, own = 0, others = 0;
    for (const auto& [index, value] : ears.copy())
    {
        if (index == trimR && isNear (value, rightValues))
            ++own;
        else if (index == trimR && (isNear (value, leftValues) || std::abs (value - lastLeft) < 1.0e-4f))
            ++follows;
        else
            ++others;
    }
    RecordProperty ("follows_heard", follows);
    EXPECT_EQ (own, 0) << "of " << (own + follows + others) << " notifications, the host's own TrimR";
    EXPECT_EQ (others, 0) << "other values heard";
    EXPECT_GT (follows, 0);
    EXPECT_TRUE (heardLast()) << "the last follow was not heard";
}

INSTANTIATE_TEST_SUITE_P (Deliverables, AudioThreadLocks, ::testing::ValuesIn (formats),
                          [] (const auto& test) { return std::string (test.param.name); });

namespace
{
    /** Whether the thread of this process sleeps (state S in its stat). */
    bool sleeps (pid_t thread)
    {
        std::ifstream stat ("/proc/self/task/" + std::to_string (thread) + "/stat");
        std::string line;
        std::getline (stat, line);
        const auto nameEnd = line.rfind (')');   // the name may hold spaces and brackets
        return nameEnd != std::string::npos && line.compare (nameEnd, 4, ") S ") == 0;
    }
}

TEST (LockCount, SeesTheModulesLocksAndWaits)
{
    // The tests above would pass on a count that counts nothing. This binary's own code
    // stands for the module here.
    juce::CriticalSection lock, ignored;
    const LockCount count (reinterpret_cast<const void*> (&runPendingMessages), &ignored);
    { const juce::ScopedLock held (lock); }
    { const juce::ScopedTryLock tried (lock); }
    { const juce::ScopedLock held (ignored); }

    std::atomic<bool> taken { false }, release { false };
    std::thread other ([&]
    {
        const juce::ScopedLock held (lock);
        taken = true;

        while (! release.load())
            std::this_thread::yield();
    });

    while (! taken.load())
        std::this_thread::yield();

    // Released only once this thread sleeps, in the lock (a fixed pause could end first).
    std::thread releaser ([&, waiter = (pid_t) syscall (SYS_gettid)]
    {
        while (! sleeps (waiter))
            std::this_thread::yield();
        release = true;
    });
    { const juce::ScopedLock held (lock); }
    other.join();
    releaser.join();

    EXPECT_EQ (count.locks(), 3);
    EXPECT_EQ (count.waits(), 1);
}
