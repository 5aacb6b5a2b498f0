#include "KPeakMeter.h"
#include "RmsScale.h"

#include "processor/RmsOffsets.h"

#include <cmath>

namespace
{
constexpr float ringThickness = 0.94f;   // inner circle proportion: a ring 6 % of the radius thick
constexpr float markerLength = 0.025f;
constexpr float markerLastStart = 0.96f;
enum ZoneSegment
{
    quietSegment,
    comfortSegment,
    redSegment
};

constexpr juce::uint8 quietAlpha = 89, loudAlpha = 178, belowComfortMarkerAlpha = 128;

// +20 dB over full scale: past the end of the arc for every K pair, so every
// level beyond it draws alike, while its product with the K gain stays finite
// and its angle a short way past the arc (the bar's clip wedge and the ring's
// segments step towards the angle).
constexpr float highestDrawnLevel = 10.0f;
}

KPeakMeter::KPeakMeter (bool isMarker) : marker (isMarker)
{
    setInterceptsMouseClicks (false, false);
    updateGeometry();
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
    return juce::jlimit (arcStart, arcEnd, RmsScale::zoneAngle (thresholdDb - kReferenceDb));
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
    // Drawn by its magnitude: NaN as silence, anything past the end of the
    // arc (however far, even infinite) as the end of the arc.
    const auto limited = std::isnan (newLevel) ? 0.0f : juce::jlimit (-highestDrawnLevel, highestDrawnLevel, newLevel);
    const auto y = limited * getLevelGain();
    if (y == level)
        return;

    level = y;
    const auto angle = levelAngle (level, kReference);
    const auto key = drawnLevelKey (angle);
    if (key == shownKey)
        return;

    // Bar and marker only differ between the two levels (the marker reaches
    // back its own length from the level).
    const auto newShownAngle = juce::jlimit (arcStart, arcEnd, angle);
    repaint (ringBounds (std::min (shownAngle, newShownAngle) - markerLength, std::max (shownAngle, newShownAngle)));
    shownKey = key;
    shownAngle = newShownAngle;
}

KPeakMeter::Ellipse KPeakMeter::ellipse() const noexcept
{
    const auto width = 900.0f * scale * 0.86f, height = width * 0.89f;
    return { { 13.0f * scale + width * 0.5f, 111.0f * scale + height * 0.5f }, width * 0.5f, height * 0.5f };
}

juce::Point<float> KPeakMeter::Ellipse::at (float angle, float radius) const noexcept
{
    return centre + juce::Point<float> (radiusX * radius * std::sin (angle), -radiusY * radius * std::cos (angle));
}

juce::Path KPeakMeter::Ellipse::segment (float fromAngle, float toAngle) const
{
    juce::Path path;
    if (toAngle > fromAngle)
        path.addPieSegment (centre.x - radiusX, centre.y - radiusY, 2.0f * radiusX, 2.0f * radiusY,
                            fromAngle, toAngle, ringThickness);
    return path;
}

juce::Path KPeakMeter::Ellipse::wedgeUpTo (float angle) const
{
    // Straight edges far outside the ring, so only the edge through the
    // level angle (the ring's own end line) cuts it.
    constexpr float far = 2.0f, step = 0.4f;
    juce::Path wedge;
    wedge.startNewSubPath (centre);
    for (auto a = arcStart - step; a < angle; a += step)
        wedge.lineTo (at (a, far));
    wedge.lineTo (at (angle, far));
    wedge.closeSubPath();
    return wedge;
}

juce::Rectangle<int> KPeakMeter::ringBounds (float fromAngle, float toAngle) const
{
    fromAngle = juce::jlimit (arcStart, arcEnd, fromAngle);
    toAngle = juce::jlimit (arcStart, arcEnd, toAngle);

    const auto e = ellipse();
    const juce::Point<float> corners[] = { e.at (fromAngle, 1.0f), e.at (toAngle, 1.0f),
                                           e.at (fromAngle, ringThickness), e.at (toAngle, ringThickness),
                                           e.at (juce::jlimit (fromAngle, toAngle, 0.0f), 1.0f) };   // the top, when inside
    const auto box = juce::Rectangle<float>::findAreaContainingPoints (corners, (int) std::size (corners));
    return box.getSmallestIntegerContainer().expanded (2);
}

void KPeakMeter::setScale (float drawingScale)
{
    if (drawingScale != scale)
    {
        scale = drawingScale;
        updateGeometry();
        repaint();
    }
}

void KPeakMeter::setZones (float redThresholdDb, float comfortZoneDb)
{
    if (redThresholdDb == redThreshold && comfortZoneDb == comfortZone)
        return;

    redThreshold = redThresholdDb;
    comfortZone = comfortZoneDb;
    updateGeometry();
    repaint();
}

void KPeakMeter::setRmsOffset (int index)
{
    const auto* row = RmsOffsets::find (index);
    if (row == nullptr)
        return;

    const auto reference = (float) row->kReferenceDb;
    if (reference == kReference && row->barLevelOffsetDb == levelOffset)
        return;

    kReference = reference;
    levelOffset = row->barLevelOffsetDb;
    updateGeometry();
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

void KPeakMeter::updateGeometry()
{
    redAngle = zoneAngle (redThreshold, kReference);
    comfortAngle = zoneAngle (redThreshold - comfortZone, kReference);
    const auto angle = levelAngle (level, kReference);
    shownKey = drawnLevelKey (angle);
    shownAngle = juce::jlimit (arcStart, arcEnd, angle);

    if (marker)
        return;
    const auto e = ellipse();
    zonePaths[quietSegment] = e.segment (arcStart, comfortAngle);
    zonePaths[comfortSegment] = e.segment (comfortAngle, std::max (redAngle, comfortAngle));
    zonePaths[redSegment] = e.segment (redAngle, arcEnd);
}

void KPeakMeter::paint (juce::Graphics& g)
{
    const auto u = levelAngle (level, kReference);
    if (! (u > arcStart))
        return;

    const auto e = ellipse();
    if (marker)
    {
        auto colour = zoneColour;
        if (! (u > redAngle))
            colour = u <= comfortAngle ? inkColour.withAlpha (belowComfortMarkerAlpha) : inkColour;

        g.setColour (colour);
        const auto from = u - markerLength < arcStart ? arcStart : std::min (u - markerLength, markerLastStart);
        g.fillPath (e.segment (from, std::min (u, arcEnd)));
        return;
    }

    // The bar is the three zone segments cut at the level. They are fixed
    // paths, so a repaint of the part that moved draws the rest of the ring
    // exactly as before.
    juce::Graphics::ScopedSaveState cut (g);
    g.reduceClipRegion (e.wedgeUpTo (u));

    g.setColour (inkColour.withAlpha (quietAlpha));
    g.fillPath (zonePaths[quietSegment]);
    if (u > comfortAngle)
    {
        g.setColour (inkColour.withAlpha (loudAlpha));
        g.fillPath (zonePaths[comfortSegment]);
    }
    if (u > redAngle)
    {
        g.setColour (zoneColour.withAlpha (loudAlpha));
        g.fillPath (zonePaths[redSegment]);
    }
}
