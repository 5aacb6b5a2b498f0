/*
 * Checks the image and colour tables of the widget resources. It covers colour rows and shade
 * tables, which accessor entries are empty or shared, empty images for out-of-range indices, and
 * that decoded pictures survive a cache release. It also checks the embedded picture files: their
 * names, encodings and transparent regions. Shared or kept pictures are compared by the address of
 * their pixel data, which `pixels` reads. The transparency checks sample alpha through `alphaAt`,
 * after scaling the editor's base-pixel geometry to each picture's real size.
 */
#include "gui/widgets/Resources.h"

#include "OxloArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace
{
    // A null image gives nullptr, so every empty entry maps to the same value; two accessors that
    // return one decoded image give the same address.
    const void* pixels (const juce::Image& image)
    {
        return image.isNull() ? nullptr : image.getPixelData();
    }

    /** Every accessor entry, including the empty ones, in a fixed order. */
    std::vector<const juce::Image*> everyEntry()
    {
        // The list has 2×8 grid entries, 8 skins × (5 + 3 + 4) per-skin entries, 2×4 read-out
        // layers and the shine picture, 121 pointers in all. The order is the same on every call,
        // so two runs can be compared element by element.
        std::vector<const juce::Image*> all;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 8; ++column)
                all.push_back (&loadImageGrid8 (row, column));
        for (int skin = 0; skin < 8; ++skin)
        {
            all.push_back (&loadComboImages (skin));
            all.push_back (&loadComboImagesWide (skin));
            all.push_back (&loadSkinImage (skin));
            all.push_back (&loadKnobBodyFilmstrips (skin));
            all.push_back (&loadKnobTopFilmstrips (skin));
            for (int shape = 0; shape < 3; ++shape)
                all.push_back (&loadGlassImages (skin, shape));
            for (int shape = 0; shape < 4; ++shape)
                all.push_back (&loadGlassImagesAlt (skin, shape));
        }
        for (int row = 0; row < 2; ++row)
            for (int layer = 0; layer < 4; ++layer)
                all.push_back (&loadReadoutImages (row, layer));
        all.push_back (&loadShineImage());
        return all;
    }

    // One embedded resource. `data` points into the resource table and is not owned here; `size`
    // is its byte count.
    struct NamedFile
    {
        juce::String name;
        const char* data;
        int size;
    };

    std::vector<NamedFile> embeddedPictures()
    {
        std::vector<NamedFile> files;
        for (int i = 0; i < OxloArt::namedResourceListSize; ++i)
        {
            const juce::String name (OxloArt::originalFilenames[i]);
            // The resource list also holds files that are not pictures; only names ending in .png
            // or .jpg are kept.
            if (! name.endsWith (".png") && ! name.endsWith (".jpg"))
                continue;
            int size = 0;
            // `getNamedResource` writes the byte count into `size` through its reference argument.
            const auto* data = OxloArt::getNamedResource (OxloArt::namedResourceList[i], size);
            files.push_back ({ name, data, size });
        }
        return files;
    }

    juce::Image decodeFile (const EmbeddedFile& f)
    {
        return juce::ImageCache::getFromMemory (f.data, f.size);
    }

    int alphaAt (const juce::Image& image, float x, float y)
    {
        // Coordinates are truncated to int and clamped to the image, so a scaled sample that lands
        // just past an edge reads the border pixel rather than failing.
        return image.getPixelAt (juce::jlimit (0, image.getWidth() - 1, (int) x), juce::jlimit (0, image.getHeight() - 1, (int) y)).getAlpha();
    }
}

TEST (MeterColours, ShadeTableDiffersFromTheFaceTableOnlyForWoody)
{
    const auto& shade = meterFaceShadeColours();
    for (size_t i = 0; i < 16; ++i)
    {
        // Entry 2 is the only one where the shade table holds a value of its own; all 15 other
        // entries must equal the face table.
        if (i == 2)
        {
            EXPECT_EQ (meterFaceColours[i], 0xFFC17017u);
            EXPECT_EQ (shade[i], 0xFF150C02u);
        }
        else
        {
            EXPECT_EQ (shade[i], meterFaceColours[i]) << "entry " << i;
        }
    }
}

TEST (MeterColours, RowsPickSkinAndContrast)
{
    // The arguments are the skin index and the contrast flag. With contrast on for skin 3, the
    // third and fourth colours are equal.
    const auto neonContrast = meterColourRow (3, true);
    EXPECT_EQ (neonContrast.first, 0xFF3D2F23u);
    EXPECT_EQ (neonContrast.second, 0xFF273845u);
    EXPECT_EQ (neonContrast.third, 0xFF81C0F0u);
    EXPECT_EQ (neonContrast.fourth, 0xFF81C0F0u);
    // Skin 2 without contrast ends in the same value as shade-table entry 2 checked above.
    EXPECT_EQ (meterColourRow (2, false).fourth, 0xFF150C02u);

    // Indices below 0 or past 7 fall back to the row of skin 0 instead of reading outside the
    // table.
    for (int outside : { -1, 8, 1000 })
        EXPECT_EQ (meterColourRow (outside, false).first, meterColourRow (0, false).first);
}

