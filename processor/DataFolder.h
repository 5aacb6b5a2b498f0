#pragma once

#include <juce_core/juce_core.h>

/** The plug-in's data folder: the user's application-data folder +
    "/Brimvolde/Oxlomaster/". It holds default.xml, UserPresets/ (preset files) and
    settings.xml, shared by every instance and every format build. The
    processor only reads it (and writes user presets); it never creates it. */
namespace DataFolder
{
    /** The folder as a text, with the trailing "/". */
    juce::String path();

    /** A file or folder inside the data folder, e.g. file ("default.xml"). */
    juce::File file (const juce::String& relativePath);

    /** Clears the read-only flag of an existing file, or of a folder the
        process cannot write into, before a write into it (the user's files
        may come from a read-only medium or a copy that kept its flag). Only
        the owner gets write access back: JUCE's File::setReadOnly (false)
        would make it writable by every user of the machine. A file's flag is
        cleared whoever runs the plug-in, root included; a symbolic link is
        left alone, and so is what it leads to. */
    void clearReadOnlyFlag (const juce::File& file);

    constexpr const char* defaultPresetName = "default.xml";
    constexpr const char* userPresetFolderName = "UserPresets";
}
