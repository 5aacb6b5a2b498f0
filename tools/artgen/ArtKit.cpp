/*
 * Pixel-level helpers for the artwork generator, all working on ARGB images. supersampled draws at
 * a multiple of the size and averages blocks down, and blur runs three pairs of separable box
 * passes over a float copy. softShape, over and punchHole build shadows and cut-outs on top of
 * these. Procedural texture comes from an integer hash, bilinear value noise with optional
 * periods, and an octave sum of that noise. The fonts live in file-level state that stays empty
 * until loadFonts is called. renderRelief samples a height-field callback, takes normals by
 * central differences and shades each sample through lightSurface.
 */
#include "ArtKit.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace artgen
{
    juce::Image blank (int width, int height)
    {
        // The true argument clears the image, so every pixel starts fully transparent.
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    juce::Image supersampled (int width, int height, int factor, const Draw& draw)
    {
        // The scale transform lets the callback draw in final-size coordinates while the pixels
        // land in the larger image.
        auto big = blank (width * factor, height * factor);
        {
            juce::Graphics g (big);
            g.addTransform (juce::AffineTransform::scale ((float) factor));
            draw (g);
        }

        auto result = blank (width, height);
        const juce::Image::BitmapData src (big, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData dst (result, juce::Image::BitmapData::writeOnly);
        // Adding n / 2 before dividing rounds to nearest: with factor 2, an alpha sum of 0 + 255 +
        // 255 + 255 = 765 gives (765 + 2) / 4 = 191.
        const int n = factor * factor;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                int sum[4] = {};
                for (int sy = 0; sy < factor; ++sy)
                {
                    // The pointer starts at the left of the block's row and steps one pixel per sx
                    // across that row.
                    auto* p = (const juce::PixelARGB*) src.getPixelPointer (x * factor, y * factor + sy);
                    for (int sx = 0; sx < factor; ++sx, ++p)
                    {
                        sum[0] += p->getAlpha();
                        sum[1] += p->getRed();
                        sum[2] += p->getGreen();
                        sum[3] += p->getBlue();
                    }
                }
                auto* d = (juce::PixelARGB*) dst.getPixelPointer (x, y);
                d->setARGB ((juce::uint8) ((sum[0] + n / 2) / n), (juce::uint8) ((sum[1] + n / 2) / n),
                            (juce::uint8) ((sum[2] + n / 2) / n), (juce::uint8) ((sum[3] + n / 2) / n));
            }

        return result;
    }

    namespace
    {
        // Blurs every row (horizontal) or every column in place, with a running sum over a window
        // of 2 * radius + 1 samples per channel. Indices past either end are clamped, so the edge
        // pixel repeats.
        void boxPass (std::vector<float>& data, int width, int height, int radius, bool horizontal)
        {
            const int length = horizontal ? width : height;
            const int lines = horizontal ? height : width;
            // Results go to this buffer first because the running sum still reads original values
            // behind and ahead of i; writing in place would feed blurred values back in.
            std::vector<float> line ((size_t) length * 4);
            const float norm = 1.0f / (float) (2 * radius + 1);

            for (int l = 0; l < lines; ++l)
            {
                auto at = [&] (int i) -> float* {
                    i = juce::jlimit (0, length - 1, i);
                    const int x = horizontal ? i : l, y = horizontal ? l : i;
                    return &data[((size_t) y * (size_t) width + (size_t) x) * 4];
                };

                // Primes the window centred on index 0; with radius 2 the clamped indices -2 and
                // -1 make pixel 0 count three times.
                float acc[4] = {};
                for (int i = -radius; i <= radius; ++i)
                    for (int c = 0; c < 4; ++c)
                        acc[c] += at (i)[c];

                for (int i = 0; i < length; ++i)
                {
                    for (int c = 0; c < 4; ++c)
                    {
                        line[(size_t) i * 4 + (size_t) c] = acc[c] * norm;
                        // Slides the window one step by adding the sample entering at i + radius +
                        // 1 and removing the one leaving at i - radius.
                        acc[c] += at (i + radius + 1)[c] - at (i - radius)[c];
                    }
                }

                for (int i = 0; i < length; ++i)
                    for (int c = 0; c < 4; ++c)
                        at (i)[c] = line[(size_t) i * 4 + (size_t) c];
            }
        }
    }

    void blur (juce::Image& image, float radius)
    {
        // A zero or negative radius leaves the image untouched.
        if (radius <= 0.0f)
            return;

        const int w = image.getWidth(), h = image.getHeight();
        std::vector<float> data ((size_t) (w * h) * 4);
        {
            const juce::Image::BitmapData bd (image, juce::Image::BitmapData::readOnly);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    auto* p = (const juce::PixelARGB*) bd.getPixelPointer (x, y);
                    auto* d = &data[((size_t) y * (size_t) w + (size_t) x) * 4];
                    d[0] = p->getAlpha();
                    d[1] = p->getRed();
                    d[2] = p->getGreen();
                    d[3] = p->getBlue();
                }
        }

        // Three box passes of this half-width approximate a Gaussian of
        // standard deviation `radius`.
        const int r = juce::jmax (1, (int) std::lround ((std::sqrt (4.0f * radius * radius + 1.0f) - 1.0f) * 0.5f));
        // For radius 3, sqrt(37) ≈ 6.08 gives (6.08 - 1) / 2 ≈ 2.54, so r = 3. Each of the three
        // rounds blurs rows and then columns.
        for (int pass = 0; pass < 3; ++pass)
        {
            boxPass (data, w, h, r, true);
            boxPass (data, w, h, r, false);
        }

        const juce::Image::BitmapData bd (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto* d = &data[((size_t) y * (size_t) w + (size_t) x) * 4];
                // Colour channels are clamped to the rounded alpha so that each pixel stays valid
                // premultiplied data, with no channel above its alpha.
                const auto a = juce::jlimit (0.0f, 255.0f, std::round (d[0]));
                auto ch = [a] (float v) { return (juce::uint8) juce::jlimit (0.0f, a, std::round (v)); };
                ((juce::PixelARGB*) bd.getPixelPointer (x, y))->setARGB ((juce::uint8) a, ch (d[1]), ch (d[2]), ch (d[3]));
            }
    }

    juce::Image softShape (int width, int height, float radius, juce::Colour colour, const Draw& draw)
    {
        // The shape is filled with the given colour unless the callback sets its own, and is then
        // blurred into a soft edge.
        auto img = blank (width, height);
        {
            juce::Graphics g (img);
            g.setColour (colour);
            draw (g);
        }
        blur (img, radius);
        return img;
    }

    void over (juce::Image& base, const juce::Image& top, float opacity)
    {
        juce::Graphics g (base);
        g.setOpacity (opacity);
        // Draws top at the origin with no scaling, so the two images line up only when they share
        // a size.
        g.drawImageAt (top, 0, 0);
    }

    void punchHole (juce::Image& image, juce::Rectangle<float> area)
    {
        const juce::Image::BitmapData bd (image, juce::Image::BitmapData::readWrite);
        // Bounds are clamped to the image, and fractional edges round outwards so that partly
        // covered pixels are visited too.
        const int x0 = juce::jmax (0, (int) std::floor (area.getX()));
        const int y0 = juce::jmax (0, (int) std::floor (area.getY()));
        const int x1 = juce::jmin (image.getWidth(), (int) std::ceil (area.getRight()));
        const int y1 = juce::jmin (image.getHeight(), (int) std::ceil (area.getBottom()));

        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                // The fraction of the pixel inside area: if area starts at x = 10.25, pixel 10
                // overlaps by 0.75 horizontally, and a full vertical overlap keeps 25 % of its
                // alpha.
                const auto cover = juce::jmax (0.0f, juce::jmin ((float) x + 1.0f, area.getRight()) - juce::jmax ((float) x, area.getX()))
                                   * juce::jmax (0.0f, juce::jmin ((float) y + 1.0f, area.getBottom()) - juce::jmax ((float) y, area.getY()));
                auto* p = (juce::PixelARGB*) bd.getPixelPointer (x, y);
                p->multiplyAlpha (1.0f - juce::jlimit (0.0f, 1.0f, cover));
            }
    }

    void forEachPixel (juce::Image& image, const std::function<void (int, int, juce::Colour&)>& fn)
    {
        const juce::Image::BitmapData bd (image, juce::Image::BitmapData::readWrite);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // getPixelColour and setPixelColour convert between the stored premultiplied pixel
                // and a plain colour around the callback.
                auto c = bd.getPixelColour (x, y);
                fn (x, y, c);
                bd.setPixelColour (x, y, c);
            }
    }

    juce::Path textPath (const juce::Font& font, const juce::String& text, juce::Rectangle<float> box,
                         juce::Justification justification)
    {
        // One mutex, static to this function, is shared by all callers, so glyph layout and path
        // creation happen on one thread at a time.
        static std::mutex glyphLock;
        const std::lock_guard<std::mutex> lock (glyphLock);

        juce::GlyphArrangement glyphs;
        // The line is laid out at the origin and then moved into the box by justifyGlyphs.
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification);
        juce::Path path;
        glyphs.createPath (path);
        return path;
    }

    float hash01 (int x, int y, int seed) noexcept
    {
        // Unsigned arithmetic wraps modulo 2^32, so any x, y and seed, negative ones included,
        // give a defined hash.
        auto h = (juce::uint32) x * 374761393u + (juce::uint32) y * 668265263u + (juce::uint32) seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        // Uses the low 24 bits divided by their maximum, so the result spans 0 to 1 inclusive.
        return (float) (h & 0xffffff) / (float) 0xffffff;
    }

    float valueNoise (float x, float y, int periodX, int periodY, int seed) noexcept
    {
        const auto fx = std::floor (x), fy = std::floor (y);
        int ix = (int) fx, iy = (int) fy;
        const float tx = x - fx, ty = y - fy;
        // Smoothstep weights: tx = 0.25 gives sx = 0.0625 * 2.5 = 0.15625, and the slope is zero
        // at each lattice point, so cells join smoothly.
        const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);

        // Wraps lattice indices into [0, p), negatives included: with p = 4, -1 becomes 3 and 4
        // becomes 0, so the noise repeats every p units. A period of 0 or less leaves the index as
        // it is.
        auto wrap = [] (int v, int p) { return p > 0 ? ((v % p) + p) % p : v; };
        const int x0 = wrap (ix, periodX), x1 = wrap (ix + 1, periodX);
        const int y0 = wrap (iy, periodY), y1 = wrap (iy + 1, periodY);

        const float a = hash01 (x0, y0, seed), b = hash01 (x1, y0, seed);
        const float c = hash01 (x0, y1, seed), d = hash01 (x1, y1, seed);
        // Bilinear blend of the four corner hashes: along x on both rows, then between the rows
        // along y.
        return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
    }

    float fbm (float x, float y, int octaves, int periodX, int periodY, int seed) noexcept
    {
        float sum = 0.0f, amp = 0.5f, norm = 0.0f;
        for (int o = 0; o < octaves; ++o)
        {
            // Each octave gets its own seed, 17 apart, so octaves do not repeat one another's
            // pattern.
            sum += amp * valueNoise (x, y, periodX, periodY, seed + o * 17);
            norm += amp;
            x *= 2.0f;
            y *= 2.0f;
            // Frequency and period double together, so every octave keeps the same period measured
            // in the caller's units.
            periodX *= 2;
            periodY *= 2;
            amp *= 0.5f;
        }
        // Dividing by the total amplitude keeps the sum in 0..1; for three octaves that total is
        // 0.5 + 0.25 + 0.125 = 0.875.
        return sum / norm;
    }

    juce::Colour mix (juce::Colour a, juce::Colour b, float t) noexcept
    {
        // t is clamped, so values outside 0..1 return one of the two colours.
        return a.interpolatedWith (b, juce::jlimit (0.0f, 1.0f, t));
    }

    juce::Colour shade (juce::Colour c, float factor) noexcept
    {
        // Alpha is kept as it is; each colour channel is scaled and clamped to 0..255.
        auto ch = [factor] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0.0f, 255.0f, (float) v * factor); };
        return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
    }

    juce::Path roundedRect (juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        return p;
    }

    namespace
    {
        // Holds null typeface pointers until loadFonts fills it.
        Fonts loadedFonts;

        juce::Typeface::Ptr load (const juce::File& file)
        {
            juce::MemoryBlock data;
            // An unreadable or empty file yields a null pointer rather than a typeface.
            if (! file.loadFileAsData (data) || data.getSize() == 0)
                return {};
            return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        }
    }

    const Fonts& fonts() { return loadedFonts; }

    void loadFonts (const juce::File& ui, const juce::File& label, const juce::File& script)
    {
        // All three slots are replaced together; a file that fails to load leaves its slot null.
        loadedFonts = { load (ui), load (label), load (script) };
    }
}

