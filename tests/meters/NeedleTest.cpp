/*
 * Checks the VU needle: its angle and pivot for a value, how the drawn path and transform follow
 * them, how out-of-range values are clamped, and which shapes and pictures each style gives. It
 * also checks which areas the needle asks to repaint. MeterStack rebuilds the window's tree of
 * face and needle with a RepaintRecorder standing in for the screen. A test can then see the areas
 * a needle move invalidates, repaint only those, and compare the pixels with a full redraw. A
 * PaintProbe laid over the face counts how often the face itself is drawn.
 */
#include "RepaintRecorder.h"

#include "gui/meters/NeedleStyle.h"
#include "gui/meters/VUneedleComponent.h"
#include "gui/meters/VuComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

    /** The editor's needle box at GUI size 3 (460 x 229 base pixels x 0.54). */
    void placeLikeEditor (VUneedleComponent& needle)
    {
        // 460 x 0.54 = 248.4 rounds to 248, and 229 x 0.54 = 123.66 rounds to 124.
        needle.setBoundsAndRebuild (0, 0, juce::roundToInt (460 * 0.54f), juce::roundToInt (229 * 0.54f));
    }

    /** A meter as the window stacks it: the face, a needle over it, and a
        top component whose "screen" records what is asked to be redrawn. */
    struct MeterStack
    {
        MeterStack()
        {
            // The window takes ownership of the recorder, which catches every invalidation that
            // bubbles up from the meter. The raw pointer is kept only for reading.
            window.setCachedComponentImage (recorder = new RepaintRecorder());
            window.setVisible (true);
            window.addAndMakeVisible (meter);
            meter.addAndMakeVisible (face);
            meter.addAndMakeVisible (needle);
            face.addAndMakeVisible (faceProbe);

            const auto sc = [] (int v) { return juce::roundToInt ((float) v * 0.54f); };
            face.setBounds (0, 0, sc (594), sc (296));
            faceProbe.setBounds (face.getLocalBounds());
            // The needle's top-left is sc(113) - sc(50) = 61 - 27 = 34 and sc(192) - sc(118) = 104
            // - 64 = 40, and its size is 248 x 124.
            needle.setBoundsAndRebuild (sc (113) - sc (50), sc (192) - sc (118), sc (460), sc (229));
            NeedleStyle::forSkin (1, false).applyTo (needle);
            meter.setBounds (face.getBounds());
            window.setBounds (meter.getBounds());
            image = juce::Image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
            // One full paint, then the recorder and the paint count are cleared, so each test
            // starts from a drawn meter with nothing pending.
            paint (meter.getLocalBounds());
            recorder->clear();
            faceProbe.paints = 0;
        }

        /** What a screen does for a dirty area: paint the tree clipped to it. */
        void paint (juce::Rectangle<int> area)
        {
            juce::Graphics g (image);
            // Pixels outside the clip keep what the last paint left, as on a real screen, so any
            // trace of an old needle would remain visible.
            g.reduceClipRegion (area);
            meter.paintEntireComponent (g, false);
        }

        juce::Component window, meter;
        VuComponent face { 0 };
        VUneedleComponent needle;
        PaintProbe faceProbe;
        RepaintRecorder* recorder = nullptr;
        juce::Image image;
    };
}

