/*
 * Decodes the embedded font and picture data on demand and serves it through index-checked
 * lookups. Each typeface and picture table is a function-local static, built on its first call and
 * shared after that. ImageTable decodes all its cells at construction, and at() turns an
 * out-of-range index into one shared null image. Decoding goes through JUCE's image cache, so a
 * file reused across cells becomes one image. The colour tables are constants, except the shade
 * table, which is derived once from the face table.
 */
#include "gui/widgets/Resources.h"

#include "OxloArt.h"

namespace
{
    /** A face from an embedded outline typeface (see resources/): the
        same glyphs, advances, kerning and ascent on every system, not what
        each system's font engine makes of the font file. */
    juce::Typeface::Ptr makeTypeface (const char* data, int size)
    {
        // The stream reads the embedded bytes in place without copying them; it lives only within
        // this call.
        juce::MemoryInputStream in (data, (size_t) size, false);
        juce::Typeface::Ptr typeface = new juce::CustomTypeface (in);
        if (typeface->getName().isEmpty()) // an unreadable stream
            typeface = juce::Font().getTypefacePtr();
        return typeface;
    }

    EmbeddedFile file (const char* data, int size) { return { data, size }; }

    // A file with null data, such as none, yields a null image without touching the cache.
    juce::Image decode (const EmbeddedFile& f)
    {
        // The image cache keys its entries by the data pointer, so a file that
        // fills several entries is decoded once and shared.
        return f.data != nullptr ? juce::ImageCache::getFromMemory (f.data, f.size) : juce::Image();
    }

    // One static null image gives ImageTable::at something to return by reference for bad indices,
    // which a temporary could not provide.
    const juce::Image& noImage()
    {
        static const juce::Image none;
        return none;
    }

    template <size_t Rows, size_t Columns>
    struct ImageTable
    {
        std::array<std::array<juce::Image, Columns>, Rows> entries;

        // Every cell is decoded up front, null entries included, so the table is complete once its
        // owning static exists and at() only reads.
        explicit ImageTable (const std::array<std::array<EmbeddedFile, Columns>, Rows>& files)
        {
            for (size_t r = 0; r < Rows; ++r)
                for (size_t c = 0; c < Columns; ++c)
                    entries[r][c] = decode (files[r][c]);
        }

        const juce::Image& at (int row, int column) const
        {
            // Negative indices are tested before the size_t casts, so -1 never wraps to a large
            // index. On a 2 x 8 table, at (2, 0) and at (0, -1) both return the shared null image.
            if (row < 0 || column < 0 || (size_t) row >= Rows || (size_t) column >= Columns)
                return noImage();
            return entries[(size_t) row][(size_t) column];
        }
    };

    // The empty file has null data and size 0, so decode() turns it into a null image. It fills
    // every cell that has no picture.
    const EmbeddedFile none {};

    using SkinRow = std::array<EmbeddedFile, 8>;

    namespace art = OxloArt;

    // Meter overlays O0..O7 in the order of the table's pictures.
    const EmbeddedFile overlay[8] = {
        file (art::meterOverlay0_450x222_png, art::meterOverlay0_450x222_pngSize),
        file (art::meterOverlay1_450x222_png, art::meterOverlay1_450x222_pngSize),
        file (art::meterOverlay2_450x222_png, art::meterOverlay2_450x222_pngSize),
        file (art::meterOverlay3_450x222_png, art::meterOverlay3_450x222_pngSize),
        file (art::meterOverlay4_450x222_png, art::meterOverlay4_450x222_pngSize),
        file (art::meterOverlay5_450x222_png, art::meterOverlay5_450x222_pngSize),
        file (art::meterOverlay6_450x222_png, art::meterOverlay6_450x222_pngSize),
        file (art::meterOverlay7_450x222_png, art::meterOverlay7_450x222_pngSize),
    };

