/*
 * Checks the printed meter scales. For each meter type and layer (red or ink), drawMeterScale
 * returns the texts, strokes with tick counts, dots and fills to draw. The tests compare the
 * printed texts and tick counts, check that unknown types draw nothing, and check that strokes and
 * fills stay inside the scale area. For the RMS type, they follow how the reference offset and the
 * red threshold move numbers, ticks and bands between the two layers. RmsScale's angle helpers are
 * checked against fixed numbers and must stay finite over a grid of settings.
 */
#include "gui/meters/MeterScaleDrawing.h"
#include "gui/meters/RmsScale.h"

#include <gtest/gtest.h>

namespace
{
    // Keeps the texts in drawing order, so joining them checks both which texts appear and their
    // sequence.
    juce::StringArray textsOf (const ScaleLayerDrawing& d)
    {
        juce::StringArray texts;
        for (const auto& t : d.texts)
            texts.add (t.text);
        return texts;
    }

    // The fields are red threshold, comfort zone, reference and offset, in that order. The
    // reference comes from kReferenceFor, which returns 2 for any offset it does not know.
    RmsScaleSettings rmsSettings (int offset, int redThreshold = 0, int comfortZone = 12)
    {
        return { redThreshold, comfortZone, RmsScale::kReferenceFor (offset, 2), offset };
    }
}

TEST (MeterScales, EachTypePrintsItsTextsAndTicksOnTheRightLayer)
{
    struct Case
    {
        int type;
        ScaleLayer layer;
        const char* texts;
        int ticks;
    };
    const Case cases[] = {
        { 0, ScaleLayer::red, "VU +1 +2 +3", 4 },
        { 0, ScaleLayer::ink, "VU -20 -10 -7 -5 -3 -2 -1 0 0 20 40 60 80 100", 12 },
        { 1, ScaleLayer::red, "dB % 50 100", 3 },
        { 1, ScaleLayer::ink, "-50 -30 -20 -10 -5 0 +5 0 1 2 3 5 10 20 30 -9 200", 25 },
        { 2, ScaleLayer::red, "", 0 },
        { 2, ScaleLayer::ink, "1 2 3 4 5 6 7", 9 },
        { 3, ScaleLayer::red, "", 0 },
        { 3, ScaleLayer::ink, "-12 -8 -4 TEST +4 +8 +12 dB", 15 },
        { 4, ScaleLayer::red, "", 0 },
        { 4, ScaleLayer::ink, "-36 -30 -24 -18 TEST -12 -6 +6 +9 dB", 16 },
    };

    for (const auto& c : cases)
    {
        // Called without RMS settings, so type 5 would take its defaults.
        const auto d = drawMeterScale (c.type, c.layer);
        const auto name = "type " + std::to_string (c.type) + (c.layer == ScaleLayer::red ? " red" : " ink");
        EXPECT_EQ (textsOf (d).joinIntoString (" "), juce::String (c.texts)) << name;
        EXPECT_EQ (d.tickCount(), c.ticks) << name;
    }

    // Type 0's ink layer also carries 10 dots. The red layers of types 2 and 3 draw nothing at
    // all, fills included.
    EXPECT_EQ (drawMeterScale (0, ScaleLayer::ink).dots, 10);
    EXPECT_TRUE (drawMeterScale (2, ScaleLayer::red).isEmpty());
    EXPECT_TRUE (drawMeterScale (3, ScaleLayer::red).isEmpty());
    EXPECT_EQ (drawMeterScale (4, ScaleLayer::red).fills.size(), 1u) << "the Nordic marker, filled red";
}

TEST (MeterScales, UnknownMeterTypesPrintNothing)
{
    // Types below 0 and above 5, near and far, on either layer.
    for (int type : { -1, 6, 1000 })
        for (auto layer : { ScaleLayer::red, ScaleLayer::ink })
            EXPECT_TRUE (drawMeterScale (type, layer).isEmpty()) << type;
}

TEST (MeterScales, PrintedMarksLieInsideTheScaleArea)
{
    // The layer is 534 x 286 pixels at J = 0.661: 808 x 433 scale units. Texts
    // may overhang only where the drawing itself puts their box (RMS "-42").
    const juce::Rectangle<float> area (0, 0, 534 / 0.661f, 286 / 0.661f);
    // Texts are not checked here; only stroke and fill bounds must lie within the area. The RMS
    // type 5 is drawn with its default settings.
    for (int type = 0; type <= 5; ++type)
        for (auto layer : { ScaleLayer::red, ScaleLayer::ink })
        {
            const auto d = drawMeterScale (type, layer);
            for (const auto& s : d.strokes)
                EXPECT_TRUE (area.contains (s.path.getBounds())) << type;
            for (const auto& f : d.fills)
                EXPECT_TRUE (area.contains (f.getBounds())) << type;
        }
}

