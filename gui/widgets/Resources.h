#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/*  The plug-in's embedded artwork: three typefaces, the meter colour tables
    and the picture tables that the widgets, the meters and the editor draw
    from. Everything is compiled into the library (the generated OxloArt.h
    holds the raw files) and decoded from memory on first use.

    Indices used below: skin 0..7 (Processor::skin), contrast 0/1 (VUcontrast
    off/on), shape 0 square, 1 small round, 2 oblong, LED layer 0..3.

    A table entry that has no picture is a null image: the drawing code falls
    back to vector drawing. An index outside a table also gives a null image,
    never a read outside it.

    The pictures that their own components decode and keep (needles,
    backgrounds, top strips, knob cap, separator, texture) are reached through
    the EmbeddedFile functions at the end.
*/

//==============================================================================
// Typefaces. Each is made the first time it is asked for (not while the
// library is being loaded, when a host may not be ready for the font
// machinery) and lives until the library is unloaded. Never null: if an
// embedded font cannot be read, JUCE's default sans-serif face stands in.
// They are JUCE outline typefaces made from the font files at build time,
// so every system draws the same glyphs with the same metrics; a character
// a face lacks comes from the system's fallback face.

/** Narrow bold sans serif: every widget text, meter scales, "Oxlo". */
const juce::Typeface::Ptr& uiTypeface();

/** Display face of the instance label. */
const juce::Typeface::Ptr& labelTypeface();

/** Handwriting script: the maker name on the meter face and the background. */
const juce::Typeface::Ptr& scriptTypeface();

//==============================================================================
// Meter colour tables, ARGB, indexed by row = skin + 8 * contrast.

using MeterColourTable = std::array<juce::uint32, 16>;

/** First colour: ink of the scale, needle and bar meter. */
extern const MeterColourTable meterInkColours;

/** Second colour: the red zone. */
extern const MeterColourTable meterZoneColours;

/** Third colour: the meter face. */
extern const MeterColourTable meterFaceColours;

/** Fourth colour: the face's shade, the face colour darkened for the one row
    that draws a gradient (skin 2 without contrast), equal elsewhere. */
const MeterColourTable& meterFaceShadeColours();

struct MeterColourRow
{
    juce::uint32 first, second, third, fourth;
};

/** The four colours of one skin and contrast; a skin outside 0..7 gives the
    row of skin 0. */
MeterColourRow meterColourRow (int skin, bool contrast);

//==============================================================================
// Picture tables. Each is filled completely on its first use and then only
// read, so opening further editors decodes nothing. Pictures shared between
// entries are one image (one pixel buffer).

/** Meter overlays, 450 x 222: row = contrast, column = skin; skins 5..7 null. */
const juce::Image& loadImageGrid8 (int row, int column);

/** Combo-box picture for narrow boxes, 110 x 62, by skin; skins 4..7 null. */
const juce::Image& loadComboImages (int skin);

/** Combo-box picture for wide boxes, 300 x 56, by skin; skins 4..7 null. */
const juce::Image& loadComboImagesWide (int skin);

/** Glass button, off, by skin and shape (110 x 110, 40 x 40, 110 x 62). */
const juce::Image& loadGlassImages (int skin, int shape);

/** Glass button, on, by skin and shape; column 3 is always null. */
const juce::Image& loadGlassImagesAlt (int skin, int shape);

/** Still knob face between the two filmstrips, 125 x 125; skins 1..3 only. */
const juce::Image& loadSkinImage (int skin);

/** Rotating knob body, 144 frames of 125 x 125 stacked downwards; skins 0..3. */
const juce::Image& loadKnobBodyFilmstrips (int skin);

/** Rotating pointer layer over the face, same frames; skins 1..3 only. */
const juce::Image& loadKnobTopFilmstrips (int skin);

/** Clip/peak LED layers, 75 x 75: row 0 for skins 0..3, 1 for skins 4..7;
    layer 0 unlit, 1 peak lamp, 2 level glow, 3 clip lamp. */
const juce::Image& loadReadoutImages (int row, int layer);

/** White glass reflection with a real alpha channel, 50 x 50. */
const juce::Image& loadShineImage();

//==============================================================================
// Raw embedded files of the pictures that their own components decode and
// keep (see the list at the top). Null data and size 0 where a skin has none.

struct EmbeddedFile
{
    const void* data = nullptr;
    int size = 0;
};

/** Needle picture 1..3, 32 x 320. */
EmbeddedFile needlePicture (int index);

/** Editor background of a picture skin 0..3, two meters or one. */
EmbeddedFile backgroundPicture (int skin, bool twoMeters);

/** Top strip of the meters-only view, skins 0..3. */
EmbeddedFile metersOnlyStripPicture (int skin);

/** Knob cap, 220 x 220. */
EmbeddedFile knobCapPicture();

/** Separator between the channel-tools sections, 11 x 232. */
EmbeddedFile panelSeparatorPicture();

/** Surface texture of skin 4, 600 x 600 JPEG. */
EmbeddedFile surfaceTexturePicture();
