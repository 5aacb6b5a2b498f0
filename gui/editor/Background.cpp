/*
 * Paints the editor's background in one pass. When the skin has an embedded picture, it stretches
 * that picture over the window, plus a strip across the top in the meters-only view. Otherwise it
 * builds the two meter frames and the panel plates from base-pixel coordinates multiplied by the
 * GUI scale, and on skin 4 it adds gradient bevels and a tiled texture. The ShowMetersOnly and
 * HideAll settings shift every coordinate through mx and my, and ShowDualMeters picks the wider
 * layout and the dual picture. Dots and lettering go on last in the label colour, over either kind
 * of background.
 */
#include "gui/editor/Background.h"

#include "gui/editor/DisplayState.h"
#include "gui/widgets/Resources.h"
#include "gui/widgets/TextureTile.h"
#include "processor/Processor.h"

#include <array>

namespace
{
    using ImageTable = std::array<juce::Image, 8>;

    // A null data pointer gives an invalid image, which paint takes as the sign to draw the vector
    // background instead.
    juce::Image imageOf (EmbeddedFile file)
    {
        return file.data != nullptr ? juce::ImageCache::getFromMemory (file.data, file.size) : juce::Image();
    }

    // Filled on first use, whatever the skin, and kept for the library's life.
    const ImageTable& backgroundPictures (bool twoMeters)
    {
        // Both tables are built together on the first call, so the first paint decodes up to
        // sixteen pictures whichever view is on; entries are indexed by skin, 0 to 7.
        static const auto table = [] (bool dual)
        {
            ImageTable t;
            for (int skin = 0; skin < (int) t.size(); ++skin)
                t[(size_t) skin] = imageOf (backgroundPicture (skin, dual));
            return t;
        };
        static const ImageTable dual = table (true), single = table (false);
        return twoMeters ? dual : single;
    }

    const ImageTable& stripPictures()
    {
        // The same per-skin table, for the strip drawn across the top in the meters-only view.
        static const ImageTable strips = []
        {
            ImageTable t;
            for (int skin = 0; skin < (int) t.size(); ++skin)
                t[(size_t) skin] = imageOf (metersOnlyStripPicture (skin));
            return t;
        }();
        return strips;
    }

    /** One strip of shading: a linear gradient filling a rounded rectangle,
        everything in pixels. */
    struct Shade
    {
        juce::Colour from;
        juce::Point<float> fromPoint;
        juce::Colour to;
        juce::Point<float> toPoint;
        juce::Rectangle<float> area;
        float corner;
    };

    // With isRadial false the gradient runs along the line from fromPoint to toPoint and holds its
    // end colours beyond it, so a 4-pixel ramp shades just one edge of the rectangle.
    void draw (juce::Graphics& g, const Shade& shade)
    {
        g.setGradientFill (juce::ColourGradient (shade.from, shade.fromPoint, shade.to, shade.toPoint, false));
        g.fillRoundedRectangle (shade.area, shade.corner);
    }

    // Bevel endpoints: dark is opaque black and light a faint translucent white, while clear and
    // clearLight are the same colours fully transparent, so each Shade fades from a tint to
    // nothing.
    const juce::Colour dark (0xff000000), clear (0x00000000), light (0x26ffffff), clearLight (0x00ffffff);
}

Background::Background (Processor& p, const float* scale) : processor (p), guiScale (scale) {}

