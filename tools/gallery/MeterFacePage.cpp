// The needle meter as the window shows it: face, scale, needles and the
// skin's overlay picture, laid out with the window's own base-pixel
// rectangles, for every meter type, skin and contrast.

#include "Gallery.h"

#include "gui/editor/EditorTables.h"
#include "gui/meters/NeedleStyle.h"
#include "gui/meters/VUneedleComponent.h"
#include "gui/meters/VuComponent.h"
#include "gui/widgets/PixelScale.h"
#include "gui/widgets/Resources.h"
#include "gui/widgets/SkinColours.h"
#include "processor/dsp/Ballistics.h"
#include "processor/dsp/NeedleMapping.h"

namespace
{
    // Looked up by meter type value, also for RMS on the detail page, so the order must follow the
    // type numbering.
    const char* const typeNames[] = { "VU", "PPM DIN", "PPM BBC", "PPM EBU", "PPM Nordic", "RMS" };
    const char* const rmsNames[] = { "none", "AES-17", "K-12", "K-14", "K-20" };
    // Looked up by the RMS offset (clamped to 0..4 in readingsFor) and handed to the needle
    // mapping.
    constexpr int rmsScaleOffsets[] = { 7, 7, 15, 17, 23 };

    /** One meter as the editor composes it: face, then the main needle and
        the overlay picture above it. */
    struct MeterPreview : juce::Component
    {
        // The face, needle and overlay are added in that order, so the overlay paints above the
        // needle and the needle above the face. Each window rectangle has the face's origin (50,
        // 118) subtracted; at scale 1 the needle area then starts at (63, 74).
        MeterPreview (float guiScale, int skin, bool contrast, int type, int rmsOffset, float needleValue,
                      int redThreshold = 0, int comfortZone = 12)
        {
            const auto sc = [guiScale] (int v) { return PixelScale::scaled (v, guiScale); };
            const auto origin = juce::Point<int> (sc (50), sc (118));

            face.setContrast (contrast);
            face.applySkinColours (skin);
            face.setMeterType (type);
            face.setRmsSettings (redThreshold, comfortZone, rmsOffset);
            addAndMakeVisible (face);
            face.setBounds (juce::Rectangle<int> (sc (50), sc (118), sc (594), sc (296)) - origin);

            addAndMakeVisible (needle);
            NeedleStyle::forSkin (skin, contrast).applyTo (needle);
            needle.setNeedleColour (meterColourRow (skin, contrast).first);
            const auto needleArea = juce::Rectangle<int> (sc (113), sc (192), sc (460), sc (229)) - origin;
            needle.setBoundsAndRebuild (needleArea.getX(), needleArea.getY(), needleArea.getWidth(), needleArea.getHeight());
            needle.setValue (needleValue);

            // When no valid picture comes back, no overlay is added and only the face and needle
            // show.
            const auto picture = loadImageGrid8 (contrast ? 1 : 0, skin);
            if (picture.isValid())
            {
                overlay.setImage (picture, juce::RectanglePlacement::stretchToFit);
                overlay.setBounds (juce::Rectangle<int> (sc (52), sc (128), sc (578), sc (287)) - origin);
                addAndMakeVisible (overlay);
            }

            // The preview is exactly the face's size, so children reaching past it are clipped.
            // The needle area ends at base y 421 and the overlay at 415, while the face ends at
            // 414.
            setSize (face.getWidth(), face.getHeight());
        }

        VuComponent face { 0 };
        VUneedleComponent needle;
        juce::ImageComponent overlay;
    };

    struct Reading
    {
        const char* name;
        float value;
    };

    /** Rest, a middle reading and full scale, through the processor's own
        mapping. The middle one is level 1.0, except for VU, where it is the
        level of the printed 0 VU (4 dB below 1.0): the needle must stand on it. */
    std::array<Reading, 3> readingsFor (int type, int rmsOffset)
    {
        // Out-of-range offsets are clamped. For example, offset 3 selects 17.
        const auto offset = rmsScaleOffsets[juce::jlimit (0, 4, rmsOffset)];
        const auto vu = type == MeterType::vu;
        // For VU the middle reading uses 10^(-4/20) ≈ 0.631 rather than 1.0.
        const auto reference = vu ? std::pow (10.0, -4.0 / 20.0) : 1.0;
        // The full reading is a fixed needle position of 1.0 and is not passed through the
        // mapping.
        return { { { "rest", (float) NeedleMapping::forType (type, 0.0, offset) },
                   { vu ? "0 VU" : "level 1", (float) NeedleMapping::forType (type, reference, offset) },
                   { "full", 1.0f } } };
    }

    void writeTypeSheet (GalleryContext& context, int type, int rmsOffset, const juce::String& name)
    {
        // Six columns: two contrast settings times three readings per skin, and newRow gives each
        // skin its own row.
        GallerySheet sheet ("Meter " + name + " at GUI size 3: skins down, contrast off | on across", 6);
        for (int skin = 0; skin < 8; ++skin)
        {
            for (bool contrast : { false, true })
                for (const auto& r : readingsFor (type, rmsOffset))
                {
                    MeterPreview meter (EditorTables::guiScaleFor (3), skin, contrast, type, rmsOffset, r.value);
                    sheet.add (meter, Skin::names()[skin] + (contrast ? " C " : " ") + r.name + " "
                                          + juce::String (r.value, 3));
                }
            sheet.newRow();
        }
        // Spaces become dashes, so "PPM DIN" is written as meters/faces/PPM-DIN and "RMS K-14" as
        // RMS-K-14.
        context.write ("meters/faces/" + name.replace (" ", "-"), sheet);
    }
}