TEST (Needle, AngleAndPivotFollowThePositionWithinTheArc)
{
    struct Case
    {
        float value, angle;
    };
    // Values from 0 to 0.056 sit at the arc's start, -1.09668 rad, and NaN goes there too. Values
    // from 0.958 up sit at the arc's end, 1.13126 rad. A value of 0.5 points straight up, at 0.
    const Case cases[] = {
        { 0.0f, -1.09668f }, { 0.056f, -1.09668f }, { 0.03f, -1.09668f }, { 0.5f, 0.0f },
        { 0.958f, 1.13126f }, { 1.0f, 1.13126f },   { notANumber, -1.09668f },   { 0.75f, 0.6175f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (VUneedleComponent::angleFor (c.value), c.angle, 1.0e-5f) << "value " << c.value;

    // For width 460, the pivot at mid value is (230, 230); at the ends, x shifts to 209.58 and
    // 251.07.
    EXPECT_FLOAT_EQ (VUneedleComponent::pivotFor (0.5f, 460.0f).x, 230.0f);
    EXPECT_FLOAT_EQ (VUneedleComponent::pivotFor (0.5f, 460.0f).y, 230.0f);
    EXPECT_NEAR (VUneedleComponent::pivotFor (0.0f, 460.0f).x, 0.9112f * 230.0f, 1.0e-3f);
    EXPECT_NEAR (VUneedleComponent::pivotFor (1.0f, 460.0f).x, 1.0916f * 230.0f, 1.0e-3f);
}

TEST (Needle, TheDrawnNeedleRunsFromItsPivotTowardsTheValue)
{
    VUneedleComponent needle;
    placeLikeEditor (needle);

    for (float v : { 0.1f, 0.5f, 0.8f })
    {
        // The needle's local origin is its foot at the pivot, and (0, height) is its tip.
        const auto t = needle.transformFor (v);
        const auto pivot = VUneedleComponent::pivotFor (v, (float) needle.getWidth());
        const auto foot = juce::Point<float> (0.0f, 0.0f).transformedBy (t);
        const auto tip = juce::Point<float> (0.0f, (float) needle.getHeight()).transformedBy (t);
        EXPECT_NEAR (foot.getDistanceFrom (pivot), 0.0f, 1.0e-3f);
        // Clockwise from straight up: JUCE's angle from the pivot to the tip.
        EXPECT_NEAR (pivot.getAngleToPoint (tip), VUneedleComponent::angleFor (v), 1.0e-4f) << v;
    }
}

TEST (Needle, OutOfRangeValuesAreClamped)
{
    VUneedleComponent needle;
    placeLikeEditor (needle);
    const std::pair<float, float> cases[] = { { notANumber, 0.0f }, { -1.0f, 0.0f }, { 2.0f, 1.0f },
                                              { std::numeric_limits<float>::infinity(), 1.0f },
                                              { 0.25f, 0.25f } };
    for (auto [in, out] : cases)
    {
        // Setting 0.6 first makes each input a change from a known value.
        needle.setValue (0.6f);
        needle.setValue (in);
        EXPECT_EQ (needle.getValue(), out) << "input " << in;
    }
}

TEST (Needle, ShapesFollowTheSizeAndUnknownStylesKeepWhatIsSafe)
{
    VUneedleComponent needle;
    needle.setBoundsAndRebuild (0, 0, 460, 229);
    needle.setStyle (1, 0, 0, false, 1.0f, 0.0f);

    // The base tapers from an absolute 0.01 px to 0.05 h; both then move left by 0.015 w.
    const auto bounds = needle.getNeedlePath().getBounds();
    // For w = 460, x = 0.01 - 6.9 = -6.89 and the right edge is 11.45 - 6.9 = 4.55, where 11.45 is
    // 0.05 x 229.
    EXPECT_NEAR (bounds.getX(), 0.01f - 0.015f * 460.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getRight(), 11.45f - 0.015f * 460.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getHeight(), 229.0f, 0.5f);

    // Picture 2 loads an image 32 pixels wide. Picture 5 is not listed and keeps that image, and
    // picture 0 removes it.
    needle.setStyle (3, 1, 2, false, 1.5f, 0.2f);
    ASSERT_TRUE (needle.getNeedleImage().isValid());
    EXPECT_EQ (needle.getNeedleImage().getWidth(), 32);
    needle.setStyle (3, 1, 5, false, 1.5f, 0.2f);
    EXPECT_TRUE (needle.getNeedleImage().isValid()) << "an unlisted picture keeps the current one";
    needle.setStyle (3, 1, 0, false, 1.5f, 0.2f);
    EXPECT_TRUE (needle.getNeedleImage().isNull());

    // Shape 9 is unknown and leaves an empty path.
    needle.setStyle (9, 0, 0, false, 1.0f, 0.0f);
    EXPECT_TRUE (needle.getNeedlePath().isEmpty());

    for (juce::int64 shape = 0; shape < 8; ++shape)
    {
        needle.setStyle (shape, 0, 0, false, 1.5f, 0.0f);
        const auto b = needle.getNeedlePath().getBounds();
        EXPECT_FALSE (b.isEmpty()) << shape;
        // Every shape reaches from the pivot end to the tip and sits near x = 0.
        EXPECT_LE (b.getY(), 1.0f) << shape;
        // Each of shapes 0 to 7 must run from about y = 0 to the full height 229.
        EXPECT_NEAR (b.getBottom(), 229.0f, 1.5f) << shape; // control points may overshoot a little
        EXPECT_LT (std::abs (b.getCentreX()), 12.0f) << shape;
    }
}

TEST (Needle, EverySkinHasAStyleAndUnknownSkinsGetTheFirst)
{
    for (int skin : { -1, 8, 1000 })
        for (bool contrast : { false, true })
        {
            // Skins -1, 8 and 1000 take skin 0's shape and picture, in both contrast modes.
            const auto s = NeedleStyle::forSkin (skin, contrast);
            const auto first = NeedleStyle::forSkin (0, contrast);
            EXPECT_EQ (s.shape, first.shape);
            EXPECT_EQ (s.imageIndex, first.imageIndex);
        }
    EXPECT_EQ (NeedleStyle::forSkin (1, true).shape, 5);
    EXPECT_EQ (NeedleStyle::forSkin (3, false).imageIndex, 3);
    EXPECT_FLOAT_EQ (NeedleStyle::forSkin (3, true).widthPercent, 1.8f);
}

TEST (Needle, AMoveRepaintsOnlyTheNeedlesOldAndNewAreaNeverTheFace)
{
    MeterStack m;

    // The needle starts at 0, so its old area is areaFor (0.0f).
    m.needle.setValue (0.30f);
    ASSERT_EQ (m.recorder->areas.getNumRectangles(), 1);
    EXPECT_EQ (m.recorder->wholeRepaints, 0);

    const auto dirty = m.recorder->areas.getBounds();
    // Both areas are in needle coordinates. They are shifted by the needle's position into the
    // meter's coordinates and clipped to its bounds.
    const auto expected = ((m.needle.areaFor (0.0f).getUnion (m.needle.areaFor (0.30f))) + m.needle.getPosition())
                              .getIntersection (m.meter.getLocalBounds());
    EXPECT_EQ (dirty, expected);
    // The area is smaller than half the face, so the move did not dirty the whole meter.
    EXPECT_LT (dirty.getWidth() * dirty.getHeight(), m.face.getWidth() * m.face.getHeight() / 2);

    m.paint (dirty);
    EXPECT_EQ (m.faceProbe.paints, 0) << "the face must come from its cached image";

    // What the partial repaint left must equal a full redraw: no trace of the old needle.
    const auto partial = m.image.createCopy();
    m.image.clear (m.image.getBounds());
    m.paint (m.meter.getLocalBounds());
    for (int y = 0; y < partial.getHeight(); ++y)
        for (int x = 0; x < partial.getWidth(); ++x)
            ASSERT_EQ (partial.getPixelAt (x, y).getARGB(), m.image.getPixelAt (x, y).getARGB()) << x << ", " << y;
}

TEST (Needle, NothingIsRepaintedWhileTheDrawnPositionStays)
{
    MeterStack m;
    m.needle.setValue (0.5f);
    m.recorder->clear();

    m.needle.setValue (0.5f);   // the same value
    EXPECT_TRUE (m.recorder->areas.isEmpty());

    // 0.0 and 0.03 both sit at the arc's start, and NaN maps there too, so none of the three
    // changes the drawn angle.
    m.needle.setValue (0.0f);
    m.recorder->clear();
    m.needle.setValue (0.03f);  // still below the arc's start: drawn at the same place
    m.needle.setValue (notANumber);
    EXPECT_TRUE (m.recorder->areas.isEmpty());
    EXPECT_EQ (m.recorder->wholeRepaints, 0);
}

TEST (Needle, TinyNeedlesDrawNothing)
{
    // Zero or one pixel in either dimension.
    for (auto size : { juce::Point<int> (0, 0), { 1, 1 }, { 1, 300 }, { 300, 1 } })
    {
        VUneedleComponent needle;
        NeedleStyle::forSkin (0, false).applyTo (needle);
        needle.setBoundsAndRebuild (0, 0, size.x, size.y);
        needle.setValue (0.7f);
        // The 4 x 4 image starts fully transparent, so any pixel the needle drew would have an
        // alpha above 0.
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        needle.paint (g);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << size.x << " x " << size.y;
    }
}
