/*
 * Drives the four stacked LED pictures from a timer. setLevel and setClip only store values; each
 * 62 ms tick reads both threshold settings and switches the peak lamp's visibility, the glow's
 * opacity and the clip lamp's visibility.
 */
#include "ClipPeakLED.h"

#include "gui/widgets/Resources.h"

#include <cmath>

namespace
{
constexpr float floorDb = -100.0f;

float levelToDb (double level) noexcept
{
    const auto x = (float) level;
    // Zero, negative and very small levels all map to -100 dB, so log10 never sees a non-positive
    // value.
    return x > 0.0f ? std::max (20.0f * std::log10 (x), floorDb) : floorDb;
}
}

ClipPeakLED::ClipPeakLED (const cParam& peak, const cParam& clip)
    : peakThreshold (peak), clipThreshold (clip)
{
    setBufferedToImage (true);
    for (auto& picture : layers)
    {
        picture = std::make_unique<juce::ImageComponent>();
        picture->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*picture);
    }
    layers[peakLayer]->setVisible (false);
    layers[clipLayer]->setVisible (false);
    layers[glowLayer]->setAlpha (0.0f);   // no glow before the first level
    startTimer (intervalMs);
}

void ClipPeakLED::setSkin (int skin)
{
    // Skins 4 and above use the second picture row.
    const auto row = skin > 3 ? 1 : 0;
    for (int i = 0; i < numLayers; ++i)
        layers[(size_t) i]->setImage (loadReadoutImages (row, i));
    setAlpha (skin == 2 || skin == 3 ? 0.8f : 1.0f);
}

float ClipPeakLED::glowOpacity (double level, float peakDb, float clipDb) noexcept
{
    const auto db = levelToDb (level);
    const auto span = clipDb - peakDb;
    // With peak -6 dB and clip 0 dB, a level of 0.708 (-3 dB) gives 0.5.
    const auto x = span > 0.0f ? (db - peakDb) / span : (db > peakDb ? 1.0f : 0.0f);
    return std::isnan (x) ? 0.0f : juce::jlimit (0.0f, 1.0f, x);
}

void ClipPeakLED::resized()
{
    // A margin of 23 % of the height on every side: at height 30 the pictures are 18 high, 6 in
    // from each edge.
    const auto margin = (int) (getHeight() * 0.23);
    const auto w = std::max (getWidth() - 2 * margin, 0);
    const auto h = std::max (getHeight() - 2 * margin, 0);
    for (auto& picture : layers)
        picture->setBounds (margin, margin, w, h);
}

void ClipPeakLED::timerCallback()
{
    const auto peakDb = peakThreshold.getRealValue();
    // A peak threshold at the floor becomes 0, so any positive level lights the peak lamp; -6 dB
    // gives about 0.501.
    const auto linearThreshold = peakDb > floorDb ? std::pow (10.0f, peakDb * 0.05f) : 0.0f;

    layers[peakLayer]->setVisible (ledLevel > linearThreshold);
    layers[glowLayer]->setAlpha (glowOpacity (ledLevel, peakDb, clipThreshold.getRealValue()));
    layers[clipLayer]->setVisible (clipFlag);
}
