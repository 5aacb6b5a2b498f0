/*
 * Draws a toggle button in one of three looks (pre-loaded pictures, a flat vector body, or a
 * gradient vector body with a glass shine) and puts text or a vector icon on top. The constructor
 * loads the square-shape pictures of skin 0. applySkin clamps the skin, derives the look through
 * lookForSkin and reloads both pictures for the current shape, so shape must be set before it is
 * called. paintButton recomputes cornerFactor from shape, draws the body (a picture or
 * paintVectorBody), then paintText or paintIcon by iconKind. All geometry scales with height
 * through k = 0.018 h, so a 100-pixel-high button has k = 1.8.
 */
#include "gui/widgets/GlassButton.h"

#include "gui/widgets/LookAndFeelBrimvolde.h"
#include "gui/widgets/Resources.h"
#include "gui/widgets/SkinColours.h"

namespace
{
    // Curved joints and round caps, shared by the power symbol and the ring outlines.
    juce::PathStrokeType roundStroke (float width)
    {
        return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    juce::Path roundedRectangle (juce::Rectangle<float> r, float radius)
    {
        juce::Path p;
        p.addRoundedRectangle (r, radius);
        return p;
    }

    // An open path meant to be stroked, sized from the half-height c: an arc whose ends sit at
    // 0.82c and 1.18c at height 0.7c and dip to 1.38c, plus a vertical bar through the gap. For h
    // = 100, c = 50 and the bar runs along x = 50 from y = 31 to y = 46.
    juce::Path powerSymbol (float h)
    {
        const auto c = h * 0.5f;
        juce::Path p;
        p.startNewSubPath (1.18f * c, 0.7f * c);
        p.cubicTo (1.47f * c, 0.8f * c, 1.47f * c, 1.36f * c, c, 1.38f * c);
        p.cubicTo (0.53f * c, 1.36f * c, 0.53f * c, 0.8f * c, 0.82f * c, 0.7f * c);
        p.startNewSubPath (c, 0.62f * c);
        p.lineTo (c, 0.92f * c);
        return p;
    }

    // A closed wrench outline on a 100-unit grid scaled by s, filled rather than stroked; its
    // handle reaches 92 s.
    juce::Path wrench (float s)
    {
        juce::Path p;
        p.startNewSubPath (36 * s, 46 * s);
        p.cubicTo (20 * s, 50 * s, 6 * s, 40 * s, 12.5f * s, 20 * s);
        p.lineTo (28 * s, 36 * s);
        p.lineTo (36 * s, 28 * s);
        p.lineTo (22 * s, 12 * s);
        p.cubicTo (40 * s, 6 * s, 50 * s, 20 * s, 47.5f * s, 35 * s);
        p.lineTo (92 * s, 81 * s);
        p.lineTo (81 * s, 92 * s);
        p.closeSubPath();
        return p;
    }

    // A circle inset 4 units in the 100-unit box, stroked around the wrench and the half disc.
    juce::Path ring (float s)
    {
        juce::Path p;
        p.addEllipse (4 * s, 4 * s, 92 * s, 92 * s);
        return p;
    }

    // The eye sits in a 10-unit box scaled by b. Two quadratics form the almond outline, then the
    // loop adds two concentric ovals, each traced from its top centre: one 3..7 high and 2.5..7.5
    // wide, then a smaller one 3.8..6.2 by 3.5..6.5.
    juce::Path eye (float b)
    {
        juce::Path p;
        p.startNewSubPath (9 * b, 5 * b);
        p.quadraticTo (5 * b, 0.0f, b, 5 * b);
        p.quadraticTo (5 * b, 10 * b, 9 * b, 5 * b);
        p.closeSubPath();

        for (auto [top, bottom, right, left] : { std::array { 3.0f, 7.0f, 7.5f, 2.5f }, { 3.8f, 6.2f, 6.5f, 3.5f } })
        {
            p.startNewSubPath (5 * b, top * b);
            p.cubicTo (right * b, top * b, right * b, bottom * b, 5 * b, bottom * b);
            p.cubicTo (left * b, bottom * b, left * b, top * b, 5 * b, top * b);
            p.closeSubPath();
        }
        p.setUsingNonZeroWinding (false);   // the iris is a hole, the pupil solid again
        return p;
    }

    // Right half of the ring's area: from the top centre round the right side through (96, 50) to
    // the bottom, then closed straight up the centre line.
    juce::Path rightHalfDisc (float s)
    {
        juce::Path p;
        p.startNewSubPath (50 * s, 4 * s);
        p.quadraticTo (88 * s, 8 * s, 96 * s, 50 * s);
        p.quadraticTo (90 * s, 91 * s, 50 * s, 97 * s);
        p.closeSubPath();
        return p;
    }

    // Scales about the origin, then shifts both axes by offset. With scale 0.6 and offset 0.2 h, a
    // 0..h icon box lands on 0.2 h..0.8 h, centred vertically.
    juce::AffineTransform scaledAndMoved (float scale, float offset)
    {
        return juce::AffineTransform::scale (scale).translated (offset, offset);
    }
}

GlassButton::GlassButton (const juce::String& name)
    : juce::TextButton (name), line1 (name), font (uiTypeface())
{
    // The painted button is cached as an image, so it is redrawn only when repainted.
    setBufferedToImage (true);
    setWantsKeyboardFocus (false);
    // Each click flips the toggle state. paintButton reads that state to choose the picture, the
    // text colour, the face offset and the glow.
    setClickingTogglesState (true);
    // Matches the member defaults skin 0 and squareShape; the Alt set is the picture shown while
    // on.
    onImage = loadGlassImagesAlt (0, squareShape);
    offImage = loadGlassImages (0, squareShape);
}

GlassButton::~GlassButton() = default;

// Stores both lines without repainting. An empty second line makes paintText draw the first line
// alone at full size.
void GlassButton::setTextLines (const juce::String& firstLine, const juce::String& secondLine)
{
    line1 = firstLine;
    line2 = secondLine;
}

// Skins below Skin::firstVectorSkin use pictures, that skin itself the gradient look, and every
// later skin the flat look.
int GlassButton::lookForSkin (int skinIndex) noexcept
{
    const int s = Skin::clamp (skinIndex);
    if (s < Skin::firstVectorSkin)
        return imageLook;
    return s == Skin::firstVectorSkin ? gradientLook : flatLook;
}

// Skin and look are stored clamped, and both pictures are reloaded for the current shape, so shape
// changes need another call.
void GlassButton::applySkin (int skinIndex)
{
    skin = Skin::clamp (skinIndex);
    look = lookForSkin (skin);
    onImage = loadGlassImagesAlt (skin, shape);
    offImage = loadGlassImages (skin, shape);
}

// Only the pictures change; look, skin and shape stay as they are, and a later applySkin loads
// over these.
void GlassButton::setupForVu (const juce::Image& imageWhenOn, const juce::Image& imageWhenOff)
{
    onImage = imageWhenOn;
    offImage = imageWhenOff;
}

//==============================================================================
void GlassButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    // Recomputed at every paint, so a change of shape needs only a repaint. The outer radius is 21
    // k times this factor: at h = 100 that is 3.78 for square and 37.8 for the other shapes.
    cornerFactor = shape == squareShape ? 0.1f : 1.0f;
    const bool on = getToggleState();

