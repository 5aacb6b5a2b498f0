#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{
    /** Reads a TrueType or OpenType file and writes every glyph of its
        character map (outline, advance, kerning) and its ascent as a JUCE
        outline typeface stream, the form the plug-in loads on every system.
        A face without the slashed O gets it (and the small one) built from
        its own O and o. Returns false, with the reason, if the font cannot
        be read or the file cannot be written. */
    bool writeOutlineTypeface (const juce::File& font, const juce::File& output, juce::String& error);
}
