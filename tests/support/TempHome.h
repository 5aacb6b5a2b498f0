#pragma once

#include <juce_core/juce_core.h>

/** Points HOME and XDG_CONFIG_HOME at a fresh temporary folder for the
    lifetime of the object, so that the data folder of every processor created
    meanwhile lies inside it. Restores the previous values and deletes the
    folder on destruction. Windows takes the data folder from the user's shell
    folders instead: there the tests run in a wine prefix of their own. */
class TempHome
{
public:
    TempHome();
    ~TempHome();

    /** The temporary home folder. */
    const juce::File& home() const noexcept { return folder; }

    /** The plug-in's data folder inside the temporary home (not created). */
    juce::File dataFolder() const;

private:
    juce::File folder;
    juce::String previousHome, previousConfig;

    JUCE_DECLARE_NON_COPYABLE (TempHome)
};
