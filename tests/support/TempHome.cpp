#include "TempHome.h"

#include <cstdlib>

TempHome::TempHome()
    : folder (juce::File::createTempFile ("oxlo-home")),
      previousHome (std::getenv ("HOME")),
      previousConfig (std::getenv ("XDG_CONFIG_HOME"))
{
    folder.createDirectory();
    ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
}

TempHome::~TempHome()
{
    ::setenv ("HOME", previousHome.toRawUTF8(), 1);

    if (previousConfig.isEmpty())
        ::unsetenv ("XDG_CONFIG_HOME");
    else
        ::setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);

    folder.deleteRecursively();
}

juce::File TempHome::dataFolder() const
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Brimvolde")
        .getChildFile ("Oxlomaster");
}
