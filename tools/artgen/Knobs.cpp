// The knob pictures: the two rotating bodies, the three rotating pointer
// layers and the three still caps between them, and the soft cap picture
// that lies under every knob.

#include "Artwork.h"

#include <cmath>

namespace artgen
{
    namespace
    {
        constexpr float centre = knobSize * 0.5f;

        struct Polar
        {
            float r, phi; // phi clockwise from straight up, in radians
        };

        Polar polar (float x, float y) noexcept
        {
            const float dx = x - centre, dy = y - centre;
            return { std::sqrt (dx * dx + dy * dy), std::atan2 (dx, -dy) };
        }

        /** Quarter-round edge: 0 at the rim, `top` once `width` inside it. */
        float roundEdge (float inside, float width, float top) noexcept
        {
            if (inside <= 0.0f)
                return 0.0f;
            if (inside >= width)
                return top;
            const float t = 1.0f - inside / width;
            return top * std::sqrt (1.0f - t * t);
        }

        /** The still soft shadow that every frame of a knob body carries. */
        juce::Image knobShadow (float radius)
        {
            return softShape (knobSize, knobSize, 3.2f, juce::Colours::black.withAlpha (0.62f), [radius] (juce::Graphics& g) {
                g.fillEllipse (centre - radius, centre - radius + 3.5f, radius * 2.0f, radius * 2.0f);
            });
        }

        juce::Image filmstrip (const std::function<juce::Image (float angle)>& frame)
        {
            auto strip = blank (knobSize, knobSize * knobFrames);
            std::vector<juce::Image> frames ((size_t) knobFrames);
            parallelFor (knobFrames, [&] (int i) { frames[(size_t) i] = frame (knobAngle (i)); });

            juce::Graphics g (strip);
            for (int i = 0; i < knobFrames; ++i)
                g.drawImageAt (frames[(size_t) i], 0, i * knobSize);
            return strip;
        }

        // Black phenolic knob with a fluted skirt, a turned nickel insert
        // and a cream pointer line: the single-layer knob of skin 0.
        ReliefSample fluteKnob (float x, float y, float angle)
        {
            const auto p = polar (x, y);
            const float theta = p.phi - angle;
            const float flute = 0.5f - 0.5f * std::cos (18.0f * theta);
            const float edge = 46.0f - 2.6f * std::pow (flute, 1.6f);

            ReliefSample s;
            s.alpha = p.r <= edge ? 1.0f : 0.0f;
            s.albedo = juce::Colour::fromFloatRGBA (0.05f, 0.047f, 0.045f, 1.0f);
            s.specular = 0.55f;
            s.shininess = 40.0f;
            s.metal = 0.14f;
            s.height = roundEdge (edge - p.r, 8.0f, 9.0f) + 1.4f * (1.0f - juce::jmin (1.0f, (p.r * p.r) / (38.0f * 38.0f)));

            // Turned metal insert, sunk into a narrow groove.
            if (p.r < 18.0f)
            {
                if (p.r < 16.2f)
                {
                    s.height = 10.6f + 2.4f * (1.0f - (p.r * p.r) / (16.2f * 16.2f));
                    const float rings = 0.93f + 0.07f * hash01 ((int) (p.r * 3.0f), 7);
                    s.albedo = juce::Colour::fromFloatRGBA (0.74f * rings, 0.73f * rings, 0.70f * rings, 1.0f);
                    s.metal = 0.8f;
                    s.specular = 0.5f;
                    s.shininess = 60.0f;
                }
                else
                {
                    s.height = 9.2f;
                    s.albedo = juce::Colour::fromFloatRGBA (0.02f, 0.02f, 0.02f, 1.0f);
                }
            }

            // Pointer line inlaid in the top.
            const float along = p.r * std::cos (theta), across = p.r * std::sin (theta);
            if (std::abs (across) < 1.7f && along > 20.0f && along < 40.5f)
            {
                s.albedo = juce::Colour::fromFloatRGBA (0.94f, 0.91f, 0.82f, 1.0f);
                s.metal = 0.0f;
                s.specular = 0.25f;
                s.height -= 0.25f;
            }
            return s;
        }

