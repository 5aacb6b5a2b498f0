#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** Small drawing helpers shared by the artwork painters: supersampled
    rendering, blur and shadows, procedural noise, text outlines and
    per-pixel passes. Everything works on ARGB (premultiplied) images. */
namespace artgen
{
    using Draw = std::function<void (juce::Graphics&)>;

    /** A cleared ARGB image. */
    juce::Image blank (int width, int height);

    /** Draws at `factor` times the size and box-filters down, for edges and
        fine detail that a single sample per pixel would alias. The callback
        draws in final-size coordinates. */
    juce::Image supersampled (int width, int height, int factor, const Draw& draw);

    /** Three box blurs in a row (close to a Gaussian of the given radius),
        applied to every channel. */
    void blur (juce::Image& image, float radius);

    /** The shape drawn by `draw`, blurred and tinted, as a soft shadow or glow
        image of the same size. */
    juce::Image softShape (int width, int height, float radius, juce::Colour colour, const Draw& draw);

    /** Composites `top` over `base` (same size) at the given opacity. */
    void over (juce::Image& base, const juce::Image& top, float opacity = 1.0f);

    /** Makes the pixels inside `area` (pixel coordinates, fractional edges
        anti-aliased) fully transparent. */
    void punchHole (juce::Image& image, juce::Rectangle<float> area);

    /** Calls `fn(x, y, colour&)` for every pixel, with the colour
        unpremultiplied; writes back what it leaves. */
    void forEachPixel (juce::Image& image, const std::function<void (int, int, juce::Colour&)>& fn);

    /** The outline of a text line laid out in a box, as a path (glyph
        creation is serialised, so painters may run on several threads). */
    juce::Path textPath (const juce::Font& font, const juce::String& text, juce::Rectangle<float> box,
                         juce::Justification justification);

    /** Smooth value noise in 0..1, periodic with the given integer periods
        (0 = not periodic) in lattice units. */
    float valueNoise (float x, float y, int periodX = 0, int periodY = 0, int seed = 0) noexcept;

    /** Fractal sum of value-noise octaves in 0..1. */
    float fbm (float x, float y, int octaves, int periodX = 0, int periodY = 0, int seed = 0) noexcept;

    /** Hash noise in 0..1 for one integer lattice point. */
    float hash01 (int x, int y, int seed = 0) noexcept;

    /** Linear mix of two colours, alpha included. */
    juce::Colour mix (juce::Colour a, juce::Colour b, float t) noexcept;

    /** Multiplies red, green and blue by `factor` (above 1 lightens), clamped. */
    juce::Colour shade (juce::Colour c, float factor) noexcept;

    /** A rounded-rectangle path. */
    juce::Path roundedRect (juce::Rectangle<float> r, float corner);

    /** The three typefaces of the plug-in, loaded from the font files given on
        the command line. */
    struct Fonts
    {
        juce::Typeface::Ptr ui, label, script;
    };
    const Fonts& fonts();
    void loadFonts (const juce::File& ui, const juce::File& label, const juce::File& script);
}

namespace artgen
{
    /** One sample of a lit relief: a height field with a material. */
    struct ReliefSample
    {
        float alpha = 0.0f;    // coverage of this sample, 0..1
        float height = 0.0f;   // in pixels; its slope gives the normal
        juce::Colour albedo;   // base colour
        float specular = 0.3f; // strength of the light's highlight
        float shininess = 30.0f;
        float metal = 0.0f;    // share of the reflected surroundings
    };

    using ReliefFn = std::function<ReliefSample (float x, float y)>;

    /** Renders a relief lit from the upper left (a fixed light, so that a
        rotating object keeps its light where it is), `samples` x `samples`
        per pixel. */
    juce::Image renderRelief (int width, int height, int samples, const ReliefFn& fn);

    /** Light and surroundings used by renderRelief, for painters that shade
        a normal themselves. Returns linear 0..1 RGB in a colour. */
    juce::Colour lightSurface (const ReliefSample& s, float nx, float ny, float nz);
}
