/*
 * Drives prepared Processor instances through processBlock and checks three things: the audio they
 * write, the meter results they publish through readMeters, and their internal meter state. The
 * Block fixture makes a 48 kHz stereo processor before each test and offers setters for settings
 * and host parameters, plus blocks of constant values; stereoSignal gives sines that continue
 * across blocks. Beyond routing, trims, mono and fades, the tests follow how a Link follow of
 * TrimL into TrimR reaches host listeners only through linkedTrim's tick and the shared
 * ProcessTick. They also require meter results that do not depend on block size and that stay
 * close between the float and double paths.
 */
#include "ProcessorFixture.h"

#include "DspTestSupport.h"
#include "support/PendingMessages.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace
{
/** A prepared processor and helpers to drive it through processBlock. */
class Block : public ProcessorTest
{
protected:
    // Replaced in tests that need another rate or channel count; readMeters and meters are read
    // from it after each run.
    std::unique_ptr<Processor> p;
    juce::MidiBuffer midi;

    void SetUp() override { p = makeProcessor (48000.0, 2); }

    static std::unique_ptr<Processor> makeProcessor (double rate, int channels) { return makePreparedProcessor (rate, channels); }

    // Settings take real values; the overloads below assign host parameters through their
    // dereferenced pointers.
    void setting (Setting::Id id, float real) { p->settings[(size_t) id]->setRealValue (real); }
    void param (FloatParam::Index i, float v) { *p->floatParams[(size_t) i] = v; }
    void param (BoolParam::Index i, bool v) { *p->boolParams[(size_t) i] = v; }
    void param (ChoiceParam::Index i, int v) { *p->choiceParams[(size_t) i] = v; }

    template <typename Sample>
    void run (juce::AudioBuffer<Sample>& buffer) { p->processBlock (buffer, midi); }

    /** A block holding one constant value per channel. */
    static juce::AudioBuffer<float> constant (int n, float left, float right, int channels = 2)
    {
        juce::AudioBuffer<float> buffer (channels, n);
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample (0, i, left);
            if (channels > 1)
                buffer.setSample (1, i, right);
        }
        return buffer;
    }

    /** Output samples of the last sample of a block of constants. */
    std::pair<float, float> outputFor (float left, float right, int n = 64)
    {
        auto buffer = constant (n, left, right);
        run (buffer);
        // Returns the last sample of each channel, by which point the smoothing inside the block
        // has moved as far as it can.
        return { buffer.getSample (0, n - 1), buffer.getSample (1, n - 1) };
    }

    // Reads the published snapshot, not the internal model.
    double needle (int k) const { return p->readMeters().needlePosition[k]; }
};

/** A stereo test signal: two sines at different levels and frequencies. */
template <typename Sample>
juce::AudioBuffer<Sample> stereoSignal (int n, int offset, double rate = 48000.0)
{
    juce::AudioBuffer<Sample> buffer (2, n);
    for (int i = 0; i < n; ++i)
    {
        // The offset continues the time axis, so consecutive blocks join without a phase jump. The
        // left channel is a 997 Hz sine at 0.5; the right is a 3001 Hz sine at 0.2 plus 60 Hz at
        // 0.05.
        const double t = (offset + i) / rate;
        buffer.setSample (0, i, Sample (0.5 * std::sin (2.0 * dsptest::pi * 997.0 * t)));
        buffer.setSample (1, i, Sample (0.2 * std::sin (2.0 * dsptest::pi * 3001.0 * t) + 0.05 * std::sin (2.0 * dsptest::pi * 60.0 * t)));
    }
    return buffer;
}
} // namespace

TEST_F (Block, MonitorRoutingTable)
{
    struct Case
    {
        int monitor;
        float out0, out1;
    };
    // m is the mid (l + r) / 2 = 0.375 and s is the side (l − r) / 2 = 0.125. All four are exact
    // binary fractions, so the outputs can be compared exactly.
    const float l = 0.5f, r = 0.25f, m = 0.375f, s = 0.125f;
    // Monitor 7 sends the side with opposite signs; monitor 8 sends it to both outputs with the
    // same sign.
    const Case cases[] = {
        { 0, l, r }, { 1, r, l }, { 2, l, 0 },  { 3, 0, r },      { 4, l, l },
        { 5, r, r }, { 6, m, m }, { 7, s, -s }, { 8, s, s },
    };
    for (const auto& c : cases)
    {
        param (ChoiceParam::Monitor, c.monitor);
        const auto [o0, o1] = outputFor (l, r);
        EXPECT_EQ (o0, c.out0) << "monitor " << c.monitor;
        EXPECT_EQ (o1, c.out1) << "monitor " << c.monitor;
    }

    param (ChoiceParam::Monitor, 7); // "S" of a centred signal is silence
    EXPECT_EQ (outputFor (0.3f, 0.3f), std::make_pair (0.0f, 0.0f));
}

TEST_F (Block, MuteLeftWithSwappedMonitorSilencesBothOutputs)
{
    param (BoolParam::MuteL, true);
    param (ChoiceParam::Monitor, 1);
    auto buffer = constant (64, 0.5f, 0.25f);
    run (buffer);
    for (int i = 0; i < 64; ++i)
    {
        // Every sample of both outputs must be zero, not only the last one.
        ASSERT_EQ (buffer.getSample (0, i), 0.0f);
        ASSERT_EQ (buffer.getSample (1, i), 0.0f);
    }
}

TEST_F (Block, ForceMonoSendsTheMidToBothOutputsAfterTrimMuteAndPolarity)
{
    setting (Setting::ForceMono, 1.0f);
    param (BoolParam::PolarityL, true); // the right channel's polarity follows the left
    const auto [o0, o1] = outputFor (0.5f, 0.25f);
    // With the left inverted, (−0.5 − 0.25) / 2 = −0.375 on both outputs.
    EXPECT_EQ (o0, -0.375f);
    EXPECT_EQ (o1, -0.375f);

    // single display: both meters measure the mid
    setting (Setting::ShowDualMeters, 0.0f);
    // A full second lets both meter models settle on the mid.
    outputFor (0.05f, 0.01f, 48000);
    EXPECT_NEAR (needle (0), needle (1), 1e-6); // the models converge from their dual-display states

    // dual display: the pair still follows the stereo choice
    setting (Setting::ShowDualMeters, 1.0f);
    outputFor (0.05f, 0.01f, 4800);
    // Left 0.05 against right 0.01 puts the left needle higher.
    EXPECT_GT (needle (0), needle (1));
}

