/*
 * Paints the dome in layers over a drop shadow: a gradient-stroked rim, then the tiled shine image
 * when one exists at this size, then a translucent light-to-dark fill. Every length is a multiple
 * of m (0.009 of the width), so the whole dome scales with the component.
 */
#include "gui/widgets/ChickenheadDome.h"

#include "gui/widgets/KnobPainting.h"

void ChickenheadDome::paint (juce::Graphics& g)
{
    using namespace KnobPainting;

    const int width = getWidth(), height = getHeight();
    const float w = (float) width, h = (float) height;
    const float cx = w * 0.5f, cy = h * 0.5f;
    const float m = 0.009f * w;

    auto base = getLookAndFeel().findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto light = lightened (base, 0.5f);
    const auto dark = multiplied (base, 0.5f);
    if (! isEnabled())
        base = base.withAlpha (0.5f);

    // The dome is square: the circle's top uses cx like its left.
    juce::Path circle;
    // A diameter of 71 m is about 0.64 of the width, centred on the component.
    circle.addEllipse (cx - 35 * m, cx - 35 * m, 71 * m, 71 * m);

    juce::DropShadow (juce::Colours::black, width / 20, { 0, width / 50 }).drawForPath (g, circle);

    g.setGradientFill (juce::ColourGradient (lightened (base, 0.8333333f), cx, cy - 40 * m,
                                             multiplied (base, 0.8333333f), cx, cy + 45 * m, true));
    g.strokePath (circle, juce::PathStrokeType ((float) (width / 50)));

    // When no valid shine exists at this size, this layer is skipped and the others still draw.
    if (const auto& shine = shineAtSize (width, height); shine.isValid())
    {
        g.setTiledImageFill (shine, width / 50, (int) (0.11f * h), 1.0f);
        g.fillPath (circle);
    }

    // The final fill is partly transparent (alpha 178 above, 204 below), so the rim and shine show
    // through it.
    g.setGradientFill (juce::ColourGradient (light.withAlpha ((juce::uint8) 178), cx, cy - m,
                                             dark.withAlpha ((juce::uint8) 204), cx, cy + 25 * m, true));
    g.fillPath (circle);
}
