// The window backgrounds of the picture skins (two meters and one meter),
// the top strips of the meters-only view, the separator between the
// channel-tools sections and the surface texture of skin 4.
//
// A background picture is stretched over the whole window: 1312 x 933 base
// pixels with two meters, 682 x 886 with one. Everything here is drawn in
// those base pixels; the meter windows are cut out exactly where the vector
// skins leave the frame open (x 52 to 635 or 630, y 129 to 412, the second
// meter 625 further right), because the meter faces and needles lie beneath.

#include "Artwork.h"

#include <cmath>

namespace artgen
{
    namespace
    {
        struct Layout
        {
            bool dual;
            float width, height; // base pixels
            float windowRight;   // x1 of the frame
            float pitch;         // distance between the two meters

            int meters() const noexcept { return dual ? 2 : 1; }
            juce::Rectangle<float> window (int m) const noexcept { return { 52.0f + (float) m * pitch, 129.0f, windowRight - 52.0f, 283.0f }; }
        };

        const Layout dualLayout { true, 1312.0f, 933.0f, 635.0f, 625.0f };
        const Layout singleLayout { false, 682.0f, 886.0f, 630.0f, 620.0f };

        using Material = std::function<juce::Colour (float u, float v)>;

        enum class Lettering
        {
            printed, // ink on a light panel
            silk,    // light silk-screen on a dark panel
            foil,    // engraved gold
            neon     // glowing
        };

        struct Style
        {
            Material plate; // header plate and meter bezel
            Material deck;  // main plate under the meters and around the controls
            Material tray;  // channel-tools tray
            juce::Colour ink;
            juce::Colour accent; // glowing trim lines, transparent for none
            Lettering lettering;
            float bevel;         // strength of the raised edges
        };

        float grain (float u, float v, int seed) noexcept
        {
            return hash01 ((int) std::floor (u * 1.43f), (int) std::floor (v * 1.43f), seed);
        }

        // Powder-coated enamel: fine grain and a faint cloudiness.
        Material enamel (juce::Colour base, float grainAmount, int seed)
        {
            return [=] (float u, float v) {
                const float n = (grain (u, v, seed) - 0.5f) * grainAmount + (fbm (u / 60.0f, v / 60.0f, 3, 0, 0, seed) - 0.5f) * 0.05f;
                return shade (base, 1.0f + n);
            };
        }

        // Anodised aluminium brushed along x.
        Material brushed (juce::Colour base, int seed)
        {
            return [=] (float u, float v) {
                const float streak = fbm (u * 0.0015f, v * 0.9f, 4, 0, 0, seed) - 0.5f;
                const float hair = hash01 ((int) std::floor (u * 0.02f + 7.0f * hash01 ((int) (v * 1.43f), 3, seed)), (int) std::floor (v * 1.43f), seed + 1) - 0.5f;
                const float fine = grain (u, v, seed) - 0.5f;
                return shade (base, 1.0f + streak * 0.12f + hair * 0.07f + fine * 0.03f);
            };
        }

        // Walnut cut along the board: long, gently waving grain lines, fine
        // fibres and broad bands of darker and lighter wood.
        Material walnut (int seed)
        {
            const juce::Colour dark (0xff1e0f07), mid (0xff432815), light (0xff6a4325);
            return [=] (float u, float v) {
                const float wave = fbm (u * 0.0016f, v * 0.006f, 3, 0, 0, seed) - 0.5f;
                const float y = v + 40.0f * wave + 6.0f * (fbm (u * 0.01f, v * 0.05f, 2, 0, 0, seed + 3) - 0.5f);
                const float lines = 0.5f + 0.5f * std::sin (y * 0.9f + 3.0f * fbm (u * 0.004f, y * 0.08f, 2, 0, 0, seed + 4));
                const float grainLine = std::pow (lines, 5.0f);
                const float fibre = fbm (u * 0.0025f, y * 0.45f, 4, 0, 0, seed + 5);
                const float band = fbm (u * 0.0008f, y * 0.012f, 3, 0, 0, seed + 9);
                auto c = mix (mid, light, juce::jlimit (0.0f, 1.0f, (band - 0.3f) * 1.6f));
                c = shade (c, 0.8f + 0.4f * fibre);
                c = mix (c, dark, grainLine * 0.55f);
                return shade (c, 0.97f + 0.06f * grain (u * 0.6f, v, seed));
            };
        }

