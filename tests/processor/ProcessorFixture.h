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

    static float real (const juce::AudioParameterFloat& p) { return p.get(); }
};
