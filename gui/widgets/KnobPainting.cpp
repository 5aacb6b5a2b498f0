/*
 * Provides colour helpers and three vector knob painters, plus a small cache of rescaled shine
 * pictures. Each painter reads the slider size, turns the value proportion into an angle centred
 * on the top, builds paths around the centre or origin, and fills them in colours fetched by
 * slider colour ids. The chicken-head paint tiles the cached shine over its body. The colour
 * helpers clamp every channel to 0..255 before narrowing it back to a byte.
 */
#include "gui/widgets/KnobPainting.h"

#include "gui/widgets/Resources.h"

#include <array>

namespace KnobPainting
{
    namespace
    {
        juce::uint8 scaled (juce::uint8 c, float f) noexcept
        {
            // Saturates instead of wrapping: 200 times 1.5 gives 300, which becomes 255.
            return (juce::uint8) juce::jlimit (0.0f, 255.0f, (float) c * f);
        }

        juce::uint8 towardsWhite (juce::uint8 c, float f) noexcept
        {
            // f = 0 gives white and f = 1 leaves the channel as it is; 100 with f = 0.5 gives
            // 177.5, which becomes 177.
            return (juce::uint8) juce::jlimit (0.0f, 255.0f, 255.0f - (255.0f - (float) c) * f);
        }

        // Ring and chicken-head sweep 4.28 radians, the arc 4.8, both centred on
        // the top.
        constexpr float ringSweep = 4.28f;
        constexpr float arcSweep = 4.8f;

        float angleFor (double proportion, float sweep) noexcept
        {
            // Proportion 0 gives minus half the sweep, 0.5 gives 0 (straight up), and 1 gives plus
            // half: for the ring, -2.14 to 2.14.
            return (float) proportion * sweep - sweep * 0.5f;
        }
    }

    const juce::Image& shineAtSize (int width, int height)
    {
        // The one costly step of the chicken-head and dome paints. Knob and dome
        // share a size, and a window shows only a few knob sizes (trims,
        // channel tools), so a handful of entries never thrash.
        static std::array<juce::Image, 4> cache;
        static size_t next = 0;
        static const juce::Image none;
        const auto& shine = loadShineImage();
        if (shine.isNull() || width <= 0 || height <= 0)
            return none;
        // Slots never filled have zero size and cannot match, since sizes reaching here are
        // positive.
        for (auto& entry : cache)
            if (entry.getWidth() == width && entry.getHeight() == height)
                return entry;
        // On a miss, slots are refilled in turn, wrapping from 3 back to 0. A returned reference
        // therefore shows the same picture until four later misses have cycled back to its slot.
        auto& entry = cache[next];
        next = (next + 1) % cache.size();
        entry = shine.rescaled (width, height, juce::Graphics::mediumResamplingQuality);
        return entry;
    }

    juce::Colour multiplied (juce::Colour c, float f) noexcept
    {
        return juce::Colour (scaled (c.getRed(), f), scaled (c.getGreen(), f), scaled (c.getBlue(), f), c.getAlpha());
    }

    juce::Colour darkened (juce::Colour c) noexcept
    {
        // 5/7 as a float.
        return multiplied (c, 0.71428573f);
    }

    juce::Colour lightened (juce::Colour c, float f) noexcept
    {
        return juce::Colour (towardsWhite (c.getRed(), f), towardsWhite (c.getGreen(), f),
                             towardsWhite (c.getBlue(), f), c.getAlpha());
    }

