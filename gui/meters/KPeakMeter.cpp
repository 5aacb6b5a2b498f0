#include "KPeakMeter.h"

#include <cmath>

namespace
{
// K reference and level offset (dB) per RMS offset index: the bar reads the
// level against the K scale's zero, so K-12..K-20 lift it by their headroom.
struct KPair
{
    float reference, offset;
};

constexpr KPair kPairs[] = {
    { 2.0f, 4.0f },    // no offset
    { 2.0f, 4.0f },    // +3 dB (AES-17)
    { 10.0f, 0.0f },   // K-12
    { 12.0f, 0.0f },   // K-14
    { 18.0f, 0.0f },   // K-20
};

constexpr float ringThickness = 0.94f;   // inner circle proportion: a ring 6 % of the radius thick
constexpr float markerLength = 0.025f;
constexpr float markerLastStart = 0.96f;
constexpr juce::uint8 quietAlpha = 89, loudAlpha = 178, belowComfortMarkerAlpha = 128;

// The RMS scale's compression of its low end: below -0.5 halfway back, then
// below -0.75 a third of the way back.
float compressZoneAngle (float angle) noexcept
{
    if (angle < -0.5f)
        angle += (-0.5f - angle) * 0.5f;
    if (angle < -0.75f)
        angle += (-0.75f - angle) * 0.333f;
    return angle;
}
}

KPeakMeter::KPeakMeter (bool isMarker) : marker (isMarker)
{
    setInterceptsMouseClicks (false, false);
    updateZoneAngles();
}

float KPeakMeter::getLevelGain() const noexcept
{
    return std::exp ((kReference - levelOffset) * 0.115129255f);
}

float KPeakMeter::levelAngle (float levelAfterGain, float kReferenceDb) noexcept
{
    auto t = (std::log (std::abs (levelAfterGain)) * 8.685889f + 32.0f - kReferenceDb) * 0.03125f;
    t = std::max (t, -20.0f);
    if (t < 0.25f)
        t += (0.25f - t) * 0.5f;
    if (t < 0.125f)
        t += (0.125f - t) * 0.333f;
    return t * 1.97f - 0.985f;
}

float KPeakMeter::zoneAngle (float thresholdDb, float kReferenceDb) noexcept
{
    const auto angle = (thresholdDb - kReferenceDb + 33.0f - 2.47f) / 33.0f * 1.97f - 0.985f;
    return std::max (compressZoneAngle (angle), arcStart);
}

float KPeakMeter::drawnLevelKey (float angle) const noexcept
{
    if (! (angle > arcStart))
        return arcStart;   // nothing drawn

    // Beyond the last zone edge and the end of the arc every segment is at
    // its limit and every colour choice made, so all such angles look alike.
    const auto saturation = std::max ({ arcEnd, redAngle, comfortAngle });
    return angle > saturation ? saturation + 1.0f : angle;
}

void KPeakMeter::setLevel (float newLevel)
{
    const auto y = (std::isnan (newLevel) ? 0.0f : newLevel) * getLevelGain();
    if (y == level)
        return;

    level = y;
    const auto key = drawnLevelKey (levelAngle (level, kReference));
    if (key != shownKey)
    {
        shownKey = key;
        repaint();
    }
}

void KPeakMeter::setScale (float drawingScale)
{
    if (drawingScale != scale)
    {
        scale = drawingScale;
        repaint();
    }
}

void KPeakMeter::setZones (float redThresholdDb, float comfortZoneDb)
{
    if (redThresholdDb == redThreshold && comfortZoneDb == comfortZone)
        return;

    redThreshold = redThresholdDb;
    comfortZone = comfortZoneDb;
    updateZoneAngles();
    repaint();
}

void KPeakMeter::setRmsOffset (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) std::size (kPairs)))
        return;

    const auto& pair = kPairs[index];
    if (pair.reference == kReference && pair.offset == levelOffset)
        return;

    kReference = pair.reference;
    levelOffset = pair.offset;
    updateZoneAngles();
    repaint();
}

void KPeakMeter::setColours (juce::Colour ink, juce::Colour zone)
{
    if (ink == inkColour && zone == zoneColour)
        return;

    inkColour = ink;
    zoneColour = zone;
    repaint();
}

void KPeakMeter::updateZoneAngles() noexcept
{
    redAngle = zoneAngle (redThreshold, kReference);
    comfortAngle = zoneAngle (redThreshold - comfortZone, kReference);
    shownKey = drawnLevelKey (levelAngle (level, kReference));
}

void KPeakMeter::fillSegment (juce::Graphics& g, float fromAngle, float toAngle) const
{
    if (! (toAngle > fromAngle))
        return;

    const auto s = scale;
    const auto width = 900.0f * s * 0.86f;
    juce::Path segment;
    segment.addPieSegment (13.0f * s, 111.0f * s, width, width * 0.89f, fromAngle, toAngle, ringThickness);
    g.fillPath (segment);
}

void KPeakMeter::paint (juce::Graphics& g)
{
    const auto u = levelAngle (level, kReference);
    if (! (u > arcStart))
        return;

    if (marker)
    {
        auto colour = zoneColour;
        if (! (u > redAngle))
            colour = u <= comfortAngle ? inkColour.withAlpha (belowComfortMarkerAlpha) : inkColour;

        g.setColour (colour);
        const auto from = u - markerLength < arcStart ? arcStart : std::min (u - markerLength, markerLastStart);
        fillSegment (g, from, std::min (u, arcEnd));
        return;
    }

    g.setColour (inkColour.withAlpha (quietAlpha));
    fillSegment (g, arcStart, std::min (u, comfortAngle));

    if (u > comfortAngle)
    {
        g.setColour (inkColour.withAlpha (loudAlpha));
        fillSegment (g, comfortAngle, std::min (u, std::max (redAngle, comfortAngle)));

        if (u > redAngle)
        {
            g.setColour (zoneColour.withAlpha (loudAlpha));
            fillSegment (g, redAngle, std::min (u, arcEnd));
        }
    }
}