TEST (ImageTables, EmptyEntriesWhereSkinsHaveNoPicture)
{
    // Grid columns 5 to 7 hold nothing in either row.
    for (int row = 0; row < 2; ++row)
        for (int column = 5; column < 8; ++column)
            EXPECT_TRUE (loadImageGrid8 (row, column).isNull()) << row << ", " << column;

    for (int skin = 4; skin < 8; ++skin)
    {
        EXPECT_TRUE (loadComboImages (skin).isNull());
        EXPECT_TRUE (loadComboImagesWide (skin).isNull());
        EXPECT_TRUE (loadSkinImage (skin).isNull());
        EXPECT_TRUE (loadKnobBodyFilmstrips (skin).isNull());
        EXPECT_TRUE (loadKnobTopFilmstrips (skin).isNull());
        for (int shape = 0; shape < 3; ++shape)
            EXPECT_TRUE (loadGlassImages (skin, shape).isNull());
        for (int shape = 0; shape < 4; ++shape)
            EXPECT_TRUE (loadGlassImagesAlt (skin, shape).isNull());
    }

    // Alternative glass shape 3 is empty for every skin that has pictures. Skin 0 also has no skin
    // image and no knob top strip.
    for (int skin = 0; skin < 4; ++skin)
        EXPECT_TRUE (loadGlassImagesAlt (skin, 3).isNull());
    EXPECT_TRUE (loadSkinImage (0).isNull());
    EXPECT_TRUE (loadKnobTopFilmstrips (0).isNull());
    EXPECT_FALSE (loadImageGrid8 (0, 4).isNull()); // skin 4 has an overlay
}

TEST (ImageTables, SharedPicturesAreOneImage)
{
    // The two grid rows share two pictures crosswise: (1, 0) is (0, 4), and (1, 4) is (0, 0).
    EXPECT_EQ (pixels (loadImageGrid8 (1, 0)), pixels (loadImageGrid8 (0, 4)));
    EXPECT_EQ (pixels (loadImageGrid8 (1, 4)), pixels (loadImageGrid8 (0, 0)));

    for (int skin = 0; skin < 4; ++skin)
    {
        // Glass shape 2 is each skin's combo picture, and glass shape 1 is a single picture shared
        // by skins 0 to 3.
        EXPECT_EQ (pixels (loadGlassImages (skin, 2)), pixels (loadComboImages (skin))) << "skin " << skin;
        EXPECT_EQ (pixels (loadGlassImages (skin, 1)), pixels (loadGlassImages (0, 1))) << "skin " << skin;
    }
    for (int skin = 2; skin < 4; ++skin)
    {
        // Skins 2 and 3 reuse skin 1's combo, wide combo, glass shape 0 and knob body pictures.
        EXPECT_EQ (pixels (loadComboImages (skin)), pixels (loadComboImages (1)));
        EXPECT_EQ (pixels (loadComboImagesWide (skin)), pixels (loadComboImagesWide (1)));
        EXPECT_EQ (pixels (loadGlassImages (skin, 0)), pixels (loadGlassImages (1, 0)));
        EXPECT_EQ (pixels (loadKnobBodyFilmstrips (skin)), pixels (loadKnobBodyFilmstrips (1)));
    }

    // Everything else is a picture of its own.
    std::set<const void*> distinct;
    // Row 0 columns 0 to 4 and row 1 columns 1 to 3 give 8 addresses. Row 1 columns 0 and 4 are
    // left out because they repeat row 0.
    for (int column = 0; column < 5; ++column)
        distinct.insert (pixels (loadImageGrid8 (0, column)));
    for (int column = 1; column < 4; ++column)
        distinct.insert (pixels (loadImageGrid8 (1, column)));
    EXPECT_EQ (distinct.size(), 8u);

    distinct.clear();
    for (int skin = 0; skin < 4; ++skin)
        for (int shape = 0; shape < 3; ++shape)
            distinct.insert (pixels (loadGlassImagesAlt (skin, shape)));
    // 4 skins × 3 alternative shapes, with no picture shared.
    EXPECT_EQ (distinct.size(), 12u);

    distinct.clear();
    for (int row = 0; row < 2; ++row)
        for (int layer = 0; layer < 4; ++layer)
            distinct.insert (pixels (loadReadoutImages (row, layer)));
    EXPECT_EQ (distinct.size(), 8u);
}

