/*
 * Paints one meter type's scale by rebuilding its red and ink drawings from drawMeterScale on each
 * paint and scaling them by textScale pixels per unit. The two colours come from the
 * look-and-feel's label text slot (ink) and text-when-editing slot (zone). Each setter repaints
 * only when its value changes, except setRmsOffset; the component takes no mouse clicks.
 */
#include "MeterScales.h"

#include "RmsScale.h"
#include "gui/widgets/Resources.h"

#include <utility>

namespace
{
    // Below this many pixels per unit the smallest printed text would be under
    // one pixel high: a face that small (a host squeezing the window) prints nothing.
    constexpr float smallestTextScale = 1.0f / 16.0f;
}

MeterScales::MeterScales (int type)
    : font (uiTypeface()), meterType (type)
{
    // Clicks pass through to the components underneath, such as the face's buttons.
    setInterceptsMouseClicks (false, false);
    setSize (400, 214);
}

MeterScales::~MeterScales() = default;

void MeterScales::setInkOff (bool off)
{
    // std::exchange returns the old value, so a repaint happens only when the flag actually
    // changes.
    if (std::exchange (inkOff, off) != off)
        repaint();
}

void MeterScales::setRedOff (bool off)
{
    if (std::exchange (redOff, off) != off)
        repaint();
}

void MeterScales::setMeterType (int type)
{
    if (std::exchange (meterType, type) != type)
        repaint();
}

void MeterScales::setRedThreshold (int dB)
{
    if (std::exchange (rms.redThreshold, dB) != dB)
        repaint();
}

void MeterScales::setComfortZone (int dB)
{
    if (std::exchange (rms.comfortZone, dB) != dB)
        repaint();
}

void MeterScales::setRmsOffset (int offset)
{
    // Repaints unconditionally, since the K reference follows the offset through
    // RmsScale::kReferenceFor, which also receives the current reference.
    rms.rmsOffset = offset;
    rms.kReference = RmsScale::kReferenceFor (offset, rms.kReference);
    repaint();
}

void MeterScales::setTextScale (float pixelsPerUnit)
{
    if (std::exchange (textScale, pixelsPerUnit) != pixelsPerUnit)
        repaint();
}

void MeterScales::paint (juce::Graphics& g)
{
    // A NaN textScale also fails the >= test, so it paints nothing.
    if (! (textScale >= smallestTextScale) || getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto ink = findColour (juce::Label::textColourId);
    const auto zone = findColour (juce::Label::textWhenEditingColourId);

    // Red is painted first so ink strokes and texts land on top.
    if (! redOff)
        paintLayer (g, drawMeterScale (meterType, ScaleLayer::red, rms), zone);
    if (! inkOff)
        paintLayer (g, drawMeterScale (meterType, ScaleLayer::ink, rms), ink);
}

void MeterScales::paintLayer (juce::Graphics& g, const ScaleLayerDrawing& drawing, juce::Colour colour)
{
    const auto J = textScale;
    const auto toPixels = juce::AffineTransform::scale (J);
    g.setColour (colour);

    for (const auto& s : drawing.strokes)
    {
        // The path is copied because applyTransform changes it in place; the stroke width is
        // scaled separately because the transform does not affect it.
        auto path = s.path;
        path.applyTransform (toPixels);
        g.strokePath (path, juce::PathStrokeType (s.thickness * J, s.joint, s.cap));
    }

    for (const auto& fill : drawing.fills)
    {
        auto path = fill;
        path.applyTransform (toPixels);
        g.fillPath (path);
    }

    // Text boxes truncate each scaled value, as the layout was drawn with.
    for (const auto& t : drawing.texts)
    {
        font.setHeight (J * t.fontHeight);
        g.setFont (font);
        // Example: at J = 0.661 the VU title box x of 602 units becomes 397.9 pixels, truncated to
        // 397.
        g.drawText (t.text, (int) (J * t.box.getX()), (int) (J * t.box.getY()), (int) (J * t.box.getWidth()),
                    (int) (J * t.box.getHeight()), juce::Justification::centred, true);
    }
}
