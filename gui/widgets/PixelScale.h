#pragma once

#include <juce_core/juce_core.h>

/*  Base pixels to pixels, for every layout of the window: the window size,
    the main layout, the panel, the faces and the top controls all go through
    these two, so a control and the window around it can never disagree by the
    rounding of one product.

    The product is taken in single precision, as the GUI scale is a float:
    250 x 0.44f is 110 in float but 109.99999... in double. Each term of a sum
    is scaled by itself, so scaled (33) + scaled (50) need not equal scaled (83). */
namespace PixelScale
{
    /** Rounded to the nearest pixel (ties to even). */
    inline int scaled (int basePixels, float scale) noexcept
    {
        return juce::roundToInt ((float) basePixels * scale);
    }

    /** Truncated toward zero. */
    inline int scaledDown (int basePixels, float scale) noexcept
    {
        return (int) ((float) basePixels * scale);
    }
}
