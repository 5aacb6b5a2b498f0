// Pictures that belong to the meters: the eight overlays laid over the
// needles, the three needle pictures and the two sets of clip/peak LED
// layers.

#include "Artwork.h"

#include <cmath>

namespace artgen
{
    namespace
    {
        // The overlay picture is stretched over the box (52, 128, 584, 287)
        // in base pixels (578 wide with one meter); the background's window
        // into the meter runs from (52, 129) to (635, 412). The needles, the
        // scale, the LED, the read-outs and the face buttons all lie inside
        // (66, 144) - (613, 398): that core stays fully transparent, the
        // shading lives in the margin between it and the window's edges.
        constexpr float overlayW = 450.0f, overlayH = 222.0f;
        constexpr float toPicX = overlayW / 584.0f, toPicY = overlayH / 287.0f;

        struct OverlayLook
        {
            juce::Colour shadow;  // inner shadow cast by the bezel on the face
            float strength;       // its opacity at the window's edge
            juce::Colour lip;     // thin glass edge catching the light
            float lipStrength;
        };

        // O0..O7: light faces get a deep warm shadow, dark faces a lighter
        // shadow and a brighter glass edge.
        const OverlayLook overlayLooks[8] = {
            { juce::Colour (0xff2a1e10), 0.85f, juce::Colour (0xffffffff), 0.45f }, // O0 creme face
            { juce::Colour (0xff142018), 0.85f, juce::Colour (0xfff4ffe0), 0.45f }, // O1 blue skin's pale face
            { juce::Colour (0xff1a0800), 0.95f, juce::Colour (0xffffd9a0), 0.5f },  // O2 woody's lit amber face
            { juce::Colour (0xff000000), 0.95f, juce::Colour (0xff7bc6ff), 0.65f }, // O3 neon's black face
            { juce::Colour (0xff000000), 0.9f, juce::Colour (0xfffff2dc), 0.55f },  // O4 dark face
            { juce::Colour (0xff000000), 0.9f, juce::Colour (0xffd8e8ff), 0.55f },  // O5 blue, contrast
            { juce::Colour (0xff2c1a06), 0.85f, juce::Colour (0xffffffff), 0.45f }, // O6 woody, contrast
            { juce::Colour (0xff0a2a48), 0.85f, juce::Colour (0xffffffff), 0.5f },  // O7 neon, contrast
        };

        juce::Image overlay (int index)
        {
            const auto& look = overlayLooks[index];
            const float left = 0.0f, right = (635.0f - 52.0f) * toPicX;
            const float top = (129.0f - 128.0f) * toPicY, bottom = (412.0f - 128.0f) * toPicY;

            // Depth of the shadow from each edge, in picture pixels, short of
            // the transparent core.
            const float depthTop = 11.0f, depthSide = 9.0f, depthBottom = 8.0f;

            auto img = blank ((int) overlayW, (int) overlayH);
            forEachPixel (img, [&] (int x, int y, juce::Colour& c) {
                const float px = (float) x + 0.5f, py = (float) y + 0.5f;
                auto fall = [] (float d, float depth) {
                    const float t = juce::jlimit (0.0f, 1.0f, 1.0f - d / depth);
                    return t * t * (0.6f + 0.4f * t);
                };
                const float a1 = fall (py - top, depthTop);
                const float a2 = juce::jmax (fall (px - left, depthSide), fall (right - px, depthSide));
                const float a3 = fall (bottom - py, depthBottom) * 0.7f;
                float a = 1.0f - (1.0f - a1) * (1.0f - a2) * (1.0f - a3);
                a = juce::jlimit (0.0f, 1.0f, a * look.strength);

                // The glass edge: a hairline just inside the bottom and the
                // sides, where the light from above meets the bezel.
                const float lipBottom = std::exp (-std::pow ((bottom - 1.6f - py) / 0.8f, 2.0f));
                const float lipTop = 0.5f * std::exp (-std::pow ((py - top - 1.2f) / 0.7f, 2.0f));
                const float lip = juce::jmax (lipBottom, lipTop) * look.lipStrength;

                const float total = a + lip * (1.0f - a);
                if (total <= 0.0f)
                {
                    c = juce::Colours::transparentBlack;
                    return;
                }
                c = mix (look.shadow, look.lip, lip * (1.0f - a) / total).withAlpha (total);
            });
            return img;
        }