TEST_F (Block, SingleDisplayAppliesTheLeftTrimAndMuteToBothChannels)
{
    setting (Setting::ShowDualMeters, 0.0f);
    // The processor is prepared again after switching to the single display.
    p->prepareToPlay (48000.0, 512);
    param (FloatParam::TrimL, -6.0f);
    param (FloatParam::TrimR, 12.0f);  // no effect
    param (BoolParam::MuteR, true);    // no effect
    param (BoolParam::PolarityR, true); // still inverts the right channel
    outputFor (0.5f, 0.5f, 48000);     // let the 50 ms smoothing settle
    const auto [o0, o1] = outputFor (0.5f, 0.5f);
    // -6 dB as a gain: exp(−6 × ln(10)/20) ≈ 0.501.
    const float g = std::exp (-6.0f * 0.115129255f);
    EXPECT_NEAR (o0, 0.5f * g, 1e-6f);
    // The right output is the left trim applied to the right input, then inverted.
    EXPECT_NEAR (o1, -0.5f * g, 1e-6f);

    param (BoolParam::MuteL, true);
    EXPECT_EQ (outputFor (0.5f, 0.5f), std::make_pair (0.0f, 0.0f));
}

TEST_F (Block, LinkCopiesTheLeftTrimToTheHostAndTheRightChannelFollowsTheLeftSmoother)
{
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        int changes = 0;
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
    } counter;
    p->floatParams[FloatParam::TrimR]->addListener (&counter);

    param (FloatParam::TrimL, 3.0f);
    param (BoolParam::Link, true);
    auto buffer = constant (256, 0.5f, 0.5f);
    run (buffer);
    // The block copies TrimL into TrimR at once, but listeners hear nothing until the tick runs on
    // the message thread.
    EXPECT_EQ (p->floatParams[FloatParam::TrimR]->get(), 3.0f);
    EXPECT_EQ (counter.changes, 0); // the audio thread leaves the telling to the message thread
    p->linkedTrim->tick();
    EXPECT_EQ (counter.changes, 1);
    // The right channel follows the left smoother, so both outputs match sample for sample.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << i;

    run (buffer); // already equal: the host is not told again
    p->linkedTrim->tick();
    EXPECT_EQ (counter.changes, 1);
    p->floatParams[FloatParam::TrimR]->removeListener (&counter);
}

// The tick tells the host only what the Link follow set. A value the host gave TrimR itself
// between the follow and the tick (its automation, stored on the audio thread; a VST3 host
// syncing its controller) is the host's own and is not reported back to it.
TEST_F (Block, TheLinkTickTellsTheHostOnlyTheValuesTheFollowSet)
{
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        std::vector<float> heard;
        void parameterValueChanged (int, float value) override { heard.push_back (value); }
        void parameterGestureChanged (int, bool) override {}
    } counter;
    auto& trimR = *p->floatParams[FloatParam::TrimR];
    auto& asHostSees = static_cast<juce::AudioProcessorParameter&> (trimR);
    trimR.addListener (&counter);
    param (BoolParam::Link, true);

    struct Case
    {
        const char* what;
        float trimL;
        std::optional<float> hostsOwnTrimR;   // set after the follow, before the tick
        bool told;
    };
    const Case cases[] = {
        { "followed", 3.0f, std::nullopt, true },
        { "the host's own value after the follow", -4.0f, 7.0f, false },
        { "followed again", 2.0f, std::nullopt, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        counter.heard.clear();
        param (FloatParam::TrimL, c.trimL);
        auto buffer = constant (64, 0.5f, 0.5f);
        run (buffer);
        // Set through the base-class reference, the way a host writes its own value, after the
        // follow and before the tick.
        if (c.hostsOwnTrimR)
            asHostSees.setValue (trimR.convertTo0to1 (*c.hostsOwnTrimR));
        p->linkedTrim->tick();
        // A second tick must report nothing more.
        p->linkedTrim->tick();   // told once only
        if (c.told)
        {
            EXPECT_EQ (trimR.get(), c.trimL);
            // The listener hears the followed value once, in normalised form.
            EXPECT_EQ (counter.heard, std::vector<float> { asHostSees.getValue() });
        }
        else
            EXPECT_TRUE (counter.heard.empty()) << "the host's own " << counter.heard.front();
    }
    trimR.removeListener (&counter);
}

namespace
{
/** Counts the process tick's rounds. */
struct TickCount : ProcessTick::Client
{
    // Joins the shared tick on construction and leaves it on destruction, so rounds are counted
    // only while the object lives.
    TickCount() { ProcessTick::join (*this, nullptr); }
    ~TickCount() override { ProcessTick::leave (*this); }
    void processTick() override { ++ticks; }
    std::atomic<int> ticks { 0 };
};
} // namespace