namespace artgen
{
    namespace
    {
        struct V3
        {
            float x, y, z;
        };

        V3 normalise (V3 v) noexcept
        {
            const auto l = std::sqrt (v.x * v.x + v.y * v.y + v.z * v.z);
            return { v.x / l, v.y / l, v.z / l };
        }

        // Points left and up, since image y grows downward, and out of the screen towards a viewer
        // along +z.
        const V3 lightDir = normalise ({ -0.45f, -0.75f, 0.85f });
        // Half vector between the light and the view direction (0, 0, 1), used for the highlight.
        const V3 halfDir = normalise ({ lightDir.x, lightDir.y, lightDir.z + 1.0f });

        float environment (V3 r) noexcept
        {
            // A bright sky above, a dark floor below and a soft box at the
            // upper left: what polished metal mirrors.
            const auto up = -r.y;
            // up is -r.y because image y grows downward. A reflection pointing at the floor, r =
            // (0, 1, 0), gives 0.2 + 0.6 * 0 = 0.2, no box term, and then × 0.55 = 0.11.
            auto e = 0.2f + 0.6f * juce::jlimit (0.0f, 1.0f, up * 0.8f + 0.55f);
            const auto box = r.x * lightDir.x + r.y * lightDir.y + r.z * lightDir.z;
            e += 0.9f * std::pow (juce::jmax (0.0f, box), 12.0f);
            // Darkens directions well below the horizon.
            if (up < -0.2f)
                e *= 0.55f;
            return e;
        }
    }

