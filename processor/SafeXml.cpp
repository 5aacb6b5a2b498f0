#include "processor/SafeXml.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace SafeXml
{
bool isWithinParserLimits (const juce::String& text)
{
    int elements = 0, equals = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == '=' && ++equals > maxXmlEquals)
            return false;

        if (c == '<' && *p != '/' && ++elements > maxXmlElements)
            return false;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    if (text.isEmpty() || ! isWithinParserLimits (text))
        return nullptr;

    // JUCE's parser steps over a character by the length its first byte claims,
    // so a stray lead byte near the end of a damaged text makes it read past the
    // text's end. A text that is not UTF-8 is not a document.
    if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()))
        return nullptr;

    // JUCE's parser hands back what it read before an error, and a text cut
    // off inside a tag gives an element without attributes and no error. A
    // whole document ends with '>', so anything else is a fragment.
    if (! text.trimEnd().endsWithChar ('>'))
        return nullptr;

    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    return document.getLastParseError().isEmpty() ? std::move (element) : nullptr;
}

juce::String readSmallTextFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    // Bounded read: a device or a growing file reports no useful size.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) maxXmlFileBytes + 1);

    if ((juce::int64) data.getSize() > maxXmlFileBytes)
        return {};

    return juce::String::createStringFromData (data.getData(), (int) data.getSize());
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
{
    return parseXmlText (readSmallTextFile (file));
}

double readNumber (const juce::XmlElement& xml, juce::StringRef name, double fallback)
{
    if (! xml.hasAttribute (name))
        return fallback;

    const auto value = xml.getStringAttribute (name).getDoubleValue();
    return std::isnan (value) ? 0.0 : value;
}

float toFloat (double value) noexcept
{
    if (value > (double) FLT_MAX)
        return std::numeric_limits<float>::infinity();

    if (value < (double) -FLT_MAX)
        return -std::numeric_limits<float>::infinity();

    return (float) value;
}

float clampUnit (float value) noexcept
{
    return std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value);
}

bool tagIs (const juce::XmlElement& xml, juce::StringRef tag)
{
    return xml.getTagName().equalsIgnoreCase (tag);
}
}
