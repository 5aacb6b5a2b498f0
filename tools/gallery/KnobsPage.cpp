// Every knob look in every skin, at rest, mid and full travel, enabled and
// disabled, at the smallest and the largest GUI size: the composed knob as
// the main layout shows a trim, on a patch of its skin's background. A
// magnified sheet of the smallest size shows the pixels as drawn, and one
// sheet shows the channel-tools knobs in the panel looks.

#include "Gallery.h"

#include "gui/widgets/LookAndFeelSkins.h"
#include "gui/widgets/PixelScale.h"
#include "gui/widgets/Resources.h"
#include "gui/widgets/RotaryIndicatorComponent.h"
#include "gui/widgets/SkinColours.h"
#include "gui/widgets/SuperKnobComposed_Param.h"
#include "processor/Processor.h"

namespace
{
constexpr float guiScales[] = { 0.31f, 0.38f, 0.44f, 0.54f, 0.64f, 0.70f };

int scaled (int base, float scale) { return PixelScale::scaled (base, scale); }

/** The average colour of a picture skin's background, else the skin's panel colour. */
juce::Colour backdropColour (int skin)
{
    if (skin >= Skin::firstVectorSkin)
        return juce::Colour (Skin::colours (skin).slot1);

    const auto file = backgroundPicture (skin, true);
    const auto picture = juce::ImageCache::getFromMemory (file.data, file.size);
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < picture.getHeight(); y += 7)
        for (int x = 0; x < picture.getWidth(); x += 7)
        {
            const auto c = picture.getPixelAt (x, y);
            const double a = c.getFloatAlpha();
            r += a * c.getRed();
            g += a * c.getGreen();
            b += a * c.getBlue();
            n += a;
        }
    return n > 0 ? juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n)) : juce::Colours::grey;
}

struct Backdrop : juce::Component
{
    Backdrop (juce::Component& content, juce::Colour colour) : fill (colour)
    {
        setSize (content.getWidth(), content.getHeight());
        addAndMakeVisible (content);
    }
    void paint (juce::Graphics& g) override { g.fillAll (fill); }
    juce::Colour fill;
};

/** A composed knob of a skin at a GUI size, showing a proportion of its range. */
juce::Image knobPicture (Processor& processor, FloatParam::Index index, const juce::String& caption,
                         juce::LookAndFeel& look, int skin, int guiSize, float proportion, bool enabled)
{
    auto& parameter = *processor.floatParams[(size_t) index];
    const float scale = guiScales[guiSize];

    SuperKnobComposed_Param knob (parameter, processor.knobResetValues[(size_t) index]);
    knob.setLookAndFeel (&look);
    knob.setCaption (caption);
    knob.setSize (scaled (175, scale), scaled (198, scale));
    knob.applySkin (skin);
    parameter = parameter.convertFrom0to1 (proportion);
    knob.getKnob().syncFromBound();
    knob.syncFromBound();
    knob.setEnabled (enabled);

    Backdrop backdrop (knob, backdropColour (skin));
    auto picture = GalleryContext::snapshot (backdrop);
    knob.setLookAndFeel (nullptr);
    return picture;
}

/** Each pixel as a square of `factor` pixels, so that blur and cut edges show. */
juce::Image magnified (const juce::Image& picture, int factor)
{
    juce::Image big (juce::Image::ARGB, picture.getWidth() * factor, picture.getHeight() * factor, true);
    juce::Graphics g (big);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (picture, juce::AffineTransform::scale ((float) factor));
    return big;
}

constexpr float travel[] = { 0.0f, 0.5f, 1.0f };
const char* const travelNames[] = { "rest", "mid", "full" };
}

OXLO_GALLERY_PAGE ("widgets/knobs")
{
    Processor processor;

    for (int guiSize : { 0, 5 })
    {
        GallerySheet sheet ("Trim knobs, GUI size " + juce::String (guiSize)
                                + ": rest, mid, full; then the same disabled", 6);
        for (int skin = 0; skin < Skin::count; ++skin)
        {
            auto look = makeSkinLook (skin);
            for (bool enabled : { true, false })
                for (int t = 0; t < 3; ++t)
                    sheet.add (knobPicture (processor, FloatParam::TrimL, "TRIM LEFT", *look, skin, guiSize, travel[t],
                                            enabled),
                               Skin::names()[skin] + " " + travelNames[t] + (enabled ? "" : " off"));
            sheet.newRow();
        }
        context.write ("widgets/knobs-size" + juce::String (guiSize), sheet);
    }

    for (int firstSkin : { 0, 4 })
    {
        GallerySheet sheet ("Trim knobs at GUI size 0, magnified 4x: rest, mid, full; disabled mid", 4);
        for (int skin = firstSkin; skin < firstSkin + 4; ++skin)
        {
            auto look = makeSkinLook (skin);
            for (int t = 0; t < 4; ++t)
                sheet.add (magnified (knobPicture (processor, FloatParam::TrimL, "TRIM LEFT", *look, skin, 0,
                                                   travel[t < 3 ? t : 1], t < 3),
                                      4),
                           Skin::names()[skin] + " " + (t < 3 ? travelNames[t] : "mid off"));
            sheet.newRow();
        }
        context.write ("widgets/knobs-size0-magnified-skins" + juce::String (firstSkin) + "-" + juce::String (firstSkin + 3),
                       sheet);
    }

    {
        GallerySheet sheet ("Channel-tools knobs in the panel looks, GUI size 5: rest, mid, full, disabled mid", 4);
        for (int skin = 0; skin < Skin::count; ++skin)
        {
            auto look = makePanelLook (skin);
            for (int t = 0; t < 4; ++t)
                sheet.add (knobPicture (processor, FloatParam::DynEqFreq, {}, *look, skin, 5, travel[t < 3 ? t : 1], t < 3),
                           Skin::names()[skin] + " " + (t < 3 ? travelNames[t] : "mid off"));
            sheet.newRow();
        }
        context.write ("widgets/knobs-panel-size5", sheet);
    }
}

OXLO_GALLERY_PAGE ("widgets/rotary-indicator")
{
    // The ring dot beside a trim knob's place, at GUI sizes 0 and 5, over the
    // sweep; drawn on the skin 4 panel colour with the brown skin's ring colour.
    GallerySheet sheet ("Rotary indicator: value 0, 0.25, 0.5, 0.75, 1 at GUI sizes 0 and 5", 5);
    for (int guiSize : { 0, 5 })
    {
        for (float value : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            RotaryIndicatorComponent indicator;
            const int side = scaled (175, guiScales[guiSize]);
            indicator.setSize (side, side);
            indicator.value = value;
            indicator.colour = juce::Colour (0xff31ff00);
            Backdrop backdrop (indicator, backdropColour (4));
            sheet.add (backdrop, "size " + juce::String (guiSize) + ", " + juce::String (value));
        }
        sheet.newRow();
    }
    context.write ("widgets/rotary-indicator", sheet);
}
