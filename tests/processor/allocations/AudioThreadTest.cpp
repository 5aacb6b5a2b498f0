// Counts heap allocations and mutex locks made while the processor processes blocks.
// The global allocation functions (also the aligned ones, support/CountedAllocation.cpp)
// and pthread_mutex_lock and pthread_mutex_trylock of this binary are replaced by
// counting ones; counting is switched on only around processBlock.

#include "../ProcessorFixture.h"
#include "processor/Processor.h"
#include "support/CountedAllocation.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>

namespace
{
std::atomic<bool> countingOn { false };
std::atomic<int> allocations { 0 };
std::atomic<int> locks { 0 };

void resetCounts()
{
    allocations = 0;
    locks = 0;
}

/** Counts what happens from construction to destruction. */
struct Counting
{
    Counting() { countingOn = true; }
    ~Counting() { countingOn = false; }
};
} // namespace

// Every path to the heap (JUCE's buffers use the C allocation functions).
void noteAllocation() noexcept
{
    if (countingOn.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
}

namespace
{
using MutexFunction = int (*) (pthread_mutex_t*);

void noteLock() noexcept
{
    if (countingOn.load (std::memory_order_relaxed))
        locks.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

// The real functions are looked up on first use: static constructors lock before this
// file's own run.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    noteLock();
    static const auto next = reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    return next (mutex);
}

// A try that succeeds is a lock, and one that fails shows the thread contending for one.
extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    noteLock();
    static const auto next = reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, "pthread_mutex_trylock"));
    return next (mutex);
}

namespace
{
class AudioThread : public ::testing::Test
{
protected:
    TempHome home;

    static std::unique_ptr<Processor> prepared (int channels) { return makePreparedProcessor (48000.0, channels); }

    static void everythingOn (Processor& p)
    {
        *p.boolParams[BoolParam::FilterOn] = true;
        *p.choiceParams[ChoiceParam::FilterHPFtype] = 4;
        *p.choiceParams[ChoiceParam::FilterLPFtype] = 3;
        *p.boolParams[BoolParam::DynEqOn] = true;
        *p.floatParams[FloatParam::DynEqDepth] = 80.0f;
        *p.boolParams[BoolParam::MonoMakerOn] = true;
        *p.floatParams[FloatParam::MonoMakerAmountPct] = 50.0f;
        *p.floatParams[FloatParam::TrimMid] = -3.0f;
        *p.floatParams[FloatParam::TrimL] = 2.0f;
        *p.boolParams[BoolParam::Link] = true;
        *p.boolParams[BoolParam::PolarityR] = true;
        *p.choiceParams[ChoiceParam::Monitor] = 7;
    }

    /** Processes blocks of varying sizes, changing the meter type, the display, the
        filter types and frequencies (the stages glide, redesigned piece by piece) and the
        hold modes between them, and raising the reset requests. */
    template <typename Sample>
    static void runVariety (Processor& p, int channels)
    {
        const int sizes[] = { 512, 1, 7, 64, 4096, 0, 333 };
        std::vector<juce::AudioBuffer<Sample>> buffers;
        for (int n : sizes)
        {
            buffers.emplace_back (channels, n);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    buffers.back().setSample (c, i, Sample (0.5 * std::sin (0.01 * i * (c + 1))));
        }
        juce::MidiBuffer midi;
        p.processBlock (buffers[0], midi);

        int round = 0;
        for (int type = 0; type < 6; ++type)
            for (auto& buffer : buffers)
            {
                p.meterType = type;
                p.weighting = round % 6;
                p.displayDuo = (round / 3) % 2;
                p.displaySolo = round % 3;
                p.settings[Setting::ShowDualMeters]->setValue ((round / 2) % 2 ? 1.0f : 0.0f);
                p.settings[Setting::VUholdTimeInf]->setValue (round % 4 == 0 ? 1.0f : 0.0f);
                p.settings[Setting::RMSanalog]->setValue (round % 5 == 0 ? 1.0f : 0.0f);
                p.settings[Setting::RmsWindow]->setValue ((round % 7) / 7.0f);
                *p.choiceParams[ChoiceParam::FilterHPFtype] = round % 5;
                *p.choiceParams[ChoiceParam::DynEqType] = round % 4;
                *p.floatParams[FloatParam::FilterHPF] = round % 2 == 0 ? 3000.0f : 20.0f;
                *p.floatParams[FloatParam::FilterLPF] = round % 2 == 0 ? 700.0f : 20000.0f;
                *p.floatParams[FloatParam::DynEqFreq] = round % 2 == 0 ? 30.0f : 9000.0f;
                *p.floatParams[FloatParam::MonoMakerFreq] = round % 2 == 0 ? 15000.0f : 40.0f;
                // Stages switched off and on again, which then take over from the dry signal.
                *p.boolParams[BoolParam::FilterOn] = round % 4 != 1;
                *p.boolParams[BoolParam::DynEqOn] = round % 5 != 2;
                *p.boolParams[BoolParam::MonoMakerOn] = round % 3 != 1;
                p.resetHoldNeedleRequest = p.resetPeakRequest = p.resetReadoutRequest = (round % 3 == 0);
                if (buffer.getNumSamples() == 333) // a bad block, which the meters recover from
                    buffer.setSample (0, 100, round % 2 == 0 ? std::numeric_limits<Sample>::quiet_NaN() : std::numeric_limits<Sample>::infinity());
                {
                    const Counting counting;
                    p.processBlock (buffer, midi);
                }
                ++round;
            }
    }
};
} // namespace