void Background::paint (juce::Graphics& g)
{
    // Read through the pointer at each paint, so the editor's latest scale is used without telling
    // this component.
    const auto s = *guiScale;
    const auto W = (float) getWidth(), H = (float) getHeight();
    // A setting counts as on when its real value exceeds 0.5.
    const auto on = [this] (Setting::Id id) { return processor.settings[(size_t) id]->getRealValue() > 0.5f; };
    const auto dual = on (Setting::ShowDualMeters), mo = on (Setting::ShowMetersOnly), ha = on (Setting::HideAll);
    const auto skin = DisplayFields::read (processor, DisplayFields::skin);

    // v x s in single precision; truncated where an integer is needed.
    const auto f = [s] (float v) { return v * s; };
    const auto i = [s] (float v) { return (int) (v * s); };

    // The meters-only view shifts everything 32 left and 53 up, or 106 up with HideAll; for
    // example y0 becomes 81 − 53 = 28, or −25 with HideAll, above the window's top.
    const float mx = mo ? 32.0f : 0.0f, my = mo ? (ha ? 106.0f : 53.0f) : 0.0f;
    // x0..x1+21 by y0..y1+21 is one meter's outer frame; x1 is 5 further right with dual meters.
    const float x0 = 31.0f - mx, y0 = 81.0f - my, x1 = (dual ? 635.0f : 630.0f) - mx, y1 = 412.0f - my;
    // D is the outer frame's width, so the second frame sits flush right of the first: in the
    // single regular view 630 + 21 − 31 = 620 base pixels.
    const float D = x1 + 21.0f - x0;

    auto& lf = getLookAndFeel();
    const auto T = lf.findColour (juce::Label::textColourId);
    const auto P1 = lf.findColour (juce::ProgressBar::backgroundColourId);
    const auto P2 = lf.findColour (juce::ProgressBar::foregroundColourId);

    // skin indexes the eight-entry tables directly.
    const auto& picture = backgroundPictures (dual)[(size_t) skin];
    const auto& strip = stripPictures()[(size_t) skin];

    if (picture.isValid())
    {
        const auto w = dual ? 1312.0f : 682.0f, h = dual ? 933.0f : 886.0f;
        // Stretched to the picture's base size scaled (1312×933 dual, 682×886 single) and offset
        // by −mx, −my, so the meters-only view crops off its top-left part.
        g.drawImage (picture, i (-mx), i (-my), i (w), i (h), 0, 0, picture.getWidth(), picture.getHeight());

        // The strip starts 6 base pixels above the top, is 36 high and spans the full width,
        // skipping 20 source pixels at each side of the strip picture.
        if (mo && ! ha && strip.isValid())
            g.drawImage (strip, 0, i (-6.0f), getWidth(), i (36.0f), 20, 0, strip.getWidth() - 40, strip.getHeight());
    }
    else
    {
        // The frame around the meter window: 48 high at the top, 21 wide at the sides and bottom.
        juce::Path frame;
        // One closed outline runs round the outer edge and back round the inner window (x0+21..x1,
        // y0+48..y1), so filling it leaves the window open for the meter beneath.
        frame.startNewSubPath (f (x0), f (y0));
        for (auto [x, y] : { std::pair { x1 + 21, y0 }, { x1 + 21, y0 + 48 }, { x0 + 21, y0 + 48 }, { x0 + 21, y1 },
                             { x1, y1 }, { x1, y0 + 48 }, { x1 + 21, y0 + 48 }, { x1 + 21, y1 + 21 }, { x0, y1 + 21 } })
            frame.lineTo (f (x), f (y));
        frame.closeSubPath();

        g.setColour (P2);
        g.fillPath (frame);
        // The same outline moved right by D gives the second meter's frame; it is filled in every
        // view, dual or not.
        g.fillPath (frame, juce::AffineTransform::translation (f (D), 0.0f));

        const auto skin4 = skin == 4;

        if (skin4)
        {
            const auto frameHeight = f (y1 + 21 - y0);
            const auto innerHeight = f (y1 - y0 - 44);
            const auto innerWidth = f (x1 - x0 - 17);

            // Each bevel is a 4-base-pixel gradient along one frame edge, with corner radius 6:
            // light fading down at the top, dark at the bottom, and dark on each frame's left and
            // right sides.
            std::vector<Shade> bevels {
                { light, { f (x0), f (y0) }, clearLight, { f (x0), f (y0 + 4) }, { f (x0), f (y0), W - f (x0), f (4) }, f (6) },
                { clear, { f (x0), f (y1 + 17) }, dark, { f (x0), f (y1 + 21) }, { f (x0 - 2), f (y1 + 17), W - f (x0 - 4), f (4) }, f (6) },
                { dark, { f (x0), f (y0) }, clear, { f (x0 + 4), f (y0) }, { f (x0), f (y0), f (4), frameHeight }, f (6) },
                { dark, { f (x1 + 21), f (y0) }, clear, { f (x1 + 17), f (y0) }, { f (x1 + 17), f (y0), f (4), frameHeight }, f (6) },
                { dark, { f (x1 + 21), f (y0) }, clear, { f (x1 + 25), f (y0) }, { f (x1 + 21), f (y0), f (4), frameHeight }, f (6) },
                { dark, { f (x1 + 21 + D), f (y0) }, clear, { f (x1 + 17 + D), f (y0) }, { f (x1 + 17 + D), f (y0), f (4), frameHeight }, f (6) },
            };

            // The inner edges of each meter window.
            for (auto dx : { 0.0f, D })
            {
                // For each window: shadows along its left, right and top inner edges and a
                // highlight along its bottom, with radius 4.
                bevels.push_back ({ clear, { f (x0 + 17 + dx), f (y0 + 48) }, dark, { f (x0 + 21 + dx), f (y0 + 48) },
                                    { f (x0 + 17 + dx), f (y0 + 46), f (4), innerHeight }, f (4) });
                bevels.push_back ({ dark, { f (x1 + dx), f (y0 + 48) }, clear, { f (x1 + 4 + dx), f (y0 + 48) },
                                    { f (x1 + dx), f (y0 + 46), f (4), innerHeight }, f (4) });
                bevels.push_back ({ clear, { f (x0 + 21 + dx), f (y0 + 44) }, dark, { f (x0 + 21 + dx), f (y0 + 48) },
                                    { f (x0 + 19 + dx), f (y0 + 44), innerWidth, f (4) }, f (4) });
                bevels.push_back ({ light, { f (x0 + 21 + dx), f (y1) }, clearLight, { f (x0 + 21 + dx), f (y1 + 4) },
                                    { f (x0 + 19 + dx), f (y1), innerWidth, f (4) }, f (4) });
            }

            for (auto& b : bevels)
                draw (g, b);
        }

        // Panel plates: top, the strip under it, the two columns, the bottom.
        const auto p = 2.0f - mx, q = 2.0f - my;
        // b is the top of the strip under the top plate and hb its height: 66 and 15 in the
        // regular view, 46 − my and 35 in meters-only.
        const auto b = mo ? 46.0f - my : 66.0f - my, hb = mo ? 35.0f : 15.0f;
        // The plates are inset by p on both sides; in the meters-only view p = 2 − 32 = −30, so
        // they run 30 base pixels past each edge.
        const auto fullWidth = W - 2.0f * p * s;
        juce::Path plates;
        // All five plates go into one path, so a single fill, and later the texture, covers them
        // all.
        for (auto r : { juce::Rectangle<float> (f (p), f (q), fullWidth, f (62)),
                        juce::Rectangle<float> (f (p), f (b), fullWidth, f (hb)),
                        juce::Rectangle<float> (f (p), f (b), f (29), f (586)),
                        juce::Rectangle<float> (W - (p + 29) * s, f (b), f (29), f (586)),
                        juce::Rectangle<float> (f (p), f (433 - my), fullWidth, f (219)) })
            plates.addRoundedRectangle (r, f (7.5f));

        g.setColour (P1);
        g.fillPath (plates);

        if (skin4)
        {
            const auto texture = imageOf (surfaceTexturePicture());
            if (texture.isValid())
            {
                // The tile is 1000 by 500 base pixels scaled, kept at least 1 pixel each way; the
                // fill is painted at 0.15 opacity over the plate colour.
                g.setTiledImageFill (textureTile (texture, juce::jmax (1, i (1000)), juce::jmax (1, i (500))), 0, 0, 0.15f);
                g.fillPath (plates);
            }

            const auto regular = ! mo;
            // The first edge shades the window's top; the two edges at 62–68 mark the seam under
            // the top plate, which the meters-only view lacks.
            std::vector<Shade> edges { { dark, { 0, f (-my) }, clear, { 0, f (7 - my) }, { 0, f (-my), W, f (7) }, f (2) } };
            if (regular)
            {
                edges.push_back ({ clear, { 0, f (62) }, dark, { 0, f (66) }, { 0, f (62), W, f (4) }, f (2) });
                edges.push_back ({ dark, { 0, f (64) }, clear, { 0, f (68) }, { 0, f (64), W, f (4) }, f (2) });
            }
            // sideHeight runs from 3 above the frames to 24 below their bottom edge.
            const auto sideHeight = f (y1 - y0 + 27);
            edges.insert (edges.end(), {
                { clear, { 0, f (649 - my) }, dark, { 0, f (653 - my) }, { 0, f (649 - my), W, f (4) }, f (2) },
                { dark, { 0, 0 }, clear, { f (8), 0 }, { 0, 0, f (8), H }, f (2) },
                { dark, { W, 0 }, clear, { W - f (8), 0 }, { W - f (8), 0, f (8), H }, f (2) },
                { clear, { f (x0 - 1), f (y0 - 4) }, dark, { f (x0 - 1), f (y0) }, { f (x0 - 1), f (y0 - 4), W - 2.0f * f (x0 - 1), f (4) }, f (2) },
                { dark, { f (x0 - 1), f (y1 + 21) }, clear, { f (x0 - 1), f (y1 + 25) }, { f (x0 - 1), f (y1 + 21), W - 2.0f * f (x0 - 1), f (4) }, f (2) },
                { clear, { f (x0 - 3), f (y0 - 3) }, dark, { f (x0 + 1), f (y0 - 3) }, { f (x0 - 3), f (y0 - 3), f (4), sideHeight }, f (2) },
                { clear, { f (1284 - mx), f (y0 - 3) }, dark, { f (1280 - mx), f (y0 - 3) }, { f (1280 - mx), f (y0 - 3), f (4), sideHeight }, f (2) },
            });

            for (auto& e : edges)
                draw (g, e);
        }
    }

    g.setColour (T);

    // Three dots per meter in the regular view, and a second set with dual meters; skin 6 has
    // none. Each dot is 8 base pixels across, placed by its top-left corner.
    if (! mo && skin != 6)
    {
        std::vector<juce::Point<float>> dots { { 338, 481 }, { 389, 570 }, { 286, 570 } };
        if (dual)
            dots.insert (dots.end(), { { 962, 481 }, { 1013, 570 }, { 911, 570 } });
        for (auto d : dots)
            g.fillEllipse (f (d.x), f (d.y), f (8), f (8));
    }

    const auto letter = [&] (const juce::Typeface::Ptr& face, const char* text, float height, float x, float y, float w, float h)
    {
        // The font height scales with the GUI; the text box is truncated to whole pixels, and text
        // that doesn't fit ends in an ellipsis.
        g.setFont (juce::Font (face).withHeight (f (height)));
        g.drawText (text, i (x), i (y), i (w), i (h), juce::Justification::centredLeft, true);
    };

    // In the regular view the lettering is painted only over a vector background; in meters-only
    // it is drawn on every skin unless HideAll is on, and with HideAll there is none.
    if (! mo && ! picture.isValid())
    {
        letter (scriptTypeface(), "Brimvolde", 42, 10, 9, 200, 50);
        if (dual)
            letter (uiTypeface(), "Oxlo", 28, 180, 9, 80, 50);
        else
            letter (uiTypeface(), "Oxlo", 22, 112, 44, 80, 20);
    }
    else if (mo && ! ha)
    {
        letter (scriptTypeface(), "Brimvolde", 22, 10, 5, 100, 22);
        letter (uiTypeface(), "Oxlo", 18, 100, 7, 50, 18);
    }
}
