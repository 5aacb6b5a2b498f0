/*
 * Draws a triangle toggle button, and for the parameter kind hands the on/off binding to
 * BoundToggle. Each repaint takes its angle from shownDirection, so the toggle state and
 * flipWhenOn decide which way the triangle points.
 */
#include "gui/widgets/ArrowButtons.h"

#include "processor/SettingParam.h"

ArrowButton_Brimvolde::ArrowButton_Brimvolde (float newDirection, const juce::String& name)
    : juce::Button (name), direction (newDirection)
{
    setBufferedToImage (true);
    setWantsKeyboardFocus (false);
    setClickingTogglesState (true);
}

ArrowButton_Brimvolde::~ArrowButton_Brimvolde() = default;

float ArrowButton_Brimvolde::shownDirection() const noexcept
{
    if (! (getToggleState() && flipWhenOn))
        return direction;
    // This is a half-turn flip kept within 0..1. For example, 0.25 (down) while on becomes 0.75
    // (up), and 0.75 becomes 0.25.
    return direction <= 0.5f ? direction + 0.5f : direction - 0.5f;
}

void ArrowButton_Brimvolde::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    juce::Path arrow;
    // The raw triangle points right across the whole box. It is rotated about the box centre, then
    // scaled to three quarters of the width and half the height and moved by w/8, h/4, which
    // centres the unrotated shape.
    arrow.addTriangle (0.0f, 0.0f, 0.0f, h, w, h * 0.5f);
    arrow.applyTransform (juce::AffineTransform::rotation (shownDirection() * juce::MathConstants<float>::twoPi,
                                                           w * 0.5f, h * 0.5f)
                              .scaled (0.75f, 0.5f)
                              .translated (w / 8.0f, h / 4.0f));

    if (drawShadow)
        juce::DropShadow (juce::Colour (0x4c000000), down ? 1 : 2, {}).drawForPath (g, arrow);

    g.setColour (findColour (juce::Label::textColourId));
    g.fillPath (arrow);
}

//==============================================================================
ArrowButton_Param::ArrowButton_Param (float newDirection, cParam& setting, bool plainSet)
    : BoundToggle (Binding::toSwitch (setting, plainSet), newDirection, setting.getName (256))
{
}

ArrowButton_Param::~ArrowButton_Param() = default;