OXLO_GALLERY_PAGE ("meters/faces")
{
    for (int type = 0; type < MeterType::rms; ++type)
        writeTypeSheet (context, type, 0, typeNames[type]);
    for (int offset = 0; offset < 5; ++offset)
        writeTypeSheet (context, MeterType::rms, offset, juce::String ("RMS ") + rmsNames[offset]);
}

OXLO_GALLERY_PAGE ("meters/sizes")
{
    GallerySheet sheet ("VU, creme, at every GUI size (needle at the reference mark)", 3);
    for (int size = 0; size < 6; ++size)
    {
        // Six sizes in three columns fill two rows, and the named cell starts a third.
        MeterPreview meter (EditorTables::guiScaleFor (size), 0, false, MeterType::vu, 0, readingsFor (MeterType::vu, 0)[1].value);
        sheet.add (meter, "GUI size " + juce::String (size));
    }
    // The maker's name shows only in the meters-only view with everything else hidden.
    MeterPreview named (EditorTables::guiScaleFor (3), 2, false, MeterType::ppmNordic, 0, 0.5f);
    named.face.setMetersOnlyState (true, true);
    sheet.add (named, "meters only, hide all: name shown");
    context.write ("meters/sizes", sheet);
}

OXLO_GALLERY_PAGE ("meters/detail")
{
    // Large enough to check that each needle stands where it should and that
    // no printed text touches another.
    GallerySheet sheet ("Each meter type at GUI size 5, needle at the middle reading, drawn 1.5 x", 2);
    // Pairs of meter type and RMS offset. Offsets 3 and 4 are K-14 and K-20 in rmsNames.
    const std::pair<int, int> meters[] = { { MeterType::vu, 0 },     { MeterType::ppmDin, 0 }, { MeterType::ppmBbc, 0 },
                                           { MeterType::ppmEbu, 0 }, { MeterType::ppmNordic, 0 }, { MeterType::rms, 0 },
                                           { MeterType::rms, 3 },    { MeterType::rms, 4 } };
    for (auto [type, offset] : meters)
    {
        const auto reading = readingsFor (type, offset)[1];
        MeterPreview meter (EditorTables::guiScaleFor (5), 5, false, type, offset, reading.value);
        sheet.add (meter, juce::String (typeNames[type]) + (type == MeterType::rms ? juce::String (" ") + rmsNames[offset] : "")
                              + " " + reading.name + " " + juce::String (reading.value, 3), 1.5f);
    }
    context.write ("meters/detail", sheet);
}

OXLO_GALLERY_PAGE ("meters/rms-zones")
{
    GallerySheet sheet ("RMS at GUI size 3, creme: red threshold and comfort zone (R, Z) with no offset and K-20", 4);
    // Pairs of red threshold and comfort zone. Six cells in a four-column sheet take two rows for
    // each offset: four cells, then two.
    const std::pair<int, int> zones[] = { { -21, 0 }, { -21, 21 }, { -10, 12 }, { 0, 0 }, { 0, 12 }, { 4, 21 } };
    for (int offset : { 0, 4 })
    {
        for (auto [R, Z] : zones)
        {
            MeterPreview meter (EditorTables::guiScaleFor (3), 0, false, MeterType::rms, offset, 0.5f, R, Z);
            sheet.add (meter, juce::String (rmsNames[offset]) + " R " + juce::String (R) + " Z " + juce::String (Z));
        }
        sheet.newRow();
    }
    context.write ("meters/rms-zones", sheet);
}

OXLO_GALLERY_PAGE ("meters/needles")
{
    // Each skin's main needle alone, large, on its own face colour: the
    // picture must lie under the shape, both pointing from the pivot.
    GallerySheet sheet ("Main needles at GUI size 5, position 0.7: skins across, contrast off then on", 8);
    // Eight skins in eight columns give one row per contrast setting.
    for (bool contrast : { false, true })
    {
        for (int skin = 0; skin < 8; ++skin)
        {
            const auto row = meterColourRow (skin, contrast);
            VUneedleComponent needle;
            NeedleStyle::forSkin (skin, contrast).applyTo (needle);
            needle.setNeedleColour (row.first);
            const auto s = EditorTables::guiScaleFor (5);
            needle.setBoundsAndRebuild (0, 0, PixelScale::scaled (460, s), PixelScale::scaled (229, s));
            needle.setValue (0.7f);

            // The picture is half the needle's width. At width 460, for example, it is 230 wide
            // and the origin shifts left by 230, so only the right half lands in it.
            juce::Image picture (juce::Image::ARGB, needle.getWidth() / 2, needle.getHeight(), true);
            {
                juce::Graphics g (picture);
                g.fillAll (juce::Colour (row.third));
                g.setOrigin (-needle.getWidth() / 2, 0); // the right half: the needle leans right
                // The needle paints without a parent, and false means its alpha is honoured.
                needle.paintEntireComponent (g, false);
            }
            sheet.add (picture, Skin::names()[skin] + (contrast ? " C" : "") + " shape "
                                    + juce::String (needle.getShape()));
        }
        sheet.newRow();
    }
    context.write ("meters/needles", sheet);
}