// Link switched on from any thread (a host's automation, a VST3 controller on a host thread):
// the next rounds of the process tick tell the host of the follow.
TEST_F (Block, TheLinkFollowReachesTheHostWithinTwoTicksWhereverLinkWasSwitchedOn)
{
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        std::atomic<int> changes { 0 };
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
    } counter;
    auto& trimR = *p->floatParams[FloatParam::TrimR];
    trimR.addListener (&counter);
    // A second prepared instance exists while the test runs, and the shared tick must be running
    // at this point.
    auto other = makeProcessor (48000.0, 2);
    EXPECT_TRUE (ProcessTick::isRunning());

    for (const bool fromAnotherThread : { false, true })
    {
        SCOPED_TRACE (fromAnotherThread ? "Link from another thread" : "Link from the message thread");
        counter.changes = 0;
        param (FloatParam::TrimL, fromAnotherThread ? -4.0f : 5.0f);
        // On the other-thread round, Link is switched on from a thread that ends before the block
        // runs.
        if (fromAnotherThread)
            std::thread ([this] { param (BoolParam::Link, true); }).join();
        else
            param (BoolParam::Link, true);
        auto buffer = constant (256, 0.5f, 0.5f);
        run (buffer);
        const TickCount count;
        // Messages are pumped until two rounds of the tick have passed; by then the host must have
        // been told exactly once.
        EXPECT_TRUE (runMessagesUntil ([&] { return count.ticks >= 2; }));
        EXPECT_EQ (counter.changes, 1);
        EXPECT_EQ (trimR.get(), fromAnotherThread ? -4.0f : 5.0f);
        // Link is switched off again so that the next round switches it on afresh.
        param (BoolParam::Link, false);
    }
    trimR.removeListener (&counter);
}

// A host may hold a lock of its own while it makes an instance on its thread, and need
// that lock when the tick tells it about the right trim: the tick must not hold what
// making an instance needs while it tells the host.
TEST_F (Block, TheLinkTickTellsTheHostWithoutHoldingWhatMakingAnInstanceNeeds)
{
    std::mutex hostLock;
    std::atomic<bool> hostHolds { false }, notifying { false }, made { false };
    std::atomic<int> hostLockTaken { -1 };   // by the notification: -1 not tried, 0 no, 1 yes

    struct Host : juce::AudioProcessorParameter::Listener
    {
        std::function<void()> told;
        void parameterValueChanged (int, float) override { told(); }
        void parameterGestureChanged (int, bool) override {}
    } host;
    // The listener runs while the tick reports TrimR. It tries for up to 10 s to take the lock the
    // host thread holds, and only the first notification does so.
    host.told = [&]
    {
        if (hostLockTaken >= 0)
            return;
        notifying = true;
        bool taken = hostLock.try_lock();
        for (auto end = juce::Time::getMillisecondCounter() + 10000; ! taken && juce::Time::getMillisecondCounter() < end;)
        {
            juce::Thread::sleep (1);
            taken = hostLock.try_lock();
        }
        if (taken)
            hostLock.unlock();
        hostLockTaken = taken ? 1 : 0;
    };

    std::unique_ptr<Processor> other;
    std::thread hostThread ([&] {
        // The host thread holds its lock, waits up to 3 s for the notification to start, then
        // makes an instance before releasing the lock. If making that instance waited on something
        // the tick held, the listener would time out and record 0.
        const std::lock_guard<std::mutex> held (hostLock);
        hostHolds = true;
        for (auto end = juce::Time::getMillisecondCounter() + 3000; ! notifying && juce::Time::getMillisecondCounter() < end;)
            std::this_thread::yield();
        other = std::make_unique<Processor>();
        made = true;
    });
    while (! hostHolds)
        std::this_thread::yield();

    auto& trimR = *p->floatParams[FloatParam::TrimR];
    trimR.addListener (&host);
    param (BoolParam::Link, true);
    param (FloatParam::TrimL, 2.5f);
    auto buffer = constant (256, 0.5f, 0.5f);
    run (buffer);

    // Pumps messages on this thread until the listener has finished and the instance exists.
    EXPECT_TRUE (runMessagesUntil ([&] { return hostLockTaken >= 0 && made; }));
    hostThread.join();
    EXPECT_EQ (hostLockTaken, 1);
    trimR.removeListener (&host);
}

// Instances made and deleted on a host thread, with Link on, while the message thread runs
// the tick: the last one of each round takes the shared timer with it. Every other round
// deletes the two on two threads at once, where either may leave the tick last.
TEST_F (Block, InstancesComeAndGoOnAHostThreadWhileTheLinkTickRuns)
{
    // No fixture instance remains, so only the host thread's instances keep the tick alive.
    p.reset();
    // Link on from the start: the tick is quick from the first instance on.
    writeDataFile ("default.xml", R"(<?xml version="1.0"?><BrimvoldeOxlomaster Link="1"/>)");
    std::atomic<bool> done { false };

    std::thread hostThread ([&] {
        for (int round = 0; round < 6; ++round)
        {
            std::vector<std::unique_ptr<Processor>> instances;
            for (int i = 0; i < 2; ++i)
            {
                // Each instance gets its own TrimL and one block, so Link has a follow for the
                // tick to report.
                instances.push_back (makeProcessor (48000.0, 2));
                *instances.back()->floatParams[FloatParam::TrimL] = 1.0f + (float) (round + i);
                auto buffer = constant (64, 0.5f, 0.5f);
                juce::MidiBuffer none;
                instances.back()->processBlock (buffer, none);
            }
            // Waiting three tick intervals with the instances alive lets the tick run rounds over
            // them.
            std::this_thread::sleep_for (std::chrono::milliseconds (3 * ProcessTick::intervalMs));

            // Odd rounds delete both instances from two threads at once. Even rounds delete them
            // one after the other when the vector leaves scope.
            if (round % 2 == 1)
            {
                std::atomic<int> ready { 0 };
                std::vector<std::thread> deleting;
                for (auto& instance : instances)
                    deleting.emplace_back ([&] {
                        // Each deleting thread waits until both are ready, so the two resets
                        // overlap.
                        for (++ready; ready < 2;)
                            std::this_thread::yield();
                        instance.reset();
                    });
                for (auto& t : deleting)
                    t.join();
            }
        }
        done = true;
    });

    // The message thread keeps running pending messages until the host thread has finished.
    while (! done)
    {
        runPendingMessages();
        juce::Thread::sleep (1);
    }
    hostThread.join();
    // Once the last instance is gone, the tick has stopped.
    EXPECT_FALSE (ProcessTick::isRunning());
}