    // Files used in several tables are named once here. Because the cache keys on the data
    // pointer, comboNarrow0 and comboNarrow1 each serve both the combo and the glass tables with
    // one image.
    const EmbeddedFile comboNarrow0 = file (art::comboNarrow0_110x62_png, art::comboNarrow0_110x62_pngSize);
    const EmbeddedFile comboNarrow1 = file (art::comboNarrow1_110x62_png, art::comboNarrow1_110x62_pngSize);
    const EmbeddedFile comboWide0 = file (art::comboWide0_300x56_png, art::comboWide0_300x56_pngSize);
    const EmbeddedFile comboWide1 = file (art::comboWide1_300x56_png, art::comboWide1_300x56_pngSize);
    const EmbeddedFile squareOff0 = file (art::glassSquareOff0_110x110_png, art::glassSquareOff0_110x110_pngSize);
    const EmbeddedFile squareOff1 = file (art::glassSquareOff1_110x110_png, art::glassSquareOff1_110x110_pngSize);
    const EmbeddedFile smallOff = file (art::glassSmallOff_40x40_png, art::glassSmallOff_40x40_pngSize);
    const EmbeddedFile knobBody0 = file (art::knobBody0_125x18000_png, art::knobBody0_125x18000_pngSize);
    const EmbeddedFile knobBody1 = file (art::knobBody1_125x18000_png, art::knobBody1_125x18000_pngSize);
}

//==============================================================================
const juce::Typeface::Ptr& uiTypeface()
{
    // The static is initialised once, on the first call, even if several threads call at the same
    // time. Every later call returns the same pointer.
    static const auto typeface = makeTypeface (OxloArt::fontUi_typeface, OxloArt::fontUi_typefaceSize);
    return typeface;
}

const juce::Typeface::Ptr& labelTypeface()
{
    static const auto typeface = makeTypeface (OxloArt::fontLabel_typeface, OxloArt::fontLabel_typefaceSize);
    return typeface;
}

const juce::Typeface::Ptr& scriptTypeface()
{
    static const auto typeface = makeTypeface (OxloArt::fontScript_typeface, OxloArt::fontScript_typefaceSize);
    return typeface;
}

//==============================================================================
// Skins 0 "creme", 1 "blue", 2 "woody", 3 "neon", 4 "brown", 5 "beige",
// 6 "green", 7 "sky"; contrast off in the first eight entries, on in the last.
const MeterColourTable meterInkColours {
    0xFF3A3A34, 0xFF2C2C2C, 0xFFC4AA5B, 0xFF1A96E3, 0xFFE8E3CF, 0xFF212E2E, 0xFF212E2E, 0xFF212E2E,
    0xFFD6D3C2, 0xFFEDE9DB, 0xFF1E1A0F, 0xFF3D2F23, 0xFF1A1514, 0xFFEBDFBA, 0xFFCABD8B, 0xFFDBE1E2
};

const MeterColourTable meterZoneColours {
    0xFFE62F25, 0xFFBF001D, 0xFFAF3A00, 0xFFED2306, 0xFFF52900, 0xFFF60000, 0xFFF60000, 0xFFF60000,
    0xFFF06321, 0xFFB8001C, 0xFFC0251F, 0xFF273845, 0xFFC31A00, 0xFFF60000, 0xFFF60000, 0xFFF60000
};

const MeterColourTable meterFaceColours {
    0xFFE3E0D1, 0xFFCFD9A9, 0xFFC17017, 0xFF000000, 0xFF0C0C06, 0xFFEEE2C1, 0xFFD4C89D, 0xFFE2E7E8,
    0xFF3C3B34, 0xFF101215, 0xFFD0BA7C, 0xFF81C0F0, 0xFFE7DAB5, 0xFF3D3C34, 0xFF1C2014, 0xFF1C232A
};

// Derived on first call from meterFaceColours, so every row except row 2 keeps the face colour as
// its shade.
const MeterColourTable& meterFaceShadeColours()
{
    static const MeterColourTable table = [] {
        auto t = meterFaceColours;
        // Only the woody face without contrast has a shade: its face colour
        // darkened (channels times 1/9, truncated).
        t[2] = juce::Colour (meterFaceColours[2]).darker (8.0f).getARGB();
        return t;
    }();
    return table;
}

// Example: skin 2 with contrast gives row 10. Skin 9 without contrast falls back to skin 0 and
// gives row 0.
MeterColourRow meterColourRow (int skin, bool contrast)
{
    if (skin < 0 || skin > 7)
        skin = 0;
    const auto row = (size_t) (skin + (contrast ? 8 : 0));
    return { meterInkColours[row], meterZoneColours[row], meterFaceColours[row], meterFaceShadeColours()[row] };
}

