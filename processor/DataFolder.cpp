#include "processor/DataFolder.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace DataFolder
{
juce::String path()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
           + "/Brimvolde/" + "Oxlomaster" + "/";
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