TEST (ImageTables, OutOfRangeIndicesGiveAnEmptyImage)
{
    // Each accessor is tried just past both ends of each index it takes; none may return a decoded
    // picture.
    const std::vector<std::function<const juce::Image&()>> calls {
        [] () -> const juce::Image& { return loadImageGrid8 (-1, 0); },
        [] () -> const juce::Image& { return loadImageGrid8 (2, 0); },
        [] () -> const juce::Image& { return loadImageGrid8 (0, 8); },
        [] () -> const juce::Image& { return loadComboImages (-1); },
        [] () -> const juce::Image& { return loadComboImagesWide (8); },
        [] () -> const juce::Image& { return loadGlassImages (0, 3); },
        [] () -> const juce::Image& { return loadGlassImages (8, 0); },
        [] () -> const juce::Image& { return loadGlassImagesAlt (0, 4); },
        [] () -> const juce::Image& { return loadGlassImagesAlt (-3, 1); },
        [] () -> const juce::Image& { return loadSkinImage (100); },
        [] () -> const juce::Image& { return loadKnobBodyFilmstrips (-1); },
        [] () -> const juce::Image& { return loadKnobTopFilmstrips (8); },
        [] () -> const juce::Image& { return loadReadoutImages (2, 0); },
        [] () -> const juce::Image& { return loadReadoutImages (0, 4); },
    };
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_TRUE (calls[i]().isNull()) << "call " << i;

    // The picture lookups return a record whose `data` is nullptr when there is no file for the
    // arguments.
    EXPECT_EQ (needlePicture (0).data, nullptr);
    EXPECT_EQ (needlePicture (4).data, nullptr);
    EXPECT_EQ (backgroundPicture (4, true).data, nullptr);
    EXPECT_EQ (metersOnlyStripPicture (-1).data, nullptr);
}

TEST (ImageTables, ASecondEditorDecodesNothing)
{
    std::vector<const void*> first;
    // The first pass decodes every entry and records where each one's pixels live.
    for (const auto* image : everyEntry())
        first.push_back (pixels (*image));

    // Even with the image cache emptied, the tables keep what they decoded.
    juce::ImageCache::releaseUnusedImages();

    std::vector<const void*> second;
    for (const auto* image : everyEntry())
        second.push_back (pixels (*image));
    // The same addresses after the cache release show the tables still hold their images, so
    // another editor reads them without decoding again.
    EXPECT_EQ (first, second);
}

TEST (EmbeddedPictures, SizesAndStorageMatchTheirNames)
{
    const auto files = embeddedPictures();
    // 62 picture files: 61 PNG and 1 JPEG, counted again at the end.
    ASSERT_EQ (files.size(), 62u);

    int png = 0, jpeg = 0;
    for (const auto& f : files)
    {
        SCOPED_TRACE (f.name.toStdString());
        // Names end in _<width>x<height>.<extension>.
        const auto size = f.name.fromLastOccurrenceOf ("_", false, false).upToFirstOccurrenceOf (".", false, false);
        const auto image = juce::ImageCache::getFromMemory (f.data, f.size);
        ASSERT_FALSE (image.isNull());
        EXPECT_EQ (image.getWidth(), size.upToFirstOccurrenceOf ("x", false, false).getIntValue());
        EXPECT_EQ (image.getHeight(), size.fromFirstOccurrenceOf ("x", false, false).getIntValue());

        const auto* bytes = reinterpret_cast<const juce::uint8*> (f.data);
        if (f.name.endsWith (".jpg"))
        {
            ++jpeg;
            // A JPEG file starts with the bytes 0xFF 0xD8.
            EXPECT_TRUE (bytes[0] == 0xff && bytes[1] == 0xd8);
            continue;
        }
        ++png;
        // PNG colour type: 3 indexed (with a transparency chunk), 6 RGBA, 2 RGB.
        const int colourType = bytes[25];
        if (f.name.startsWith ("shine") || f.name.startsWith ("needle"))
            EXPECT_EQ (colourType, 6);
        else if (f.name.startsWith ("metersOnlyStrip"))
            EXPECT_EQ (colourType, 2);
        else
        {
            EXPECT_EQ (colourType, 3);
            const char chunk[] = "tRNS";
            // Indexed pictures need a tRNS chunk to carry transparency; the whole file is searched
            // for the chunk name.
            EXPECT_NE (std::search (f.data, f.data + f.size, chunk, chunk + 4), f.data + f.size);
        }
    }
    EXPECT_EQ (png, 61);
    EXPECT_EQ (jpeg, 1);
}