        // Carbon twill: two-over-two weave of fine tows.
        Material carbon (juce::Colour base, int seed)
        {
            return [=] (float u, float v) {
                const float cell = 5.0f;
                const int cx = (int) std::floor (u / cell), cy = (int) std::floor (v / cell);
                const bool weft = ((cx + cy) & 3) < 2;
                const float fu = u / cell - (float) cx, fv = v / cell - (float) cy;
                const float across = weft ? fv : fu;
                const float tow = 0.5f + 0.5f * std::sin (across * juce::MathConstants<float>::pi);
                const float sheen = weft ? 1.12f : 0.9f;
                return shade (base, (0.85f + 0.25f * tow) * sheen * (0.97f + 0.06f * grain (u, v, seed)));
            };
        }

        const Style styles[4] = {
            // 0 creme: cream enamel, charcoal tray, black print.
            { enamel (juce::Colour (0xffebe4d1), 0.035f, 1), enamel (juce::Colour (0xffe0d8c2), 0.035f, 2),
              enamel (juce::Colour (0xff2f302c), 0.06f, 3), juce::Colour (0xff000000), juce::Colour (0x00000000), Lettering::printed, 1.0f },
            // 1 blue: blue-grey brushed aluminium, grey tray, white silk-screen.
            { brushed (juce::Colour (0xff3b5055), 4), brushed (juce::Colour (0xff304246), 5),
              enamel (juce::Colour (0xff2b2e30), 0.05f, 6), juce::Colour (0xffdcdcd6), juce::Colour (0x00000000), Lettering::silk, 0.9f },
            // 2 woody: walnut bezel and header, dark leather deck, gold foil.
            { walnut (7), enamel (juce::Colour (0xff1c130b), 0.09f, 8), enamel (juce::Colour (0xff110c07), 0.08f, 9),
              juce::Colour (0xffc6b569), juce::Colour (0x00000000), Lettering::foil, 1.0f },
            // 3 neon: black anodised bezel, carbon deck, blue glow.
            { brushed (juce::Colour (0xff171a1f), 10), carbon (juce::Colour (0xff101216), 11), enamel (juce::Colour (0xff08090b), 0.05f, 12),
              juce::Colour (0xff7bb9e0), juce::Colour (0xff1a96e3), Lettering::neon, 0.8f },
        };

        /** A picture-size image with a material sampled in base pixels, filled
            only inside the given base-pixel areas (the rest is never shown). */
        juce::Image materialImage (int w, int h, float sx, float sy, const Material& m, std::initializer_list<juce::Rectangle<float>> areas)
        {
            auto img = blank (w, h);
            const juce::Image::BitmapData bd (img, juce::Image::BitmapData::writeOnly);
            for (const auto& area : areas)
            {
                const auto px = area.transformedBy (juce::AffineTransform::scale (sx, sy)).getSmallestIntegerContainer().getIntersection ({ w, h });
                for (int y = px.getY(); y < px.getBottom(); ++y)
                    for (int x = px.getX(); x < px.getRight(); ++x)
                        bd.setPixelColour (x, y, m (((float) x + 0.5f) / sx, ((float) y + 0.5f) / sy));
            }
            return img;
        }

        /** Fills a path with a material image (drawn untransformed). */
        void fillWith (juce::Graphics& g, const juce::Path& basePath, const juce::AffineTransform& toPicture, const juce::Image& material)
        {
            g.saveState();
            g.reduceClipRegion (basePath, toPicture);
            g.drawImageAt (material, 0, 0);
            g.restoreState();
        }

        /** Light falling from above across a whole plate. */
        void plateLight (juce::Graphics& g, juce::Rectangle<float> r, float corner, float top, float bottom)
        {
            juce::ColourGradient light (juce::Colours::white.withAlpha (top), 0.0f, r.getY(), juce::Colours::black.withAlpha (bottom), 0.0f, r.getBottom(), false);
            light.addColour (0.35, juce::Colours::transparentWhite);
            g.setGradientFill (light);
            g.fillRoundedRectangle (r, corner);
        }

