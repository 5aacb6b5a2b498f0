/*
 * Paints a texture, scaled to the requested size, into a new image through an image fill.
 */
#include "gui/widgets/TextureTile.h"

juce::Image textureTile (const juce::Image& texture, int width, int height)
{
    // An invalid texture or an empty size returns an invalid image.
    if (! texture.isValid() || width < 1 || height < 1)
        return {};

    juce::Image tile (texture.getFormat(), width, height, true);
    juce::Graphics g (tile);
    g.setFillType (juce::FillType (texture, juce::AffineTransform::scale ((float) width / (float) texture.getWidth(),
                                                                          (float) height / (float) texture.getHeight())));
    g.fillAll();
    return tile;
}