//==============================================================================
const juce::Image& loadImageGrid8 (int row, int column)
{
    // Contrast swaps the creme and brown pictures: each suits the other's
    // inverted face.
    static const ImageTable<2, 8> table ({ { { overlay[0], overlay[1], overlay[2], overlay[3], overlay[4], none, none, none },
                                             { overlay[4], overlay[5], overlay[6], overlay[7], overlay[0], none, none, none } } });
    // Example: row 1, column 0 gives overlay 4, and row 1, column 4 gives overlay 0. Columns 5 to
    // 7 and any row above 1 give the null image.
    return table.at (row, column);
}

const juce::Image& loadComboImages (int skin)
{
    // Skins 1 to 3 all name comboNarrow1, so they share one image.
    static const ImageTable<1, 8> table ({ SkinRow { comboNarrow0, comboNarrow1, comboNarrow1, comboNarrow1, none, none, none, none } });
    return table.at (0, skin);
}

const juce::Image& loadComboImagesWide (int skin)
{
    static const ImageTable<1, 8> table ({ SkinRow { comboWide0, comboWide1, comboWide1, comboWide1, none, none, none, none } });
    return table.at (0, skin);
}

const juce::Image& loadGlassImages (int skin, int shape)
{
    // The oblong off picture is the skin's combo picture; the small round one
    // is shared by all picture skins.
    static const ImageTable<8, 3> table ({ { { squareOff0, smallOff, comboNarrow0 },
                                             { squareOff1, smallOff, comboNarrow1 },
                                             { squareOff1, smallOff, comboNarrow1 },
                                             { squareOff1, smallOff, comboNarrow1 },
                                             { none, none, none },
                                             { none, none, none },
                                             { none, none, none },
                                             { none, none, none } } });
    // Shape 3 lies outside this three-column table and gives the null image through at().
    return table.at (skin, shape);
}

const juce::Image& loadGlassImagesAlt (int skin, int shape)
{
    // The fourth column is always none, so shape 3 reads a real null cell here. Each of skins 0 to
    // 3 has its own set of on pictures.
    static const ImageTable<8, 4> table ({ {
        { file (art::glassSquareOn0_110x110_png, art::glassSquareOn0_110x110_pngSize), file (art::glassSmallOn0_40x40_png, art::glassSmallOn0_40x40_pngSize),
          file (art::glassOblongOn0_110x62_png, art::glassOblongOn0_110x62_pngSize), none },
        { file (art::glassSquareOn1_110x110_png, art::glassSquareOn1_110x110_pngSize), file (art::glassSmallOn1_40x40_png, art::glassSmallOn1_40x40_pngSize),
          file (art::glassOblongOn1_110x62_png, art::glassOblongOn1_110x62_pngSize), none },
        { file (art::glassSquareOn2_110x110_png, art::glassSquareOn2_110x110_pngSize), file (art::glassSmallOn2_40x40_png, art::glassSmallOn2_40x40_pngSize),
          file (art::glassOblongOn2_110x62_png, art::glassOblongOn2_110x62_pngSize), none },
        { file (art::glassSquareOn3_110x110_png, art::glassSquareOn3_110x110_pngSize), file (art::glassSmallOn3_40x40_png, art::glassSmallOn3_40x40_pngSize),
          file (art::glassOblongOn3_110x62_png, art::glassOblongOn3_110x62_pngSize), none },
        { none, none, none, none },
        { none, none, none, none },
        { none, none, none, none },
        { none, none, none, none },
    } });
    return table.at (skin, shape);
}

const juce::Image& loadSkinImage (int skin)
{
    static const ImageTable<1, 8> table ({ SkinRow { none, file (art::knobFace1_125x125_png, art::knobFace1_125x125_pngSize),
                                               file (art::knobFace2_125x125_png, art::knobFace2_125x125_pngSize),
                                               file (art::knobFace3_125x125_png, art::knobFace3_125x125_pngSize), none, none, none, none } });
    return table.at (0, skin);
}

const juce::Image& loadKnobBodyFilmstrips (int skin)
{
    static const ImageTable<1, 8> table ({ SkinRow { knobBody0, knobBody1, knobBody1, knobBody1, none, none, none, none } });
    return table.at (0, skin);
}

