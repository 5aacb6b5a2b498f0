/*
 * Paints the face background, either flat or as a radial gradient. A face with no area paints
 * nothing.
 */
#include "VUBackground.h"

VUBackground::VUBackground()
{
    setInterceptsMouseClicks (false, false);
}

void VUBackground::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    const auto face = findColour (juce::ProgressBar::backgroundColourId);
    const auto shade = findColour (juce::ProgressBar::foregroundColourId);

    if (face.getARGB() == shade.getARGB())
    {
        g.fillAll (face);
        return;
    }

    // The gradient is centred at (w/2, h) with its edge point one height lower, so the shade is
    // reached at radius h.
    g.setGradientFill (juce::ColourGradient (face, (float) (w / 2), (float) h, shade, (float) (w / 2), (float) (2 * h), true));
    g.fillRect (0, 0, w, h);
}