        /** Raised edge: light along the top, dark along the bottom, and a soft
            shadow below the plate. */
        void raisedEdge (juce::Graphics& g, juce::Rectangle<float> r, float corner, float strength)
        {
            juce::ColourGradient top (juce::Colours::white.withAlpha (0.35f * strength), 0.0f, r.getY(),
                                      juce::Colours::white.withAlpha (0.0f), 0.0f, r.getY() + 5.0f, false);
            g.setGradientFill (top);
            g.fillRoundedRectangle (r.withHeight (5.0f), corner);

            juce::ColourGradient bottom (juce::Colours::black.withAlpha (0.0f), 0.0f, r.getBottom() - 5.0f,
                                         juce::Colours::black.withAlpha (0.45f * strength), 0.0f, r.getBottom(), false);
            g.setGradientFill (bottom);
            g.fillRoundedRectangle (r.withTrimmedTop (r.getHeight() - 5.0f), corner);

            g.setColour (juce::Colours::black.withAlpha (0.55f * strength));
            g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);
            g.setColour (juce::Colours::white.withAlpha (0.28f * strength));
            g.drawLine (r.getX() + corner, r.getY() + 1.5f, r.getRight() - corner, r.getY() + 1.5f, 1.0f);
        }

        /** Sloped walls from the bezel down into a meter window: the top and
            left walls in shade, the bottom and right ones catching light. */
        void windowWalls (juce::Graphics& g, juce::Rectangle<float> w, float depth)
        {
            const auto o = w.expanded (depth);
            auto wall = [&] (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d, juce::Colour col) {
                juce::Path p;
                p.startNewSubPath (a);
                p.lineTo (b);
                p.lineTo (c);
                p.lineTo (d);
                p.closeSubPath();
                g.setColour (col);
                g.fillPath (p);
            };
            wall (o.getTopLeft(), o.getTopRight(), w.getTopRight(), w.getTopLeft(), juce::Colours::black.withAlpha (0.7f));
            wall (o.getTopLeft(), w.getTopLeft(), w.getBottomLeft(), o.getBottomLeft(), juce::Colours::black.withAlpha (0.5f));
            wall (o.getTopRight(), o.getBottomRight(), w.getBottomRight(), w.getTopRight(), juce::Colours::black.withAlpha (0.25f));
            wall (o.getBottomLeft(), w.getBottomLeft(), w.getBottomRight(), o.getBottomRight(), juce::Colours::white.withAlpha (0.22f));
            g.setColour (juce::Colours::white.withAlpha (0.2f));
            g.drawRect (o, 0.8f);
        }

        void screw (juce::Graphics& g, juce::Point<float> c, float r, float slotAngle, bool darkPanel)
        {
            juce::ColourGradient body (juce::Colour (darkPanel ? 0xffa4a6a8 : 0xffeeeeea), c.x - r * 0.5f, c.y - r * 0.6f,
                                       juce::Colour (darkPanel ? 0xff3a3c40 : 0xff8c8a84), c.x + r * 0.4f, c.y + r, true);
            g.setColour (juce::Colours::black.withAlpha (0.45f));
            g.fillEllipse (c.x - r - 0.8f, c.y - r - 0.3f, (r + 0.8f) * 2.0f, (r + 0.8f) * 2.0f + 1.0f);
            g.setGradientFill (body);
            g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
            juce::Path slot;
            slot.addRoundedRectangle (-r * 0.78f, -r * 0.13f, r * 1.56f, r * 0.26f, r * 0.1f);
            slot.applyTransform (juce::AffineTransform::rotation (slotAngle).translated (c));
            g.setColour (juce::Colours::black.withAlpha (0.75f));
            g.fillPath (slot);
            g.setColour (juce::Colours::white.withAlpha (0.3f));
            g.fillPath (slot, juce::AffineTransform::translation (0.0f, r * 0.12f));
            g.setColour (juce::Colours::black.withAlpha (0.75f));
            g.fillPath (slot);
        }

