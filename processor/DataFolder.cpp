#include "processor/DataFolder.h"

#if ! JUCE_WINDOWS
 #include <pwd.h>
 #include <sys/stat.h>
 #include <unistd.h>

 #include <cstdlib>
 #include <vector>
#endif

namespace DataFolder
{
namespace
{
    juce::File applicationDataFolder()
    {
       #if JUCE_LINUX || JUCE_BSD
        // The framework takes HOME as it finds it, and an empty one for the
        // root folder: the data folder became "/.config/…", where a host run as
        // root wrote it. An empty HOME counts as unset, as the framework treats
        // a missing one: the home folder of the user's password entry.
        if (const auto* home = std::getenv ("HOME"); home != nullptr && *home == 0)
        {
            const auto size = ::sysconf (_SC_GETPW_R_SIZE_MAX);
            std::vector<char> buffer ((size_t) (size > 0 ? size : 16384));
            passwd entry {};
            passwd* found = nullptr;

            if (::getpwuid_r (::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
                && found->pw_dir != nullptr && *found->pw_dir != 0)
                return juce::File (juce::CharPointer_UTF8 (found->pw_dir)).getChildFile (".config");
        }
       #endif

        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    }
}

juce::String path()
{
    return applicationDataFolder().getFullPathName() + "/Brimvolde/" + "Oxlomaster" + "/";
}

juce::File file (const juce::String& relativePath)
{
    return juce::File (path() + relativePath);
}

void clearReadOnlyFlag (const juce::File& file)
{
   #if JUCE_WINDOWS
    // A folder's read-only attribute does not stop writes into it on Windows.
    if (file.existsAsFile() && ! file.hasWriteAccess())
        file.setReadOnly (false);
   #else
    const auto* name = file.getFullPathName().toRawUTF8();
    struct stat info {};

    // lstat: a link is never followed out to a file elsewhere.
    if (*name == 0 || ::lstat (name, &info) != 0 || ! (S_ISREG (info.st_mode) || S_ISDIR (info.st_mode)))
        return;

    if (S_ISDIR (info.st_mode) && ::access (name, W_OK) == 0)
        return;

    if ((info.st_mode & S_IWUSR) == 0)
        ::chmod (name, (info.st_mode & 07777) | S_IWUSR);
   #endif
}
}