TEST (MeterScales, RmsNumbersFollowTheReferenceAndTheRedThreshold)
{
    struct Case
    {
        int offset, redThreshold;
        const char* ink;
        const char* red;
        const char* legend;
    };
    // Raising the red threshold moves numbers from the red layer into ink. With offset 3, a
    // threshold of 3 keeps 0 and +2 in ink, and a threshold of 20 leaves red empty. With offset 4,
    // a threshold of -21 leaves only -24 in ink.
    const Case cases[] = {
        { 0, 0, "-40 -28 -20 -16 -12 -8 -4", "0 +4", "" },
        { 1, 0, "-40 -28 -20 -16 -12 -8 -4", "0 +4", "+3dB (AES-17)" },
        { 2, 0, "-32 -20 -12 -8 -4", "0 +4 +8 +12", "K-12" },
        { 3, 0, "-30 -18 -10 -6 -2", "0 +2 +4 +6 +10 +14", "K-14" },
        { 4, 0, "-24 -12 -4", "0 +4 +8 +12 +16 +20", "K-20" },
        { 4, -21, "-24", "-12 -4 0 +4 +8 +12 +16 +20", "K-20" },
        { 3, 3, "-30 -18 -10 -6 -2 0 +2", "+4 +6 +10 +14", "K-14" },  // "+4" exists only in red
        { 3, 20, "-30 -18 -10 -6 -2 0 +2 +6 +10 +14", "", "K-14" },
    };

    for (const auto& c : cases)
    {
        const auto rms = rmsSettings (c.offset, c.redThreshold);
        const auto ink = textsOf (drawMeterScale (5, ScaleLayer::ink, rms));
        const auto red = textsOf (drawMeterScale (5, ScaleLayer::red, rms));
        const auto name = "offset " + std::to_string (c.offset) + ", red threshold " + std::to_string (c.redThreshold);

        // The ink layer ends with the fixed "RMS" and the legend.
        ASSERT_GE (ink.size(), 2) << name;
        EXPECT_EQ (ink[ink.size() - 2], "RMS") << name;
        EXPECT_EQ (ink[ink.size() - 1], juce::String (c.legend)) << name;
        auto inkNumbers = ink;
        // Drops the fixed last two texts, so only the numbers are compared.
        inkNumbers.removeRange (ink.size() - 2, 2);
        EXPECT_EQ (inkNumbers.joinIntoString (" "), juce::String (c.ink)) << name;
        EXPECT_EQ (red.joinIntoString (" "), juce::String (c.red)) << name;
    }
}

TEST (MeterScales, RmsTicksAndBandsSplitAtTheRedThreshold)
{
    const auto rms = rmsSettings (0);
    const auto ink = drawMeterScale (5, ScaleLayer::ink, rms);
    const auto red = drawMeterScale (5, ScaleLayer::red, rms);

    // Majors 7 and 8 and minors 28..30 are red by default; 9 majors and 24 minors in all.
    ASSERT_EQ (ink.strokes.size(), 2u);
    ASSERT_EQ (red.strokes.size(), 2u);
    EXPECT_EQ (ink.strokes[0].ticks, 7);
    EXPECT_EQ (red.strokes[0].ticks, 2);
    EXPECT_EQ (ink.strokes[1].ticks, 21);
    EXPECT_EQ (red.strokes[1].ticks, 3);

    // The arguments are threshold, reference and comfort zone, in the same order as the loop below
    // uses.
    EXPECT_NEAR (RmsScale::comfortStartAngle (0, 2, 12), 0.002f, 1.0e-3f);
    EXPECT_NEAR (RmsScale::redThresholdAngle (0, 2), 0.718f, 1.0e-3f);
    EXPECT_NEAR (RmsScale::majorSplit (0, 2), 6.95f, 1.0e-5f);
    EXPECT_NEAR (RmsScale::minorSplit (0, 2), 27.0f, 1.0e-5f);

    // A very low threshold is pulled back towards the scale by both squeezes.
    EXPECT_NEAR (RmsScale::redThresholdAngle (-21, 18), -0.91f, 0.01f);

    // Any settings keep the bands inside the scale's ends.
    for (int R : { -60, -21, 0, 12, 60 })
        for (int Z : { 0, 12, 40 })
            for (int K : { 2, 10, 12, 18 })
            {
                // Covers 5 thresholds x 3 comfort zones x 4 references, 60 settings. The comfort
                // band never starts before the scale's start, and the red angle is always finite.
                const auto a = RmsScale::comfortStartAngle (R, K, Z);
                EXPECT_GE (a, RmsScale::scaleStart);
                EXPECT_TRUE (std::isfinite (RmsScale::redThresholdAngle (R, K)));
            }
}

TEST (MeterScales, AnUnknownRmsOffsetKeepsTheReferenceAndPrintsNoLegend)
{
    // Offset 3 gives 12 whatever the second argument is. The unknown offsets 7 and -1 return the
    // second argument unchanged, and offset 7 gets an empty legend.
    EXPECT_EQ (RmsScale::kReferenceFor (3, 2), 12);
    EXPECT_EQ (RmsScale::kReferenceFor (7, 12), 12);
    EXPECT_EQ (RmsScale::kReferenceFor (-1, 18), 18);
    EXPECT_EQ (RmsScale::legendFor (7), "");
}
