#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Reading of the XML that reaches the processor from outside: settings.xml,
    default.xml, preset files, pasted preset text and host state.

    Every such text passes through parseXmlText, which refuses what would
    harm the host before JUCE's parser sees it:
    - JUCE's parser recurses once per nested element, so a crafted text of a
      million nested tags would run the host thread out of stack. Our
      documents are one element without children, so a text that opens more
      than maxXmlElements elements is refused, which bounds the recursion
      however the parser reads the rest.
    - Setting an attribute searches the element's list, so copying a
      default.xml of a hundred thousand attributes into the state element
      would stall the host for a minute and a half. Each attribute needs an
      '=', so a text with more than maxXmlEquals of them is refused.
    Files are read only up to maxXmlFileBytes (ours are a few kilobytes; a
    huge file, or a link to an endless device, in the data folder must not
    stall or exhaust the host). */
namespace SafeXml
{
    /** The largest file the processor reads, in bytes. */
    constexpr juce::int64 maxXmlFileBytes = 1024 * 1024;

    /** The most element openings a text may hold. */
    constexpr int maxXmlElements = 64;

    /** The most '=' characters a text may hold (a preset has about 80). */
    constexpr int maxXmlEquals = 4096;

    /** Parses a document; nullptr when it does not parse or is beyond the limits. */
    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

    /** Reads a file as text (byte-order marks honoured); an empty text when the
        file is missing, unreadable, a folder or larger than maxXmlFileBytes. */
    juce::String readSmallTextFile (const juce::File& file);

    /** readSmallTextFile followed by parseXmlText. */
    std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);

    /** True when the text holds at most maxXmlElements '<' that do not start
        an end tag (comments and declarations count too, so this bounds the
        parser's nesting whatever it makes of them) and at most maxXmlEquals
        '=' characters. */
    bool isWithinParserLimits (const juce::String& text);

    /** An attribute read as a number; fallback when absent. A text that is not
        a number reads as 0, and so does "nan": no NaN ever leaves here. */
    double readNumber (const juce::XmlElement& xml, juce::StringRef name, double fallback);

    /** A double narrowed to float without leaving float's range (a finite
        double beyond it would be undefined behaviour to convert). */
    float toFloat (double value) noexcept;

    /** A normalised value clamped to [0, 1], NaN counting as 0. */
    float clampUnit (float value) noexcept;

    /** True when the element's tag is the given one, ignoring case. */
    bool tagIs (const juce::XmlElement& xml, juce::StringRef tag);
}
