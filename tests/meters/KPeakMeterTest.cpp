/*
 * Tests an arc-shaped K-system peak meter. makeMeter builds a meter at GUI size 3 with fixed
 * zones, offset and colours. showLevel divides out the meter's K gain so a test can ask for a
 * drawn level in dB. ringPixel samples a snapshot at an arc angle, and expectColour compares
 * colours within 4 per channel. Tests cover the gain for each RMS offset index, where levels and
 * zone edges fall on the arc, zone shading of the bar and the marker, repaints that are minimal
 * and cover every changed pixel, and infinities, huge values and NaN.
 */
#include "RepaintProbe.h"

#include "gui/meters/KPeakMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The product of the three scale factors the meter gets at GUI size 3; ringPixel uses the same
// value.
constexpr float guiSize3Scale = 0.54f * 0.985f * 0.661f;
// Ink is opaque pure blue and zone is opaque pure red, so checking red and blue is enough to tell
// them apart.
const juce::Colour ink (0xff0000ff), zone (0xffff0000);

float dbToGain (float db) { return std::pow (10.0f, db / 20.0f); }

// A meter at GUI size 3 with red threshold 0 dB, comfort zone 12 dB and the
// +3 dB offset (K reference 2, level offset 4).
std::unique_ptr<KPeakMeter> makeMeter (bool marker)
{
    // The flag chooses marker drawing (true) or bar drawing (false).
    auto meter = std::make_unique<KPeakMeter> (marker);
    meter->setBounds (0, 0, 321, 160);
    meter->setScale (guiSize3Scale);
    meter->setZones (0.0f, 12.0f);
    // Index 1 gives a -2 dB K gain with reference 2.
    meter->setRmsOffset (1);
    meter->setColours (ink, zone);
    return meter;
}

// Sets the level so that the drawn level (after the K gain) is `db`.
void showLevel (KPeakMeter& meter, float db)
{
    // Example: for -10 dB with a -2 dB K gain, this passes 10^(-0.5) / 10^(-0.1) = 10^(-0.4) ≈
    // 0.398.
    meter.setLevel (dbToGain (db) / meter.getLevelGain());
}

// The pixel in the middle of the ring at an arc angle.
juce::Colour ringPixel (const juce::Image& picture, float angle)
{
    const auto s = guiSize3Scale;
    // The ring is an ellipse 0.86 of 900 scaled units wide and 0.89 as tall, with its top-left at
    // (13, 111) scaled.
    const auto w = 900.0f * s * 0.86f, h = w * 0.89f;
    const auto cx = 13.0f * s + w * 0.5f, cy = 111.0f * s + h * 0.5f;
    // 0.97 of the half-axes lands inside the ring's band rather than on its edge.
    const auto r = 0.97f;
    // Angle 0 points straight up and positive angles turn clockwise, because x uses sin and y uses
    // minus cos.
    return picture.getPixelAt ((int) (cx + r * 0.5f * w * std::sin (angle)),
                               (int) (cy - r * 0.5f * h * std::cos (angle)));
}

void expectColour (juce::Colour actual, juce::Colour expected, const char* where)
{
    SCOPED_TRACE (where);
    // Alpha is compared first. Colour channels are checked only on visible pixels, and green is
    // skipped because neither colour has any.
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 4);
    if (expected.getAlpha() > 0)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 4);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 4);
    }
}
}

TEST (KPeakMeter, EachRmsOffsetGivesItsKGainAndFullScaleItsPlaceOnTheArc)
{
    struct Case
    {
        int index;
        // The arc spans 1.97 from -0.985. Indices 0 and 1 put full scale at 28/32 of the way, ≈
        // 0.739, and the rest at the arc's end.
        float gainDb, fullScaleAngle;   // full scale: t = (32 - offset) / 32
    };
    const Case cases[] = {
        { 0, -2.0f, 0.875f * 1.97f - 0.985f },
        { 1, -2.0f, 0.875f * 1.97f - 0.985f },
        { 2, 10.0f, 0.985f },
        { 3, 12.0f, 0.985f },
        { 4, 18.0f, 0.985f },
    };

    KPeakMeter meter (false);
    // Before any setRmsOffset the K gain is +6 dB.
    EXPECT_NEAR (meter.getLevelGain(), dbToGain (6.0f), 1e-5f) << "before the editor sets a pair";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        meter.setRmsOffset (c.index);
        EXPECT_NEAR (meter.getLevelGain(), dbToGain (c.gainDb), 1e-4f);
        meter.setLevel (0.5f);
        // getLevel returns the stored level already multiplied by the K gain.
        EXPECT_NEAR (meter.getLevel(), 0.5f * dbToGain (c.gainDb), 1e-4f);

        // Indices 0 and 1 use reference 2; the others use their own gain in dB as the reference.
        const auto reference = c.index < 2 ? 2.0f : c.gainDb;
        EXPECT_NEAR (KPeakMeter::levelAngle (meter.getLevelGain(), reference), c.fullScaleAngle, 1e-4f);
    }

    // Indices outside 0 to 4 are ignored, so the gain stays at index 4's 18 dB.
    meter.setRmsOffset (5);
    EXPECT_NEAR (meter.getLevelGain(), dbToGain (18.0f), 1e-4f) << "an unknown index keeps the pair";
    meter.setRmsOffset (-1);
    EXPECT_NEAR (meter.getLevelGain(), dbToGain (18.0f), 1e-4f);
}

