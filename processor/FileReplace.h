#pragma once

#include <juce_core/juce_core.h>

/** Replacing a file of the data folder as a whole. */
namespace FileReplace
{
    /** What the target is, which decides how links and missing folders are met. */
    enum class Place
    {
        /** settings.xml or default.xml: a symbolic link is followed and its
            target written (a user may keep the file elsewhere), and missing
            folders are made. */
        dataFile,

        /** A preset file: written where it lies, in a folder that must exist
            (a name typed with a path never makes folders); a symbolic link
            there is replaced by the file rather than written through. */
        presetFile,
    };

    /** Writes the text (UTF-8, as given) into a temporary file beside the
        target and moves it over the target, so that readers and a failed
        write never see a half-written file: on failure the old file stays as
        it was and the result says why, in words that can follow "could not
        be saved: ".

        The temporary file is hidden (a leading dot) and has a short name of
        its own (temporaryNameLength characters), so one left behind by a
        host killed mid-write is never listed as a preset. The file is synced
        to the disk before it takes the target's name, and the folder after,
        so a power cut leaves the old file or the new one, never an empty one.

        A file that replaces an existing one keeps its permissions (and, when
        the process may set it, its owner), with write access for the owner
        added: a read-only file becomes writable for its owner only, never
        for other users. A read-only folder written into gets its owner's
        write access back the same way; nothing else is touched, and a write
        that fails puts back every mode it lifted. */
    juce::Result replaceWithText (const juce::File& target, const juce::String& text, Place place = Place::dataFile);

    /** The length of the temporary file's name: ".oxlo-", 16 hex digits and
        ".tmp", in characters and so in UTF-16 units too. */
    constexpr int temporaryNameLength = 26;

    /** The steps of a replacement that succeeds, in their order. */
    enum class Step
    {
        write,        // the text into the temporary file
        syncFile,     // the temporary file to the disk
        rename,       // the temporary file onto the target
        syncFolder,   // the folder, and so the new name, to the disk
    };

    /** Tests only: when set, told of each step as it is done. */
    extern std::function<void (Step)> stepDone;
}
