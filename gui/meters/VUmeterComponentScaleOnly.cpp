#include "VUmeterComponentScaleOnly.h"

namespace
{
    // Scale area in base pixels of a face 594 wide.
    constexpr int baseWidth = 534, baseHeight = 286;

    // The shadow blur reads three pixels at a time along each row and column:
    // a layer narrower than that would be read past its edge, so a scale area
    // squeezed that small shows no layers at all.
    constexpr int smallestLayerSize = 3;
}

VUmeterComponentScaleOnly::VUmeterComponentScaleOnly (int meterType)
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);

    redLayer = std::make_unique<MeterScales> (meterType);
    inkLayer = std::make_unique<MeterScales> (meterType);
    addAndMakeVisible (*redLayer);
    addAndMakeVisible (*inkLayer);
    redLayer->setInkOff (true);
    inkLayer->setRedOff (true);

    // Invisible until the skin asks for a glow.
    inkShadowProperties = redShadowProperties = juce::DropShadow (juce::Colour (0x00000000), 2, { 2, 5 });
    inkShadow.setShadowProperties (inkShadowProperties);
    redShadow.setShadowProperties (redShadowProperties);
    inkLayer->setComponentEffect (&inkShadow);
    redLayer->setComponentEffect (&redShadow);

    setSize (baseWidth, baseHeight);
}

VUmeterComponentScaleOnly::~VUmeterComponentScaleOnly()
{
    inkLayer->setComponentEffect (nullptr);
    redLayer->setComponentEffect (nullptr);
}

void VUmeterComponentScaleOnly::setMeterType (int type)
{
    redLayer->setMeterType (type);
    inkLayer->setMeterType (type);
}

void VUmeterComponentScaleOnly::setRedThreshold (int dB)
{
    redLayer->setRedThreshold (dB);
    inkLayer->setRedThreshold (dB);
}

void VUmeterComponentScaleOnly::setComfortZone (int dB)
{
    redLayer->setComfortZone (dB);
    inkLayer->setComfortZone (dB);
}

void VUmeterComponentScaleOnly::setRmsOffset (int offset)
{
    if (redLayer->getRmsSettings().rmsOffset == offset && inkLayer->getRmsSettings().rmsOffset == offset)
        return;
    redLayer->setRmsOffset (offset);
    inkLayer->setRmsOffset (offset);
}

void VUmeterComponentScaleOnly::setFaceScale (float scale)
{
    faceScale = scale;
    redLayer->setTextScale (scale * 0.661f);
    inkLayer->setTextScale (scale * 0.661f);
    setContrastMode (contrastOn, contrastOpacity);   // the glow grows with the face
    resized();
}

void VUmeterComponentScaleOnly::setContrastMode (bool on, float opacity)
{
    contrastOn = on;
    contrastOpacity = opacity;
    const auto a = on ? opacity : 0.0f;
    const auto alpha = (juce::uint8) (a <= 0.0f ? 0 : a >= 1.0f ? 255 : juce::roundToInt (a * 255.0f));
    const auto radius = std::max (1, (int) (faceScale * 5.0f)); // a blur needs a radius
    const auto offset = juce::Point<int> (0, (int) (faceScale * -2.0f));

    inkShadowProperties = juce::DropShadow (findColour (juce::Label::textColourId).withAlpha (alpha), radius, offset);
    redShadowProperties = juce::DropShadow (findColour (juce::Label::textWhenEditingColourId).withAlpha (alpha), radius, offset);
    inkShadow.setShadowProperties (inkShadowProperties);
    redShadow.setShadowProperties (redShadowProperties);
}

void VUmeterComponentScaleOnly::resized()
{
    const auto w = (int) ((float) baseWidth * faceScale);
    const auto h = (int) ((float) baseHeight * faceScale);
    const auto area = (w >= smallestLayerSize && h >= smallestLayerSize) ? juce::Rectangle<int> (w, h)
                                                                         : juce::Rectangle<int>();
    redLayer->setBounds (area);
    inkLayer->setBounds (area);
}
