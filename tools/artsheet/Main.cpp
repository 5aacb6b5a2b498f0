// oxlo_artsheet: writes two PNG sheets for looking at the embedded artwork.
//
//   oxlo_artsheet <output folder> [--from <picture folder>] [--crop x y w h]
//
// scene-<skin>.png: one picture skin at full size, stacked as below.
// contact-sheet.png: each picture skin assembled as the editor stacks it
// (faces, needle, overlay, background, knobs, buttons, LED), then every
// embedded picture labelled with its name, size and storage, filmstrips as a
// row of frames. colour-swatches.png: the four meter colour tables.
// With --from the pictures are read from a folder of artgen output instead of
// the embedded copies, for a quick look while painting.

#include "gui/widgets/Resources.h"
#include "gui/widgets/TextureTile.h"

#include "OxloArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    // main sets this from --from before any drawing. While it stays the default File, pictures
    // come from the embedded OxloArt resources.
    juce::File pictureFolder;

    // Loads a picture by file name from the --from folder, or finds the name in OxloArt's list and
    // decodes the embedded bytes through JUCE's image cache. An unknown name gives a null image,
    // which the drawing calls draw as nothing.
    juce::Image picture (const juce::String& fileName)
    {
        if (pictureFolder != juce::File())
            return juce::ImageFileFormat::loadFrom (pictureFolder.getChildFile (fileName));

        for (int i = 0; i < OxloArt::namedResourceListSize; ++i)
            if (fileName == OxloArt::originalFilenames[i])
            {
                int size = 0;
                const auto* data = OxloArt::getNamedResource (OxloArt::namedResourceList[i], size);
                return juce::ImageCache::getFromMemory (data, size);
            }
        return {};
    }

    // Names a picture's storage for its label. A .jpg ending means JPEG; otherwise byte 25 of the
    // PNG is read, the colour type in its header, after 8 signature bytes, 4 of length, 4 of chunk
    // type, 4 of width, 4 of height and 1 of bit depth. Data under 26 bytes, including a name
    // found nowhere, gives "?".
    juce::String storage (const juce::String& fileName)
    {
        if (fileName.endsWith (".jpg"))
            return "JPEG";
        juce::MemoryBlock data;
        if (pictureFolder != juce::File())
            pictureFolder.getChildFile (fileName).loadFileAsData (data);
        else
            for (int i = 0; i < OxloArt::namedResourceListSize; ++i)
                if (fileName == OxloArt::originalFilenames[i])
                {
                    int size = 0;
                    const auto* bytes = OxloArt::getNamedResource (OxloArt::namedResourceList[i], size);
                    data = juce::MemoryBlock (bytes, (size_t) size);
                }
        if (data.getSize() < 26)
            return "?";
        switch (static_cast<const juce::uint8*> (data.getData())[25])
        {
            case 2: return "PNG RGB";
            case 3: return "PNG palette";
            case 6: return "PNG RGBA";
            default: return "PNG";
        }
    }

    // A font of the given height in pixels, built from uiTypeface(), used for every label on the
    // sheets.
    juce::Font labelFont (float height)
    {
        juce::Font f (uiTypeface());
        f.setHeight (height);
        return f;
    }

    // Draws 8-pixel squares in two greys behind a tile so that transparency shows. The parity is
    // counted from the area's corner, so every tile starts with the same grey. The clip trims
    // squares that overrun the right or bottom edge: a 308-wide area takes 39 columns, the last
    // one cut to 4 pixels.
    void checkerboard (juce::Graphics& g, juce::Rectangle<int> area)
    {
        g.saveState();
        g.reduceClipRegion (area);
        for (int y = area.getY(); y < area.getBottom(); y += 8)
            for (int x = area.getX(); x < area.getRight(); x += 8)
            {
                g.setColour ((((x - area.getX()) / 8 + (y - area.getY()) / 8) & 1) ? juce::Colour (0xff9a9a9a) : juce::Colour (0xffc8c8c8));
                g.fillRect (x, y, 8, 8);
            }
        g.restoreState();
    }

    // Indexed by skin number. The scenes and knob rows use the first four names; the swatch sheet
    // uses all eight.
    const char* skinNames[] = { "creme", "blue", "woody", "neon", "brown", "beige", "green", "sky" };

    // Colours the editor fills under the glass pictures (button colour B of
    // each picture skin) and the needle picture of each skin without contrast.
    const juce::uint32 buttonFill[] = { 0xffb7a287, 0xff2c3b3d, 0xff0e0a04, 0xff000000 };
    // Indexed by skin 0 to 3, like buttonFill; the number goes into the needle picture's file
    // name.
    const int needleOfSkin[] = { 1, 2, 1, 3 };

    // Returns one frame of a filmstrip whose 144 frames are stacked top to bottom: a height of
    // 18000 gives frames of 125, so frame 40 starts at y 5000. A null strip gives a null frame.
    juce::Image frameOf (const juce::Image& strip, int frame)
    {
        if (strip.isNull())
            return {};
        const int h = strip.getHeight() / 144;
        return strip.getClippedImage ({ 0, frame * h, strip.getWidth(), h });
    }

    // The pictures of one picture skin, by file name (so --from works).
    juce::Image knobBody (int skin) { return picture (skin == 0 ? "knobBody0_125x18000.png" : "knobBody1_125x18000.png"); }
    // Skin 0 has no face or top layer; the null image makes the stacking loops skip it.
    juce::Image knobFace (int skin) { return skin == 0 ? juce::Image() : picture ("knobFace" + juce::String (skin) + "_125x125.png"); }
    juce::Image knobTop (int skin) { return skin == 0 ? juce::Image() : picture ("knobTop" + juce::String (skin) + "_125x18000.png"); }

    // shape 0 is square, 1 small and 2 oblong. Lit pictures exist for each skin, but unlit ones
    // are shared: skin 0 has its own set, every other skin uses set 1, one small picture serves
    // all skins, and the oblong uses the narrow combo picture.
    juce::Image glassPicture (int skin, int shape, bool on)
    {
        const auto n = juce::String (skin);
        if (on)
            return picture (shape == 0 ? "glassSquareOn" + n + "_110x110.png" : shape == 1 ? "glassSmallOn" + n + "_40x40.png" : "glassOblongOn" + n + "_110x62.png");
        const auto k = juce::String (skin == 0 ? 0 : 1);
        return picture (shape == 0 ? "glassSquareOff" + k + "_110x110.png" : shape == 1 ? "glassSmallOff_40x40.png" : "comboNarrow" + k + "_110x62.png");
    }

    // As with the unlit glass, skin 0 has its own combo pictures and the other skins share set 1.
    juce::Image comboPicture (int skin, bool wide)
    {
        const auto k = juce::String (skin == 0 ? 0 : 1);
        return picture (wide ? "comboWide" + k + "_300x56.png" : "comboNarrow" + k + "_110x62.png");
    }

    // layer 0 to 3 picks the base, peak, glow or clip picture.
    juce::Image ledPicture (int layer)
    {
        const char* layers[] = { "Base", "Peak", "Glow", "Clip" };
        return picture ("led0" + juce::String (layers[layer]) + "_75x75.png");
    }

    /** One picture skin, stacked as the editor does, in base pixels. */
    void scene (juce::Graphics& g, int skin)
    {
        // colours.first paints the needle shape; third and fourth fill the meter faces.
        const auto colours = meterColourRow (skin, false);
        g.fillAll (juce::Colours::black);

        for (int m = 0; m < 2; ++m)
        {
            // The two faces sit 624 base pixels apart, at x 50 and x 674.
            const juce::Rectangle<float> face (50.0f + 624.0f * (float) m, 118.0f, 594.0f, 296.0f);
            // Equal colours give a flat fill. Otherwise the fill is a radial gradient centred on
            // the face's bottom edge, reaching the fourth colour one face height (296) away.
            if (colours.third == colours.fourth)
                g.setColour (juce::Colour (colours.third));
            else
                g.setGradientFill (juce::ColourGradient (juce::Colour (colours.third), face.getCentreX(), face.getBottom(),
                                                         juce::Colour (colours.fourth), face.getCentreX(), face.getBottom() + face.getHeight(), true));
            g.fillRect (face);

            // A needle at -7 VU or so, with its picture under the shape.
            const float angle = -0.35f + 0.5f * (float) m;
            const juce::Point<float> pivot (113.0f + 624.0f * (float) m + 230.0f, 422.0f);
            // The needle path runs 229 pixels down from the pivot, so adding pi turns it upright,
            // and angle then tilts it: -0.35 rad to the left on the left meter, 0.15 rad to the
            // right on the right one.
            const auto turn = juce::AffineTransform::rotation (angle + juce::MathConstants<float>::pi).translated (pivot);
            g.saveState();
            // Keeps the needle and its picture inside the meter window and cuts off anything that
            // would hang below y 421.
            g.reduceClipRegion (juce::Rectangle<int> (113 + 624 * m, 192, 460, 229));
            // The 32 x 320 picture is scaled to the shape's length of 229 and a width of 22.9,
            // then moved left by about half that width so it centres on the pivot before taking
            // the same turn as the shape.
            g.drawImageTransformed (picture ("needle" + juce::String (needleOfSkin[skin]) + "_32x320.png"),
                                    juce::AffineTransform::scale (22.9f / 32.0f, 229.0f / 320.0f).translated (-11.5f, 0.0f).followedBy (turn));
            g.setColour (juce::Colour (colours.first));
            juce::Path needle;
            needle.addRoundedRectangle (-1.7f, 0.0f, 3.4f, 229.0f, 1.7f);
            g.fillPath (needle, turn);
            g.restoreState();

            // The overlay is drawn after the needle so that it covers it.
            g.drawImage (picture ("meterOverlay" + juce::String (skin) + "_450x222.png"), { 52.0f + 625.0f * (float) m, 128.0f, 584.0f, 287.0f }, juce::RectanglePlacement::stretchToFit);
        }

        // The background is drawn over the meters, which show only where it is transparent. Its
        // 918-wide picture is stretched to 1312 x 933 base pixels, 918 / 0.7 rounded; the skin 0
        // picture is one row taller than the others.
        g.drawImage (picture (skin == 0 ? "backgroundDual0_918x653.png" : "backgroundDual" + juce::String (skin) + "_918x652.png"),
                     { 0.0f, 0.0f, 1312.0f, 933.0f }, juce::RectanglePlacement::stretchToFit);

        // The trim knobs with their cap shade.
        for (int k = 0; k < 2; ++k)
        {
            // The cap shade goes first, at 35 % and shifted down, then body, face and top are
            // stacked in one 123-pixel square. Frames 40 and 110 show the two knobs at different
            // turns.
            const float x = k == 0 ? 254.0f : 878.0f, y = 446.0f;
            g.setOpacity (0.35f);
            g.drawImage (picture ("knobCap_220x220.png"), { x, y + 46.0f, 175.0f, 175.0f }, juce::RectanglePlacement::stretchToFit);
            g.setOpacity (1.0f);
            const juce::Rectangle<float> square (x + 26.0f, y + 37.5f, 123.0f, 123.0f);
            const int frame = k == 0 ? 40 : 110;
            for (const auto& layer : { frameOf (knobBody (skin), frame), knobFace (skin), frameOf (knobTop (skin), frame) })
                if (! layer.isNull())
                    g.drawImage (layer, square, juce::RectanglePlacement::stretchToFit);
        }

        // Glass buttons: fill, then the picture shifted down a tenth.
        auto glass = [&] (juce::Rectangle<float> b, int shape, bool on, const juce::String& text) {
            // k scales the layout of a 101-pixel button to any height: at 101, k is about 1.82 and
            // the fill is 40 k, about 73 pixels high. Square buttons get a tenth of the other
            // shapes' corner radius.
            const float k = 0.018f * b.getHeight();
            const float ro = 21.0f * k * (shape == 0 ? 0.1f : 1.0f);
            g.setColour (juce::Colour (buttonFill[skin]));
            g.fillRoundedRectangle (b.getX() + 8.0f * k, b.getY() + 8.0f * k, b.getWidth() - 16.0f * k, 40.0f * k, ro * 0.9f);
            const auto img = glassPicture (skin, shape, on);
            g.drawImage (img, { b.getX() + 0.02f * b.getWidth(), b.getY() + 0.1f * b.getHeight(), 0.982f * b.getWidth(), 0.982f * b.getHeight() },
                         juce::RectanglePlacement::stretchToFit);
            // Lit buttons and all skin 0 labels are black; unlit labels on the other skins are
            // light.
            g.setColour (on ? juce::Colours::black : (skin == 0 ? juce::Colours::black : juce::Colour (0xffdcdcd6)));
            g.setFont (labelFont (b.getHeight() * 0.22f));
            g.drawText (text, b.reduced (b.getWidth() * 0.19f, 0.0f).withTrimmedTop (b.getHeight() * 0.2f).withHeight (b.getHeight() * 0.62f),
                        juce::Justification::centred);
        };
        glass ({ 606.0f, 483.0f, 101.0f, 101.0f }, 0, true, "LINK");
        glass ({ 459.0f, 446.0f, 101.0f, 101.0f }, 0, false, "POL L");
        glass ({ 459.0f, 542.0f, 101.0f, 101.0f }, 0, skin == 1, "MUTE L");
        glass ({ 754.0f, 446.0f, 101.0f, 101.0f }, 0, false, "POL R");
        glass ({ 380.0f, 700.0f, 50.0f, 50.0f }, 1, true, {});
        glass ({ 820.0f, 700.0f, 50.0f, 50.0f }, 1, false, {});
        glass ({ 560.0f, 850.0f, 126.0f, 70.0f }, 2, skin != 2, "LISTEN");

        // Combo boxes: pill in the button colour, then the glass picture.
        auto combo = [&] (juce::Rectangle<float> b, const juce::String& text) {
            // Integer division picks the picture: 612 / 62 = 9 is wide, while 166 / 62 = 2 and 112
            // / 62 = 1 are narrow.
            const bool wide = (int) b.getWidth() / (int) b.getHeight() >= 3;
            const float h = b.getHeight();
            g.setColour (juce::Colour (buttonFill[skin]));
            g.fillRoundedRectangle (b.getX() + 0.2f * h, b.getY() + 0.12f * h, b.getWidth() - 0.4f * h, 0.6f * h, 0.3f * h);
            g.drawImage (comboPicture (skin, wide), b, juce::RectanglePlacement::stretchToFit);
            g.setColour (skin == 0 ? juce::Colours::black : juce::Colour (0xffdcdcd6));
            g.setFont (labelFont (h * 0.38f));
            g.drawText (text, b.withTrimmedBottom (h * 0.25f), juce::Justification::centred);
        };
        combo ({ 37.0f, 470.0f, 112.0f, 62.0f }, "VU");
        combo ({ 320.0f, 8.0f, 612.0f, 62.0f }, "Default Preset");
        combo ({ 980.0f, 8.0f, 166.0f, 62.0f }, skinNames[skin]);

        // Clip/peak LED of each meter, lit on the right.
        for (int m = 0; m < 2; ++m)
        {
            // Each LED sits at its meter's right end, at x 567 or 1190 and y 160. Both show the
            // base layer; the right one adds the peak layer and the glow at 60 %.
            const juce::Rectangle<float> led (60.0f + 623.0f * (float) m + 493.0f + 14.0f, 138.0f + 8.0f + 14.0f, 32.0f, 32.0f);
            g.drawImage (ledPicture (0), led, juce::RectanglePlacement::stretchToFit);
            if (m == 1)
            {
                g.drawImage (ledPicture (1), led, juce::RectanglePlacement::stretchToFit);
                g.setOpacity (0.6f);
                g.drawImage (ledPicture (2), led, juce::RectanglePlacement::stretchToFit);
                g.setOpacity (1.0f);
            }
        }

        // Separators of the channel-tools panel.
        for (float x : { 441.0f, 865.0f })
            g.drawImage (picture ("panelSeparator_11x232.png"), { x, 672.0f, 8.0f, 244.0f }, juce::RectanglePlacement::stretchToFit);
    }

    // Lays out the contact sheet: a title, the first three scenes at half size in one row, skin 3
    // on the second row beside the knob sets and the skin 4 surface, then one tile per embedded
    // picture. The names come from the embedded list even with --from, so a picture missing from
    // that folder gets an empty tile labelled 0 x 0 and "?".
    juce::Image contactSheet()
    {
        std::vector<juce::String> names;
        for (int i = 0; i < OxloArt::namedResourceListSize; ++i)
        {
            const juce::String name (OxloArt::originalFilenames[i]);
            if (name.endsWith (".png") || name.endsWith (".jpg"))
                names.push_back (name);
        }
        std::sort (names.begin(), names.end());

        // Half size makes scenes 656 x 466. 2000 / 320 gives 6 columns, and rows rounds up, so 40
        // pictures need 7 rows.
        const int width = 2000, sceneScale2 = 2; // scenes at half size
        const int sceneW = 1312 / sceneScale2, sceneH = 933 / sceneScale2;
        const int tileW = 320, tileH = 250, columns = width / tileW;
        const int rows = ((int) names.size() + columns - 1) / columns;
        // 60 for the title, two scene rows of 466 plus 40 each for the captions, the tile rows,
        // and a 40-pixel margin.
        const int height = 60 + 2 * (sceneH + 40) + rows * tileH + 40;

        juce::Image sheet (juce::Image::RGB, width, height, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff3a3d42));
        g.setColour (juce::Colours::white);
        g.setFont (labelFont (30.0f));
        g.drawText ("Oxlomaster artwork: picture skins as stacked in the editor (half size), then every embedded picture",
                    20, 10, width - 40, 40, juce::Justification::centredLeft);

        for (int skin = 0; skin < 4; ++skin)
        {
            // Skins 0 to 2 fill the first row at x 20, 686 and 1352; xx puts skin 3 at x 20 on the
            // second row.
            const int x = 20 + (skin % 3) * (sceneW + 10) - (skin == 3 ? 3 * (sceneW + 10) : 0);
            const int y = 60 + (skin == 3 ? 1 : 0) * (sceneH + 40);
            const int xx = skin == 3 ? 20 : x;
            g.saveState();
            g.reduceClipRegion (xx, y, sceneW, sceneH);
            // Maps a base pixel p to p / 2 + (xx, y), so scene draws at half size into the clipped
            // cell.
            g.addTransform (juce::AffineTransform::scale (1.0f / (float) sceneScale2).translated ((float) xx, (float) y));
            scene (g, skin);
            g.restoreState();
            g.setColour (juce::Colours::white);
            g.setFont (labelFont (22.0f));
            g.drawText ("skin " + juce::String (skin) + " \"" + skinNames[skin] + "\"", xx, y + sceneH + 4, sceneW, 28, juce::Justification::centredLeft);
        }

        // Skin 3 shares the second row with the knob sets of all four skins.
        {
            // The knob block starts to the right of skin 3, at x 686 and y 566, with one 105-pixel
            // row per skin and seven frames to a row. Each row sits on its skin's button colour,
            // brightened 1.2 times for skin 0 and 1.6 times for the others.
            const int x0 = 20 + sceneW + 10, y0 = 60 + sceneH + 40;
            g.setColour (juce::Colours::white);
            g.setFont (labelFont (20.0f));
            g.drawText ("knobs (body + face + pointer) at frames 0, 24, 48, 72, 96, 120, 143", x0, y0, 900, 24, juce::Justification::centredLeft);
            for (int skin = 0; skin < 4; ++skin)
            {
                const int y = y0 + 30 + skin * 105;
                g.setColour (juce::Colour (buttonFill[skin]).withMultipliedBrightness (skin == 0 ? 1.2f : 1.6f));
                g.fillRect (x0, y, 7 * 105, 100);
                for (int f = 0; f < 7; ++f)
                {
                    // f * 24 reaches 144 at f = 6, one past the last frame, so it is held at 143.
                    const int frame = juce::jmin (143, f * 24);
                    const juce::Rectangle<float> r ((float) (x0 + f * 105), (float) y, 100.0f, 100.0f);
                    for (const auto& layer : { frameOf (knobBody (skin), frame), knobFace (skin), frameOf (knobTop (skin), frame) })
                        if (! layer.isNull())
                            g.drawImage (layer, r, juce::RectanglePlacement::stretchToFit);
                }
                g.setColour (juce::Colours::white);
                g.drawText (skinNames[skin], x0 + 7 * 105 + 10, y, 120, 100, juce::Justification::centredLeft);
            }
        }

        // Skin 4's surface: the texture stretched to 1000 x 500 base pixels and
        // tiled at 15 % over the plate colour, as the background uses it.
        {
            // x0 = 686 + 735 + 140 = 1561, which leaves a square of side 2000 - 1561 - 20 = 419 at
            // y 596.
            const int x0 = 20 + sceneW + 10 + 7 * 105 + 140, y0 = 60 + sceneH + 40 + 30, side = 2000 - x0 - 20;
            const auto texture = textureTile (picture ("surfaceTexture_600x600.jpg"), 500, 250);
            g.setColour (juce::Colour (0xff27251c));
            g.fillRect (x0, y0, side, side);
            g.saveState();
            g.reduceClipRegion (x0, y0, side, side);
            // The tile fill is anchored at the square's corner and drawn at 15 % over the plate
            // colour filled just before.
            g.setTiledImageFill (texture, x0, y0, 0.15f);
            g.fillRect (x0, y0, side, side);
            g.restoreState();
            g.setColour (juce::Colours::white);
            g.setFont (labelFont (18.0f));
            g.drawText ("skin 4 surface (texture at 15 %, half size)", x0, y0 + side + 4, side, 22, juce::Justification::centredLeft);
        }

        // The picture tiles start below both scene rows, at y 1072. Each tile's drawing area is
        // 308 x 202, leaving 48 pixels for two label lines.
        const int top = 60 + 2 * (sceneH + 40);
        for (size_t i = 0; i < names.size(); ++i)
        {
            const auto& name = names[i];
            const int x = 20 + (int) (i % (size_t) columns) * tileW, y = top + (int) (i / (size_t) columns) * tileH;
            const auto img = picture (name);
            const juce::Rectangle<int> area (x, y, tileW - 12, tileH - 48);
            checkerboard (g, area);

            // Filmstrips are recognised by their 18000-pixel height. Five frames, 0, 35, 71, 107
            // and 143 by integer division, sit side by side in squares of min(308 / 5, 202) = 61.
            if (img.getHeight() == 18000) // filmstrip: a row of frames
            {
                const int n = 5, side = juce::jmin (area.getWidth() / n, area.getHeight());
                for (int f = 0; f < n; ++f)
                    g.drawImage (frameOf (img, f * 143 / (n - 1)), juce::Rectangle<int> (area.getX() + f * side, area.getY(), side, side).toFloat(),
                                 juce::RectanglePlacement::centred);
            }
            else if (! img.isNull())
            {
                // Small pictures are enlarged (up to four times) to show detail.
                const float zoom = juce::jmin (4.0f, (float) area.getWidth() / (float) img.getWidth(), (float) area.getHeight() / (float) img.getHeight());
                // zoom is the largest fit up to four: a 40 x 40 picture gets min(4, 7.7, 5.05) = 4
                // and shows at 160 x 160, centred in the area.
                g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                g.drawImage (img, area.toFloat().withSizeKeepingCentre ((float) img.getWidth() * zoom, (float) img.getHeight() * zoom),
                             juce::RectanglePlacement::stretchToFit);
            }

            g.setColour (juce::Colours::white);
            g.setFont (labelFont (17.0f));
            // The final true lets JUCE shorten a name that does not fit, ending it with an
            // ellipsis.
            g.drawText (name, x, y + tileH - 46, tileW - 12, 20, juce::Justification::centredLeft, true);
            g.setColour (juce::Colour (0xffb8c0c8));
            g.drawText (juce::String (img.getWidth()) + " x " + juce::String (img.getHeight()) + ", " + storage (name), x, y + tileH - 26, tileW - 12, 20,
                        juce::Justification::centredLeft, true);
        }
        return sheet;
    }

    // Draws the four meter colour tables as rows of 16 swatches, each with its hex value. Column i
    // is skin i % 8, with contrast from column 8 on. The sheet is 200 + 16 * 110 + 20 = 1980 wide
    // and 110 + 4 * 120 + 20 = 610 high.
    juce::Image swatchSheet()
    {
        const int cell = 110, left = 200, top = 110;
        juce::Image sheet (juce::Image::RGB, left + 16 * cell + 20, top + 4 * (cell + 10) + 20, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff2a2c30));
        g.setColour (juce::Colours::white);
        g.setFont (labelFont (28.0f));
        g.drawText ("Meter colour tables (row = skin + 8 x contrast)", 20, 10, 1200, 36, juce::Justification::centredLeft);

        const char* tableNames[] = { "1 ink", "2 zone", "3 face", "4 face shade" };
        // Pointers let one loop read all four tables by index; each table must hold at least 16
        // entries.
        const MeterColourTable* tables[] = { &meterInkColours, &meterZoneColours, &meterFaceColours, &meterFaceShadeColours() };

        g.setFont (labelFont (16.0f));
        for (int i = 0; i < 16; ++i)
        {
            g.setColour (juce::Colours::white);
            g.drawText (juce::String (skinNames[i % 8]) + (i < 8 ? "" : " +c"), left + i * cell, top - 50, cell - 6, 22, juce::Justification::centred);
            g.drawText (juce::String (i), left + i * cell, top - 28, cell - 6, 22, juce::Justification::centred);
        }
        for (int t = 0; t < 4; ++t)
        {
            const int y = top + t * (cell + 10);
            g.setColour (juce::Colours::white);
            g.setFont (labelFont (20.0f));
            g.drawText (tableNames[t], 20, y, left - 30, cell - 30, juce::Justification::centredLeft);
            g.setFont (labelFont (15.0f));
            for (int i = 0; i < 16; ++i)
            {
                const auto c = juce::Colour ((*tables[t])[(size_t) i]);
                g.setColour (c);
                g.fillRect (left + i * cell, y, cell - 6, cell - 30);
                g.setColour (juce::Colours::white.withAlpha (0.3f));
                g.drawRect (left + i * cell, y, cell - 6, cell - 30);
                g.setColour (juce::Colours::white);
                g.drawText (juce::String::toHexString ((*tables[t])[(size_t) i]).toUpperCase(), left + i * cell, y + cell - 28, cell - 6, 20,
                            juce::Justification::centred);
            }
        }
        return sheet;
    }

    /** One picture skin at the size its pictures were painted for (the
        "200%" window, GUI scale 0.7). */
    juce::Image sceneImage (int skin)
    {
        // Scale 0.7 maps the 1312 x 933 base scene to 918.4 x 653.1, which just fills this image.
        juce::Image img (juce::Image::RGB, 918, 653, true);
        juce::Graphics g (img);
        g.addTransform (juce::AffineTransform::scale (0.7f));
        scene (g, skin);
        return img;
    }

    // JUCE's FileOutputStream appends to an existing file, so the old file is deleted first;
    // without that, the new PNG would follow the old file's bytes. Returns false if the file
    // cannot be opened or written.
    bool write (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }
}