TEST_F (Block, TrimsGlideToANewGainAndAZeroDecibelTrimIsNotAppliedAtAll)
{
    auto untouched = stereoSignal<float> (512, 0);
    const auto input = untouched;
    run (untouched);
    // A 0 dB trim leaves every sample bit-identical to the input.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (untouched.getSample (c, i), input.getSample (c, i));

    // The right trim is 0 dB: while the left glides from 0 dB to 6 dB, the right is untouched.
    param (FloatParam::TrimL, 6.0f);
    auto gliding = constant (2400, 1.0f, 1.0f);
    run (gliding);
    // The first sample has barely moved: the gain glides to its new value instead of jumping.
    EXPECT_LT (gliding.getSample (0, 0), 1.01f);
    // 6 dB is about 1.995 as a gain, so 99 % of the way there is about 1.985.
    EXPECT_NEAR (gliding.getSample (0, 2399), 1.0 + 0.99 * (std::exp (6.0f * 0.115129255f) - 1.0), 1e-3); // 99 % after 50 ms
    // The right trim at 0 dB leaves the right channel at exactly 1.
    EXPECT_EQ (gliding.getSample (1, 2399), 1.0f);
}

// A slope change fades the old slope's output out and the new slope's in, from rest, each
// over at least 5 ms (240 samples at 48 kHz), across blocks.
TEST_F (Block, SlopeChangeFadesTheOldSlopeOutAndTheNewInAcrossBlocks)
{
    param (BoolParam::FilterOn, true);
    param (ChoiceParam::FilterHPFtype, 1);
    param (FloatParam::FilterHPF, 5.0f);
    param (ChoiceParam::FilterLPFtype, 0);
    p->lastFilterTypes[1] = 0; // the low-pass was off before
    auto steady = constant (64, 0.5f, 0.5f);
    run (steady); // the types as last processed: no fade
    for (int i = 0; i < 64; ++i)
        ASSERT_GT (steady.getSample (0, i), 0.45f) << i;

    param (ChoiceParam::FilterHPFtype, 2);
    std::vector<float> out;
    // Nine blocks of 64 samples (576 in all) span the fade out and the fade in across block
    // boundaries.
    for (int block = 0; block < 9; ++block)
    {
        auto changed = constant (64, 0.5f, 0.5f);
        run (changed);
        for (int i = 0; i < 64; ++i)
            out.push_back (changed.getSample (0, i));
    }
    EXPECT_GT (out[0], 0.45f);                 // gain 1 at the start
    // Half way through the 240-sample fade out, the level is about half of the first sample's.
    EXPECT_NEAR (out[120] / out[0], 0.5f, 0.06f); // half way out (the high-pass lets the DC go meanwhile)
    EXPECT_LT (std::abs (out[239]), 0.01f);    // fading out...
    // Sample 240 is the first sample of the fade in, which starts from exactly 0.
    EXPECT_EQ (out[240], 0.0f);                // ...in from 0 after the filter
    EXPECT_GT (out[479], 0.3f);
    EXPECT_GT (out[479], out[360]);
    EXPECT_GT (out[500], 0.3f);
}

// A host re-opening a project makes the instance, gives it its state or sets its parameters,
// and runs it, possibly after blocks with the stages off: the first block through a stage runs
// as set, as it would had these slopes and types run before, with no fade. A change while the
// audio runs through the stage keeps its fade.
TEST_F (Block, AFreshInstanceRunsItsFirstBlockAsSet)
{
    const struct
    {
        const char* name;
        bool filters;
        int highPass, lowPass;
        bool dynamicEq;
        int eqType;
    } settingsToLoad[] = {
        { "24 dB slopes", true, 4, 4, false, 0 },
        { "18 dB high-pass, 12 dB low-pass", true, 3, 2, false, 0 },
        { "the dynamic EQ's low-pass type", false, 0, 0, true, 3 },
        { "the dynamic EQ's high-pass type after 24 dB slopes", true, 4, 4, true, 2 },
    };
    // The three orders in which a host may bring an instance to its first block.
    enum Arrival { stateThenPreparation, parametersThenPreparation, stateAfterBlocksWithTheStagesOff };
    const char* const arrivals[] = { "state, then preparation", "parameters, then preparation", "state after blocks with the stages off" };
    constexpr int n = 4096;
    const auto set = [] (Processor& q, const auto& s) {
        *q.boolParams[BoolParam::FilterOn] = s.filters;
        *q.choiceParams[ChoiceParam::FilterHPFtype] = s.highPass;
        *q.choiceParams[ChoiceParam::FilterLPFtype] = s.lowPass;
        *q.floatParams[FloatParam::FilterHPF] = 120.0f;
        *q.floatParams[FloatParam::FilterLPF] = 5000.0f;
        *q.boolParams[BoolParam::DynEqOn] = s.dynamicEq;
        *q.choiceParams[ChoiceParam::DynEqType] = s.eqType;
        *q.floatParams[FloatParam::DynEqFreq] = 1500.0f;
        *q.boolParams[BoolParam::MonoMakerOn] = false;
    };

    for (const auto& s : settingsToLoad)
        for (const auto arrival : { stateThenPreparation, parametersThenPreparation, stateAfterBlocksWithTheStagesOff })
        {
            Processor source;
            set (source, s);
            juce::MemoryBlock state;
            source.getStateInformation (state);

            // Runs one 4096-sample block after the chosen arrival. With typesRanBefore, the last
            // processed types are set to the loaded ones, which makes the no-fade reference.
            const auto firstBlock = [&] (Processor& q, bool typesRanBefore) {
                if (arrival == stateAfterBlocksWithTheStagesOff)
                {
                    q.setRateAndBufferSizeDetails (48000.0, n);
                    q.prepareToPlay (48000.0, n);
                    // Three blocks run first with every stage off, so none of the types has been
                    // processed when the state arrives.
                    for (const auto off : { BoolParam::FilterOn, BoolParam::DynEqOn, BoolParam::MonoMakerOn })
                        *q.boolParams[off] = false;
                    for (int block = 0; block < 3; ++block)
                    {
                        auto before = stereoSignal<float> (n, -n);
                        q.processBlock (before, midi);
                    }
                }
                if (arrival == parametersThenPreparation)
                    set (q, s);
                else
                    q.setStateInformation (state.getData(), (int) state.getSize());
                q.setRateAndBufferSizeDetails (48000.0, n);
                q.prepareToPlay (48000.0, n);
                if (typesRanBefore)
                {
                    q.lastFilterTypes[0] = s.highPass;
                    q.lastFilterTypes[1] = s.lowPass;
                    q.lastFilterTypes[2] = s.eqType;
                }
                auto buffer = stereoSignal<float> (n, 0);
                q.processBlock (buffer, midi);
                return buffer;
            };
            Processor fresh, asSet;
            const auto first = firstBlock (fresh, false);
            // The fresh instance must match the reference bit for bit. On failure, the message
            // compares the level of the middle 10 ms with that of the last quarter, which shows
            // any fade's dip.
            const auto expected = firstBlock (asSet, true);
            const auto level = [] (const juce::AudioBuffer<float>& b, int start, int length) { return b.getRMSLevel (0, start, length); };
            int differing = 0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    differing += first.getSample (ch, i) != expected.getSample (ch, i) ? 1 : 0;
            EXPECT_EQ (differing, 0) << s.name << ", " << arrivals[arrival] << ": the middle 10 ms hold "
                                     << 100.0f * level (first, n / 2 - 240, 480) / level (first, 3 * n / 4, n / 4) << " % of the last quarter's level";

            // The types change while the audio runs: faded out and in around the stages.
            *fresh.choiceParams[ChoiceParam::FilterHPFtype] = s.highPass == 4 ? 2 : 4;
            *fresh.choiceParams[ChoiceParam::FilterLPFtype] = s.lowPass == 4 ? 2 : 4;
            *fresh.choiceParams[ChoiceParam::DynEqType] = s.eqType == 3 ? 1 : 3;
            auto changed = stereoSignal<float> (n, n);
            fresh.processBlock (changed, midi);
            // A change while running keeps its fade: silence at the middle of the block, where the
            // old output has faded out and the new one starts from rest.
            EXPECT_EQ (changed.getSample (0, n / 2), 0.0f) << s.name;
        }
}