        /** The maker name in script and the family name, at the places where
            the vector skins write them; returns a layer to lay over the
            picture. */
        juce::Image lettering (const Layout& layout, const Style& style, int w, int h, const juce::AffineTransform& toPicture)
        {
            juce::Font script (fonts().script);
            script.setHeight (42.0f);
            juce::Font ui (fonts().ui);
            ui.setHeight (layout.dual ? 28.0f : 22.0f);

            juce::Path text = textPath (script, "Brimvolde", { 10.0f, 9.0f, 200.0f, 50.0f }, juce::Justification::centredLeft);
            text.addPath (textPath (ui, "Oxlo", layout.dual ? juce::Rectangle<float> (180.0f, 9.0f, 80.0f, 50.0f) : juce::Rectangle<float> (112.0f, 44.0f, 80.0f, 20.0f),
                                    juce::Justification::centredLeft));
            text.applyTransform (toPicture);

            auto layer = blank (w, h);
            auto fill = [&] (const Draw& draw) { over (layer, supersampled (w, h, 2, draw)); };
            const auto bounds = text.getBounds();

            switch (style.lettering)
            {
                case Lettering::printed:
                    fill ([&] (juce::Graphics& g) {
                        g.setColour (juce::Colours::white.withAlpha (0.5f));
                        g.fillPath (text, juce::AffineTransform::translation (0.0f, 0.7f));
                        g.setColour (style.ink.withAlpha (0.9f));
                        g.fillPath (text);
                    });
                    break;
                case Lettering::silk:
                    fill ([&] (juce::Graphics& g) {
                        g.setColour (juce::Colours::black.withAlpha (0.55f));
                        g.fillPath (text, juce::AffineTransform::translation (0.0f, 0.8f));
                        g.setColour (style.ink);
                        g.fillPath (text);
                    });
                    break;
                case Lettering::foil:
                    over (layer, softShape (w, h, 0.9f, juce::Colours::black.withAlpha (0.85f), [&] (juce::Graphics& g) {
                              g.fillPath (text, juce::AffineTransform::translation (0.0f, 1.0f));
                          }));
                    fill ([&] (juce::Graphics& g) {
                        juce::ColourGradient gold (style.ink.brighter (0.9f), 0.0f, bounds.getY(), style.ink.darker (0.2f), 0.0f, bounds.getBottom(), false);
                        gold.addColour (0.45, style.ink.brighter (0.5f));
                        gold.addColour (0.55, style.ink);
                        g.setGradientFill (gold);
                        g.fillPath (text);
                    });
                    break;
                case Lettering::neon:
                    over (layer, softShape (w, h, 3.0f, style.accent.withAlpha (0.9f), [&] (juce::Graphics& g) { g.fillPath (text); }));
                    over (layer, softShape (w, h, 1.0f, style.ink, [&] (juce::Graphics& g) { g.fillPath (text); }));
                    fill ([&] (juce::Graphics& g) {
                        g.setColour (mix (style.ink, juce::Colours::white, 0.55f));
                        g.fillPath (text);
                    });
                    break;
            }
            return layer;
        }