const juce::Image& loadKnobTopFilmstrips (int skin)
{
    // Skin 0 has a body filmstrip but no top layer; skins 1 to 3 each have their own.
    static const ImageTable<1, 8> table ({ SkinRow { none, file (art::knobTop1_125x18000_png, art::knobTop1_125x18000_pngSize),
                                               file (art::knobTop2_125x18000_png, art::knobTop2_125x18000_pngSize),
                                               file (art::knobTop3_125x18000_png, art::knobTop3_125x18000_pngSize), none, none, none, none } });
    return table.at (0, skin);
}

const juce::Image& loadReadoutImages (int row, int layer)
{
    // Both rows list the layers as base, peak, glow and clip, matching layer 0 to 3.
    static const ImageTable<2, 4> table ({ {
        { file (art::led0Base_75x75_png, art::led0Base_75x75_pngSize), file (art::led0Peak_75x75_png, art::led0Peak_75x75_pngSize),
          file (art::led0Glow_75x75_png, art::led0Glow_75x75_pngSize), file (art::led0Clip_75x75_png, art::led0Clip_75x75_pngSize) },
        { file (art::led1Base_75x75_png, art::led1Base_75x75_pngSize), file (art::led1Peak_75x75_png, art::led1Peak_75x75_pngSize),
          file (art::led1Glow_75x75_png, art::led1Glow_75x75_pngSize), file (art::led1Clip_75x75_png, art::led1Clip_75x75_pngSize) },
    } });
    return table.at (row, layer);
}

const juce::Image& loadShineImage()
{
    static const juce::Image shine = decode (file (art::shine_50x50_png, art::shine_50x50_pngSize));
    return shine;
}

//==============================================================================
EmbeddedFile needlePicture (int index)
{
    // Only indices 1 to 3 have a needle. Any other index, 0 included, returns an empty file.
    switch (index)
    {
        case 1: return file (art::needle1_32x320_png, art::needle1_32x320_pngSize);
        case 2: return file (art::needle2_32x320_png, art::needle2_32x320_pngSize);
        case 3: return file (art::needle3_32x320_png, art::needle3_32x320_pngSize);
        default: return {};
    }
}

// Both arrays are built on the first call. The skin is range-checked before indexing, so skins 4
// to 7 and negative skins get an empty file.
EmbeddedFile backgroundPicture (int skin, bool twoMeters)
{
    static const EmbeddedFile dual[4] = {
        file (art::backgroundDual0_918x653_png, art::backgroundDual0_918x653_pngSize),
        file (art::backgroundDual1_918x652_png, art::backgroundDual1_918x652_pngSize),
        file (art::backgroundDual2_918x652_png, art::backgroundDual2_918x652_pngSize),
        file (art::backgroundDual3_918x652_png, art::backgroundDual3_918x652_pngSize),
    };
    static const EmbeddedFile single[4] = {
        file (art::backgroundSingle0_477x619_png, art::backgroundSingle0_477x619_pngSize),
        file (art::backgroundSingle1_477x619_png, art::backgroundSingle1_477x619_pngSize),
        file (art::backgroundSingle2_477x619_png, art::backgroundSingle2_477x619_pngSize),
        file (art::backgroundSingle3_477x619_png, art::backgroundSingle3_477x619_pngSize),
    };
    if (skin < 0 || skin > 3)
        return {};
    return twoMeters ? dual[skin] : single[skin];
}

EmbeddedFile metersOnlyStripPicture (int skin)
{
    switch (skin)
    {
        case 0: return file (art::metersOnlyStrip0_918x12_png, art::metersOnlyStrip0_918x12_pngSize);
        case 1: return file (art::metersOnlyStrip1_918x12_png, art::metersOnlyStrip1_918x12_pngSize);
        case 2: return file (art::metersOnlyStrip2_918x11_png, art::metersOnlyStrip2_918x11_pngSize);
        case 3: return file (art::metersOnlyStrip3_918x11_png, art::metersOnlyStrip3_918x11_pngSize);
        default: return {};
    }
}

// These return the pointer and size without decoding; the caller decodes and keeps the image.
EmbeddedFile knobCapPicture() { return file (art::knobCap_220x220_png, art::knobCap_220x220_pngSize); }
EmbeddedFile panelSeparatorPicture() { return file (art::panelSeparator_11x232_png, art::panelSeparator_11x232_pngSize); }
EmbeddedFile surfaceTexturePicture() { return file (art::surfaceTexture_600x600_jpg, art::surfaceTexture_600x600_jpgSize); }
