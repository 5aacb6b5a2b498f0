/*
 * Shows gain reduction as a lamp column. setGain only stores the dynamic EQ's gain; each 83 ms
 * tick turns it into opacities through lampOpacities and sets the alpha of the lit pictures lying
 * over the unlit ones. Each lamp is a pair of image components with the same bounds. Skins below 4
 * load glass pictures; higher skins draw flat lamps in the look-and-feel's button colours.
 */
#include "GRmeterComponent.h"

#include "gui/widgets/Resources.h"

#include <cmath>

namespace
{
constexpr const char* captionTexts[GRmeterComponent::numLamps] = { "1.5", "3", "6", "12", "24" };

// Upper edge of each lamp's band in dB of reduction; a lamp fades in from the
// previous edge to its own.
constexpr float bandEdges[GRmeterComponent::numLamps] = { 1.5f, 3.0f, 6.0f, 12.0f, 24.0f };

constexpr int roundLampShape = 1;
constexpr int firstDrawnSkin = 4;

juce::Image drawnLamp (juce::Colour colour)
{
    // A transparent 20 by 20 picture with the disc inset 2 pixels on each side.
    juce::Image picture (juce::Image::ARGB, 20, 20, true, juce::NativeImageType());
    juce::Graphics g (picture);
    g.setColour (colour);
    g.fillEllipse (2.0f, 2.0f, 16.0f, 16.0f);
    return picture;
}
}

GRmeterComponent::GRmeterComponent()
{
    setBufferedToImage (true);

    for (size_t i = 0; i < numLamps; ++i)
        captions[i] = std::make_unique<Label_Brimvolde> (captionTexts[i]);

    for (size_t i = 0; i < numLamps; ++i)
    {
        captions[i]->setEditable (false, false, false);
        addAndMakeVisible (*captions[i]);

        lampsOff[i] = std::make_unique<juce::ImageComponent>();
        lampsOn[i] = std::make_unique<juce::ImageComponent>();
        // The unlit picture is added first, so the lit one lies above it and fades over it.
        for (auto* lamp : { lampsOff[i].get(), lampsOn[i].get() })
        {
            lamp->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (*lamp);
        }
        lampsOn[i]->setAlpha (0.0f);   // dark until the first tick has a gain
    }

    // setSize comes after the children exist, so the resized call it triggers can place them.
    setSkin (0);
    setSize (100, 145);
    startTimer (intervalMs);
}

void GRmeterComponent::setLampImages (const juce::Image& lit, const juce::Image& unlit)
{
    for (size_t i = 0; i < numLamps; ++i)
    {
        lampsOn[i]->setImage (lit);
        lampsOff[i]->setImage (unlit);
    }
}

void GRmeterComponent::setSkin (int skin)
{
    if (skin < firstDrawnSkin)
    {
        setLampImages (loadGlassImagesAlt (skin, roundLampShape), loadGlassImages (skin, roundLampShape));
        return;
    }

    // The colours are read when setSkin is called; a later colour change shows only after setSkin
    // is called again.
    setLampImages (drawnLamp (findColour (juce::TextButton::buttonOnColourId)),
                   drawnLamp (findColour (juce::TextButton::buttonColourId)));
}

std::optional<GRmeterComponent::Opacities> GRmeterComponent::lampOpacities (double gain) noexcept
{
    if (std::isnan (gain))
        return std::nullopt;

    Opacities lit {};
    // A gain of 0 means the dynamic EQ has not processed a block yet: no
    // reduction to show, not an infinite one.
    if (gain == 0.0)
        return lit;

    // 8.6858896 is 20 / ln 10, so r is the reduction in dB: a gain of 0.5 gives about 6.02.
    const auto r = (float) -(std::log (std::abs (gain)) * 8.685889638065037);
    // Gains above 1 give a negative r, held at 0; a reduction beyond 24 dB is held at 24.
    const auto b = r < 0.0f ? 0.0f : std::min (r, bandEdges[numLamps - 1]);

    auto bandStart = 0.0f;
    for (size_t i = 0; i < numLamps; ++i)
    {
        const auto bandEnd = bandEdges[i];
        // For a 4.5 dB reduction, lamps 0 and 1 are fully lit, lamp 2 gets (4.5 - 3) / 3 = 0.5,
        // and lamps 3 and 4 stay at 0.
        lit[i] = b > bandEnd ? 1.0f : std::max (0.0f, (b - bandStart) / (bandEnd - bandStart));
        bandStart = bandEnd;
    }
    return lit;
}

void GRmeterComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // At the default 100 by 145 size this gives caption x 16 (the product truncates to -59),
    // caption height 25 from y 10, and lamps 25 square at x 20 from y 9.
    const auto captionX = (int) (h * -0.413793103) + w - (int) (w / 100.0 * 25.0);
    const auto captionHeight = (int) (h / 5.7);
    auto captionY = (int) (h * 0.07);

    const auto lampX = (int) (w * 0.2);
    const auto lampSize = w / 4;
    auto lampY = (int) (h * 0.065);

    for (size_t i = 0; i < numLamps; ++i)
    {
        captions[i]->setBounds (captionX, captionY, w - captionX, captionHeight);
        lampsOff[i]->setBounds (lampX, lampY, lampSize, lampSize);
        lampsOn[i]->setBounds (lampX, lampY, lampSize, lampSize);
        captionY += captionHeight;
        lampY += lampSize;
    }
}

void GRmeterComponent::timerCallback()
{
    // isEnabled also fails when a parent is disabled, and the lit pictures are cleared on every
    // such tick.
    if (! isEnabled())
    {
        for (auto& lamp : lampsOn)
            lamp->setAlpha (0.0f);
        return;
    }

    // A NaN gain gives no opacities, so the lamps keep the alpha of the last tick.
    if (const auto lit = lampOpacities (gainSource))
        for (size_t i = 0; i < numLamps; ++i)
            lampsOn[i]->setAlpha ((*lit)[i]);
}
