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

    /** The file a chain of symbolic links ends at; an empty file for a loop. */
    juce::File endOfLinks (juce::File file)
    {
        for (int hop = 0; hop < 40; ++hop)
        {
            if (! file.isSymbolicLink())
                return file;

            file = file.getLinkedTarget();
        }

        return {};
    }

    juce::File temporaryFileIn (const juce::File& folder)
    {
        auto& random = juce::Random::getSystemRandom();
        return folder.getChildFile (".oxlo-" + juce::String::toHexString (random.nextInt64()).paddedLeft ('0', 16) + ".tmp");
    }

    juce::String withCause (const juce::String& what, const juce::Result& status)
    {
        return status.failed() && status.getErrorMessage().isNotEmpty() ? what + " (" + status.getErrorMessage() + ")" : what;
    }
}

juce::Result replaceWithText (const juce::File& requested, const juce::String& text, Place place)
{
    if (requested == juce::File())
        return juce::Result::fail ("no file was named");

    const auto target = place == Place::dataFile ? endOfLinks (requested) : requested;

    if (target == juce::File())
        return juce::Result::fail (requested.getFullPathName() + " is a link that leads round in a circle");

    if (target.isDirectory())
        return juce::Result::fail (target.getFullPathName() + " is a folder");

    const auto folder = target.getParentDirectory();

    // A file, or a link that leads nowhere, where the folder should be.
    if (! folder.isDirectory() && (folder.exists() || folder.isSymbolicLink()))
        return juce::Result::fail (folder.getFullPathName() + " is not a folder");

    if (place == Place::dataFile)
    {
        const auto made = folder.createDirectory();

        if (made.failed())
            return juce::Result::fail (withCause ("the folder " + folder.getFullPathName() + " could not be made", made));
    }
    else if (! folder.isDirectory())
    {
        return juce::Result::fail ("the folder " + folder.getFullPathName() + " does not exist");
    }

    // On Windows a read-only target cannot be replaced; elsewhere the flag is
    // carried over below, with the owner's write access added, so the old
    // file is not touched before the new one is in full.
   #if JUCE_WINDOWS
    DataFolder::clearReadOnlyFlag (target);
   #endif
    DataFolder::clearReadOnlyFlag (folder);

    const auto bytes = text.toStdString();
    juce::TemporaryFile temporary (target, temporaryFileIn (folder));

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk())
            return juce::Result::fail (withCause ("no file can be written in the folder " + folder.getFullPathName(), out.getStatus()));

        const auto wrote = out.write (bytes.data(), bytes.size());
        out.flush();

        if (! wrote || out.getStatus().failed())
            return juce::Result::fail (withCause ("the disk took only part of the file", out.getStatus()));
    }

    // A write cut short (a full disk, a file size limit) can still report success.
    if (temporary.getFile().getSize() != (juce::int64) bytes.size())
        return juce::Result::fail ("the disk took only part of the file");

   #if ! JUCE_WINDOWS
    struct stat old {};

    if (::lstat (target.getFullPathName().toRawUTF8(), &old) == 0 && S_ISREG (old.st_mode))
        carryOverOwnership (temporary.getFile(), old);
   #endif

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail (target.getFullPathName() + " could not be replaced");

    return juce::Result::ok();
}
}