    void paintRing (juce::Graphics& g, juce::Slider& knob, double proportion, int pointerKind, bool pointerBar)
    {
        const int width = knob.getWidth(), height = knob.getHeight();
        const float w = (float) width, h = (float) height;
        const float cx = w * 0.5f, cy = h * 0.5f;
        // Half the smaller side (integer halving) minus 2: a 60 x 60 knob gives 28.
        const float r = (float) (juce::jmin (height / 2, width / 2) - 2);
        const float a = angleFor (proportion, ringSweep);
        const bool enabled = knob.isEnabled();
        auto& lookAndFeel = knob.getLookAndFeel();
        // When disabled, the outline, face and pointer use the 5/7 shade rather than a faded
        // alpha.
        auto shade = [enabled] (juce::Colour c) { return enabled ? c : darkened (c); };
        // Bar and pointer are built pointing up around the origin, then rotated by the value angle
        // and moved to the centre.
        const auto toKnob = juce::AffineTransform::rotation (a).translated (cx, cy);

        const float u = 0.15f * w;
        g.setColour (shade (lookAndFeel.findColour (juce::Slider::rotarySliderOutlineColourId)));
        g.drawEllipse (u, u, w - 2.0f * u, h - 2.0f * u, 0.1f * h);

        const auto fill = lookAndFeel.findColour (juce::Slider::rotarySliderFillColourId);
        g.setColour (shade (fill));
        // Both axes use the width, giving a circle 0.68 w across.
        g.fillEllipse (0.16f * w, 0.16f * w, 0.68f * w, 0.68f * w);

        if (pointerBar)
        {
            const float barWidth = 0.25f * w, barHeight = 0.68f * h;
            juce::Path bar;
            bar.addRoundedRectangle (-barWidth * 0.5f, -barHeight * 0.5f, barWidth, barHeight, 0.4f * barWidth);
            // Lighter than the face when enabled, and exactly the face colour when disabled.
            g.setColour (enabled ? lightened (fill, 5.0f / 7.0f) : fill);
            g.fillPath (bar, toKnob);
        }

        juce::Path pointer;
        if (pointerKind == 0)
            pointer.addLineSegment ({ 0.0f, 0.0f, 0.0f, -0.84f * r }, 2.0f * 0.84f * r * 0.06f);
        else
            pointer.addEllipse (-0.05f * w, -0.31f * h, 0.1f * w, 0.1f * w);
        g.setColour (shade (lookAndFeel.findColour (juce::Slider::trackColourId)));
        g.fillPath (pointer, toKnob);
    }

