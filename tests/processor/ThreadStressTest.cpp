// Every thread that meets a processor in a host, at once: the audio thread runs blocks
// while a host thread restores and saves states, the message thread applies presets and
// edits settings, display values and texts, another instance reloads the global settings
// and the editor's tick reads the meters. Under ThreadSanitizer this proves the sharing
// race-free; in any build it proves that none of it crashes or corrupts the audio.

#include "ProcessorFixture.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
/** Starts a thread after the audio thread has run its first block, so that the work
    overlaps with block processing. */
template <typename Work>
std::thread whileAudioRuns (const std::atomic<int>& blocks, Work work)
{
    return std::thread ([&blocks, work] {
        while (blocks.load() == 0)
            std::this_thread::yield();
        work();
    });
}
} // namespace

TEST_F (ProcessorTest, AudioThreadRunsWhileEveryOtherThreadChangesTheProcessor)
{
    const auto settingsFile = writeDataFile ("settings.xml",
                                             R"(<BrimvoldeOxlomasterSettings setKnobSensitivity="1.5" disableParamsIfHiddenOnGUI="1"/>)");
    Processor p;
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);

    Processor edited;
    editEveryValue (edited);
    const auto editedState = stateOf (edited);
    const auto defaultState = stateOf (p);
    constexpr int rounds = 200;

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; ! stop.load(); ++block)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, 0.8f * std::sin (0.02f * float (i + block * 256) * float (c + 1)));
            p.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finite = false;
            ++blocks;
        }
    });

    std::vector<std::thread> others;
    others.push_back (whileAudioRuns (blocks, [&] {   // the host saves and restores
        for (int i = 0; i < rounds; ++i)
        {
            const auto& state = i % 2 == 0 ? editedState : defaultState;
            p.setStateInformation (state.getData(), (int) state.getSize());
            stateOf (p);
        }
    }));
    others.push_back (whileAudioRuns (blocks, [&] {   // another instance's settings page saves
        for (int i = 0; i < rounds; ++i)
            p.globalSettings->load (settingsFile);
    }));
    others.push_back (whileAudioRuns (blocks, [&] {   // the editor's tick
        for (int i = 0; i < rounds * 10; ++i)
        {
            const auto meters = p.readMeters();
            for (int k = 0; k < 2; ++k)
                if (! std::isfinite (meters.needlePosition[k]) || ! std::isfinite (meters.readoutLevel[k]))
                    finite = false;
            p.resetPeakRequest = true;
            p.skinIndex();
            p.getInstanceLabel();
            p.getPresetName();
        }
    }));

    // The message thread: presets, the editor's writes.
    while (blocks.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < rounds; ++i)
    {
        p.applyPreset (*p.factoryPresets[(size_t) (i % Processor::numFactoryPresets)]);
        p.meterType = i % Processor::numMeterTypes;
        p.weighting = i % Processor::numWeightings;
        p.displaySolo = i % 3;
        p.displayDuo = i % 2;
        p.settings[(size_t) (i % Setting::count)]->setValue (float (i % 7) / 6.0f);
        p.setInstanceLabel ("label " + juce::String (i));
        p.setPresetName ("name " + juce::String (i));
        p.resetHoldNeedleRequest = true;
        p.resetReadoutRequest = true;
    }

    for (auto& t : others)
        t.join();
    stop = true;
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (p.globalSettings->knobSensitivity.load(), 1.5f);
}
