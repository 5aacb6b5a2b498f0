#include "NoDisplay.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// One JUCE environment (message manager, fonts) for the whole test binary.
int main (int argc, char** argv)
{
    NoDisplay::claimUnsetDisplay();
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