        // Needle pictures: drawn under the needle's own shape, tip at the
        // bottom row's opposite end (row 0 is the pivot), centred on x = 16.
        juce::Image needle (int index)
        {
            auto taper = [] (float halfBase, float halfTip) {
                juce::Path p;
                p.startNewSubPath (16.0f - halfBase, 14.0f);
                p.lineTo (16.0f + halfBase, 14.0f);
                p.lineTo (16.0f + halfTip, 312.0f);
                p.lineTo (16.0f - halfTip, 312.0f);
                p.closeSubPath();
                return p;
            };

            auto img = blank (32, 320);
            if (index == 3)
            {
                // Neon: a wide blue halo and a brighter core.
                over (img, softShape (32, 320, 4.5f, juce::Colour (0xe61a96e3), [&] (juce::Graphics& g) { g.fillPath (taper (2.6f, 1.2f)); }));
                over (img, softShape (32, 320, 1.6f, juce::Colour (0xee8fd4ff), [&] (juce::Graphics& g) { g.fillPath (taper (1.6f, 0.7f)); }));
            }
            else if (index == 1)
            {
                // A soft shadow that lifts the needle off a light face.
                over (img, softShape (32, 320, 2.2f, juce::Colours::black.withAlpha (0.5f), [&] (juce::Graphics& g) { g.fillPath (taper (2.4f, 0.9f)); }));
            }
            else
            {
                // A tighter, darker shadow with a faint wide halo.
                over (img, softShape (32, 320, 4.0f, juce::Colours::black.withAlpha (0.3f), [&] (juce::Graphics& g) { g.fillPath (taper (2.6f, 1.2f)); }));
                over (img, softShape (32, 320, 1.1f, juce::Colours::black.withAlpha (0.6f), [&] (juce::Graphics& g) { g.fillPath (taper (1.7f, 0.6f)); }));
            }

            // Fade out at both ends.
            forEachPixel (img, [] (int, int y, juce::Colour& c) {
                const float v = (float) y / 319.0f;
                const float f = juce::jmin (1.0f, v / 0.06f) * juce::jmin (1.0f, (1.0f - v) / 0.04f);
                c = c.withMultipliedAlpha (juce::jlimit (0.0f, 1.0f, f));
            });
            return img;
        }

        // Clip/peak LED layers, 75 x 75; the LED shows them at 54 % of its
        // size, centred. Layer 0 unlit lens in its bezel, 1 the peak lamp,
        // 2 the level glow (faded in by the LED), 3 the clip lamp.
        constexpr float ledC = 37.5f, bezelR = 27.0f, lensR = 19.5f;

        juce::Image ledBase (int group)
        {
            auto img = softShape (75, 75, 2.2f, juce::Colours::black.withAlpha (0.65f), [] (juce::Graphics& g) {
                g.fillEllipse (ledC - bezelR, ledC - bezelR + 1.8f, bezelR * 2.0f, bezelR * 2.0f);
            });

            over (img, renderRelief (75, 75, 3, [group] (float x, float y) {
                      const float dx = x - ledC, dy = y - ledC, r = std::sqrt (dx * dx + dy * dy);
                      ReliefSample s;
                      s.alpha = r <= bezelR ? 1.0f : 0.0f;
                      // A rounded ring sloping down into the lens seat.
                      const float t = juce::jlimit (0.0f, 1.0f, (r - lensR) / (bezelR - lensR));
                      s.height = 4.0f * std::sin (t * juce::MathConstants<float>::pi) + (r < lensR ? -1.0f : 0.0f);
                      if (group == 0)
                      {
                          s.albedo = juce::Colour::fromFloatRGBA (0.8f, 0.8f, 0.82f, 1.0f);
                          s.metal = 0.85f;
                          s.specular = 0.6f;
                          s.shininess = 50.0f;
                      }
                      else
                      {
                          s.albedo = juce::Colour::fromFloatRGBA (0.09f, 0.085f, 0.08f, 1.0f);
                          s.metal = 0.1f;
                          s.specular = 0.25f;
                          s.shininess = 12.0f;
                      }
                      return s;
                  }));

            over (img, supersampled (75, 75, 3, [] (juce::Graphics& g) {
                      const auto lens = juce::Rectangle<float> (ledC - lensR, ledC - lensR, lensR * 2.0f, lensR * 2.0f);
                      juce::ColourGradient glass (juce::Colour (0xff4a0e0a), ledC - 3.0f, ledC - 4.0f,
                                                  juce::Colour (0xff160302), ledC, ledC + lensR, true);
                      g.setGradientFill (glass);
                      g.fillEllipse (lens);
                      // Prism facets: faint rings inside the lens.
                      g.setColour (juce::Colours::black.withAlpha (0.25f));
                      for (float r = 5.0f; r < lensR; r += 4.5f)
                          g.drawEllipse (ledC - r, ledC - r, r * 2.0f, r * 2.0f, 0.6f);
                      g.setColour (juce::Colours::black.withAlpha (0.7f));
                      g.drawEllipse (lens.reduced (0.3f), 1.0f);
                  }));
            return img;
        }