TEST_F (AudioThread, ProcessBlockAllocatesNothingAndTakesNoLock)
{
    for (const int channels : { 2, 1 })
    {
        auto p = prepared (channels);
        everythingOn (*p);
        resetCounts();
        runVariety<float> (*p, channels);
        EXPECT_EQ (allocations.load(), 0) << channels << " channel(s), float";
        EXPECT_EQ (locks.load(), 0) << channels << " channel(s), float";

        resetCounts();
        runVariety<double> (*p, channels);
        EXPECT_EQ (allocations.load(), 0) << channels << " channel(s), double";
        EXPECT_EQ (locks.load(), 0) << channels << " channel(s), double";
    }
}

TEST_F (AudioThread, LinkWithAMovingLeftTrimTakesNoLockAndTheHostIsToldOnTheMessageThread)
{
    // The right trim follows the left one in every block, as a host's automation of the
    // left trim would have it.
    struct HostSide : juce::AudioProcessorParameter::Listener
    {
        float told = -1.0f;
        void parameterValueChanged (int, float value) override { told = value; }
        void parameterGestureChanged (int, bool) override {}
    } host;

    for (const int channels : { 2, 1 })
    {
        auto p = prepared (channels);
        everythingOn (*p);
        auto& trimR = *p->floatParams[FloatParam::TrimR];
        trimR.addListener (&host);
        juce::AudioBuffer<float> buffer (channels, 64);
        juce::MidiBuffer midi;
        resetCounts();
        for (int block = 0; block < 100; ++block)
        {
            *p->floatParams[FloatParam::TrimL] = -12.0f + 0.1f * float (block);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < 64; ++i)
                    buffer.setSample (c, i, 0.3f * std::sin (0.02f * float (64 * block + i)));
            {
                const Counting counting;
                p->processBlock (buffer, midi);
            }
            ASSERT_EQ (trimR.get(), p->floatParams[FloatParam::TrimL]->get()) << block;
            if (block % 10 == 9) // the message thread's tick, now and then
            {
                p->linkedTrim->tick();
                EXPECT_EQ (host.told, trimR.convertTo0to1 (trimR.get())) << block;
            }
        }
        EXPECT_EQ (allocations.load(), 0) << channels << " channel(s)";
        EXPECT_EQ (locks.load(), 0) << channels << " channel(s)";
        trimR.removeListener (&host);
    }
}

TEST_F (AudioThread, TheCountersSeeAllocationsAndLocks)
{
    // The tests above would pass on counters that count nothing.
    std::unique_ptr<int> made;
    juce::CriticalSection section;
    std::mutex mutex;
    resetCounts();
    {
        const Counting counting;
        // Through volatile pointers, so the compiler cannot drop the pairs of
        // allocation and release.
        made = std::make_unique<int> (1);
        void* volatile raw = std::malloc (16);
        std::free (raw);
        void* aligned = nullptr;
        ASSERT_EQ (posix_memalign (&aligned, 64, 100), 0);
        std::free (aligned);
        void* volatile alignedToo = aligned_alloc (64, 128);
        std::free (alignedToo);
        const juce::ScopedLock lock (section);
        ASSERT_TRUE (mutex.try_lock());
        mutex.unlock();
        EXPECT_EQ (allocations.load(), 4);
        EXPECT_EQ (locks.load(), 2);
    }
}