TEST_F (Block, MonoBusWritesOnlyChannelZeroAndUsesTheFirstModelForBothNeedles)
{
    // A mono bus with one channel.
    p = makeProcessor (48000.0, 1);
    setting (Setting::ShowDualMeters, 1.0f);
    param (FloatParam::TrimMid, -12.0f);       // skipped on a mono bus
    param (BoolParam::MonoMakerOn, true);      // skipped
    param (BoolParam::MuteR, true);            // skipped
    param (BoolParam::PolarityR, true);        // follows the left polarity
    auto buffer = constant (4800, 0.5f, 0.0f, 1);
    run (buffer);
    EXPECT_TRUE (p->isMono.load());
    // Dual meters are forced off on a mono bus, although they were set on.
    EXPECT_EQ (p->settings[Setting::ShowDualMeters]->getRealValue(), 0.0f);
    // Channel 0 passes unchanged at 0.5.
    EXPECT_EQ (buffer.getSample (0, 4799), 0.5f);
    EXPECT_GT (needle (0), 0.2);
    // Both needles read the first model, so they are equal, and so are both peak holds.
    EXPECT_EQ (needle (0), needle (1));
    EXPECT_EQ (p->readMeters().peakHold[0], 0.5);
    EXPECT_EQ (p->readMeters().peakHold[1], 0.5);

    setting (Setting::ShowDualMeters, 1.0f); // forced off again every block
    run (buffer);
    EXPECT_EQ (p->settings[Setting::ShowDualMeters]->getRealValue(), 0.0f);
}

TEST_F (Block, PreparationOutsideVst3SwitchesForcedMonoToTheSingleMeter)
{
    setting (Setting::ForceMono, 1.0f);
    setting (Setting::ShowDualMeters, 1.0f);
    p->prepareToPlay (48000.0, 512);
    // Preparing with ForceMono on switches the display to the single meter.
    EXPECT_EQ (p->settings[Setting::ShowDualMeters]->getRealValue(), 0.0f);
}

TEST_F (Block, VuReadsTheCalibrationPositionForAMinus18DbfsSine)
{
    // The rectified mean of a sine at the calibration level: 2 / pi of full deflection.
    const double amplitude = std::pow (10.0, -18.0 / 20.0);
    // An amplitude of -18 dBFS, about 0.126, runs for 200 blocks of 480 samples (two seconds) so
    // the needle can settle.
    for (int block = 0; block < 200; ++block)
    {
        juce::AudioBuffer<float> buffer (2, 480);
        for (int i = 0; i < 480; ++i)
            buffer.setSample (0, i, float (amplitude * std::sin (2.0 * dsptest::pi * 1000.0 * (block * 480 + i) / 48000.0)));
        buffer.copyFrom (1, 0, buffer, 0, 0, 480);
        run (buffer);
    }
    // At the calibration level the needle rests at 2/π ≈ 0.637.
    EXPECT_NEAR (needle (0), 2.0 / dsptest::pi, 2e-3);
    EXPECT_NEAR (needle (1), 2.0 / dsptest::pi, 2e-3);
    EXPECT_NEAR (p->readMeters().readoutLevel[0], 2.0 / dsptest::pi, 5e-3);
}

TEST_F (Block, DisplayChangeRestartsNeedlesAndHoldNeedles)
{
    // With an unlimited hold, the hold needle stays up until something restarts it.
    setting (Setting::VUholdTimeInf, 1.0f);
    outputFor (0.5f, 0.5f, 48000);
    const double before = needle (0);
    const double holdBefore = p->readMeters().holdNeedlePosition[0];
    ASSERT_GT (before, 0.5);
    ASSERT_GT (holdBefore, 0.5);

    // Changing the display restarts the needles, so 10 ms later both are still low.
    p->displayDuo = 1;
    outputFor (0.5f, 0.5f, 480); // 10 ms into the restart
    EXPECT_LT (needle (0), 0.2);
    EXPECT_LT (p->meters.holdNeedleRaw[0], 0.2);
    // The published hold position has started falling from its old value.
    EXPECT_LT (p->readMeters().holdNeedlePosition[0], holdBefore * 0.95);
}