// Exits with 2 when the output folder is missing, with 1 if any file cannot be written, and with 0
// after printing the two sheet paths.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: oxlo_artsheet <output folder> [--from <picture folder>]\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto outDir = cwd.getChildFile (argv[1]);
    // --from is recognised only right after the output folder. Relative paths are taken from the
    // working directory and absolute ones as given.
    if (argc >= 4 && juce::String (argv[2]) == "--from")
        pictureFolder = cwd.getChildFile (argv[3]);

    outDir.createDirectory();
    const auto contact = outDir.getChildFile ("contact-sheet.png");
    const auto swatches = outDir.getChildFile ("colour-swatches.png");
    // The contact sheet is kept so that each --crop can cut from it without drawing it again.
    const auto sheet = contactSheet();
    // The && chain stops writing at the first failure.
    bool ok = write (sheet, contact) && write (swatchSheet(), swatches);
    // Each --crop needs four values after it, and atoi reads anything that is not a number as 0.
    // Every crop goes to the same file, so a later --crop replaces an earlier one.
    for (int i = 2; i + 4 < argc; ++i)
        if (juce::String (argv[i]) == "--crop") // --crop x y w h: a part of the contact sheet, for a closer look
            ok = ok && write (sheet.getClippedImage ({ atoi (argv[i + 1]), atoi (argv[i + 2]), atoi (argv[i + 3]), atoi (argv[i + 4]) }),
                              outDir.getChildFile ("contact-sheet-crop.png"));
    // Writes one full-size scene for each of the four picture skins, named after the skin.
    for (int skin = 0; skin < 4; ++skin)
        ok = ok && write (sceneImage (skin), outDir.getChildFile ("scene-" + juce::String (skinNames[skin]) + ".png"));
    if (! ok)
    {
        std::cerr << "oxlo_artsheet: cannot write into " << outDir.getFullPathName() << "\n";
        return 1;
    }
    std::cout << contact.getFullPathName() << "\n" << swatches.getFullPathName() << "\n";
    return 0;
}
