// Glass button caps (off and lit), the combo-box glass that doubles as the
// oblong button, and the shine picture.
//
// The drawing code fills the button (or the combo pill) in the skin's
// button colour first and then stretches the picture over it, shifted down
// by a tenth of the height and scaled by 0.982. Each cap below therefore puts
// its glass exactly over that fill, and its opaque rim over the fill's edges,
// so the skin colour tints the glass and nothing leaks outside the rim.

#include "Artwork.h"

namespace artgen
{
    namespace
    {
        struct Cap
        {
            juce::Rectangle<float> glass; // where the skin's fill lies, in picture pixels
            float corner;                 // corner radius of the glass
            float rim;                    // width of the rim around it
        };

        // Fill (0.144 h, 0.144 h, w - 0.288 h, 0.72 h) of a button drawn with
        // the picture at (0.02 w, 0.1 h, 0.982 w, 0.982 h), in picture pixels.
        const Cap squareCap { { 13.9f, 4.9f, 79.8f, 80.7f }, 6.0f, 4.6f };
        const Cap smallCap { { 5.15f, 2.05f, 28.8f, 28.8f }, 14.4f, 2.0f };
        // The oblong picture is also the combo-box picture, whose fill is the
        // pill (0.2 h, 0.12 h, w - 0.4 h, 0.6 h); its rim reaches out over the
        // larger fill of the oblong button.
        const Cap oblongCap { { 12.4f, 7.44f, 85.2f, 37.2f }, 18.6f, 5.9f };
        const Cap wideCap { { 11.2f, 6.72f, 277.6f, 33.6f }, 16.8f, 4.6f };

        struct Rim
        {
            juce::Colour top, middle, bottom, edge;
        };

        const Rim nickelRim { juce::Colour (0xfff4f2ec), juce::Colour (0xff9c9890), juce::Colour (0xffd6d2c8), juce::Colour (0xff5a564e) };
        const Rim darkRim { juce::Colour (0xff70757c), juce::Colour (0xff1b1d21), juce::Colour (0xff44484e), juce::Colour (0xff000000) };

        struct Lamp
        {
            juce::Colour centre, edge;
        };

        const Lamp lamps[4] = {
            { juce::Colour (0xfffff4c2), juce::Colour (0xffe0a415) }, // creme: warm yellow
            { juce::Colour (0xfffffde2), juce::Colour (0xffe2cc00) }, // blue: lemon
            { juce::Colour (0xffffe3a8), juce::Colour (0xffdc7410) }, // woody: amber
            { juce::Colour (0xffeaf7ff), juce::Colour (0xff349ce8) }, // neon: blue
        };

        juce::Image paintCap (int width, int height, const Cap& cap, const Rim& rim, bool lightGlass, const Lamp* lit)
        {
            const float scale = cap.glass.getHeight() / 80.0f; // effects grow with the cap
            const auto outer = cap.glass.expanded (cap.rim);
            const float outerCorner = cap.corner + cap.rim;

            auto img = blank (width, height);

            // The rim as a ring around the glass: the glass itself stays
            // translucent, so the skin's fill beneath it shows through.
            const auto ring = [&] (juce::Rectangle<float> outside)
            {
                juce::Path p;
                p.addRoundedRectangle (outside, outerCorner);
                p.addRoundedRectangle (cap.glass, cap.corner);
                p.setUsingNonZeroWinding (false);
                return p;
            };

            // Shadow under the cap (not under its glass), and the lamp's light
            // spilling out around it.
            over (img, softShape (width, height, 2.4f * scale + 0.6f, juce::Colours::black.withAlpha (0.6f), [&] (juce::Graphics& g) {
                      g.fillPath (ring (outer.translated (0.0f, 2.4f * scale + 0.5f)));
                  }));
            if (lit != nullptr)
                over (img, softShape (width, height, 3.0f * scale + 0.8f, lit->edge.withAlpha (0.75f), [&] (juce::Graphics& g) {
                          g.fillRoundedRectangle (outer, outerCorner);
                      }));

            over (img, supersampled (width, height, 3, [&] (juce::Graphics& g) {
                      // Rim: polished metal, bright on top, dark at the waist.
                      juce::ColourGradient metal (rim.top, 0.0f, outer.getY(), rim.bottom, 0.0f, outer.getBottom(), false);
                      metal.addColour (0.55, rim.middle);
                      g.setGradientFill (metal);
                      g.fillPath (ring (outer));
                      g.setColour (rim.edge.withAlpha (0.8f));
                      g.drawRoundedRectangle (outer.reduced (0.35f), outerCorner, 0.7f);

                      // Inner lip of the rim where it meets the glass.
                      g.setColour (juce::Colours::black.withAlpha (0.55f));
                      g.drawRoundedRectangle (cap.glass.expanded (0.4f), cap.corner + 0.4f, 0.9f);

                      const auto glass = cap.glass;
                      juce::Path glassPath;
                      glassPath.addRoundedRectangle (glass, cap.corner);
                      g.saveState();
                      g.reduceClipRegion (glassPath);

                      if (lit != nullptr)
                      {
                          juce::ColourGradient lamp (lit->centre, glass.getCentreX(), glass.getCentreY() + glass.getHeight() * 0.1f,
                                                     lit->edge, glass.getCentreX(), glass.getY() - glass.getHeight() * 0.15f, true);
                          g.setGradientFill (lamp);
                          g.fillRect (glass);
                      }
                      else
                      {
                          // Tinted glass over the skin's fill colour.
                          g.setColour (lightGlass ? juce::Colours::white.withAlpha (0.16f) : juce::Colours::black.withAlpha (0.22f));
                          g.fillRect (glass);
                      }

                      // Depth: the rim shades the top of the glass.
                      juce::ColourGradient depth (juce::Colours::black.withAlpha (lit != nullptr ? 0.3f : 0.5f), 0.0f, glass.getY(),
                                                  juce::Colours::transparentBlack, 0.0f, glass.getY() + glass.getHeight() * 0.28f, false);
                      g.setGradientFill (depth);
                      g.fillRect (glass);

                      // Light bouncing up inside the glass at the bottom.
                      juce::ColourGradient bounce (juce::Colours::white.withAlpha (0.0f), 0.0f, glass.getBottom() - glass.getHeight() * 0.3f,
                                                   juce::Colours::white.withAlpha (lit != nullptr ? 0.35f : 0.22f), 0.0f, glass.getBottom(), false);
                      g.setGradientFill (bounce);
                      g.fillRect (glass);

                      // Gloss on the upper half of the dome.
                      const auto gloss = glass.reduced (glass.getWidth() * 0.06f, 0.0f)
                                             .withTrimmedTop (glass.getHeight() * 0.05f)
                                             .withHeight (glass.getHeight() * 0.46f);
                      juce::ColourGradient sheen (juce::Colours::white.withAlpha (lit != nullptr ? 0.55f : 0.6f), 0.0f, gloss.getY(),
                                                  juce::Colours::white.withAlpha (0.04f), 0.0f, gloss.getBottom(), false);
                      g.setGradientFill (sheen);
                      g.fillRoundedRectangle (gloss, juce::jmin (cap.corner, gloss.getHeight() * 0.5f));
                      g.restoreState();

                      // Bright edge catching the light along the rim's top.
                      g.setColour (juce::Colours::white.withAlpha (0.55f));
                      juce::Path highlight;
                      highlight.addRoundedRectangle (outer.reduced (0.9f), outerCorner - 0.9f);
                      g.saveState();
                      g.reduceClipRegion (outer.withHeight (outer.getHeight() * 0.3f).toNearestInt());
                      g.strokePath (highlight, juce::PathStrokeType (0.6f));
                      g.restoreState();
                  }));
            return img;
        }