TEST_F (Block, RmsPeakLevelKeepsItsValueAfterLeavingRms)
{
    p->meterType = MeterType::rms;
    // A tenth of a second of RMS on a constant 0.5 gives an RMS peak of 0.5.
    outputFor (0.5f, 0.25f, 4800);
    const double kept = p->readMeters().rmsPeakLevel[0];
    EXPECT_NEAR (kept, 0.5, 1e-9);
    p->meterType = MeterType::vu;
    outputFor (0.0f, 0.0f, 48000);
    // Back on VU, the RMS peak keeps its last value while the peak LED level falls with the
    // silence.
    EXPECT_EQ (p->readMeters().rmsPeakLevel[0], kept);
    EXPECT_LT (p->readMeters().peakLedLevel[0], 0.5);
}

TEST_F (Block, ClipLedLightsOnlyAboveTheClipLevel)
{
    setting (Setting::LEDclipLevel, 0.0f);
    // At a 0 dB clip level, a full-scale 1.0 does not light the LED. Only a level above it, here
    // 1.0001, does, and only on its own channel.
    outputFor (1.0f, -1.0f, 16);
    EXPECT_FALSE (p->readMeters().clipLed[0]);
    EXPECT_FALSE (p->readMeters().clipLed[1]);
    outputFor (1.0001f, 0.5f, 16);
    EXPECT_TRUE (p->readMeters().clipLed[0]);
    EXPECT_FALSE (p->readMeters().clipLed[1]);
}

TEST_F (Block, TimedHoldOfATenthOfASecondRestartsEvery4411SamplesAt44100)
{
    p = makeProcessor (44100.0, 2);
    // A hold of 0.1 s at 44100 Hz is 4410 samples.
    setting (Setting::VUholdTime, 0.1f);
    // A single loud sample right after each restart shows in the peak hold until the next.
    std::vector<int> restarts;
    double last = 0.0;
    // One sample per block; a drop in the peak hold marks a restart.
    for (int i = 0; i < 14000; ++i)
    {
        const float x = (i == 0 || i == 4411) ? 0.9f : 0.1f;
        auto one = constant (1, x, x);
        run (one);
        const double hold = p->readMeters().peakHold[0];
        if (hold < last)
            restarts.push_back (i);
        last = hold;
    }
    // The restarts fall at 4410 and 8821, 4411 samples apart. The loud sample at 4411 comes right
    // after the first restart and is held until the second.
    EXPECT_EQ (restarts, (std::vector<int> { 4410, 8821 }));
}

TEST_F (Block, ResetRequestsRestartTheirHoldsAtTheNextSample)
{
    outputFor (0.9f, 0.8f, 4800);
    ASSERT_TRUE (p->readMeters().peakHold[0] > 0.85);
    // The three requests are taken up by the next block and cleared there.
    p->resetHoldNeedleRequest = true;
    p->resetPeakRequest = true;
    p->resetReadoutRequest = true;
    outputFor (0.1f, 0.1f, 1);
    EXPECT_FALSE (p->resetHoldNeedleRequest.load());
    EXPECT_FALSE (p->resetPeakRequest.load());
    EXPECT_FALSE (p->resetReadoutRequest.load());
    // The holds restart at the current sample, 0.1, and every hold counter returns to 0.
    EXPECT_EQ (p->readMeters().peakHold[0], 0.1f);
    EXPECT_EQ (p->readMeters().peakHold[1], 0.1f);
    EXPECT_EQ (p->meters.holdNeedleRaw[0], 0.0);
    EXPECT_EQ (p->meters.clipPeakHold[0], 0.1f);
    EXPECT_EQ (p->meters.clipPeakHold[1], 0.1f);
    EXPECT_EQ (p->meters.holdNeedleCounter, 0);
    EXPECT_EQ (p->meters.clipHoldCounter, 0);
    EXPECT_EQ (p->meters.readoutHoldCounter, 0);

    // With unlimited holds only the requests restart them, both meters at once.
    setting (Setting::LEDclipHoldInf, 1.0f);
    setting (Setting::ReadoutHoldTimeInf, 1.0f);
    outputFor (0.9f, 0.8f, 4800);
    p->resetPeakRequest = true;
    p->resetReadoutRequest = true;
    outputFor (0.1f, 0.1f, 1);
    EXPECT_EQ (p->meters.clipPeakHold[0], 0.1f);
    EXPECT_EQ (p->meters.clipPeakHold[1], 0.1f);
    // Right after the request the readout peak is 0; from the next sample it follows the input,
    // 0.1.
    EXPECT_EQ (p->readMeters().readoutPeak[0], 0.0);
    EXPECT_EQ (p->readMeters().readoutPeak[1], 0.0);
    outputFor (0.1f, 0.1f, 1);
    EXPECT_EQ (p->readMeters().readoutPeak[1], 0.1f);
}

TEST_F (Block, ClipAndReadoutHoldsLastTheirSetTimeInDualDisplay)
{
    // One second of hold is 48000 samples at 48 kHz.
    setting (Setting::LEDclipHoldTime, 1.0f);
    setting (Setting::ReadoutHoldTime, 1.0f);
    outputFor (0.9f, 0.9f, 1);
    // 47000 samples after the loud one is still short of 48000, so the holds stay.
    outputFor (0.1f, 0.1f, 47000); // 0.98 s after the loud sample
    EXPECT_EQ (p->meters.clipPeakHold[0], 0.9f);
    EXPECT_EQ (p->meters.clipPeakHold[1], 0.9f);
    EXPECT_EQ (p->readMeters().readoutPeak[1], 0.9f);
    // 1100 more samples pass the second, and the holds fall to the current 0.1.
    outputFor (0.1f, 0.1f, 1100);
    EXPECT_EQ (p->meters.clipPeakHold[0], 0.1f);
    EXPECT_EQ (p->meters.clipPeakHold[1], 0.1f);
    EXPECT_EQ (p->readMeters().readoutPeak[1], 0.1f);
}