    if (look == imageLook)
    {
        const auto w = (float) getWidth(), h = (float) getHeight();
        const auto k = 0.018f * h;
        g.setColour (findColour (juce::TextButton::buttonColourId));
        // Behind the picture, the rim area is filled in the button colour with the inner radius of
        // the vector looks. At h = 100 it starts at (14.4, 14.4) and is 72 high.
        g.fillRoundedRectangle (8 * k, 8 * k, w - 16 * k, 40 * k, 0.9f * 21 * k * cornerFactor);

        const auto& picture = on ? onImage : offImage;
        // An invalid picture is skipped, leaving only the coloured face.
        if (picture.isValid())
            g.drawImage (picture, (int) (0.02f * w), (int) (0.1f * h), (int) (0.982f * w), (int) (0.982f * h),
                         0, 0, picture.getWidth(), picture.getHeight());
    }
    else
    {
        paintVectorBody (g, on);
    }

    // Any kind other than textIcon goes to paintIcon; one that matches no case there draws
    // nothing.
    if (iconKind == textIcon)
        paintText (g, on);
    else
        paintIcon (g);

    // A faint white overlay (alpha 0x1a of 0xff) with fully rounded ends covers the whole button,
    // only for these two icons.
    if (highlighted && (iconKind == wrenchIcon || iconKind == halfCircleIcon))
    {
        g.setColour (juce::Colour (0x1affffff));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) getHeight() * 0.5f);
    }
}

