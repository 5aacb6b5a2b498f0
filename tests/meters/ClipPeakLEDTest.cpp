/*
 * Tests an LED of four layers whose visibility and glow alpha follow a linear level, measured
 * against a peak threshold and a clip threshold. The fixture sets the peak at -6 dB and the clip
 * at 0 dB. Its tick sets a level and a clip flag, then runs the timer callback directly so no real
 * timer is needed. Glow is the fraction of the way from the peak threshold to the clip threshold.
 * The static glowOpacity is also checked on degenerate thresholds and non-finite levels, and
 * repaint counts show that a redraw happens only when a layer's picture changes.
 */
#include "RepaintProbe.h"

#include "gui/meters/ClipPeakLED.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct LedFixture : ::testing::Test
{
    LedFixture()
    {
        // The peak threshold is -6 dB and the clip threshold is 0 dB, so glow ramps over 6 dB.
        peak.initFloat (-6.0f, "LEDpeakLevel", -24.0f, 0.0f, 1, "dB", 1.0f);
        clip.initFloat (0.0f, "LEDclipLevel", -12.0f, 0.0f, 2, "dB", 1.0f);
        led.setSize (60, 60);
    }

    void tick (double level, bool clipFlag = false)
    {
        led.setLevel (level);
        led.setClip (clipFlag);
        led.timerCallback();
    }

    bool shown (ClipPeakLED::Layer layer) const { return led.layer (layer).isVisible(); }
    float glow() const { return led.layer (ClipPeakLED::glowLayer).getAlpha(); }

    cParam peak, clip;
    ClipPeakLED led { peak, clip };
};
}

TEST_F (LedFixture, PeakLampAndGlowFollowTheLevelBetweenTheThresholds)
{
    EXPECT_TRUE (shown (ClipPeakLED::baseLayer));
    EXPECT_FALSE (shown (ClipPeakLED::peakLayer));
    EXPECT_TRUE (shown (ClipPeakLED::glowLayer));
    EXPECT_FALSE (shown (ClipPeakLED::clipLayer));

    tick (0.5);   // -6.02 dB, just below the peak threshold
    EXPECT_FALSE (shown (ClipPeakLED::peakLayer));
    EXPECT_EQ (glow(), 0.0f);

    // 20·log10(0.75) ≈ -2.5 dB, so glow ≈ (−2.5 + 6) / 6 ≈ 0.58.
    tick (0.75);  // -2.5 dB: (-2.5 + 6) / 6 of the way to clip
    EXPECT_TRUE (shown (ClipPeakLED::peakLayer));
    EXPECT_NEAR (glow(), 0.58f, 0.01f);

    // 1.5 is about +3.5 dB, past the clip threshold, so glow saturates at 1.
    tick (1.5, true);
    EXPECT_EQ (glow(), 1.0f);
    EXPECT_TRUE (shown (ClipPeakLED::clipLayer));

    // Silence must also clear the clip layer, even though the clip flag was set one tick earlier.
    tick (0.0);
    EXPECT_FALSE (shown (ClipPeakLED::peakLayer));
    EXPECT_FALSE (shown (ClipPeakLED::clipLayer));
    EXPECT_EQ (glow(), 0.0f);
}

TEST (ClipPeakLED, GlowIsAStepWhenTheClipThresholdIsNotAboveThePeakThreshold)
{
    struct Case
    {
        float peakDb, clipDb;
        double level;
        float expected;
    };
    // Converts dB to a linear amplitude: at(-6) ≈ 0.501 and at(-3) ≈ 0.708.
    const auto at = [] (float db) { return (double) std::pow (10.0f, db / 20.0f); };
    const Case cases[] = {
        { -6.0f, -6.0f, at (-3.0f), 1.0f },   // equal thresholds
        { -6.0f, -6.0f, at (-9.0f), 0.0f },
        { -6.0f, -6.0f, at (-6.0f), 0.0f },   // exactly at the threshold
        { -3.0f, -6.0f, at (-4.5f), 0.0f },   // clip below peak: between them is below peak
        { -3.0f, -6.0f, at (-1.0f), 1.0f },
        { -3.0f, -6.0f, at (-9.0f), 0.0f },
        { -6.0f, 0.0f, std::nan (""), 0.0f },
        { -6.0f, 0.0f, HUGE_VAL, 1.0f },
        { -24.0f, -24.0f, 0.0, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto g = ClipPeakLED::glowOpacity (c.level, c.peakDb, c.clipDb);
        // No case may produce NaN, not even a NaN level, which must come out as 0.
        EXPECT_FALSE (std::isnan (g));
        EXPECT_EQ (g, c.expected) << "peak " << c.peakDb << " clip " << c.clipDb << " level " << c.level;
    }
}

TEST_F (LedFixture, RepaintsOnlyWhenAPictureChanges)
{
    RepaintProbe probe (led);
    tick (0.0);
    tick (0.0);
    // 0.1 is -20 dB, under the -6 dB peak threshold, so the picture stays the same as at silence.
    tick (0.1);   // below the peak threshold: nothing changes
    EXPECT_EQ (probe.repaints, 0);

    tick (0.75);
    const auto afterChange = probe.repaints;
    EXPECT_GT (afterChange, 0);
    tick (0.75);
    // 0.7501 moves glow by less than one 8-bit alpha step from 0.75, so no repaint may follow.
    tick (0.7501);   // the same alpha byte
    EXPECT_EQ (probe.repaints, afterChange);
}