        // Anodised skirt with a knurled grip: the body shared by skins 1 to 3,
        // whose tops are the still caps and the pointer layers.
        ReliefSample knurledKnob (float x, float y, float angle)
        {
            const auto p = polar (x, y);
            const float theta = p.phi - angle;

            ReliefSample s;
            s.alpha = p.r <= 46.5f ? 1.0f : 0.0f;
            s.albedo = juce::Colour::fromFloatRGBA (0.17f, 0.175f, 0.185f, 1.0f);
            s.specular = 0.45f;
            s.shininess = 30.0f;
            s.metal = 0.35f;

            const float ridge = 0.5f + 0.5f * std::cos (44.0f * theta);
            const float grip = 38.0f - 1.1f * ridge;
            if (p.r > grip)
            {
                // Sloped skirt with a fine turned finish.
                const float t = (p.r - grip) / (46.5f - grip);
                s.height = roundEdge (46.5f - p.r, 2.5f, 1.0f) * (1.0f + 3.0f * (1.0f - t));
                const float rings = 0.9f + 0.1f * hash01 ((int) (p.r * 4.0f), 3);
                s.albedo = s.albedo.withMultipliedBrightness (rings);
            }
            else
            {
                s.height = 4.0f + roundEdge (grip - p.r, 4.5f, 8.0f);
                s.albedo = juce::Colour::fromFloatRGBA (0.12f, 0.12f, 0.13f, 1.0f);
                s.specular = 0.55f;
            }
            return s;
        }

        juce::Image bodyFrame (float angle, bool fluted)
        {
            auto img = knobShadow (fluted ? 45.0f : 46.0f);
            auto body = renderRelief (knobSize, knobSize, 2, [angle, fluted] (float x, float y) {
                return fluted ? fluteKnob (x, y, angle) : knurledKnob (x, y, angle);
            });
            over (img, body);
            return img;
        }

        struct CapLook
        {
            juce::Colour metal;  // brushed cap colour; transparent for the glass cap
            juce::Colour accent; // ring or glow colour
        };

        const CapLook capLooks[4] = {
            {},
            { juce::Colour (0xffb8bec6), juce::Colour (0xffdfe6ee) }, // blue: brushed aluminium
            { juce::Colour (0xffc9a052), juce::Colour (0xfff1d38a) }, // woody: brushed brass
            { juce::Colour (0x00000000), juce::Colour (0xff4fb4f2) }, // neon: black glass, blue ring
        };

        // The still cap of skins 1 to 3 (loadSkinImage): concentric brushed
        // metal whose light stays put while the grip turns beneath it.
        juce::Image capFace (int skin)
        {
            const auto look = capLooks[skin];
            const bool glass = look.metal.getAlpha() == 0;
            const float radius = 33.6f;

            auto img = softShape (knobSize, knobSize, 1.6f, juce::Colours::black.withAlpha (0.55f), [=] (juce::Graphics& g) {
                g.fillEllipse (centre - radius, centre - radius + 1.2f, radius * 2.0f, radius * 2.0f);
            });

            auto cap = renderRelief (knobSize, knobSize, 3, [=] (float x, float y) {
                const auto p = polar (x, y);
                ReliefSample s;
                s.alpha = p.r <= radius ? 1.0f : 0.0f;
                s.height = roundEdge (radius - p.r, 2.2f, 2.0f) + 0.6f * (1.0f - (p.r * p.r) / (radius * radius));
                if (glass)
                {
                    s.albedo = juce::Colour::fromFloatRGBA (0.025f, 0.03f, 0.04f, 1.0f);
                    s.specular = 0.9f;
                    s.shininess = 90.0f;
                    s.metal = 0.25f;
                    return s;
                }
                // Concentric brushing: a bright band through the light's
                // direction on both sides of the centre.
                const float lightAngle = -0.55f;
                const float band = std::pow (std::abs (std::cos (p.phi - lightAngle)), 7.0f);
                const float grain = 0.9f + 0.1f * hash01 ((int) (p.r * 5.0f), 11) + 0.04f * hash01 ((int) (p.r * 13.0f), 5);
                const float b = (0.62f + 0.5f * band) * grain;
                s.albedo = look.metal.withMultipliedBrightness (b);
                s.specular = 0.35f;
                s.shininess = 25.0f;
                s.metal = 0.25f;
                return s;
            });
            over (img, cap);

            juce::Graphics g (img);
            if (glass)
            {
                // A glossy reflection across the upper half and a lit ring.
                juce::ColourGradient gloss (juce::Colours::white.withAlpha (0.28f), centre, centre - radius,
                                            juce::Colours::white.withAlpha (0.0f), centre, centre, false);
                g.setGradientFill (gloss);
                g.fillEllipse (centre - radius * 0.8f, centre - radius * 0.92f, radius * 1.6f, radius * 1.0f);

                auto glow = softShape (knobSize, knobSize, 1.8f, look.accent, [=] (juce::Graphics& gg) {
                    gg.drawEllipse (centre - radius + 1.4f, centre - radius + 1.4f, (radius - 1.4f) * 2.0f, (radius - 1.4f) * 2.0f, 1.6f);
                });
                g.drawImageAt (glow, 0, 0);
                g.setColour (look.accent.brighter (0.6f).withAlpha (0.9f));
                g.drawEllipse (centre - radius + 1.4f, centre - radius + 1.4f, (radius - 1.4f) * 2.0f, (radius - 1.4f) * 2.0f, 0.7f);
            }
            else
            {
                g.setColour (look.accent.withAlpha (0.55f));
                g.drawEllipse (centre - radius + 0.7f, centre - radius + 0.7f, (radius - 0.7f) * 2.0f, (radius - 0.7f) * 2.0f, 0.8f);
            }
            return img;
        }