TEST_F (Block, MeterTypeChangeRestartsHoldsAndReadoutsAndDropsTheNeedleOnce)
{
    outputFor (0.5f, 0.5f, 48000);
    ASSERT_GT (p->readMeters().readoutLevel[0], 0.4);
    p->meterType = MeterType::ppmDin;
    // A type change drops the needle to 0 and clears the readout maximum and the raw hold for one
    // sample; on the next sample the needle rises again.
    outputFor (0.5f, 0.5f, 1);
    EXPECT_EQ (needle (0), 0.0);
    EXPECT_EQ (p->meters.readoutLevelMax[0], 0.0); // the shown value follows from the next sample
    EXPECT_EQ (p->meters.holdNeedleRaw[0], 0.0);
    outputFor (0.5f, 0.5f, 1);
    EXPECT_GT (needle (0), 0.0);
    EXPECT_LT (p->readMeters().readoutLevel[0], 0.1); // the PPM level rises from 0 again
}

TEST_F (Block, CalibrationAndKSystemPerMeterType)
{
    struct Case
    {
        int type;
        float rmsOffset;
        int scaleId;
        double kGain;
    };
    // In these cases only RMS with an offset of 2, 3 or 4 gives a nonzero scale id. The readout
    // peak is the 0.25 input times kGain.
    const Case cases[] = {
        { MeterType::vu, 1, 0, 1.0 },    { MeterType::ppmEbu, 1, 0, 1.0 }, { MeterType::rms, 0, 0, 1.0 },
        { MeterType::rms, 2, 10, 3.9810717 }, { MeterType::rms, 3, 12, 5.0118723 }, { MeterType::rms, 4, 18, 10.0 },
    };
    for (const auto& c : cases)
    {
        p->meterType = c.type;
        setting (Setting::RmsOffset, c.rmsOffset);
        // The readout is reset before each case, so its peak belongs to that case alone.
        p->resetReadoutRequest = true;
        outputFor (0.25f, 0.25f, 64);
        EXPECT_EQ (p->readMeters().kScaleId, c.scaleId) << c.type << " " << c.rmsOffset;
        EXPECT_NEAR (p->readMeters().readoutPeak[0], 0.25 * c.kGain, 1e-6) << c.type << " " << c.rmsOffset;
    }
}

TEST_F (Block, RmsOfAFullScaleSineOnTheFlatCurve)
{
    p->meterType = MeterType::rms;
    // The flat weighting and RmsOffset 0 leave the sine's own RMS.
    p->weighting = WeightingFilter::z;
    setting (Setting::RMSanalog, 0.0f);
    setting (Setting::RmsOffset, 0.0f); // plain: calibration 0 dB
    for (int block = 0; block < 100; ++block)
    {
        auto buffer = stereoSignal<float> (480, block * 480);
        for (int i = 0; i < 480; ++i)
            buffer.setSample (0, i, float (std::sin (2.0 * dsptest::pi * 1000.0 * (block * 480 + i) / 48000.0)));
        run (buffer);
    }
    // A full-scale sine's RMS is √0.5 ≈ 0.7071; the test expects it raised by 0.01 dB.
    EXPECT_NEAR (p->meters.needleModels[0].level, std::sqrt (0.5) * std::pow (10.0, 0.01 / 20.0), 1e-5);
}

TEST_F (Block, HiddenChannelToolsAreBypassedWhenTheGlobalSettingAsks)
{
    // With hidden tools disabled and the channel tools hidden, mute, polarity and monitor are
    // bypassed, and the input passes as it is.
    p->globalSettings->disableParamsIfHiddenOnGUI = true;
    setting (Setting::ShowChannelTools, 0.0f);
    param (BoolParam::MuteL, true);
    param (BoolParam::PolarityR, true);
    param (ChoiceParam::Monitor, 1);
    EXPECT_EQ (outputFor (0.5f, 0.25f), std::make_pair (0.5f, 0.25f));

    setting (Setting::ShowChannelTools, 1.0f);
    // The meters-only view bypasses the trims as well.
    setting (Setting::ShowMetersOnly, 1.0f);
    param (FloatParam::TrimL, -12.0f);
    param (FloatParam::TrimMid, -12.0f);
    EXPECT_EQ (outputFor (0.5f, 0.25f), std::make_pair (0.5f, 0.25f));
    // Restored for later tests.
    p->globalSettings->disableParamsIfHiddenOnGUI = false;
}

TEST_F (Block, DynamicEqGainIsZeroUntilItRunsAndKeptWhileOff)
{
    outputFor (0.5f, 0.5f);
    // The gain reads zero before the dynamic EQ has run.
    EXPECT_EQ (p->readMeters().dynEqGain, 0.0);
    param (BoolParam::DynEqOn, true);
    param (FloatParam::DynEqDepth, 100.0f);
    outputFor (0.5f, 0.5f, 48000);
    const double gain = p->readMeters().dynEqGain;
    EXPECT_GT (gain, 0.0);
    param (BoolParam::DynEqOn, false);
    outputFor (0.5f, 0.5f, 4800); // the band runs on while its output fades to the dry signal (5 ms), then rests
    const double rested = p->readMeters().dynEqGain;
    EXPECT_GT (rested, 0.0);
    outputFor (0.5f, 0.5f, 4800);
    // Once resting, the gain stays where it was.
    EXPECT_EQ (p->readMeters().dynEqGain, rested);
}

