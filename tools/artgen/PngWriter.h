#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{
    /** How a picture is stored. The drawing code relies on the kind: palette
        pictures carry transparency in their palette, RGBA ones a full alpha
        channel, opaque ones none. */
    enum class StoreKind
    {
        palette, // 8-bit indexed PNG, alpha per palette entry
        rgba,    // 32-bit PNG with a full alpha channel
        opaque,  // 24-bit PNG
        jpeg     // baseline JPEG
    };

    /** Reduces an ARGB picture to at most 256 colours (alpha included) and
        writes it as an indexed PNG with a transparency chunk. Fully transparent
        pixels all map to one entry. */
    juce::MemoryBlock encodePalettePng (const juce::Image& image);

    /** Encodes with the given kind. */
    juce::MemoryBlock encode (const juce::Image& image, StoreKind kind);
}
