#include "processor/FileReplace.h"

#include "processor/DataFolder.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <cstdio>
 #include <cstring>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace FileReplace
{
std::function<void (Step)> stepDone;

namespace
{
    void tell (Step step)
    {
        if (stepDone)
            stepDone (step);
    }

#if JUCE_WINDOWS
    const wchar_t* wide (const juce::File& file)
    {
        return file.getFullPathName().toWideCharPointer();
    }

    /** The system's own words for an error, without the closing full stop. */
    juce::String systemReason (DWORD code)
    {
        wchar_t* text = nullptr;
        const auto length = ::FormatMessageW (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                              nullptr, code, 0, (LPWSTR) &text, 0, nullptr);
        juce::String reason (length > 0 ? juce::String (text) : "error " + juce::String ((juce::int64) code));
        ::LocalFree (text);
        reason = reason.trim();
        return reason.endsWithChar ('.') ? reason.dropLastCharacters (1) : reason;
    }

    juce::Result failure (const juce::String& what, DWORD code)
    {
        return juce::Result::fail (what + " (" + systemReason (code) + ")");
    }

    /** FlushFileBuffers on the folder: it opens only with backup semantics. */
    bool flushFolderToDisk (const juce::File& folder)
    {
        const auto handle = ::CreateFileW (wide (folder), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

        if (handle == INVALID_HANDLE_VALUE)
            return false;

        const auto flushed = ::FlushFileBuffers (handle) != 0;
        ::CloseHandle (handle);
        return flushed;
    }
#else
    juce::Result failure (const juce::String& what, int code)
    {
        return juce::Result::fail (what + " (" + juce::String (std::strerror (code)) + ")");
    }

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

        // chown has cleared the set-id bits, and they must stay cleared: a
        // set-id file of another owner, or of the old group, would be a way in.
        ::chmod (name, (old.st_mode & 0777) | S_IWUSR);
    }

    /** fsync on the folder, which opens only for reading. */
    bool flushFolderToDisk (const juce::File& folder)
    {
        const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (fd < 0)
            return false;

        const auto flushed = ::fsync (fd) == 0;
        ::close (fd);
        return flushed;
    }
#endif

    /** A mode, or a read-only flag, that a write lifts: put back unless the
        write went through. */
    class LiftedMode
    {
    public:
        explicit LiftedMode (const juce::File& f) : file (f)
        {
           #if JUCE_WINDOWS
            attributes = ::GetFileAttributesW (wide (file));
           #else
            struct stat info {};
            if (::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && ! S_ISLNK (info.st_mode))
                mode = info.st_mode & 07777;
           #endif
        }

        ~LiftedMode()
        {
            if (kept)
                return;

           #if JUCE_WINDOWS
            if (attributes != INVALID_FILE_ATTRIBUTES && ::GetFileAttributesW (wide (file)) != attributes)
                ::SetFileAttributesW (wide (file), attributes);
           #else
            struct stat info {};
            if (mode >= 0 && ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && ! S_ISLNK (info.st_mode)
                && (int) (info.st_mode & 07777) != mode)
                ::chmod (file.getFullPathName().toRawUTF8(), (mode_t) mode);
           #endif
        }

        void keep() noexcept { kept = true; }

    private:
        juce::File file;
        bool kept = false;
       #if JUCE_WINDOWS
        DWORD attributes = INVALID_FILE_ATTRIBUTES;
       #else
        int mode = -1;
       #endif

        JUCE_DECLARE_NON_COPYABLE (LiftedMode)
    };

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
        const auto name = ".oxlo-" + juce::String::toHexString (random.nextInt64()).paddedLeft ('0', 16) + ".tmp";
        jassert (name.length() == temporaryNameLength);
        return folder.getChildFile (name);
    }

    juce::String withCause (const juce::String& what, const juce::Result& status)
    {
        return status.failed() && status.getErrorMessage().isNotEmpty() ? what + " (" + status.getErrorMessage() + ")" : what;
    }

    /** Moves the written file onto the target's name. */
    juce::Result moveIntoPlace (const juce::File& temporary, const juce::File& target)
    {
        const auto couldNotReplace = target.getFullPathName() + " could not be replaced";

       #if JUCE_WINDOWS
        if (::GetFileAttributesW (wide (target)) == INVALID_FILE_ATTRIBUTES)
            return ::MoveFileExW (wide (temporary), wide (target), MOVEFILE_WRITE_THROUGH) ? juce::Result::ok()
                                                                                           : failure (couldNotReplace, ::GetLastError());

        // ReplaceFile keeps the old file under the backup name while it
        // works, and may leave it there when it fails half way; without a
        // backup name that failure leaves no old file at all.
        const auto backup = temporaryFileIn (target.getParentDirectory());

        for (int attempt = 1;; ++attempt)
        {
            if (::ReplaceFileW (wide (target), wide (temporary), wide (backup),
                                REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr))
            {
                ::DeleteFileW (wide (backup));
                return juce::Result::ok();
            }

            const auto error = ::GetLastError();

            // The temporary file may have taken the old one's attributes,
            // read-only among them, which would keep it from being deleted.
            ::SetFileAttributesW (wide (temporary), FILE_ATTRIBUTE_NORMAL);

            // The old file lies under the backup name: it goes back, or the
            // user is told where it is.
            if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 && ! ::MoveFileExW (wide (backup), wide (target), MOVEFILE_WRITE_THROUGH))
                return juce::Result::fail (couldNotReplace + " (" + systemReason (error) + "); the old file is kept as " + backup.getFullPathName());

            // A virus scanner or an indexer may hold the old file for a moment.
            const auto mayPass = error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_SHARING_VIOLATION
                              || error == ERROR_ACCESS_DENIED;

            if (! mayPass || attempt == 5)
                return failure (couldNotReplace, error);

            ::Sleep (100);
        }
       #else
        if (::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
            return failure (couldNotReplace, errno);

        return juce::Result::ok();
       #endif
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

    LiftedMode folderMode (folder);
    DataFolder::clearReadOnlyFlag (folder);

    const auto bytes = text.toStdString();
    juce::TemporaryFile temporary (target, temporaryFileIn (folder));

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk())
            return juce::Result::fail (withCause ("no file can be written in the folder " + folder.getFullPathName(), out.getStatus()));

        if (! out.write (bytes.data(), bytes.size()) || out.getStatus().failed())
            return juce::Result::fail (withCause ("the disk took only part of the file", out.getStatus()));

        tell (Step::write);

        // Renamed before its bytes reach the disk, the file could be empty
        // after a power cut. The stream's flush is fsync (FlushFileBuffers on
        // Windows), and a full disk may show only here.
        out.flush();

        if (out.getStatus().failed())
            return juce::Result::fail (withCause ("the disk took only part of the file", out.getStatus()));

        tell (Step::syncFile);
    }

    // A write cut short (a full disk, a file size limit) can still report success.
    if (temporary.getFile().getSize() != (juce::int64) bytes.size())
        return juce::Result::fail ("the disk took only part of the file");

   #if JUCE_WINDOWS
    // A read-only target cannot be replaced on Windows; its flag is lifted
    // only now that the new file is in full, and put back if it stays.
    LiftedMode targetMode (target);
    DataFolder::clearReadOnlyFlag (target);
   #else
    // Elsewhere the flag is carried over, with the owner's write access added.
    struct stat old {};

    if (::lstat (target.getFullPathName().toRawUTF8(), &old) == 0 && S_ISREG (old.st_mode))
        carryOverOwnership (temporary.getFile(), old);
   #endif

    if (const auto moved = moveIntoPlace (temporary.getFile(), target); moved.failed())
        return moved;

   #if JUCE_WINDOWS
    targetMode.keep();
   #endif
    folderMode.keep();
    tell (Step::rename);

    // The new name is on the disk only with its folder; a folder that cannot
    // be synced (some file systems refuse) still holds the new file.
    (void) flushFolderToDisk (folder);
    tell (Step::syncFolder);

    return juce::Result::ok();
}
}
