#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Reading of the XML that reaches the processor from outside: settings.xml,
    default.xml, preset files, pasted preset text and host state.

    Every such text passes through parseXmlText, which refuses what would
    harm the host:
    - JUCE's parser recurses once per nested element, so a crafted text of a
      million nested tags would run the host thread out of stack. Our
      documents are one element without children, so a text that opens more
      than maxXmlElements elements is refused before parsing, which bounds
      the recursion however the parser reads the rest. Every '<' inside a
      value is written escaped, so this counts only real markup in what the
      plug-in writes.
    - Setting an attribute searches the element's list, so copying a
      default.xml of a hundred thousand attributes into the state element
      would stall the host for a minute and a half. The parser itself appends
      them in constant time each, so a document with more than
      maxXmlAttributes attributes is refused after parsing. Characters inside
      values are never counted: whatever text a value holds loads again.
    Files are read only up to maxXmlFileBytes (ours are a few kilobytes; a
    huge file in the data folder must not stall or exhaust the host), and
    only regular files: a named pipe or a device would block the host or
    never end. */
namespace SafeXml
{
    /** The largest file the processor reads, in bytes. */
    constexpr juce::int64 maxXmlFileBytes = 1024 * 1024;

    /** The most element openings a text may hold. */
    constexpr int maxXmlElements = 64;

    /** The most attributes a document may hold in all (a preset has about 80). */
    constexpr int maxXmlAttributes = 4096;

    /** Parses a document; nullptr when it does not parse or is beyond the limits. */
    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

    /** Reads a file as text (byte-order marks honoured); an empty text when the
        file is missing, unreadable, not a regular file or larger than
        maxXmlFileBytes. */
    juce::String readSmallTextFile (const juce::File& file);

    /** readSmallTextFile followed by parseXmlText. */
    std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);

    /** True when the text holds at most maxXmlElements '<' that do not start
        an end tag (comments and declarations count too, so this bounds the
        parser's nesting whatever it makes of them). */
    bool isWithinParserLimits (const juce::String& text);

    /** The attributes of the element and of all elements inside it. */
    int countAttributes (const juce::XmlElement& xml);

    /** An attribute read as a number; fallback when absent. A text that is not
        a number reads as 0, and so does "nan": no NaN ever leaves here. */
    double readNumber (const juce::XmlElement& xml, juce::StringRef name, double fallback);

    /** A double narrowed to float without leaving float's range (a finite
        double beyond it would be undefined behaviour to convert). */
    float toFloat (double value) noexcept;

    /** A normalised value clamped to [0, 1], NaN counting as 0. */
    float clampUnit (float value) noexcept;

    /** True when the element's tag is the given one, ignoring the case of
        ASCII letters, whatever the process's locale. */
    bool tagIs (const juce::XmlElement& xml, juce::StringRef tag);
}
