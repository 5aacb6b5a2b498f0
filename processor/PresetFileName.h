#pragma once

#include <juce_core/juce_core.h>

/** The names a user may type for a preset file. A preset is saved as
    "<name>.xml" in the presets folder, and the same file must copy to any
    machine the user works on, so a name is accepted only when it is a plain
    name that Windows, macOS and Linux all store as it is: no path, nothing
    that hides the file or that a system refuses or renames. */
namespace PresetFileName
{
    /** The preset's name for a typed file name: everything before its last
        dot ("My.Mix" and "My.xml" both name My, saved as My.xml). */
    juce::String presetNameFor (const juce::String& typed);

    /** Why the typed name cannot name a preset file in the folder, in words
        that can follow "cannot name a preset: "; an empty text when it can. */
    juce::String refusal (const juce::String& typed, const juce::File& folder);

    /** The most bytes of "<name>.xml" in UTF-8: what Linux and macOS file
        systems store (Windows counts UTF-16 units, never more than these). */
    constexpr int maxFileNameBytes = 255;
}