        struct PointerLook
        {
            juce::Colour line, glow;
        };

        const PointerLook pointerLooks[4] = {
            {},
            { juce::Colour (0xfff4f6f8), juce::Colour (0x00000000) },
            { juce::Colour (0xfff3e6c4), juce::Colour (0x00000000) },
            { juce::Colour (0xffd9f1ff), juce::Colour (0xff2f9be6) },
        };

        // The turning pointer of skins 1 to 3 (loadKnobTopFilmstrips): a line
        // across the cap and an index dot on the skirt.
        juce::Image pointerFrame (int skin, float angle)
        {
            const auto look = pointerLooks[skin];
            const auto turn = juce::AffineTransform::rotation (angle, centre, centre);

            juce::Path pointer;
            pointer.addRoundedRectangle (centre - 1.35f, centre - 31.0f, 2.7f, 22.0f, 1.35f);
            pointer.addEllipse (centre - 1.6f, centre - 43.9f, 3.2f, 3.2f);
            pointer.applyTransform (turn);

            auto img = blank (knobSize, knobSize);
            if (look.glow.getAlpha() > 0)
                over (img, softShape (knobSize, knobSize, 2.6f, look.glow, [&] (juce::Graphics& g) { g.fillPath (pointer); }), 1.0f);
            else
                over (img, softShape (knobSize, knobSize, 0.9f, juce::Colours::black.withAlpha (0.7f), [&] (juce::Graphics& g) {
                          g.fillPath (pointer, juce::AffineTransform::translation (0.0f, 0.8f));
                      }));

            over (img, supersampled (knobSize, knobSize, 3, [&] (juce::Graphics& g) {
                      g.setColour (look.line);
                      g.fillPath (pointer);
                  }));
            return img;
        }

        // Drawn at 35 % under each knob and 39 base pixels lower than its
        // centre: a soft pool of shade that grounds the knob on the panel.
        juce::Image knobCap()
        {
            const float cx = 110.0f, cy = 74.0f, r = 64.0f;
            auto img = softShape (220, 220, 11.0f, juce::Colours::black, [=] (juce::Graphics& g) {
                g.fillEllipse (cx - r, cy - r * 0.96f, r * 2.0f, r * 2.0f * 0.96f);
            });
            juce::Graphics g (img);
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.drawEllipse (cx - r + 2.0f, cy - r * 0.96f + 2.0f, r * 2.0f - 4.0f, r * 1.92f - 4.0f, 1.5f);
            return img;
        }
    }

    void addKnobPictures (Catalogue& c)
    {
        c.push_back ({ "knobBody0_125x18000.png", knobSize, knobSize * knobFrames, StoreKind::palette,
                       [] { return filmstrip ([] (float a) { return bodyFrame (a, true); }); } });
        c.push_back ({ "knobBody1_125x18000.png", knobSize, knobSize * knobFrames, StoreKind::palette,
                       [] { return filmstrip ([] (float a) { return bodyFrame (a, false); }); } });

        for (int skin = 1; skin <= 3; ++skin)
        {
            c.push_back ({ "knobTop" + juce::String (skin) + "_125x18000.png", knobSize, knobSize * knobFrames, StoreKind::palette,
                           [skin] { return filmstrip ([skin] (float a) { return pointerFrame (skin, a); }); } });
            c.push_back ({ "knobFace" + juce::String (skin) + "_125x125.png", knobSize, knobSize, StoreKind::palette,
                           [skin] { return capFace (skin); } });
        }

        c.push_back ({ "knobCap_220x220.png", 220, 220, StoreKind::palette, [] { return knobCap(); } });
    }
}
