/*
 * Encodes a picture as bytes in one of four storage kinds, and for the palette kind quantises the
 * picture and writes the PNG itself. encodePalettePng counts each distinct unpremultiplied colour.
 * When there are more colours than the palette holds, buildPalette splits boxes of colours by
 * median cut (measure picks the box and the axis) and then refines the result with k-means under
 * the weighted distance. Each colour is then matched to its nearest palette entry, and the table
 * is ordered with the transparent entry first and the rest by rising alpha. writeChunk writes the
 * IHDR, PLTE, tRNS, IDAT and IEND chunks; its CRC reads the table that makeCrcTable fills on the
 * first call.
 */
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace artgen
{
    namespace
    {
        // Colours are compared premultiplied, so that the colour of a nearly
        // transparent pixel weighs as little as it shows. Green carries most
        // of the perceived brightness.
        constexpr std::array<float, 4> channelWeight { 1.0f, 1.3f, 0.7f, 1.2f };

        // One distinct visible colour of the picture, with count the number of pixels that have
        // it.
        struct Entry
        {
            std::array<float, 4> v; // premultiplied r, g, b and alpha, 0..255
            juce::uint32 key;       // unpremultiplied RGBA packed
            float count;
        };

        // A half-open range [begin, end) of entries that median cut treats as one cluster; measure
        // sets error to its weighted spread and axis to the channel to split it along.
        struct Box
        {
            int begin, end;
            float error;
            int axis;
        };

        // Weighted squared distance in premultiplied RGBA, with no square root because it is only
        // compared: a difference of 10 in green alone gives 1.3 * 100 = 130.
        float distance (const std::array<float, 4>& a, const std::array<float, 4>& b) noexcept
        {
            float d = 0.0f;
            for (int c = 0; c < 4; ++c)
            {
                const auto x = a[(size_t) c] - b[(size_t) c];
                d += channelWeight[(size_t) c] * x * x;
            }
            return d;
        }

        // Sums each channel and its square over the box, weighted by pixel count, so that sumSq -
        // sum*sum/n is n times the variance: two single pixels at 0 and 10 give 100 - 100/2 = 50
        // before the channel weight. error adds the weighted values of all four channels, and axis
        // keeps the largest. The range must not be empty, since n would then be zero.
        void measure (std::vector<Entry>& entries, Box& box)
        {
            std::array<double, 4> sum {}, sumSq {};
            double n = 0.0;
            for (int i = box.begin; i < box.end; ++i)
            {
                const auto& e = entries[(size_t) i];
                for (int c = 0; c < 4; ++c)
                {
                    sum[(size_t) c] += e.v[(size_t) c] * e.count;
                    sumSq[(size_t) c] += (double) e.v[(size_t) c] * e.v[(size_t) c] * e.count;
                }
                n += e.count;
            }

            box.error = 0.0f;
            box.axis = 0;
            double best = -1.0;
            for (int c = 0; c < 4; ++c)
            {
                const auto var = (sumSq[(size_t) c] - sum[(size_t) c] * sum[(size_t) c] / n) * channelWeight[(size_t) c];
                box.error += (float) var;
                if (var > best)
                {
                    best = var;
                    box.axis = c;
                }
            }
            // A single colour cannot be split, so its error is set to zero and it is never picked
            // as the worst box.
            if (box.end - box.begin < 2)
                box.error = 0.0f;
        }

        // Count-weighted mean of entries [begin, end); jmax keeps an empty range from dividing by
        // zero, and such a range gives all zeros.
        std::array<float, 4> mean (const std::vector<Entry>& entries, int begin, int end)
        {
            std::array<double, 4> sum {};
            double n = 0.0;
            for (int i = begin; i < end; ++i)
            {
                for (int c = 0; c < 4; ++c)
                    sum[(size_t) c] += entries[(size_t) i].v[(size_t) c] * entries[(size_t) i].count;
                n += entries[(size_t) i].count;
            }
            std::array<float, 4> m {};
            for (int c = 0; c < 4; ++c)
                m[(size_t) c] = (float) (sum[(size_t) c] / juce::jmax (1.0, n));
            return m;
        }

        /** Median cut to a first palette, then a few rounds of k-means over
            the distinct colours. */
        std::vector<std::array<float, 4>> buildPalette (std::vector<Entry>& entries, int maxColours)
        {
            // Median cut starts with one box over every distinct colour and keeps splitting the
            // box with the largest error until there are maxColours boxes or no box has any spread
            // left.
            std::vector<Box> boxes { { 0, (int) entries.size(), 0.0f, 0 } };
            measure (entries, boxes.front());

            while ((int) boxes.size() < maxColours)
            {
                auto worst = std::max_element (boxes.begin(), boxes.end(),
                                               [] (const Box& a, const Box& b) { return a.error < b.error; });
                // Every remaining box is a single colour or has no spread, so the palette ends
                // with fewer than maxColours entries.
                if (worst->error <= 0.0f)
                    break;

                const auto axis = (size_t) worst->axis;
                // Sorting only this box's range along its widest axis leaves the ranges of the
                // other boxes valid, because they do not overlap it.
                std::sort (entries.begin() + worst->begin, entries.begin() + worst->end,
                           [axis] (const Entry& a, const Entry& b) { return a.v[axis] < b.v[axis]; });

                double total = 0.0;
                for (int i = worst->begin; i < worst->end; ++i)
                    total += entries[(size_t) i].count;

                // Splits where the running count first reaches half the box's pixels. The loop
                // stops before the last entry and split starts at begin + 1, so each half keeps at
                // least one entry: counts 5, 1, 1, 1 give a total of 8, run reaches 5 >= 4 at the
                // first entry, and the split falls after it.
                double run = 0.0;
                int split = worst->begin + 1;
                for (int i = worst->begin; i < worst->end - 1; ++i)
                {
                    run += entries[(size_t) i].count;
                    if (run >= total * 0.5)
                    {
                        split = i + 1;
                        break;
                    }
                }

                // The box shrinks in place to the lower half and the upper half is appended; worst
                // is used only before push_back, which may move the vector's storage.
                Box upper { split, worst->end, 0.0f, 0 };
                worst->end = split;
                measure (entries, *worst);
                measure (entries, upper);
                boxes.push_back (upper);
            }

            // Each box becomes one palette colour: the count-weighted mean of its entries.
            std::vector<std::array<float, 4>> palette;
            for (const auto& b : boxes)
                palette.push_back (mean (entries, b.begin, b.end));

            std::vector<int> nearest (entries.size(), 0);
            // Four k-means rounds. In each, every distinct colour goes to its nearest palette
            // colour, then every palette colour moves to the count-weighted mean of its members.
            // acc holds the four channel sums and, in slot 4, the count; an entry that gained no
            // members stays where it was.
            for (int round = 0; round < 4; ++round)
            {
                std::vector<std::array<double, 5>> acc (palette.size(), std::array<double, 5> {});
                for (size_t i = 0; i < entries.size(); ++i)
                {
                    float best = std::numeric_limits<float>::max();
                    int bestIndex = 0;
                    for (size_t p = 0; p < palette.size(); ++p)
                    {
                        const auto d = distance (entries[i].v, palette[p]);
                        if (d < best)
                        {
                            best = d;
                            bestIndex = (int) p;
                        }
                    }
                    nearest[i] = bestIndex;
                    auto& a = acc[(size_t) bestIndex];
                    for (int c = 0; c < 4; ++c)
                        a[(size_t) c] += entries[i].v[(size_t) c] * entries[i].count;
                    a[4] += entries[i].count;
                }

                for (size_t p = 0; p < palette.size(); ++p)
                    if (acc[p][4] > 0.0)
                        for (int c = 0; c < 4; ++c)
                            palette[p][(size_t) c] = (float) (acc[p][(size_t) c] / acc[p][4]);
            }

            return palette;
        }

        // Lookup table for the CRC-32 that PNG puts after every chunk; makeCrcTable must fill it
        // before crc is called.
        juce::uint32 crcTable[256];

        // Each entry is its byte value run through eight shifts with the reflected CRC-32
        // polynomial, the form PNG uses.
        void makeCrcTable()
        {
            for (juce::uint32 n = 0; n < 256; ++n)
            {
                auto c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
                crcTable[n] = c;
            }
        }

        // Table-driven CRC-32 that consumes one byte per step. The all-ones start and the caller's
        // final xor with all ones are the conditioning that PNG's CRC requires.
        juce::uint32 crc (const juce::uint8* data, size_t size, juce::uint32 start = 0xffffffffu)
        {
            auto c = start;
            for (size_t i = 0; i < size; ++i)
                c = crcTable[(c ^ data[i]) & 0xff] ^ (c >> 8);
            return c;
        }

        // Writes one PNG chunk: the body length as a big-endian 32-bit integer, the four-letter
        // type, the body, then the CRC of type and body together. Copying type and body into one
        // block lets a single crc call cover both; type must point to at least four characters.
        void writeChunk (juce::MemoryOutputStream& out, const char* type, const juce::MemoryBlock& body)
        {
            out.writeIntBigEndian ((int) body.getSize());
            juce::MemoryBlock typed (type, 4);
            typed.append (body.getData(), body.getSize());
            out.write (typed.getData(), typed.getSize());
            const auto c = crc ((const juce::uint8*) typed.getData(), typed.getSize()) ^ 0xffffffffu;
            out.writeIntBigEndian ((int) c);
        }
    }

    // Pixels with alpha 0 all share one palette entry, so their colour values are dropped; that
    // entry is written only when such pixels exist.
    juce::MemoryBlock encodePalettePng (const juce::Image& source)
    {
        // Fills the CRC table on the first call only; the language runs the initialiser of a local
        // static once, even when calls overlap.
        static const bool tableMade = (makeCrcTable(), true);
        juce::ignoreUnused (tableMade);

        // Converting to ARGB means the pixel reader always meets one format, whatever the source
        // used.
        const auto image = source.convertedToFormat (juce::Image::ARGB);
        const int w = image.getWidth(), h = image.getHeight();
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        // Unpremultiplied RGBA per pixel; every fully transparent pixel is 0.
        std::vector<juce::uint32> rgba ((size_t) (w * h));
        // Counts pixels per distinct visible colour. Fully transparent pixels stay out because
        // they all use one fixed entry.
        std::unordered_map<juce::uint32, float> histogram;
        bool anyTransparent = false;

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto c = pixels.getPixelColour (x, y);
                // Key 0 can only mean fully transparent, since every visible pixel has a nonzero
                // alpha in its low byte.
                juce::uint32 key = 0;
                if (c.getAlpha() == 0)
                    anyTransparent = true;
                else
                    key = ((juce::uint32) c.getRed() << 24) | ((juce::uint32) c.getGreen() << 16)
                          | ((juce::uint32) c.getBlue() << 8) | c.getAlpha();
                rgba[(size_t) (y * w + x)] = key;
                if (key != 0)
                    histogram[key] += 1.0f;
            }

        std::vector<Entry> entries;
        entries.reserve (histogram.size());
        for (const auto& [key, count] : histogram)
        {
            // Premultiplies the key's colour by alpha / 255 for quantising: red 200 at alpha 128
            // becomes 200 * 128 / 255, about 100.4.
            const float a = (float) (key & 0xff);
            const float k = a / 255.0f;
            entries.push_back ({ { (float) (key >> 24) * k, (float) ((key >> 16) & 0xff) * k,
                                   (float) ((key >> 8) & 0xff) * k, a },
                                 key, count });
        }

        // When there is transparency, one of the 256 slots is kept for the transparent entry,
        // leaving at most 255 for the colours.
        const int maxColours = anyTransparent ? 255 : 256;
        std::vector<std::array<float, 4>> palette;
        std::unordered_map<juce::uint32, int> index;
        index.reserve (entries.size() + 1);

        // Few enough colours: each one gets its own entry and nothing is quantised.
        if ((int) entries.size() <= maxColours)
        {
            for (const auto& e : entries)
            {
                index[e.key] = (int) palette.size();
                palette.push_back (e.v);
            }
        }
        else
        {
            palette = buildPalette (entries, maxColours);
            // buildPalette's last round moved the centres after assigning colours to them, so
            // every colour is matched again to its nearest final centre.
            for (const auto& e : entries)
            {
                float best = std::numeric_limits<float>::max();
                int bestIndex = 0;
                for (size_t p = 0; p < palette.size(); ++p)
                {
                    const auto d = distance (e.v, palette[p]);
                    if (d < best)
                    {
                        best = d;
                        bestIndex = (int) p;
                    }
                }
                index[e.key] = bestIndex;
            }
        }

        // Final table: the transparent entry first, then the translucent
        // ones, so the transparency chunk stays short.
        struct Out
        {
            juce::uint8 r, g, b, a;
        };
        std::vector<Out> table;
        // remap turns a palette index into that entry's place in the written table, which is
        // reordered below.
        std::vector<int> remap (palette.size(), 0);
        if (anyTransparent)
            table.push_back ({ 0, 0, 0, 0 });

        std::vector<int> order (palette.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = (int) i;
        // Sorts by rising alpha so that translucent entries come before opaque ones; the stable
        // sort keeps equal alphas in palette order.
        std::stable_sort (order.begin(), order.end(), [&] (int a, int b) { return palette[(size_t) a][3] < palette[(size_t) b][3]; });

        for (auto p : order)
        {
            const auto& v = palette[(size_t) p];
            // Alpha is rounded and held within 1..255, which keeps the division in un defined. un
            // undoes the premultiplication: 100.4 at alpha 128 gives 100.4 * 255 / 128, about 200,
            // back at the source value.
            const auto a = juce::jlimit (1.0f, 255.0f, std::round (v[3]));
            auto un = [&] (float c) { return (juce::uint8) juce::jlimit (0.0f, 255.0f, std::round (c * 255.0f / a)); };
            remap[(size_t) p] = (int) table.size();
            table.push_back ({ un (v[0]), un (v[1]), un (v[2]), (juce::uint8) a });
        }

        juce::MemoryOutputStream out;
        // The fixed signature that starts every PNG file.
        const juce::uint8 signature[] = { 137, 80, 78, 71, 13, 10, 26, 10 };
        out.write (signature, sizeof (signature));

        {
            juce::MemoryOutputStream ihdr;
            ihdr.writeIntBigEndian (w);
            ihdr.writeIntBigEndian (h);
            ihdr.writeByte (8); // bit depth
            ihdr.writeByte (3); // indexed colour
            // Compression method, filter method and interlace method, each 0: deflate, the
            // standard filter set and no interlacing.
            ihdr.writeByte (0);
            ihdr.writeByte (0);
            ihdr.writeByte (0);
            writeChunk (out, "IHDR", ihdr.getMemoryBlock());
        }
        {
            // PLTE holds only red, green and blue for each entry; the alphas go in tRNS.
            juce::MemoryOutputStream plte;
            for (const auto& e : table)
            {
                plte.writeByte ((char) e.r);
                plte.writeByte ((char) e.g);
                plte.writeByte ((char) e.b);
            }
            writeChunk (out, "PLTE", plte.getMemoryBlock());
        }
        {
            // By the PNG rules, tRNS may stop at the last translucent entry and all later entries
            // count as opaque; the alpha sort moves that cut as early as possible. When every
            // entry is opaque, the chunk is left out.
            int lastTranslucent = -1;
            for (size_t i = 0; i < table.size(); ++i)
                if (table[i].a < 255)
                    lastTranslucent = (int) i;
            if (lastTranslucent >= 0)
            {
                juce::MemoryOutputStream trns;
                for (int i = 0; i <= lastTranslucent; ++i)
                    trns.writeByte ((char) table[(size_t) i].a);
                writeChunk (out, "tRNS", trns.getMemoryBlock());
            }
        }
        {
            juce::MemoryOutputStream compressed;
            {
                // Each row is a filter-type byte followed by one index byte per pixel, deflated at
                // level 9 into the IDAT body. The inner scope ends the compressor before
                // compressed is read.
                juce::GZIPCompressorOutputStream zip (compressed, 9);
                std::vector<juce::uint8> row ((size_t) w + 1, 0);
                for (int y = 0; y < h; ++y)
                {
                    row[0] = 0; // no filter: indices do not predict well
                    for (int x = 0; x < w; ++x)
                    {
                        const auto key = rgba[(size_t) (y * w + x)];
                        // Transparent pixels take index 0, the transparent entry at the front of
                        // the table; every other pixel goes through index to its palette colour
                        // and through remap to that colour's place in the table.
                        row[(size_t) x + 1] = (juce::uint8) (key == 0 ? 0 : remap[(size_t) index[key]]);
                    }
                    zip.write (row.data(), row.size());
                }
                zip.flush();
            }
            writeChunk (out, "IDAT", compressed.getMemoryBlock());
        }
        // IEND has an empty body and closes the file.
        writeChunk (out, "IEND", {});

        return out.getMemoryBlock();
    }

    // Palette pictures go through the quantiser above. JUCE's encoders write the other kinds from
    // a converted copy: RGB for JPEG, which carries no alpha, and for opaque; ARGB for rgba.
    juce::MemoryBlock encode (const juce::Image& image, StoreKind kind)
    {
        if (kind == StoreKind::palette)
            return encodePalettePng (image);

        juce::MemoryOutputStream out;
        if (kind == StoreKind::jpeg)
        {
            juce::JPEGImageFormat jpeg;
            jpeg.setQuality (0.92f);
            jpeg.writeImageToStream (image.convertedToFormat (juce::Image::RGB), out);
        }
        else
        {
            juce::PNGImageFormat png;
            png.writeImageToStream (image.convertedToFormat (kind == StoreKind::opaque ? juce::Image::RGB : juce::Image::ARGB), out);
        }
        return out.getMemoryBlock();
    }
}
