#pragma once

#include "Gallery.h"

#include "gui/widgets/LookAndFeelSkins.h"
#include "gui/widgets/Resources.h"
#include "gui/widgets/SkinColours.h"
#include "gui/widgets/TextureTile.h"

#include <map>

/*  Widgets are judged on the ground they stand on in the window: a stage
    paints a skin's backdrop (a piece of its background picture, the skin-4
    texture or the vector skins' colour) and carries one widget under a given
    look-and-feel. */

/** The ground of a skin, as a picture to tile under widgets: for the
    picture skins a piece of the window background (the light plate under the
    meters, or the dark channel-tools plate for the panel looks); for the
    vector skins their plate colours, skin 4 with its texture. */
inline juce::Image skinBackdrop (int skin, bool panel)
{
    static std::map<std::pair<int, bool>, juce::Image> cache;
    auto& picture = cache[{ skin, panel }];
    if (picture.isValid())
        return picture;

    constexpr int width = 300, height = 120;
    picture = juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (picture);
    const auto& colours = Skin::colours (skin);

    if (skin < Skin::firstVectorSkin)
    {
        const auto file = backgroundPicture (skin, true);
        const auto source = juce::ImageFileFormat::loadFrom (file.data, (size_t) file.size);
        const int top = panel ? 500 : 310;
        g.drawImage (source, 0, 0, width, height, (source.getWidth() - width) / 2, top, width, height);
        return picture;
    }

    g.fillAll (juce::Colour (colours.slot1));
    if (skin == Skin::firstVectorSkin)
    {
        const auto file = surfaceTexturePicture();
        const auto texture = juce::ImageFileFormat::loadFrom (file.data, (size_t) file.size);
        g.setTiledImageFill (textureTile (texture, 540, 270), 0, 0, 0.15f);
        g.fillAll();
    }
    if (panel)
        g.fillAll (skin == Skin::firstVectorSkin ? juce::Colours::black.withAlpha (0.3f) : juce::Colour (colours.slot2));
    return picture;
}

/** One widget on its skin's ground, with a margin around it. */
class WidgetStage : public juce::Component
{
public:
    WidgetStage (juce::Component& widget, juce::LookAndFeel& look, const juce::Image& backdrop, int margin = 8)
        : ground (backdrop)
    {
        setLookAndFeel (&look);
        addAndMakeVisible (widget);
        widget.setTopLeftPosition (margin, margin);
        setSize (widget.getRight() + margin, widget.getBottom() + margin);
    }

    ~WidgetStage() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        g.setTiledImageFill (ground, 0, 0, 1.0f);
        g.fillAll();
    }

private:
    juce::Image ground;
};

/** A snapshot of a widget standing on its skin's ground. */
inline juce::Image onStage (juce::Component& widget, juce::LookAndFeel& look, const juce::Image& backdrop)
{
    WidgetStage stage (widget, look, backdrop);
    auto picture = GalleryContext::snapshot (stage);
    stage.removeChildComponent (&widget);
    return picture;
}
