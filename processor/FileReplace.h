#pragma once

#include <juce_core/juce_core.h>

/** Replacing a file of the data folder as a whole. */
namespace FileReplace
{
    /** Writes the text (UTF-8, as given) into a temporary file beside the
        target and moves it over the target, so that readers and a failed
        write never see a half-written file: on failure the old file stays as
        it was and false is returned. Missing folders are created.

        A file that replaces an existing one keeps its permissions (and, when
        the process may set it, its owner), with write access for the owner
        added: a read-only file becomes writable for its owner only, never
        for other users. */
    bool replaceWithText (const juce::File& target, const juce::String& text);
}
