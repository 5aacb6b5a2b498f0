/*
 * Paints one blurred dot whose rotation about the centre follows value, cached as an image.
 */
#include "gui/widgets/RotaryIndicatorComponent.h"

RotaryIndicatorComponent::RotaryIndicatorComponent()
{
    setBufferedToImage (true);
}

void RotaryIndicatorComponent::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();

    // Measured from the positive x axis, clockwise on screen.
    const float angle = value * 4.12f - 2.06f - 1.67f;

    juce::Path dot;
    dot.addEllipse (0.32f * w, 0.0f, 0.06f * w, 0.06f * w);

    // The rotation is applied before moving to the centre. value 0 gives -3.73 rad, and value 1
    // gives 0.39 rad.
    g.addTransform (juce::AffineTransform::rotation (angle).translated (w * 0.5f, h * 0.5f));
    juce::DropShadow (colour, 1, {}).drawForPath (g, dot);
}