    juce::Colour lightSurface (const ReliefSample& s, float nx, float ny, float nz)
    {
        // The normal need not arrive at unit length.
        const V3 n = normalise ({ nx, ny, nz });
        const auto diffuse = juce::jmax (0.0f, n.x * lightDir.x + n.y * lightDir.y + n.z * lightDir.z);
        const auto nh = juce::jmax (0.0f, n.x * halfDir.x + n.y * halfDir.y + n.z * halfDir.z);
        const auto highlight = s.specular * std::pow (nh, s.shininess);
        // Reflection of the view direction (0, 0, 1) about n, from 2(n·v)n - v. A flat normal (0,
        // 0, 1) reflects straight back, where environment gives about 0.54.
        const V3 r { 2.0f * n.z * n.x, 2.0f * n.z * n.y, 2.0f * n.z * n.z - 1.0f };
        const auto env = environment (r);

        auto channel = [&] (float albedo) {
            const auto lit = albedo * (0.28f + 0.85f * diffuse);
            const auto mirrored = albedo * env * 1.15f;
            // metal blends diffuse lighting towards the mirrored environment; the highlight is
            // added equally to every channel, so it whitens.
            return lit * (1.0f - s.metal) + mirrored * s.metal + highlight;
        };
        auto to8 = [] (float v) { return (juce::uint8) juce::jlimit (0.0f, 255.0f, std::round (v * 255.0f)); };
        return juce::Colour (to8 (channel (s.albedo.getFloatRed())), to8 (channel (s.albedo.getFloatGreen())),
                             to8 (channel (s.albedo.getFloatBlue())), (juce::uint8) 255);
    }

