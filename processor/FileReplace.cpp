#include "processor/FileReplace.h"

#include "processor/DataFolder.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace FileReplace
{
namespace
{
#if ! JUCE_WINDOWS
    /** Gives the new file the old one's permissions and owner. The temporary
        file was made with the process's own owner and umask; without this a
        settings file shared by a group, or written by an administrator's
        session into a user's folder, would change hands on every save. */
    void carryOverOwnership (const juce::File& temporary, const struct stat& old)
    {
        const auto* name = temporary.getFullPathName().toRawUTF8();

        // Only the owner, or a privileged process, may change the owner; a
        // failure leaves the process's own, which is what a new file gets.
        if (::chown (name, old.st_uid, old.st_gid) != 0)
            (void) ::chown (name, (uid_t) -1, old.st_gid);

        ::chmod (name, (old.st_mode & 07777) | S_IWUSR);
    }
#endif
}

bool replaceWithText (const juce::File& target, const juce::String& text)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    // On Windows a read-only target cannot be replaced; elsewhere the flag is
    // carried over below, with the owner's write access added.
    DataFolder::clearReadOnlyFlag (target);

    if (! target.getParentDirectory().createDirectory())
        return false;

    const auto bytes = text.toStdString();
    juce::TemporaryFile temporary (target);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (bytes.data(), bytes.size()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // A write cut short (a full disk, a file size limit) can still report success.
    if (temporary.getFile().getSize() != (juce::int64) bytes.size())
        return false;

   #if ! JUCE_WINDOWS
    struct stat old {};

    if (::stat (target.getFullPathName().toRawUTF8(), &old) == 0 && S_ISREG (old.st_mode))
        carryOverOwnership (temporary.getFile(), old);
   #endif

    return temporary.overwriteTargetFileWithTemporary();
}
}