        // White reflection for vector glass: bright across the upper part,
        // a faint bounce at the bottom, clear at both ends so the tiled fill
        // does not show a seam.
        juce::Image shine()
        {
            auto img = blank (50, 50);
            forEachPixel (img, [] (int x, int y, juce::Colour& c) {
                const float u = ((float) x + 0.5f) / 50.0f, v = ((float) y + 0.5f) / 50.0f;
                const float side = 1.0f - std::pow (std::abs (u - 0.5f) * 2.0f, 4.0f);
                float a = 0.0f;
                if (v > 0.04f && v < 0.5f)
                {
                    const float edge = 0.5f - 0.09f * (1.0f - std::pow ((u - 0.5f) * 2.0f, 2.0f)); // curved lower edge
                    const float t = (v - 0.04f) / (edge - 0.04f);
                    if (t < 1.0f)
                        a = 0.85f * std::pow (1.0f - t, 1.3f) * juce::jmin (1.0f, (v - 0.04f) * 40.0f);
                    a *= side;
                }
                if (v > 0.8f && v < 0.97f)
                    a = juce::jmax (a, 0.22f * std::sin ((v - 0.8f) / 0.17f * juce::MathConstants<float>::pi) * side);
                c = juce::Colours::white.withAlpha (a);
            });
            return img;
        }
    }

    void addGlassPictures (Catalogue& c)
    {
        c.push_back ({ "comboNarrow0_110x62.png", 110, 62, StoreKind::palette, [] { return paintCap (110, 62, oblongCap, nickelRim, true, nullptr); } });
        c.push_back ({ "comboNarrow1_110x62.png", 110, 62, StoreKind::palette, [] { return paintCap (110, 62, oblongCap, darkRim, false, nullptr); } });
        c.push_back ({ "comboWide0_300x56.png", 300, 56, StoreKind::palette, [] { return paintCap (300, 56, wideCap, nickelRim, true, nullptr); } });
        c.push_back ({ "comboWide1_300x56.png", 300, 56, StoreKind::palette, [] { return paintCap (300, 56, wideCap, darkRim, false, nullptr); } });
        c.push_back ({ "glassSquareOff0_110x110.png", 110, 110, StoreKind::palette, [] { return paintCap (110, 110, squareCap, nickelRim, true, nullptr); } });
        c.push_back ({ "glassSquareOff1_110x110.png", 110, 110, StoreKind::palette, [] { return paintCap (110, 110, squareCap, darkRim, false, nullptr); } });
        c.push_back ({ "glassSmallOff_40x40.png", 40, 40, StoreKind::palette, [] { return paintCap (40, 40, smallCap, darkRim, false, nullptr); } });

        for (int skin = 0; skin < 4; ++skin)
        {
            const auto& rim = skin == 0 ? nickelRim : darkRim;
            const auto* lamp = &lamps[skin];
            const auto n = juce::String (skin);
            c.push_back ({ "glassSquareOn" + n + "_110x110.png", 110, 110, StoreKind::palette, [&rim, lamp] { return paintCap (110, 110, squareCap, rim, true, lamp); } });
            c.push_back ({ "glassSmallOn" + n + "_40x40.png", 40, 40, StoreKind::palette, [lamp] { return paintCap (40, 40, smallCap, darkRim, false, lamp); } });
            c.push_back ({ "glassOblongOn" + n + "_110x62.png", 110, 62, StoreKind::palette, [&rim, lamp] { return paintCap (110, 62, oblongCap, rim, true, lamp); } });
        }

        c.push_back ({ "shine_50x50.png", 50, 50, StoreKind::rgba, [] { return shine(); } });
    }
}