TEST (KPeakMeter, NaNAndSilenceDrawNothing)
{
    KPeakMeter meter (false);
    meter.setLevel (std::nanf (""));
    EXPECT_EQ (meter.getLevel(), 0.0f);
    // A zero level maps to arcStart or before, so nothing is drawn.
    EXPECT_LE (KPeakMeter::levelAngle (0.0f, 2.0f), KPeakMeter::arcStart);
}

TEST (KPeakMeter, RepaintsOnlyWhenTheDrawnLevelChanges)
{
    auto meter = makeMeter (false);
    RepaintProbe probe (*meter);

    // Zero, NaN and a tiny level all draw the same empty arc as the start, so none of them
    // repaints.
    meter->setLevel (0.0f);
    meter->setLevel (std::nanf (""));
    meter->setLevel (1e-9f);   // far below the start of the arc: still nothing drawn
    EXPECT_EQ (probe.repaints, 0);

    showLevel (*meter, -10.0f);
    EXPECT_EQ (probe.repaints, 1);
    showLevel (*meter, -10.0f);
    EXPECT_EQ (probe.repaints, 1) << "same level";

    // 20 and 30 dB both clamp to the end of the arc, so only the first of the pair repaints.
    showLevel (*meter, 20.0f);
    showLevel (*meter, 30.0f);   // both past the end of the arc and every zone
    EXPECT_EQ (probe.repaints, 2);

    meter->setZones (0.0f, 12.0f);
    meter->setColours (ink, zone);
    meter->setScale (guiSize3Scale);
    // Index 0 has the same gain and reference as index 1, so the drawing stays the same.
    meter->setRmsOffset (0);     // same pair as index 1
    EXPECT_EQ (probe.repaints, 2) << "unchanged settings";

    meter->setZones (-6.0f, 12.0f);
    EXPECT_EQ (probe.repaints, 3);
}

TEST (KPeakMeter, MarkerTakesItsColourFromTheZones)
{
    // Red threshold 0 dB and comfort zone 12 dB put the comfort start just
    // past the middle of the arc and the red zone in its last sixth.
    struct Case
    {
        float levelDb;
        juce::Colour expected;
        const char* where;
    };
    const Case cases[] = {
        { -20.0f, ink.withAlpha ((juce::uint8) 128), "below the comfort zone: ink at half opacity" },
        { -10.0f, ink, "in the comfort zone: ink" },
        { 0.0f, zone, "above the red threshold: zone colour" },
    };

    for (const auto& c : cases)
    {
        auto meter = makeMeter (true);
        showLevel (*meter, c.levelDb);
        // Reference 2 matches index 1, which makeMeter sets.
        const auto u = KPeakMeter::levelAngle (meter->getLevel(), 2.0f);
        const auto picture = meter->createComponentSnapshot (meter->getLocalBounds());
        // A point 0.0125 behind the level lies on the marker; a point 0.1 behind must be empty,
        // because the marker does not draw a bar.
        expectColour (ringPixel (picture, u - 0.0125f), c.expected, c.where);
        expectColour (ringPixel (picture, u - 0.1f), juce::Colours::transparentBlack, "before the marker");
    }
}

TEST (KPeakMeter, BarIsShadedByZoneUpToTheLevel)
{
    auto meter = makeMeter (false);
    showLevel (*meter, 0.0f);   // u = 0.862, past the red threshold at 0.718
    const auto picture = meter->createComponentSnapshot (meter->getLocalBounds());

    const auto comfortStart = KPeakMeter::zoneAngle (-12.0f, 2.0f);
    const auto red = KPeakMeter::zoneAngle (0.0f, 2.0f);
    // -0.6 lies below the comfort start, where the quiet part is drawn at half the zones' alpha of
    // 178.
    expectColour (ringPixel (picture, -0.6f), ink.withAlpha ((juce::uint8) 89), "quiet part");
    expectColour (ringPixel (picture, (comfortStart + red) * 0.5f), ink.withAlpha ((juce::uint8) 178), "comfort zone");
    expectColour (ringPixel (picture, red + 0.05f), zone.withAlpha ((juce::uint8) 178), "red zone");
    // 0.95 is past the level angle of 0.862, so the ring there must stay transparent.
    expectColour (ringPixel (picture, 0.95f), juce::Colours::transparentBlack, "past the level");
}