        void lensHighlight (juce::Graphics& g)
        {
            juce::ColourGradient spot (juce::Colours::white.withAlpha (0.85f), ledC - 6.0f, ledC - 10.0f,
                                       juce::Colours::white.withAlpha (0.0f), ledC - 6.0f, ledC - 1.0f, false);
            g.setGradientFill (spot);
            g.fillEllipse (ledC - 13.0f, ledC - 16.0f, 17.0f, 10.0f);
        }

        juce::Image ledLamp (int group, juce::Colour hot, juce::Colour mid, juce::Colour edge, float halo)
        {
            // Group 0 (picture skins) has a faceted lens, group 1 (vector
            // skins) a smooth diffused one.
            const bool facets = group == 0;
            auto img = blank (75, 75);
            if (halo > 0.0f)
                over (img, softShape (75, 75, 5.0f, mid.withAlpha (halo), [] (juce::Graphics& g) {
                          g.fillEllipse (ledC - lensR - 2.0f, ledC - lensR - 2.0f, (lensR + 2.0f) * 2.0f, (lensR + 2.0f) * 2.0f);
                      }));
            over (img, supersampled (75, 75, 3, [&] (juce::Graphics& g) {
                      juce::ColourGradient lamp (hot, ledC, ledC + 1.0f, edge, ledC, ledC + lensR, true);
                      lamp.addColour (0.45, mid);
                      g.setGradientFill (lamp);
                      g.fillEllipse (ledC - lensR, ledC - lensR, lensR * 2.0f, lensR * 2.0f);
                      if (facets)
                      {
                          g.setColour (edge.darker (0.6f).withAlpha (0.35f));
                          for (float r = 5.0f; r < lensR; r += 4.5f)
                              g.drawEllipse (ledC - r, ledC - r, r * 2.0f, r * 2.0f, 0.5f);
                      }
                      lensHighlight (g);
                  }));
            return img;
        }

        juce::Image ledGlow (int group)
        {
            const float reach = group == 0 ? 37.0f : 36.0f;
            const auto inner = group == 0 ? juce::Colour (0xffff5a1e) : juce::Colour (0xffff7a20);
            auto img = blank (75, 75);
            forEachPixel (img, [=] (int x, int y, juce::Colour& c) {
                const float dx = (float) x + 0.5f - ledC, dy = (float) y + 0.5f - ledC;
                const float r = std::sqrt (dx * dx + dy * dy);
                float a;
                if (r <= lensR)
                    a = 0.5f + 0.25f * (1.0f - r / lensR);
                else
                    a = 0.55f * std::pow (juce::jmax (0.0f, 1.0f - (r - lensR) / (reach - lensR)), 2.2f);
                c = mix (inner, juce::Colour (0xffff2a10), r / reach).withAlpha (a);
            });
            return img;
        }
    }

    void addMeterPictures (Catalogue& c)
    {
        for (int i = 0; i < 8; ++i)
            c.push_back ({ "meterOverlay" + juce::String (i) + "_450x222.png", 450, 222, StoreKind::palette, [i] { return overlay (i); } });

        for (int i = 1; i <= 3; ++i)
            c.push_back ({ "needle" + juce::String (i) + "_32x320.png", 32, 320, StoreKind::rgba, [i] { return needle (i); } });

        for (int group = 0; group < 2; ++group)
        {
            const auto n = juce::String (group);
            c.push_back ({ "led" + n + "Base_75x75.png", 75, 75, StoreKind::palette, [group] { return ledBase (group); } });
            c.push_back ({ "led" + n + "Peak_75x75.png", 75, 75, StoreKind::palette, [group] {
                              return ledLamp (group, juce::Colour (0xfffff2b0), juce::Colour (0xffffb020), juce::Colour (0xffb85a00), 0.0f);
                          } });
            c.push_back ({ "led" + n + "Glow_75x75.png", 75, 75, StoreKind::palette, [group] { return ledGlow (group); } });
            c.push_back ({ "led" + n + "Clip_75x75.png", 75, 75, StoreKind::palette, [group] {
                              return ledLamp (group, juce::Colour (0xfffff0e6), juce::Colour (0xffff3018), juce::Colour (0xffa00800), 0.5f);
                          } });
        }
    }
}