namespace
{
// Meter values taken after a run, for comparing runs that differ in block size or sample type.
struct BlockMeters
{
    double needle[2], hold[2], holdRaw[2], peakHold[2], peakLed[2], readoutLevel[2], readoutPeak[2];
    bool clip[2];
};

// Reads mostly the published snapshot, plus the raw hold needle from the internal meters.
BlockMeters snapshot (const Processor& p)
{
    BlockMeters s {};
    for (int k = 0; k < 2; ++k)
    {
        s.needle[k] = p.readMeters().needlePosition[k];
        s.hold[k] = p.readMeters().holdNeedlePosition[k];
        s.holdRaw[k] = p.meters.holdNeedleRaw[k];
        s.peakHold[k] = p.readMeters().peakHold[k];
        s.peakLed[k] = p.readMeters().peakLedLevel[k];
        s.readoutLevel[k] = p.readMeters().readoutLevel[k];
        s.readoutPeak[k] = p.readMeters().readoutPeak[k];
        s.clip[k] = p.readMeters().clipLed[k];
    }
    return s;
}

// Sets fixed hold times and the K weighting. With tools on, the filters, dynamic EQ, mono maker,
// mid trim and Link all run.
void configure (Processor& p, int meterType, bool toolsOn)
{
    p.meterType = meterType;
    p.weighting = WeightingFilter::k;
    p.settings[Setting::VUholdTime]->setRealValue (0.3f);
    p.settings[Setting::ReadoutHoldTime]->setRealValue (0.4f);
    p.settings[Setting::LEDclipHoldTime]->setRealValue (0.2f);
    if (toolsOn)
    {
        *p.boolParams[BoolParam::FilterOn] = true;
        *p.choiceParams[ChoiceParam::FilterHPFtype] = 4;
        *p.choiceParams[ChoiceParam::FilterLPFtype] = 3;
        *p.floatParams[FloatParam::FilterHPF] = 80.0f;
        *p.floatParams[FloatParam::FilterLPF] = 9000.0f;
        *p.boolParams[BoolParam::DynEqOn] = true;
        *p.floatParams[FloatParam::DynEqDepth] = 70.0f;
        *p.boolParams[BoolParam::MonoMakerOn] = true;
        *p.floatParams[FloatParam::MonoMakerAmountPct] = 60.0f;
        *p.floatParams[FloatParam::TrimMid] = -3.0f;
        *p.floatParams[FloatParam::TrimL] = 2.0f;
        *p.boolParams[BoolParam::Link] = true;
        // as if these types had been processed before: a type change fades over the block,
        // which is block-size dependent by design
        p.lastFilterTypes[0] = 4;
        p.lastFilterTypes[1] = 3;
    }
}

template <typename Sample>
BlockMeters runInBlocks (Processor& p, int blockSize, int total, juce::AudioBuffer<Sample>* output = nullptr)
{
    juce::MidiBuffer midi;
    // Each block is cut from the same continuous signal; the last block may be shorter.
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        // The burst of 1.2 at sample 30000 goes into whichever block holds that sample.
        auto buffer = stereoSignal<Sample> (n, start);
        // a loud burst in the middle exercises rises, holds and the clip LED
        if (start <= 30000 && start + n > 30000)
            buffer.setSample (0, 30000 - start, Sample (1.2));
        p.processBlock (buffer, midi);
        // When output is given, it collects every block at its own place in the whole run.
        if (output != nullptr)
            for (int c = 0; c < 2; ++c)
                output->copyFrom (c, start, buffer, c, 0, n);
    }
    return snapshot (p);
}
} // namespace

TEST_F (Block, MeterResultsDoNotDependOnTheBlockSize)
{
    for (int type = MeterType::vu; type <= MeterType::rms; ++type)
        for (const bool tools : { false, true })
        {
            BlockMeters reference {};
            // The 4096-sample run comes first and becomes the reference for block sizes 1, 7 and
            // 64.
            for (const int blockSize : { 4096, 1, 7, 64 })
            {
                auto processor = makeProcessor (48000.0, 2);
                configure (*processor, type, tools);
                const auto s = runInBlocks<float> (*processor, blockSize, 40000);
                if (blockSize == 4096)
                {
                    reference = s;
                    continue;
                }
                const auto where = ::testing::Message() << "type " << type << " tools " << tools << " block " << blockSize;
                for (int k = 0; k < 2; ++k)
                {
                    EXPECT_NEAR (s.needle[k], reference.needle[k], 1e-12) << where;
                    EXPECT_NEAR (s.hold[k], reference.hold[k], 1e-12) << where;
                    EXPECT_NEAR (s.holdRaw[k], reference.holdRaw[k], 1e-12) << where;
                    EXPECT_NEAR (s.peakHold[k], reference.peakHold[k], 1e-12) << where;
                    EXPECT_NEAR (s.peakLed[k], reference.peakLed[k], 1e-12) << where;
                    EXPECT_NEAR (s.readoutLevel[k], reference.readoutLevel[k], 1e-12) << where;
                    EXPECT_NEAR (s.readoutPeak[k], reference.readoutPeak[k], 1e-12) << where;
                    // The clip LED must agree exactly.
                    EXPECT_EQ (s.clip[k], reference.clip[k]) << where;
                }
            }
        }
}

TEST_F (Block, FloatAndDoublePathsAgreeWithinSinglePrecision)
{
    for (int type = MeterType::vu; type <= MeterType::rms; ++type)
    {
        auto pf = makeProcessor (48000.0, 2);
        auto pd = makeProcessor (48000.0, 2);
        configure (*pf, type, true);
        configure (*pd, type, true);
        juce::AudioBuffer<float> outF (2, 40000);
        juce::AudioBuffer<double> outD (2, 40000);
        // Both run in 512-sample blocks with the same settings, and their outputs must agree to
        // 2e-5 on every sample.
        const auto f = runInBlocks<float> (*pf, 512, 40000, &outF);
        const auto d = runInBlocks<double> (*pd, 512, 40000, &outD);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 40000; ++i)
                ASSERT_NEAR (outF.getSample (c, i), outD.getSample (c, i), 2e-5) << "type " << type << " sample " << i;
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_NEAR (f.needle[k], d.needle[k], 1e-4) << type;
            EXPECT_NEAR (f.hold[k], d.hold[k], 1e-4) << type;
            EXPECT_NEAR (f.peakHold[k], d.peakHold[k], 1e-5) << type;
            // Readouts get a tolerance that scales with the value once it passes 1.
            EXPECT_NEAR (f.readoutLevel[k], d.readoutLevel[k], 1e-4 * std::max (1.0, d.readoutLevel[k])) << type;
            EXPECT_NEAR (f.readoutPeak[k], d.readoutPeak[k], 1e-4 * std::max (1.0, d.readoutPeak[k])) << type;
        }
    }
}