        juce::Image background (int skin, const Layout& layout, int w, int h)
        {
            const auto& style = styles[skin];
            const float sx = (float) w / layout.width, sy = (float) h / layout.height;
            const auto toPicture = juce::AffineTransform::scale (sx, sy);
            const float W = layout.width, H = layout.height;

            auto img = blank (w, h);
            const juce::Rectangle<float> header { 2.0f, 2.0f, W - 4.0f, 62.0f };
            const juce::Rectangle<float> deck { 2.0f, 66.0f, W - 4.0f, 586.0f };
            const juce::Rectangle<float> bay { 31.0f, 81.0f, layout.windowRight + 21.0f - 31.0f + (layout.dual ? layout.pitch : 0.0f), 352.0f };
            const juce::Rectangle<float> tray { 2.0f, 655.0f, W - 4.0f, H - 657.0f };

            const auto plateImg = materialImage (w, h, sx, sy, style.plate, { header, bay });
            const auto deckImg = materialImage (w, h, sx, sy, style.deck, { deck });
            const auto trayImg = materialImage (w, h, sx, sy, style.tray, { tray });

            // Shadows that the raised plates cast, drawn first.
            over (img, softShape (w, h, 3.0f, juce::Colours::black.withAlpha (0.8f), [&] (juce::Graphics& g) {
                      g.addTransform (toPicture);
                      g.fillRoundedRectangle (header.translated (0.0f, 2.0f), 7.5f);
                      g.fillRoundedRectangle (deck.translated (0.0f, 2.0f), 7.5f);
                  }));

            {
                juce::Graphics g (img);
                fillWith (g, roundedRect (header, 7.5f), toPicture, plateImg);
                fillWith (g, roundedRect (deck, 7.5f), toPicture, deckImg);
                fillWith (g, roundedRect (tray, 7.5f), toPicture, trayImg);

                g.addTransform (toPicture);
                plateLight (g, header, 7.5f, 0.1f, 0.08f);
                plateLight (g, deck, 7.5f, 0.08f, 0.16f);
                plateLight (g, tray, 7.5f, 0.05f, 0.3f);
                raisedEdge (g, header, 7.5f, style.bevel);
                raisedEdge (g, deck, 7.5f, style.bevel);

                // The tray is sunk: shade along its top, light on its lower lip.
                juce::ColourGradient trayShade (juce::Colours::black.withAlpha (0.75f), 0.0f, tray.getY(),
                                                juce::Colours::black.withAlpha (0.0f), 0.0f, tray.getY() + 14.0f, false);
                g.setGradientFill (trayShade);
                g.fillRoundedRectangle (tray.withHeight (14.0f), 7.5f);
                g.setColour (juce::Colours::white.withAlpha (0.12f));
                g.drawLine (tray.getX() + 8.0f, tray.getBottom() - 1.0f, tray.getRight() - 8.0f, tray.getBottom() - 1.0f, 1.0f);
                g.setColour (juce::Colours::black.withAlpha (0.7f));
                g.drawRoundedRectangle (tray.reduced (0.5f), 7.5f, 1.0f);
            }

            // The meter bezel stands on the deck.
            over (img, softShape (w, h, 4.0f, juce::Colours::black.withAlpha (0.75f), [&] (juce::Graphics& g) {
                      g.addTransform (toPicture);
                      g.fillRoundedRectangle (bay.translated (0.0f, 3.0f), 6.0f);
                  }));
            {
                juce::Graphics g (img);
                fillWith (g, roundedRect (bay, 6.0f), toPicture, plateImg);
                g.addTransform (toPicture);
                plateLight (g, bay, 6.0f, 0.1f, 0.12f);
                raisedEdge (g, bay, 6.0f, style.bevel);

                for (int m = 0; m < layout.meters(); ++m)
                    windowWalls (g, layout.window (m), 5.0f);

                if (style.accent.getAlpha() > 0)
                {
                    g.setColour (style.accent.withAlpha (0.35f));
                    for (int m = 0; m < layout.meters(); ++m)
                        g.drawRoundedRectangle (layout.window (m).expanded (8.0f), 3.0f, 1.2f);
                }

                const bool darkPanel = skin != 0;
                for (auto c : { juce::Point<float> (16.5f, 90.0f), juce::Point<float> (16.5f, 634.0f),
                                juce::Point<float> (W - 16.5f, 90.0f), juce::Point<float> (W - 16.5f, 634.0f) })
                    screw (g, c, 6.0f, 0.35f + c.x * 0.01f + c.y * 0.003f, darkPanel);
            }

            if (style.accent.getAlpha() > 0)
            {
                // Glowing trim around the windows and along the tray.
                over (img, softShape (w, h, 3.5f, style.accent, [&] (juce::Graphics& g) {
                          g.addTransform (toPicture);
                          for (int m = 0; m < layout.meters(); ++m)
                              g.drawRoundedRectangle (layout.window (m).expanded (8.0f), 3.0f, 1.5f);
                          g.drawLine (12.0f, tray.getY() + 1.5f, W - 12.0f, tray.getY() + 1.5f, 1.2f);
                      }), 0.8f);
                over (img, supersampled (w, h, 2, [&] (juce::Graphics& g) {
                          g.addTransform (toPicture);
                          g.setColour (mix (style.accent, juce::Colours::white, 0.5f).withAlpha (0.85f));
                          for (int m = 0; m < layout.meters(); ++m)
                              g.drawRoundedRectangle (layout.window (m).expanded (8.0f), 3.0f, 0.7f);
                          g.drawLine (12.0f, tray.getY() + 1.5f, W - 12.0f, tray.getY() + 1.5f, 0.6f);
                      }));
            }

            over (img, lettering (layout, style, w, h, toPicture));

            // The meter windows: exactly where the faces and needles show.
            for (int m = 0; m < layout.meters(); ++m)
                punchHole (img, layout.window (m).transformedBy (toPicture));
            return img;
        }

        // The top bar of the meters-only view: 918 wide, shown from x 20 to
        // 898 and stretched three times in height, so it carries only smooth
        // vertical shading in the skin's plate colours.
        juce::Image topStrip (int skin, int h)
        {
            const auto& style = styles[skin];
            auto img = blank (918, h);
            forEachPixel (img, [&] (int x, int y, juce::Colour& c) {
                // Sample the plate material along one row band, stretched so
                // the texture keeps its scale once shown.
                const float u = (float) x * 1.36f, v = 300.0f + (float) y * 3.0f;
                auto base = style.plate (u, v * 0.33f + 200.0f);
                const float t = ((float) y + 0.5f) / (float) h;
                float light = 1.0f + 0.16f * (1.0f - t) - 0.2f * std::pow (t, 3.0f);
                c = shade (base, light);
                if (y == h - 1)
                    c = shade (base, 0.35f);
                if (y == h - 2 && style.accent.getAlpha() > 0)
                    c = mix (style.accent, juce::Colours::white, 0.25f);
            });
            return img;
        }

