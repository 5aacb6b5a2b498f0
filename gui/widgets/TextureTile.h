#pragma once

#include <juce_graphics/juce_graphics.h>

/*  A texture resampled to width x height, for use as a repeating fill.

    Every pixel of the result is painted from the texture. Resampling into a
    fresh opaque image by drawing it leaves the far edges only partly covered,
    and an opaque image is not cleared when it is made, so those edge pixels
    would mix in whatever the heap held. Here the texture is sampled as a
    repeating pattern, so the edges wrap round to the opposite side and the
    tiles also join without a seam.
*/
juce::Image textureTile (const juce::Image& texture, int width, int height);
