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
        its own, so one left behind by a host killed mid-write is never
        listed as a preset, and it is never longer than the target.

        A file that replaces an existing one keeps its permissions (and, when
        the process may set it, its owner), with write access for the owner
        added: a read-only file becomes writable for its owner only, never
        for other users. A read-only folder written into gets its owner's
        write access back the same way; nothing else is touched. */
    juce::Result replaceWithText (const juce::File& target, const juce::String& text, Place place = Place::dataFile);
}