// Rim inset 8 k and 40 k tall; face 3 k further in and 34 k tall, width clamped at zero. For 200 x
// 100: rim (14.4, 14.4, 171.2, 72), face (19.8, 19.8, 160.4, 61.2).
void GlassButton::paintVectorBody (juce::Graphics& g, bool on)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto k = 0.018f * h;
    const auto outerRadius = 21 * k * cornerFactor;
    const auto innerRadius = 0.9f * outerRadius;
    const juce::Rectangle<float> rim (8 * k, 8 * k, w - 16 * k, 40 * k);
    const juce::Rectangle<float> face (11 * k, 11 * k, juce::jmax (0.0f, w - 22 * k), juce::jmax (0.0f, 34 * k));
    const auto faceColour = findColour (juce::TextButton::buttonColourId);

    if (look == flatLook)
    {
        g.setColour (faceColour);
        g.fillRoundedRectangle (rim, innerRadius);

        // Integer channels times 5/7, alpha kept: 200 becomes 142, giving a darker outline of the
        // face colour.
        g.setColour (juce::Colour::fromRGBA ((juce::uint8) (faceColour.getRed() * 5 / 7),
                                             (juce::uint8) (faceColour.getGreen() * 5 / 7),
                                             (juce::uint8) (faceColour.getBlue() * 5 / 7), faceColour.getAlpha()));
        g.drawRoundedRectangle (rim, outerRadius, 2 * k);

        g.setColour (faceColour);
        g.fillRoundedRectangle (face, innerRadius);
    }
    else
    {
        // Two rim strokes with vertical gradients form a bevel: the first shifted up half a k,
        // running from black to a translucent grey; the second fading from clear to dark grey
        // lower down.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff000000), 0.0f, 14 * k,
                                                 juce::Colour (0x4cb7b7b7), 0.0f, 31 * k, false));
        g.drawRoundedRectangle (rim.translated (0.0f, -0.5f * k), outerRadius, 2 * k);

        g.setGradientFill (juce::ColourGradient (juce::Colour (0x00ffffff), 0.0f, 30 * k,
                                                 juce::Colour (0xe2353535), 0.0f, 40 * k, false));
        g.drawRoundedRectangle (rim, outerRadius, 2 * k);

        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (face, innerRadius, 3 * k);

        // An off button gets a shadow under the rim and its face drawn one k lower, so an on face
        // looks pressed in; paintText drops its text by the same k.
        if (! on)
            juce::DropShadow (juce::Colours::black, (int) (6 * k), { 0, (int) (3 * k) })
                .drawForPath (g, roundedRectangle (rim, outerRadius));

        const auto shownFace = on ? face : face.translated (0.0f, k);
        g.setColour (faceColour);
        g.fillRoundedRectangle (shownFace, innerRadius);

        // The shine fill for the button's size is laid over the flat face colour within the same
        // rounded face.
        g.setFillType (glassShineFill (getWidth(), getHeight()));
        g.fillRoundedRectangle (shownFace, innerRadius);
    }

    // Both vector looks glow while on; the image look never reaches here. The glow's alpha is
    // halved when disabled, and its radius is 0.1 of the width.
    if (on)
    {
        auto glow = findColour (juce::TextButton::buttonOnColourId);
        if (! isEnabled())
            glow = glow.withAlpha (0.5f);
        juce::DropShadow (glow, (int) (0.1f * w), {}).drawForPath (g, roundedRectangle (face, innerRadius));
    }
}