        // Divider between the channel-tools sections: an engraved groove
        // that fades out at both ends.
        juce::Image separator()
        {
            auto img = blank (11, 232);
            forEachPixel (img, [] (int x, int y, juce::Colour& c) {
                const float v = ((float) y + 0.5f) / 232.0f;
                const float fade = juce::jmin (1.0f, v / 0.15f, (1.0f - v) / 0.15f);
                const float px = (float) x + 0.5f;
                const float dark = std::exp (-std::pow ((px - 5.0f) / 1.1f, 2.0f));
                const float light = std::exp (-std::pow ((px - 6.9f) / 0.7f, 2.0f));
                const float a = juce::jmax (dark * 0.85f, light * 0.3f) * fade;
                c = (dark * 0.85f >= light * 0.3f ? juce::Colours::black : juce::Colours::white).withAlpha (a);
            });
            return img;
        }

        // Seamless leather grain for skin 4. The texture is shown stretched
        // to 1000 x 500 base pixels, so it is painted squeezed 5:3 across and
        // widened 5:6 down to look even once stretched; its noise repeats
        // exactly at the edges.
        juce::Image surfaceTexture()
        {
            auto img = blank (600, 600);
            const int cellsX = 48, cellsY = 24; // 1000 x 500 world units
            forEachPixel (img, [=] (int x, int y, juce::Colour& c) {
                const float wx = ((float) x + 0.5f) / 600.0f * (float) cellsX;
                const float wy = ((float) y + 0.5f) / 600.0f * (float) cellsY;

                // Cellular pebbles: distance to the nearest jittered point.
                const int ix = (int) std::floor (wx), iy = (int) std::floor (wy);
                float d1 = 9.0f, d2 = 9.0f;
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox)
                    {
                        const int cx = ix + ox, cy = iy + oy;
                        const int hx = ((cx % cellsX) + cellsX) % cellsX, hy = ((cy % cellsY) + cellsY) % cellsY;
                        const float px = (float) cx + 0.15f + 0.7f * hash01 (hx, hy, 21);
                        const float py = (float) cy + 0.15f + 0.7f * hash01 (hx, hy, 22);
                        const float d = std::hypot (px - wx, py - wy);
                        if (d < d1)
                        {
                            d2 = d1;
                            d1 = d;
                        }
                        else if (d < d2)
                            d2 = d;
                    }
                const float crease = juce::jlimit (0.0f, 1.0f, (d2 - d1) * 1.8f);
                const float cloud = fbm (wx * 0.25f, wy * 0.25f, 4, cellsX / 4, cellsY / 4, 23);
                const float fine = fbm (wx * 2.0f, wy * 2.0f, 2, cellsX * 2, cellsY * 2, 24);
                const float value = 0.3f + 0.45f * std::pow (crease, 0.8f) + 0.2f * (cloud - 0.5f) + 0.12f * (fine - 0.5f);
                const auto g = (juce::uint8) juce::jlimit (0.0f, 255.0f, value * 255.0f);
                c = juce::Colour (g, g, g);
            });
            return img;
        }
    }

    void addBackgroundPictures (Catalogue& c)
    {
        for (int skin = 0; skin < 4; ++skin)
        {
            const int dualHeight = skin == 0 ? 653 : 652;
            const auto n = juce::String (skin);
            c.push_back ({ "backgroundDual" + n + "_918x" + juce::String (dualHeight) + ".png", 918, dualHeight, StoreKind::palette,
                           [skin, dualHeight] { return background (skin, dualLayout, 918, dualHeight); } });
            c.push_back ({ "backgroundSingle" + n + "_477x619.png", 477, 619, StoreKind::palette,
                           [skin] { return background (skin, singleLayout, 477, 619); } });
            const int stripHeight = skin < 2 ? 12 : 11;
            c.push_back ({ "metersOnlyStrip" + n + "_918x" + juce::String (stripHeight) + ".png", 918, stripHeight, StoreKind::opaque,
                           [skin, stripHeight] { return topStrip (skin, stripHeight); } });
        }
        c.push_back ({ "panelSeparator_11x232.png", 11, 232, StoreKind::palette, [] { return separator(); } });
        c.push_back ({ "surfaceTexture_600x600.jpg", 600, 600, StoreKind::jpeg, [] { return surfaceTexture(); } });
    }
}
