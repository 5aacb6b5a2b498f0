#pragma once

#include "processor/Processor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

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
