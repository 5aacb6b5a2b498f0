#pragma once

#include "processor/Processor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

/** A processor on a mono (channels 1) or stereo bus, prepared at the rate with blocks of up
    to 512 samples. */
inline std::unique_ptr<Processor> makePreparedProcessor (double rate, int channels)
{
    auto processor = std::make_unique<Processor>();
    if (channels == 1)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        processor->setBusesLayout (mono);
    }
    processor->setRateAndBufferSizeDetails (rate, 512);
    processor->prepareToPlay (rate, 512);
    return processor;
}

/** Moves every value a host state or a preset carries away from its
    default: host parameters to legal values off their defaults, settings,
    and the display values. */
inline void editEveryValue (Processor& p)
{
    for (int i = 0; i < HostParam::count; ++i)
    {
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[i]);
        param->setValueNotifyingHost (param->convertTo0to1 (param->convertFrom0to1 (0.9f - 0.03f * (float) i)));
    }

    for (auto& s : p.settings)
        s->setValue (s->kind == cParam::continuousKind ? 0.37f : 1.0f - s->getValue());

    p.setPresetName ("My Mix");
    p.setInstanceLabel ("Lead vocal <\"&'>");
    p.skin = 6;
    p.guiSize = 1;
    p.displaySolo = 2;
    p.displayDuo = 1;
    p.weighting = 4;
    p.inPlaceButtonState = false;
    p.meterType = 3;
    p.lastPresetNumber = 12;
}

/** The display values that both host states and presets carry. */
inline void expectSameDisplayValues (const Processor& actual, const Processor& expected)
{
    EXPECT_EQ (actual.getPresetName(), expected.getPresetName());
    EXPECT_EQ (actual.getInstanceLabel(), expected.getInstanceLabel());
    EXPECT_EQ (actual.skin.load(), expected.skin.load());
    EXPECT_EQ (actual.displaySolo.load(), expected.displaySolo.load());
    EXPECT_EQ (actual.displayDuo.load(), expected.displayDuo.load());
    EXPECT_EQ (actual.weighting.load(), expected.weighting.load());
    EXPECT_EQ (actual.inPlaceButtonState.load(), expected.inPlaceButtonState.load());
    EXPECT_EQ (actual.meterType.load(), expected.meterType.load());
}

/** Gives each test its own empty home, so every processor it creates sees an
    empty data folder unless the test writes files into it first. */
class ProcessorTest : public ::testing::Test
{
protected:
    TempHome home;

    /** Writes a file into the data folder (creating folders as needed). */
    juce::File writeDataFile (const juce::String& relativePath, const juce::String& text) const
    {
        auto file = home.dataFolder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    /** Writes raw bytes into the data folder. */
    juce::File writeDataFile (const juce::String& relativePath, const juce::MemoryBlock& bytes) const
    {
        auto file = home.dataFolder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    /** The processor's host state. */
    static juce::MemoryBlock stateOf (Processor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    /** The element inside the processor's host state. */
    static std::unique_ptr<juce::XmlElement> stateXmlOf (Processor& p)
    {
        const auto block = stateOf (p);
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    /** Restores an element framed as a host would hand it over. */
    static void restore (Processor& p, const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** Restores an element given as text. */
    static void restore (Processor& p, const juce::String& xmlText)
    {
        const auto xml = juce::parseXML (xmlText);
        ASSERT_NE (xml, nullptr) << xmlText;
        restore (p, *xml);
    }
};
