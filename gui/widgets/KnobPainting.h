#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The three vector looks of the rotary knob, for the skins that give the
    knob no filmstrip. Each draws the whole knob into (0, 0, width, height) of
    the slider for a value proportion p (0..1, the skewed position in the
    range); angles are in radians, 0 pointing up, clockwise.

    Colours are slider colour ids. Where they are looked up matters to the
    skins: the ring look and the chicken-head stripe take them from the
    slider's look-and-feel, the arc and the chicken-head body from the slider
    itself (its own colour first, then its look-and-feel).
*/
namespace KnobPainting
{
    /** R, G and B times f, alpha kept. */
    juce::Colour multiplied (juce::Colour c, float f) noexcept;

    /** R, G and B times 5/7, alpha kept: the disabled shade of the ring look. */
    juce::Colour darkened (juce::Colour c) noexcept;

    /** Each of R, G and B moved towards white: 255 - (255 - c) * f. */
    juce::Colour lightened (juce::Colour c, float f) noexcept;

    /** The shine picture stretched to width x height (null when the size is
        empty). The last few sizes are kept. */
    const juce::Image& shineAtSize (int width, int height);

    /** Ring with a face and a line or dot pointer (pointerKind 0 or 1), with
        an optional rounded bar along the pointer. */
    void paintRing (juce::Graphics& g, juce::Slider& knob, double proportion, int pointerKind, bool pointerBar);

    /** A filled arc from the start angle to the value over the outline of the
        whole track, with a centre dot. */
    void paintArc (juce::Graphics& g, juce::Slider& knob, double proportion);

    /** A pointed chicken-head body with shading, shine and a pointer stripe;
        it sits on the ChickenheadDome drawn behind the knob. */
    void paintChickenhead (juce::Graphics& g, juce::Slider& knob, double proportion);
}
