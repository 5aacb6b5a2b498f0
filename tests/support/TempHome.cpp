/*
 * Implements TempHome: the constructor records HOME and XDG_CONFIG_HOME, makes a fresh folder and
 * points both variables into it, and the destructor puts them back and deletes the folder. The two
 * helpers hide how Windows and POSIX set and remove environment variables.
 */
#include "TempHome.h"

#include <cstdlib>

namespace
{
    void setVariable (const char* name, const juce::String& value)
    {
       #if JUCE_WINDOWS
        ::_putenv_s (name, value.toRawUTF8());
       #else
        ::setenv (name, value.toRawUTF8(), 1);
       #endif
    }

    // On Windows, setting an empty value through _putenv_s removes the variable.
    void removeVariable (const char* name)
    {
       #if JUCE_WINDOWS
        ::_putenv_s (name, "");
       #else
        ::unsetenv (name);
       #endif
    }
}

// An unset variable comes back from std::getenv as null and is kept as an empty String, which the
// destructor reads as unset.
TempHome::TempHome()
    : folder (juce::File::createTempFile ("oxlo-home")),
      previousHome (std::getenv ("HOME")),
      previousConfig (std::getenv ("XDG_CONFIG_HOME"))
{
    // createTempFile only picks an unused name; the folder itself is made here.
    folder.createDirectory();
    setVariable ("HOME", folder.getFullPathName());
    setVariable ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName());
}

TempHome::~TempHome()
{
    setVariable ("HOME", previousHome);

    // An empty previous value counts as unset, so the variable is removed rather than set to
    // empty.
    if (previousConfig.isEmpty())
        removeVariable ("XDG_CONFIG_HOME");
    else
        setVariable ("XDG_CONFIG_HOME", previousConfig);

    folder.deleteRecursively();
}

// The path is only composed, not created, under the data directory JUCE derives from the changed
// environment.
juce::File TempHome::dataFolder() const
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Brimvolde")
        .getChildFile ("Oxlomaster");
}
