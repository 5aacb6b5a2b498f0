/*
 * Holds the three channel-tool sections in a row with separator pictures between them. It sets its
 * skin's panel look on itself and passes the skin and the knob settings down to each section.
 * resized places the sections from the layout that PanelView reads from the processor, scaled by
 * the shared GUI scale. A 100 ms timer shows or hides the mono maker and its separator when that
 * layout changes. paint draws a rounded plate in the skin's colour, adding a texture and edge
 * shading for one skin.
 */
#include "gui/editor/Panel.h"

#include "gui/widgets/Resources.h"
#include "gui/widgets/TextureTile.h"
#include "processor/Processor.h"

namespace
{
    constexpr int textureSkin = 4;

    juce::Image imageOf (EmbeddedFile file)
    {
        // Missing embedded data gives an invalid image instead of a failed load.
        return file.data != nullptr ? juce::ImageCache::getFromMemory (file.data, file.size) : juce::Image();
    }

    const juce::Image& separatorPicture()
    {
        // Decoded once and kept for the life of the program; both separators and every skin change
        // share this one image.
        static const juce::Image picture = imageOf (panelSeparatorPicture());
        return picture;
    }

    // Skins outside 0..3 get an empty image, which leaves the separators blank but still in place.
    bool skinHasSeparators (int skin) noexcept { return skin >= 0 && skin <= 3; }
}

Panel::Panel (Processor& p, const float* scale)
    : processor (p), guiScale (scale), filters (p, scale), dynEq (p, scale), monoMaker (p, scale)
{
    // Buffered, so the panel repaints from a cached picture until something inside it changes.
    setBufferedToImage (true);

    addAndMakeVisible (filters);
    addAndMakeVisible (dynEq);
    addAndMakeVisible (monoMaker);

    for (auto* separator : { &separator1, &separator2 })
    {
        separator->setImage (separatorPicture(), juce::RectanglePlacement::stretchToFit);
        separator->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*separator);
    }

    // Starts with the current layout, before the first timer tick.
    const bool wanted = monoMakerWanted();
    monoMaker.setVisible (wanted);
    separator2.setVisible (wanted);

    startTimer (100);
}

Panel::~Panel()
{
    // The skin looks are members that are destroyed after this body runs, so the component must
    // stop pointing at them first.
    setLookAndFeel (nullptr);
}

bool Panel::monoMakerWanted() const noexcept
{
    const auto view = PanelView::read (processor);
    // False only off the dual layout with the mono view, which is exactly the mono layout. The
    // dual layout shows the mono maker even for a mono input.
    return ! (view.layout != PanelView::dual && view.monoView);
}

void Panel::setSkin (int newSkin)
{
    juce::LookAndFeel* looks[] = { &look0, &look1, &look2, &look3, &look4, &look5, &look6, &look7 };
    // A skin outside 0..7 changes nothing, not even the stored skin number.
    if (! juce::isPositiveAndBelow (newSkin, (int) std::size (looks)))
        return;

    skin = newSkin;
    setLookAndFeel (looks[newSkin]);
    filters.setSkin (newSkin);
    dynEq.setSkin (newSkin);
    monoMaker.setSkin (newSkin);

    const juce::Image picture = skinHasSeparators (newSkin) ? separatorPicture() : juce::Image();
    separator1.setImage (picture, juce::RectanglePlacement::stretchToFit);
    separator2.setImage (picture, juce::RectanglePlacement::stretchToFit);
    repaint();
}

void Panel::applyKnobSettings()
{
    const int mode = processor.globalSettings->knobMode.load (std::memory_order_relaxed);
    const float sensitivity = processor.globalSettings->knobSensitivity.load (std::memory_order_relaxed);
    filters.applyKnobSettings (mode, sensitivity);
    dynEq.applyKnobSettings (mode, sensitivity);
    monoMaker.applyKnobSettings (mode, sensitivity);
}

void Panel::resized()
{
    const float s = *guiScale;
    // T takes a design value through PixelScale::scaledDown with the current GUI scale.
    const auto T = [s] (int v) { return PixelScale::scaledDown (v, s); };
    const auto view = PanelView::read (processor);

    const bool dual = view.layout == PanelView::dual;
    const int x0 = T (dual ? 21 : 12);
    const int y0 = T (15);
    const int w = T (dual ? 420 : (view.layout == PanelView::mono ? 323 : 217));
    const int h = T (dual ? 250 : 206);
    // The mono view sets the gap in the dual layout too: 12 with it, 4 without it.
    const int gap = T (view.monoView ? 12 : 4);
    const int separatorHeight = getHeight() - T (34);

    filters.setBounds (x0, y0, w, h);
    // Sections sit at x0, x0 + w + gap and x0 + 2w + 2 gap. Each separator is 8 units wide and
    // starts at the right edge of the section before it.
    separator1.setBounds (x0 + w, T (17), T (8), separatorHeight);
    dynEq.setBounds (x0 + w + gap, y0, w, h);

    // A hidden mono maker keeps its old bounds; timerCallback lays the panel out again when it
    // reappears.
    if (monoMaker.isVisible())
    {
        separator2.setBounds (x0 + 2 * w + gap, T (17), T (8), separatorHeight);
        monoMaker.setBounds (x0 + 2 * w + 2 * gap, y0, w, h);
    }
}

void Panel::timerCallback()
{
    const bool wanted = monoMakerWanted();
    // Only a change of visibility triggers a new layout.
    if (monoMaker.isVisible() == wanted)
        return;

    monoMaker.setVisible (wanted);
    separator2.setVisible (wanted);
    resized();
}

void Panel::paint (juce::Graphics& g)
{
    const float s = *guiScale;
    const float w = (float) getWidth(), h = (float) getHeight();
    // The plate is inset 2 scaled pixels at each side and 3 at the bottom.
    const juce::Rectangle<float> plate (2.0f * s, 0.0f, w - 4.0f * s, h - 3.0f * s);

    g.setColour (findColour (juce::ProgressBar::backgroundColourId));
    g.fillRoundedRectangle (plate, 7.5f * s);

    if (skin != textureSkin)
        return;

    static const juce::Image texture = imageOf (surfaceTexturePicture());
    if (texture.isValid())
    {
        // The texture is tiled at a 1000 by 500 design size, at least one pixel each way, and laid
        // at 20% opacity over the plate colour.
        const auto tile = textureTile (texture, juce::jmax (1, PixelScale::scaledDown (1000, s)), juce::jmax (1, PixelScale::scaledDown (500, s)));
        juce::FillType fill (tile, {});
        fill.setOpacity (0.2f);
        g.setFillType (fill);
        g.fillRoundedRectangle (plate, 7.5f * s);
    }

    const float e = 5.0f * s, r = 6.0f * s;
    const auto strip = [&g, r] (juce::Rectangle<float> area, juce::ColourGradient gradient)
    {
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (area, r);
    };
    // Four strips, each 5 units deep: a faint white highlight fading down from the top, and
    // bottom, left and right edges that darken to black at the border.
    const auto white = juce::Colours::white, black = juce::Colours::black;
    strip ({ 0, 0, w, e }, { white.withAlpha (0.2f), 0, 0, white.withAlpha (0.0f), 0, e, false });
    strip ({ 0, h - e, w, e }, { black.withAlpha (0.0f), 0, h - e, black, 0, h, false });
    strip ({ 0, 0, e, h }, { black, 0, 0, black.withAlpha (0.0f), e, 0, false });
    strip ({ w - e, 0, e, h }, { black.withAlpha (0.0f), w - e, 0, black, w, 0, false });
}