void GlassButton::paintText (juce::Graphics& g, bool on)
{
    // Nothing is drawn without a first line, even if a second line is set.
    if (line1.isEmpty())
        return;

    const auto w = getWidth(), h = getHeight();
    const auto k = 0.018f * (float) h;
    const auto drop = (look == gradientLook && ! on) ? k : 0.0f;
    const int inset = (int) (0.19f * (float) w);
    // At 200 x 100 the inset is 38, the top is h / 5 (integer division) = 20 plus the drop, and
    // the height is 100 - 38 = 62, giving (38, 20, 124, 62).
    const juce::Rectangle<int> area (inset, juce::roundToInt ((float) (h / 5) + drop),
                                     juce::jmax (0, w - 2 * inset), juce::jmax (0, h - 2 * (int) (0.19f * (float) h)));

    auto colour = findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    g.setColour (colour.withAlpha (isEnabled() ? 1.0f : 0.5f));
    // The height is h times textScale times 1.1, at least 0.1; with the default 0.2 and h = 100
    // that is 22.
    g.setFont (font.withHeight (juce::jmax (0.1f, (float) h * textScale * 1.1f)));

    if (line2.isEmpty())
    {
        // A lone line may wrap onto two lines but is never squeezed horizontally.
        g.drawFittedText (line1, area, juce::Justification::centred, 2, 1.0f);
        return;
    }

    g.drawFittedText (line1, area, juce::Justification::centred, 2, 0.7f);
    g.setFont (font.withHeight (juce::jmax (0.1f, (float) h * textScale * 0.65f)));
    // The second line is smaller (0.65 against 1.1). Its box is placed from the component origin
    // at 0.4 of the area width and 0.8 of its height: for the area above, at (49, 49), 124 by 62.
    g.drawFittedText (line2, { (int) (0.4f * (float) area.getWidth()), (int) (0.8f * (float) area.getHeight()),
                               area.getWidth(), area.getHeight() },
                      juce::Justification::centredLeft, 1, 0.7f);
}

void GlassButton::paintIcon (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    // Maps the 100-unit icon grids to the button height; icons take the text colour of the toggle
    // state.
    const auto s = h / 100.0f;

    auto colour = findColour (getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    g.setColour (colour.withAlpha (isEnabled() ? 1.0f : 0.5f));

    switch (iconKind)
    {
        case powerIcon:
        {
            // Restores the transform after the power icon, which is shifted right by 0.02 w and
            // left again by 0.035 h.
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (juce::AffineTransform::translation (0.02f * (float) getWidth(), 0.0f));
            juce::Path stroked;
            // The open symbol is turned into an outline h / 16 wide, so it can be filled with the
            // offset transform.
            roundStroke (h / 16.0f).createStrokedPath (stroked, powerSymbol (h));
            g.fillPath (stroked, juce::AffineTransform::translation (-0.035f * h, 0.0f));
            break;
        }
        case wrenchIcon:
            // The wrench is filled at 0.48 scale, with the ring stroked around it at 0.64.
            g.fillPath (wrench (s), scaledAndMoved (0.48f, 0.24f * h));
            g.strokePath (ring (s), roundStroke (5 * s), scaledAndMoved (0.64f, 0.18f * h));
            break;
        case eyeIcon:
            // b = h / 10 makes the 10-unit eye box span h before the 0.6 scale.
            g.fillPath (eye (h / 10.0f), scaledAndMoved (0.6f, 0.2f * h));
            break;
        case halfCircleIcon:
            // Ring and half disc share one transform, so the disc sits inside the stroked ring.
            g.strokePath (ring (s), roundStroke (5 * s), scaledAndMoved (0.6f, 0.2f * h));
            g.fillPath (rightHalfDisc (s), scaledAndMoved (0.6f, 0.2f * h));
            break;
        default:
            break;
    }
}

//==============================================================================
GlassButton_Param::GlassButton_Param (juce::AudioParameterBool& parameter)
    : BoundToggle (Binding::toBool (parameter), parameter.getName (256))
{
}

GlassButton_Param::~GlassButton_Param() = default;
