// The open window against every other thread at once: an audio thread runs blocks of
// noise and a host thread restores states of other skins, sizes and meter types, applies
// presets and automates parameters, while this (message) thread drives the window's
// refresh tick, the shared widget poll and every timer in the component tree. Under
// ThreadSanitizer this proves what the window reads from the processor race-free; in
// any build it proves that none of it crashes or leaves values out of range.

#include "EditorFixture.h"

#include "gui/widgets/WidgetBinding.h"
#include "support/PendingMessages.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
juce::MemoryBlock stateOf (Processor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** Calls timerCallback() of every timer in the tree, as the message thread's timer
    thread would. A callback may rebuild parts of the tree, so every component is held
    by a safe pointer and skipped once gone. */
void runEveryTimer (juce::Component& root)
{
    std::vector<juce::Component::SafePointer<juce::Component>> all;
    std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
    {
        all.emplace_back (&c);
        for (auto* child : c.getChildren())
            collect (*child);
    };
    collect (root);

    for (auto& c : all)
        if (auto* timer = dynamic_cast<juce::Timer*> (c.getComponent()))
            timer->timerCallback();
}
} // namespace

TEST_F (EditorTest, TheOpenWindowStaysSaneWhileAudioAndHostThreadsChangeTheProcessor)
{
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    // States and presets of other skins, sizes and meter types, written by other instances.
    std::vector<juce::MemoryBlock> states;
    std::vector<juce::String> presets;
    for (int i = 0; i < 6; ++i)
    {
        Processor other;
        other.skin = (i * 3) % Processor::numSkins;
        other.guiSize = i % Processor::numGuiSizes;
        other.meterType = (i * 5) % Processor::numMeterTypes;
        other.displaySolo = i % Processor::numDisplaySoloModes;
        other.displayDuo = i % Processor::numDisplayDuoModes;
        for (size_t s = 0; s < other.settings.size(); s += 2 + (size_t) i % 3)
            other.settings[s]->setValue (float ((i + (int) s) % 5) / 4.0f);
        states.push_back (stateOf (other));
        juce::XmlElement xml ("x");
        other.writePreset (xml);
        presets.push_back (xml.toString());
    }

    const auto editor = open();
    constexpr int hostRounds = 120;

    std::atomic<bool> stop { false };
    std::atomic<bool> hostDone { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio ([&] {
        juce::Random random (1);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, random.nextFloat() * 1.6f - 0.8f);
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finite = false;
            ++blocks;
        }
    });

    std::thread host ([&] {
        while (blocks.load() == 0)
            std::this_thread::yield();
        juce::Random random (2);
        const auto& parameters = processor.getParameters();
        for (int i = 0; i < hostRounds; ++i)
        {
            switch (i % 3)
            {
                case 0: { const auto& s = states[(size_t) i % states.size()];
                          processor.setStateInformation (s.getData(), (int) s.getSize()); break; }
                case 1: processor.applyPresetText (presets[(size_t) i % presets.size()]); break;
                default:
                    for (int k = 0; k < 8; ++k)
                        parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
                    break;
            }
            stateOf (processor);
        }
        hostDone = true;
    });

    // The message thread: everything the window runs on its timers.
    while (! hostDone.load())
    {
        editor->timerCallback();
        PolledBinding::pollAll();
        runEveryTimer (*editor);
        runPendingMessages();
    }
    host.join();
    stop = true;
    audio.join();

    // Three ticks take the last state in; the window then shows what the processor holds.
    for (int i = 0; i < 3; ++i)
    {
        editor->timerCallback();
        PolledBinding::pollAll();
        runEveryTimer (*editor);
    }

    EXPECT_TRUE (finite.load());
    EXPECT_GT (blocks.load(), 0);
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << parameter->getName (64) << " " << value;
    }
    const auto& shown = editor->cachedState();
    EXPECT_EQ (shown.skin, processor.skinIndex());
    EXPECT_EQ (shown.guiSize, processor.guiSizeIndex());
    EXPECT_EQ (shown.meterType, processor.meterTypeIndex());
    for (int c = 0; c < 2; ++c)
    {
        const auto needle = editor->mainNeedle (c).getValue();
        EXPECT_TRUE (needle >= 0.0f && needle <= 1.0f) << "needle " << c << " " << needle;
    }
}
