/*
 * Draws one needle. setStyle and the size build the shape (rebuildNeedlePath) and choose the
 * optional picture. setValue clamps the position and repaints the covered rectangle, and paint
 * draws both shape and picture through transformFor. drawnValue, angleFor and pivotFor turn a
 * position into a rotation about a sideways-sliding pivot. areaFor uses the same transform, so the
 * repainted rectangle matches what paint draws.
 */
#include "VUneedleComponent.h"

#include "gui/widgets/Resources.h"

#include <cmath>

namespace
{
    // The printed arc ends: the needle never leaves them, whatever the value.
    constexpr float lowestDrawnValue = 0.056f;
    constexpr float highestDrawnValue = 0.958f;

    // Below this size in either direction a needle has nothing sensible to show.
    constexpr int smallestDrawnSize = 2;

    // Anti-aliasing reaches a pixel past the geometric outline.
    constexpr int fringe = 2;

    // An index with no embedded data gives an invalid image, which paint and areaFor then skip.
    juce::Image needleImageFor (int imageIndex)
    {
        const auto file = needlePicture (imageIndex);
        if (file.data == nullptr || file.size <= 0)
            return {};
        return juce::ImageCache::getFromMemory (file.data, file.size);
    }
}

VUneedleComponent::VUneedleComponent()
{
    setName ("VU Needle Component");
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

VUneedleComponent::~VUneedleComponent() = default;

float VUneedleComponent::drawnValue (float v) noexcept
{
    // The negated comparison also catches NaN, since any comparison with NaN is false.
    if (! (v >= lowestDrawnValue)) // NaN too
        return lowestDrawnValue;
    return std::min (v, highestDrawnValue);
}

float VUneedleComponent::angleFor (float v) noexcept
{
    // Position 0.5 gives angle 0. The drawn ends 0.056 and 0.958 give about -1.097 and 1.131
    // radians.
    return drawnValue (v) * 2.47f - 1.235f;
}

juce::Point<float> VUneedleComponent::pivotFor (float v, float width) noexcept
{
    const auto d = drawnValue (v);
    // The pivot x moves from about 0.456 x width at the lowest drawn position to 0.546 x width at
    // the highest, and sits at width / 2 for 0.5.
    return { ((d - 0.5f) * 0.2f + 1.0f) * width * 0.5f, width * 0.5f };
}

juce::AffineTransform VUneedleComponent::transformFor (float v) const noexcept
{
    const auto pivot = pivotFor (v, (float) getWidth());
    // Half a turn puts the tip upwards; the angle then turns it clockwise.
    return juce::AffineTransform::rotation (angleFor (v) + juce::MathConstants<float>::pi)
        .translated (pivot.x, pivot.y);
}

juce::Rectangle<int> VUneedleComponent::areaFor (float v) const
{
    const auto t = transformFor (v);
    // The path is copied so the stored shape stays in needle coordinates.
    juce::Path outline (needlePath);
    outline.applyTransform (t);
    auto area = outline.getBounds();

    if (needleImage.isValid())
    {
        const auto h = getHeight();
        // This rectangle must match the drawImage box in paint: x is -0.0525 x height truncated to
        // an int, and width is height / 10 in integer division.
        const auto picture = juce::Rectangle<float> ((float) (int) ((float) h * -0.0525f), 0.0f,
                                                     (float) (h / 10), (float) h)
                                 .transformedBy (t);
        // An empty shape, such as an unknown shape number, leaves just the picture's rectangle.
        area = area.isEmpty() ? picture : area.getUnion (picture);
    }

    // The area is widened by the anti-aliasing fringe, then clipped so the repaint never extends
    // beyond the component.
    return area.getSmallestIntegerContainer().expanded (fringe).getIntersection (getLocalBounds());
}

void VUneedleComponent::setValue (float newValue)
{
    if (! (newValue >= 0.0f)) // NaN too
        newValue = 0.0f;
    else if (newValue > 1.0f)
        newValue = 1.0f;

    // An unchanged value needs no repaint.
    if (newValue == value)
        return;

    const auto old = value;
    value = newValue;

    // Positions below 0.056 or above 0.958 are drawn at the arc ends. For example, a move from
    // 0.02 to 0.04 triggers no repaint. The union of old and new areas erases the old needle and
    // draws the new one.
    if (drawnValue (old) != drawnValue (newValue))
        repaint (areaFor (old).getUnion (areaFor (newValue)));
}

void VUneedleComponent::setStyle (juce::int64 newShape, juce::int64 newTwoToneMode, juce::int64 imageIndex,
                                  bool newTwoToneFlag, float widthPercent, float newTwoToneFactor)
{
    shape = newShape;
    twoToneMode = newTwoToneMode;
    twoToneFlag = newTwoToneFlag;
    twoToneFactor = newTwoToneFactor;
    // For example, widthPercent 1.5 gives 0.03. Shapes 0 and 2 then use w x 0.03 x 0.5, which is
    // 1.5 % of the width.
    widthFactor = widthPercent * 0.02f;

    rebuildNeedlePath();

    // An index outside 0..3 leaves the current picture in place.
    if (imageIndex == 0)
        needleImage = {};
    else if (imageIndex >= 1 && imageIndex <= 3)
        needleImage = needleImageFor ((int) imageIndex);
}

void VUneedleComponent::setBoundsAndRebuild (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    // The shape's dimensions come from the current width and height, so bounds set without a
    // rebuild keep the old-size path.
    rebuildNeedlePath();
}

void VUneedleComponent::rebuildNeedlePath()
{
    needlePath.clear();

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // This is the unit for shapes drawn on a grid of about 1000 units. 1000 units span 1.25 x the
    // height, so long shapes reach past the tip edge.
    const auto a = h * 0.00125f;
    auto& p = needlePath;

    // Shapes 3 and 5..7 are drawn tip down and then mirrored about h / 2 and
    // moved a little left, so that their long axis sits on x = 0.
    const auto mirrored = juce::AffineTransform (1.0f, 0.0f, -0.02f * w, 0.0f, -1.0f, h);

    // Adds one closed polygon from grid points scaled by a.
    const auto addPolygon = [&p, a] (std::initializer_list<juce::Point<float>> points)
    {
        bool first = true;
        for (auto pt : points)
        {
            if (first)
                p.startNewSubPath (pt * a);
            else
                p.lineTo (pt * a);
            first = false;
        }
        p.closeSubPath();
    };

    switch (shape)
    {
        case 0:
        case 2:
        {
            // For example, with w = 100 and widthFactor 0.03, k = 1.5 px. The bar runs from y = 0
            // to h and is shifted left by k / 2.
            const auto k = w * widthFactor * 0.5f;
            if (shape == 0)
                p.addRectangle (0.0f, 0.0f, k, h);
            else
                p.addRoundedRectangle (0.0f, 0.0f, k, h, k * 0.5f);
            p.applyTransform (juce::AffineTransform::translation (-k * 0.5f, 0.0f));
            break;
        }

        case 1:
            p.startNewSubPath (0.02f * h, 0.02f * h);
            p.cubicTo (0.02f * h, 0.0f, 0.04f * h, 0.0f, 0.04f * h, 0.02f * h);
            p.lineTo (0.05f * h, h);
            p.lineTo (0.01f, h); // an absolute hundredth of a pixel: the base tapers to a point
            p.closeSubPath();
            p.applyTransform (juce::AffineTransform (1.0f, 0.0f, -0.015f * w, 0.0f, -1.0f, h));
            break;

        case 3:
            p.startNewSubPath (20 * a, 20 * a);
            p.cubicTo (20 * a, -5 * a, 40 * a, -5 * a, 40 * a, 20 * a);
            p.lineTo (40 * a, 60 * a);
            p.quadraticTo (78 * a, 90 * a, 41 * a, 115 * a);
            p.lineTo (50 * a, 1000 * a);
            p.lineTo (10 * a, 1000 * a);
            p.lineTo (19 * a, 115 * a);
            p.quadraticTo (-17 * a, 90 * a, 20 * a, 60 * a);
            p.closeSubPath();
            p.applyTransform (mirrored);
            break;

        case 4:
        {
            // Shape 4 is laid out on a grid 1.3 x the height, then flipped about c / 1.3, which
            // equals h.
            const auto c = h * 1.3f;
            p.startNewSubPath (0.015f * c, c);
            p.lineTo (0.045f * c, c);
            p.lineTo (0.045f * c, 0.1f * c);
            p.quadraticTo (0.07f * c, 0.095f * c, 0.055f * c, 0.065f * c);
            p.quadraticTo (0.035f * c, 0.029f * c, 0.03f * c, 0.0f);
            p.quadraticTo (0.025f * c, 0.029f * c, 0.005f * c, 0.065f * c);
            p.quadraticTo (-0.01f * c, 0.095f * c, 0.02f * c, 0.1f * c);
            p.closeSubPath();
            p.applyTransform (juce::AffineTransform (1.0f, 0.0f, -0.02f * w, 0.0f, -1.0f, c / 1.3f));
            break;
        }

        case 5:
            addPolygon ({ { 30, 0 }, { 60, 100 }, { 40, 110 }, { 40, 520 }, { 55, 550 }, { 60, 1000 },
                          { 0, 1000 }, { 5, 550 }, { 20, 520 }, { 20, 110 }, { 0, 100 } });
            // Replaces the path with a copy whose corners are rounded to 10 grid units.
            p = p.createPathWithRoundedCorners (10 * a);
            p.applyTransform (mirrored);
            break;

        case 6:
            addPolygon ({ { 30, 0 }, { 50, 80 }, { 45, 1000 }, { 15, 1000 }, { 10, 80 } });
            addPolygon ({ { 30, 20 }, { 45, 80 }, { 40, 1000 }, { 30, 1000 }, { 15, 80 } });
            p = p.createPathWithRoundedCorners (10 * a);
            p.applyTransform (mirrored);
            break;

        case 7:
            addPolygon ({ { 30, 0 }, { 45, 100 }, { 45, 1000 }, { 15, 1000 }, { 15, 100 } });
            addPolygon ({ { 25, 100 }, { 35, 100 }, { 35, 1000 }, { 25, 1000 } });
            p = p.createPathWithRoundedCorners (10 * a);
            p.applyTransform (mirrored);
            break;

        default:
            break; // an unknown shape draws only the picture, if any
    }
}

void VUneedleComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // A component under two pixels in either direction paints nothing.
    if (w < smallestDrawnSize || h < smallestDrawnSize)
        return;

    g.setColour (juce::Colour (colour));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.addTransform (transformFor (value));

    if (needleImage.isValid())
        g.drawImage (needleImage, (int) ((float) h * -0.0525f), 0, h / 10, h,
                     0, 0, needleImage.getWidth(), needleImage.getHeight());

    g.fillPath (needlePath);
}
