/*
 * Checks a typed preset file name against the rules of Windows, macOS and Linux, and returns the
 * first reason it fails. The raw text is checked first. Then the name before its last dot, with
 * ".xml" added, is checked for device names and length. The Windows path-length check exists only
 * in Windows builds.
 */
#include "processor/PresetFileName.h"

#include "processor/FileReplace.h"

namespace PresetFileName
{
namespace
{
    constexpr const char* extension = ".xml";

    bool isOnlyDotsAndSpaces (const juce::String& name)
    {
        return name.containsOnly (". ");
    }

    bool holdsCharacterWindowsRefuses (const juce::String& name)
    {
        // Codes below 32 are the control characters.
        for (auto c : name)
            if (c < 32 || juce::String ("<>:\"/\\|?*").containsChar (c))
                return true;

        return false;
    }

    /** Windows opens a device, not a file, for these names, whatever follows
        the first dot. */
    bool isDeviceName (const juce::String& name)
    {
        // Only the part before the first dot counts, with trailing spaces removed, so "aux.b.xml"
        // and "con .xml" both give a device name.
        const auto base = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();

        for (const auto* device : { "CON", "PRN", "AUX", "NUL" })
            if (base == device)
                return true;

        // Only four-character names such as "COM1" or "LPT9" go on to the last-character test.
        if (base.length() != 4 || ! (base.startsWith ("COM") || base.startsWith ("LPT")))
            return false;

        const auto last = base.getLastCharacter();
        return juce::CharacterFunctions::isDigit (last) || last == 0xb9 || last == 0xb2 || last == 0xb3;
    }

   #if JUCE_WINDOWS
    int utf16Units (const juce::String& text)
    {
        int units = 0;

        // A character above 0xffff takes two UTF-16 units.
        for (auto c : text)
            units += c > 0xffff ? 2 : 1;

        return units;
    }

    /** Windows paths end at 259 units unless long paths are switched on; the
        temporary file written beside the preset counts too. */
    bool fitsWindowsPath (const juce::String& fileName, const juce::File& folder)
    {
        constexpr int maxPathUnits = 259;
        // A short name still needs room for the temporary file, whichever of the two is longer.
        const auto nameUnits = juce::jmax (utf16Units (fileName), FileReplace::temporaryNameLength);
        // The 1 counts the separator. For example, a folder of 200 units and a 50-unit name give
        // 251, which fits.
        return utf16Units (folder.getFullPathName()) + 1 + nameUnits <= maxPathUnits;
    }
   #endif
}

juce::String presetNameFor (const juce::String& typed)
{
    // "My.Mix.xml" gives "My.Mix". A name without a dot stays as typed.
    return typed.containsChar ('.') ? typed.upToLastOccurrenceOf (".", false, false) : typed;
}

juce::String refusal (const juce::String& typed, [[maybe_unused]] const juce::File& folder)
{
    if (typed.isEmpty())
        return "it is empty";

    if (isOnlyDotsAndSpaces (typed))
        return "it has nothing but dots and spaces";

    // This check comes before the character check, so a '/' or '\' gets the path message and not
    // the character one.
    if (typed.containsAnyOf ("/\\"))
        return "it holds a path (/ or \\)";

    if (typed.startsWithChar ('.') || typed.startsWithChar ('~'))
        return "it starts with . or ~";

    if (holdsCharacterWindowsRefuses (typed))
        return "it holds one of < > : \" | ? * or a control character";

    if (typed.endsWithChar ('.') || typed.endsWithChar (' '))
        return "it ends with a dot or a space";

    const auto name = presetNameFor (typed);

    // Catches text such as "  .xml", whose part before the last dot is only spaces.
    if (isOnlyDotsAndSpaces (name))
        return "it has nothing but dots and spaces before its last dot";

    const auto fileName = name + extension;

    // The device test runs on the name with ".xml" added, so "nul.txt" is refused through
    // "nul.xml".
    if (isDeviceName (fileName))
        return "\"" + name.upToFirstOccurrenceOf (".", false, false).trimEnd() + "\" names a device on Windows";

    // The limit counts UTF-8 bytes, so a name of non-ASCII characters reaches it with fewer
    // characters.
    if ((int) fileName.getNumBytesAsUTF8() > maxFileNameBytes)
        return "it is too long for a file name";

   #if JUCE_WINDOWS
    if (! fitsWindowsPath (fileName, folder))
        return "it is too long for a file name";
   #endif

    // An empty text means the name is accepted.
    return {};
}
}