TEST (EmbeddedPictures, KnobFramesDoNotBleedIntoEachOther)
{
    // A knob drawn at another size resamples its frame; a frame touching its
    // neighbours would show a seam of the next position.
    std::vector<const juce::Image*> strips { &loadKnobBodyFilmstrips (0), &loadKnobBodyFilmstrips (1) };
    // Skin 0 has no knob top strip, so only skins 1 to 3 add one.
    for (int skin = 1; skin < 4; ++skin)
        strips.push_back (&loadKnobTopFilmstrips (skin));

    // Each strip holds 144 frames, each 125 pixels tall, stacked vertically (18000 rows). Every
    // fourth column of each frame's first row (frame × 125) and last row (frame × 125 + 124) must
    // be fully transparent.
    for (const auto* strip : strips)
        for (int frame = 0; frame < 144; ++frame)
            for (int x = 0; x < 125; x += 4)
            {
                ASSERT_EQ (strip->getPixelAt (x, frame * 125).getAlpha(), 0) << "frame " << frame;
                ASSERT_EQ (strip->getPixelAt (x, frame * 125 + 124).getAlpha(), 0) << "frame " << frame;
            }
}

TEST (EmbeddedPictures, MeterWindowsAreClearWhereTheMetersLie)
{
    // Base-pixel geometry of the editor: the background's window into meter
    // m runs from (52 + 625 m, 129) to (635 + 625 m, 412) with two meters and
    // (52, 129) to (630, 412) with one; the background is stretched over
    // 1312 x 933 or 682 x 886. The overlay covers (52, 128, 584, 287); the
    // needles, scale, LED, read-outs and face buttons lie inside
    // (66, 144) - (613, 398).
    for (int skin = 0; skin < 4; ++skin)
        for (bool dual : { true, false })
        {
            SCOPED_TRACE ("skin " + std::to_string (skin) + (dual ? " dual" : " single"));
            const auto picture = decodeFile (backgroundPicture (skin, dual));
            // The picture's own size over the base size gives the scale from base pixels to
            // picture pixels, one for each axis.
            const float sx = (float) picture.getWidth() / (dual ? 1312.0f : 682.0f);
            const float sy = (float) picture.getHeight() / (dual ? 933.0f : 886.0f);
            const float right = dual ? 635.0f : 630.0f;

            for (int m = 0; m < (dual ? 2 : 1); ++m)
            {
                const float left = 52.0f + 625.0f * (float) m, shift = 625.0f * (float) m;
                // The window's inside is sampled every 7 base pixels, starting 1.5 pixels in from
                // each edge, so anti-aliased edges are not tested.
                for (float x = left + 1.5f; x < right + shift - 1.5f; x += 7.0f)
                    for (float y = 130.5f; y < 411.0f; y += 7.0f)
                        ASSERT_EQ (alphaAt (picture, x * sx, y * sy), 0) << x << ", " << y;

                // The bezel around the window is solid.
                for (float x = left - 12.0f; x < right + shift + 12.0f; x += 9.0f)
                {
                    // The bezel is sampled 12 base pixels past each side, on rows 115 and 422,
                    // just outside the window's top and bottom.
                    EXPECT_EQ (alphaAt (picture, x * sx, 115.0f * sy), 255) << x;
                    EXPECT_EQ (alphaAt (picture, x * sx, 422.0f * sy), 255) << x;
                }
            }
        }

    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 5; ++column)
        {
            const auto& overlay = loadImageGrid8 (row, column);
            // The overlay picture is 222 rows for the 287 base rows it covers. Its width is 450
            // pixels whether the box is 584 (two meters) or 578 (one meter) base pixels wide, so
            // both mappings are checked.
            const float sy = 222.0f / 287.0f;
            for (float boxWidth : { 584.0f, 578.0f }) // two meters, one meter
            {
                const float sx = 450.0f / boxWidth;
                for (float x = 66.0f; x <= 613.0f; x += 3.0f)
                    for (float y = 144.0f; y <= 398.0f; y += 3.0f)
                        ASSERT_EQ (alphaAt (overlay, (x - 52.0f) * sx, (y - 128.0f) * sy), 0) << row << ", " << column << " at " << x << ", " << y;
            }
            // ...and it does shade the face along the window's top edge.
            EXPECT_GT (alphaAt (overlay, 225.0f, 1.5f), 64);
        }
}

TEST (EmbeddedPictures, ShineHasARealAlphaChannel)
{
    // The test uses the table's image, which is decoded once and kept.
    const auto& shine = loadShineImage();
    ASSERT_TRUE (shine.hasAlphaChannel());
    std::set<int> alphas;
    for (int y = 0; y < shine.getHeight(); ++y)
        alphas.insert (shine.getPixelAt (25, y).getAlpha());
    EXPECT_GT (alphas.size(), 10u); // a gradient, not a cut-out
}