    juce::Image renderRelief (int width, int height, int samples, const ReliefFn& fn)
    {
        auto img = blank (width, height);
        const juce::Image::BitmapData bd (img, juce::Image::BitmapData::writeOnly);
        // Sample points sit at cell centres: with samples = 2 they fall at offsets 0.25 and 0.75
        // within the pixel.
        const float step = 1.0f / (float) samples;
        // Half-distance in pixels for the central differences that give the slope.
        const float e = 0.3f;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                float acc[4] = {};
                for (int sy = 0; sy < samples; ++sy)
                    for (int sx = 0; sx < samples; ++sx)
                    {
                        const float px = (float) x + ((float) sx + 0.5f) * step;
                        const float py = (float) y + ((float) sy + 0.5f) * step;
                        const auto s = fn (px, py);
                        // A sample with no coverage adds nothing but still counts in the divisor,
                        // so it acts as transparent.
                        if (s.alpha <= 0.0f)
                            continue;
                        const auto dx = fn (px + e, py).height - fn (px - e, py).height;
                        const auto dy = fn (px, py + e).height - fn (px, py - e).height;
                        // Normal (-dh/dx, -dh/dy, 1) from central differences, taking four extra
                        // calls to fn per covered sample.
                        const auto c = lightSurface (s, -dx / (2.0f * e), -dy / (2.0f * e), 1.0f);
                        // Colour is accumulated premultiplied by this coverage, matching the
                        // image's pixel format.
                        const auto a = s.alpha * s.albedo.getFloatAlpha();
                        acc[0] += a;
                        acc[1] += c.getFloatRed() * a;
                        acc[2] += c.getFloatGreen() * a;
                        acc[3] += c.getFloatBlue() * a;
                    }
                const float n = (float) (samples * samples);
                auto to8 = [] (float v) { return (juce::uint8) juce::jlimit (0.0f, 255.0f, std::round (v * 255.0f)); };
                // Colour channels are capped at the alpha so that the stored pixel stays valid
                // premultiplied data.
                const auto a = to8 (acc[0] / n);
                ((juce::PixelARGB*) bd.getPixelPointer (x, y))
                    ->setARGB (a, juce::jmin (a, to8 (acc[1] / n)), juce::jmin (a, to8 (acc[2] / n)), juce::jmin (a, to8 (acc[3] / n)));
            }
        return img;
    }
}