TEST (KPeakMeter, RepaintCoversEveryChangedPixelOfBarAndMarker)
{
    // Moves up and down, into and out of the zones, from and to silence.
    const float stepsDb[][2] = { { -60.0f, -20.0f }, { -20.0f, -19.0f }, { -19.0f, -3.0f },
                                 { -3.0f, 5.0f },    { 5.0f, -30.0f },   { -30.0f, -80.0f } };

    for (auto marker : { false, true })
        for (const auto& step : stepsDb)
        {
            auto meter = makeMeter (marker);
            showLevel (*meter, step[0]);
            const auto before = meter->createComponentSnapshot (meter->getLocalBounds());

            RepaintProbe probe (*meter);
            showLevel (*meter, step[1]);
            const auto after = meter->createComponentSnapshot (meter->getLocalBounds());

            SCOPED_TRACE (juce::String (marker ? "marker " : "bar ") + juce::String (step[0]) + " to " + juce::String (step[1]));
            // Each level change must give exactly one repaint, with an area smaller than the whole
            // component.
            EXPECT_EQ (probe.repaints, 1);
            EXPECT_LT (probe.area.getWidth() * probe.area.getHeight(), meter->getWidth() * meter->getHeight());

            // Counts pixels that differ between the two snapshots but lie outside the repainted
            // area; there must be none.
            int outside = 0;
            for (int y = 0; y < after.getHeight(); ++y)
                for (int x = 0; x < after.getWidth(); ++x)
                    if (before.getPixelAt (x, y) != after.getPixelAt (x, y) && ! probe.area.contains (x, y))
                        ++outside;
            EXPECT_EQ (outside, 0) << "changed pixels outside " << probe.area.toString();
        }
}

TEST (KPeakMeter, LevelsPastTheArcDrawAsItsEndAndNaNAsSilence)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float level;
        bool atEnd;   // else nothing drawn
    };
    // The level is drawn by its magnitude; 3e38 turns infinite in the
    // product with the larger K gains.
    const Case cases[] = { { inf, true },     { -inf, true },  { 3e38f, true },          { -3e38f, true },
                           { 1e-45f, false }, { 0.0f, false }, { std::nanf (""), false } };

    const auto samePicture = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    for (int index : { 1, 4 })   // +3 dB (gain below 1) and K-20 (the largest gain)
        for (auto marker : { false, true })
        {
            auto meter = makeMeter (marker);
            meter->setRmsOffset (index);
            // 4.0 is 20·log10(4) ≈ +12 dBFS. It serves as the reference for a full arc, and
            // silence as the reference for an empty one.
            meter->setLevel (4.0f);   // +12 dBFS: past the end of the arc for every pair
            const auto end = meter->createComponentSnapshot (meter->getLocalBounds());
            meter->setLevel (0.0f);
            const auto silence = meter->createComponentSnapshot (meter->getLocalBounds());
            // Without this guard, equal reference pictures would let every case pass.
            ASSERT_FALSE (samePicture (end, silence));

            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (marker ? "marker" : "bar") + " offset " + juce::String (index)
                              + " level " + juce::String (c.level));
                meter->setLevel (c.level);
                // Whatever the input, the stored level must stay finite.
                EXPECT_TRUE (std::isfinite (meter->getLevel()));
                const auto picture = meter->createComponentSnapshot (meter->getLocalBounds());
                EXPECT_TRUE (samePicture (picture, c.atEnd ? end : silence));
            }
        }
}

TEST (KPeakMeter, ZoneEdgesOffTheArcStillDraw)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    for (auto marker : { false, true })
        for (float edge : { inf, -inf, 3e38f, -3e38f, std::nanf ("") })
        {
            auto meter = makeMeter (marker);
            showLevel (*meter, 0.0f);
            // Infinite, huge and NaN edges go into each zone edge and then both; drawing
            // afterwards must still produce a valid image.
            meter->setZones (edge, 12.0f);
            meter->setZones (0.0f, edge);
            meter->setZones (edge, edge);
            const auto picture = meter->createComponentSnapshot (meter->getLocalBounds());
            EXPECT_TRUE (picture.isValid()) << edge;
        }
}
