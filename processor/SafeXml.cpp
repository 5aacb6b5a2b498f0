#include "processor/SafeXml.h"

#include "processor/AsciiText.h"

#include <cfloat>
#include <cmath>
#include <limits>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace SafeXml
{
bool isWithinParserLimits (const juce::String& text)
{
    int elements = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() == '<' && *p != '/' && ++elements > maxXmlElements)
            return false;

    return true;
}

int countAttributes (const juce::XmlElement& xml)
{
    int count = xml.getNumAttributes();

    for (const auto* child : xml.getChildIterator())
        count += countAttributes (*child);

    return count;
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

    if (! document.getLastParseError().isEmpty() || element == nullptr)
        return nullptr;

    // The parser appends attributes in constant time each; only later lookups
    // and copies are slow on a huge list, so the attributes are counted here.
    if (countAttributes (*element) > maxXmlAttributes)
        return nullptr;

    return element;
}

juce::String readSmallTextFile (const juce::File& file)
{
    juce::MemoryBlock data;

   #if JUCE_WINDOWS
    if (! file.existsAsFile())
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    in.readIntoMemoryBlock (data, (ssize_t) maxXmlFileBytes + 1);
   #else
    // Opened without blocking and checked on the open descriptor: opening a
    // named pipe waits for a writer for ever, and a name checked before
    // opening may meanwhile be swapped for one.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return {};

    struct stat info {};

    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode))
    {
        // Bounded read: a growing file reports no useful size.
        data.setSize ((size_t) maxXmlFileBytes + 1);
        size_t used = 0;

        while (used < data.getSize())
        {
            const auto n = ::read (fd, static_cast<char*> (data.getData()) + used, data.getSize() - used);

            if (n > 0)
                used += (size_t) n;
            else if (n == 0 || errno != EINTR)
                break;
        }

        data.setSize (used);
    }

    ::close (fd);
   #endif

    if (data.isEmpty() || (juce::int64) data.getSize() > maxXmlFileBytes)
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
    return AsciiText::equalsIgnoringCase (xml.getTagName(), tag);
}
}
