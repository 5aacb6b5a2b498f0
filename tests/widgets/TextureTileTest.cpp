// The tile behind the textured skin's plates must be painted from the texture
// in every pixel: the edge pixels used to be mixed with uncleared memory.

#include "gui/widgets/TextureTile.h"

#include <gtest/gtest.h>

TEST (TextureTile, EveryPixelComesFromTheTexture)
{
    // A uniform texture must give a uniform tile, edges included, whatever the
    // ratio of sizes; anything else is coverage by something other than the texture.
    const auto colour = juce::Colour (0xff8a5a2e);
    for (auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        juce::Image texture (format, 60, 60, false);
        texture.clear (texture.getBounds(), colour);

        for (auto [w, h] : { std::pair { 100, 50 }, { 75, 37 }, { 1000, 500 }, { 37, 91 }, { 60, 60 }, { 1, 1 } })
        {
            const auto tile = textureTile (texture, w, h);
            ASSERT_EQ (tile.getWidth(), w);
            ASSERT_EQ (tile.getHeight(), h);

            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    wrong += tile.getPixelAt (x, y).getARGB() != colour.getARGB() ? 1 : 0;
            EXPECT_EQ (wrong, 0) << "format " << (int) format << ", " << w << " x " << h;
        }
    }
}

TEST (TextureTile, NoTileWithoutATextureOrAnArea)
{
    juce::Image texture (juce::Image::RGB, 4, 4, true);
    EXPECT_FALSE (textureTile ({}, 10, 10).isValid());
    EXPECT_FALSE (textureTile (texture, 0, 10).isValid());
    EXPECT_FALSE (textureTile (texture, 10, 0).isValid());
}
