#pragma once

#include <juce_core/juce_core.h>

namespace AsciiText
{
    /** True when the texts are alike but for the case of ASCII letters; every other
        character must match. The framework's case-blind comparison goes through the C
        library's case, which follows the process's locale: under a Turkish one 'i'
        becomes a dotted capital I and no longer matches 'I'. Our tags and texts are
        ASCII, and a host's locale must not change what they match. */
    inline bool equalsIgnoringCase (juce::StringRef a, juce::StringRef b) noexcept
    {
        const auto folded = [] (juce::juce_wchar c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        auto pa = a.text;
        auto pb = b.text;

        for (;;)
        {
            const auto c = pa.getAndAdvance();

            if (folded (c) != folded (pb.getAndAdvance()))
                return false;

            if (c == 0)
                return true;
        }
    }
}