    void paintArc (juce::Graphics& g, juce::Slider& knob, double proportion)
    {
        const int width = knob.getWidth(), height = knob.getHeight();
        const float h = (float) height;
        // 0.85 of the ring look's radius, and the centre is set at 0.55 h, a little below the
        // middle.
        const float radius = (float) (juce::jmin (height / 2, width / 2) - 2) * 0.85f;
        const float cx = (float) width * 0.5f, cy = 0.55f * h;
        const float a = angleFor (proportion, arcSweep);
        const bool enabled = knob.isEnabled();
        // A disabled arc fades to half alpha, unlike the ring look, which darkens.
        auto colour = [&] (int id) { auto c = knob.findColour (id); return enabled ? c : c.withAlpha (0.5f); };
        const juce::Rectangle<float> circle (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
        const float dotRadius = 0.3f * radius;
        const float lineWidth = 0.02f * h;

        juce::Path value;
        // Filled from the start angle to the value, with the inner 40 % of the radius hollow.
        value.addPieSegment (circle, -arcSweep * 0.5f, a, 0.4f);
        juce::Path dot;
        dot.addEllipse (cx - dotRadius, cy - dotRadius, 2.0f * dotRadius, 2.0f * dotRadius);

        g.setColour (colour (juce::Slider::rotarySliderFillColourId));
        g.fillPath (value);
        g.fillPath (dot);

        juce::Path track;
        track.addPieSegment (circle, -arcSweep * 0.5f, arcSweep * 0.5f, 0.4f);
        g.setColour (colour (juce::Slider::rotarySliderOutlineColourId));
        // The dot is first filled in the fill colour, then outlined along with the whole track;
        // butt caps keep the track ends square at the sweep limits.
        g.strokePath (dot, juce::PathStrokeType (lineWidth));
        g.strokePath (track, juce::PathStrokeType (lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    void paintChickenhead (juce::Graphics& g, juce::Slider& knob, double proportion)
    {
        const int width = knob.getWidth(), height = knob.getHeight();
        const float w = (float) width, h = (float) height;
        const float cx = w * 0.5f, cy = h * 0.5f;
        // The body is drawn in units of m: about 30 m wide and 100 m tall around the centre, so a
        // 100-pixel knob gives a body about 27 by 90.
        const float m = 0.009f * w;
        const float a = angleFor (proportion, ringSweep);
        const bool enabled = knob.isEnabled();

        auto c = knob.findColour (juce::Slider::rotarySliderOutlineColourId);
        // Dark and light come from the full-alpha colour; only fills based on c itself fade when
        // disabled.
        const auto dark = multiplied (c, 0.5f);
        const auto light = lightened (c, 0.5f);
        if (! enabled)
            c = c.withAlpha (0.5f);

        juce::Path body;
        body.startNewSubPath (cx + 2 * m, cy - 46 * m);
        body.quadraticTo (cx + 15 * m, cy - 25 * m, cx + 15 * m, cy + 45 * m);
        body.quadraticTo (cx, cy + 50 * m, cx - 15 * m, cy + 45 * m);
        body.quadraticTo (cx - 15 * m, cy - 25 * m, cx - 2 * m, cy - 46 * m);
        body.quadraticTo (cx, cy - 50 * m, cx + 2 * m, cy - 46 * m);
        body.closeSubPath();

        juce::Path texture (body);
        // The copy is taken before rotating and fitted to 0.395..0.605 of the width and 0.1..0.92
        // of the height; both paths then turn about the centre by the same angle.
        texture.scaleToFit (0.395f * w, 0.1f * h, 0.21f * w, 0.82f * h, false);

        const auto turn = juce::AffineTransform::rotation (a, cx, cy);
        body.applyTransform (turn);
        texture.applyTransform (turn);

        // Shadow radius and downward offset are both a tenth of the width.
        juce::DropShadow (juce::Colours::black, width / 10, { 0, width / 10 }).drawForPath (g, body);

        // Every gradient runs vertically along x = gx, so only the y ends matter; outside them the
        // end colours hold.
        const float gx = cx - 50 * m;
        auto fillWith = [&] (juce::Colour from, float fromY, juce::Colour to, float toY)
        {
            g.setGradientFill (juce::ColourGradient (from, gx, fromY, to, gx, toY, false));
            g.fillPath (body);
        };
        // Layers fill the same body: a highlight from a pale tint at cy - 30 m down to nearly c at
        // cy - 5 m, then a shade from clear at cy + 5 m to fully dark from cy + 15 m down.
        fillWith (lightened (c, 5.0f / 9.0f), cy - 30 * m, lightened (c, 25.0f / 26.0f), cy - 5 * m);
        fillWith (dark.withAlpha (0.0f), cy + 5 * m, dark, cy + 15 * m);

        // The knob is square, so cx - 50m on the vertical lies 50m above the centre.
        g.setGradientFill (juce::ColourGradient (lightened (c, 2.0f / 3.0f), gx, cx - 50 * m, dark, gx, cy, false));
        g.strokePath (body, juce::PathStrokeType (1.2f * m));

        // A soft light rises from the bottom tip, fading out 10 m above it, over the dark lower
        // half.
        fillWith (light.withAlpha (0.4f), cy + 45 * m, c.withAlpha (0.0f), cy + 35 * m);

        if (const auto& shine = shineAtSize (width, height); shine.isValid())
        {
            // The shine is tiled at half opacity, pushed down by 0.09 h, and clipped to the
            // texture path; it is skipped when no picture is loaded.
            g.setTiledImageFill (shine, 0, (int) (0.09f * h), 0.5f);
            g.fillPath (texture);
        }

        auto stripe = knob.getLookAndFeel().findColour (juce::Slider::rotarySliderFillColourId);
        if (! enabled)
            stripe = stripe.withAlpha (0.5f);
        juce::Path pointer;
        // The stripe is 2 m wide and 40 m long, starting 47 m above the centre, and turns with the
        // body. Its outline gradient runs from the darkened stripe colour to the plain one.
        pointer.addRoundedRectangle (cx - m, cy - 47 * m, 2 * m, 40 * m, 0.2f * m);
        g.setColour (stripe);
        g.fillPath (pointer, turn);
        g.setGradientFill (juce::ColourGradient (darkened (stripe), cx + 50 * m, cy - 25 * m,
                                                 stripe, cx + 50 * m, cy - 5 * m, false));
        g.strokePath (pointer, juce::PathStrokeType (0.6f * m), turn);
    }
}
