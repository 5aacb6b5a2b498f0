/*
 * Tests a gain-reduction meter of five lamps that fade in band by band as the reduction grows. The
 * static lampOpacities maps the magnitude of a linear gain to an opacity for each lamp and returns
 * nothing for NaN. The timer callback applies the result to the lit lamps. It keeps the last
 * picture on NaN and darkens every lamp when the component is disabled. Further tests check the
 * fixed base layout and that a repaint happens only when an opacity changes.
 */
#include "RepaintProbe.h"

#include "gui/meters/GRmeterComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Turns a reduction in dB into a linear gain below 1: 3 dB gives ≈ 0.708 and 40 dB gives 0.01.
double reductionToGain (double db) { return std::pow (10.0, -db / 20.0); }

std::array<float, GRmeterComponent::numLamps> litAlphas (const GRmeterComponent& meter)
{
    std::array<float, GRmeterComponent::numLamps> alphas {};
    for (int i = 0; i < GRmeterComponent::numLamps; ++i)
        alphas[(size_t) i] = meter.litLamp (i).getAlpha();
    return alphas;
}
}

TEST (GRmeterComponent, LampsFadeInBandByBand)
{
    using Lamps = GRmeterComponent::Opacities;
    struct Case
    {
        double gain;
        Lamps expected;
    };
    // The points checked put lamp 0 half lit at 0.75 dB, lamp 2 half lit at 4.5 dB and lamp 4 half
    // lit at 18 dB. Gains at or above 1, and zero, light nothing.
    const Case cases[] = {
        { 1.0, { 0, 0, 0, 0, 0 } },
        { 0.0, { 0, 0, 0, 0, 0 } },                      // before the dynamic EQ has run
        { 2.0, { 0, 0, 0, 0, 0 } },                      // a boost
        { reductionToGain (0.75), { 0.5f, 0, 0, 0, 0 } },
        { reductionToGain (3.0), { 1, 1, 0, 0, 0 } },
        { reductionToGain (4.5), { 1, 1, 0.5f, 0, 0 } },
        { reductionToGain (12.0), { 1, 1, 1, 1, 0 } },
        { reductionToGain (18.0), { 1, 1, 1, 1, 0.5f } },
        { reductionToGain (40.0), { 1, 1, 1, 1, 1 } },
        { -reductionToGain (4.5), { 1, 1, 0.5f, 0, 0 } },  // the magnitude counts
    };

    for (const auto& c : cases)
    {
        const auto lit = GRmeterComponent::lampOpacities (c.gain);
        ASSERT_TRUE (lit.has_value());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR ((*lit)[i], c.expected[i], 1e-4f) << "gain " << c.gain << " lamp " << i;
    }

    // NaN yields an empty optional, unlike 0.0, which yields all-dark lamps.
    EXPECT_FALSE (GRmeterComponent::lampOpacities (std::nan ("")).has_value());
}

TEST (GRmeterComponent, TimerLightsTheLampsDarkensThemWhenDisabledAndKeepsThemOnNaN)
{
    juce::Component section;
    GRmeterComponent meter;
    section.setSize (200, 200);
    // The meter sits inside a parent so that disabling the parent disables it too.
    section.addAndMakeVisible (meter);

    meter.setGain (reductionToGain (4.5));
    meter.timerCallback();
    const auto at45 = litAlphas (meter);
    EXPECT_EQ (at45[1], 1.0f);
    EXPECT_NEAR (at45[2], 0.5f, 0.01f);

    meter.setGain (std::nan (""));
    meter.timerCallback();
    // The NaN tick must leave every lamp at its 4.5 dB alpha.
    EXPECT_EQ (litAlphas (meter), at45);

    section.setEnabled (false);
    meter.setGain (reductionToGain (40.0));
    meter.timerCallback();
    // Once the parent is disabled, even a 40 dB reduction must leave every lamp dark.
    EXPECT_EQ (litAlphas (meter), (GRmeterComponent::Opacities {}));
}

TEST (GRmeterComponent, LayoutOfTheBaseSize)
{
    GRmeterComponent meter;
    // The constructor alone sets the 100 x 145 base size.
    ASSERT_EQ (meter.getBounds().getWidth(), 100);
    ASSERT_EQ (meter.getBounds().getHeight(), 145);
    meter.resized();
    for (int i = 0; i < GRmeterComponent::numLamps; ++i)
    {
        // Captions and lamps step down by 25 pixels per lamp, and each lamp sits one pixel above
        // its caption, at x 20.
        EXPECT_EQ (meter.caption (i).getBounds(), juce::Rectangle<int> (16, 10 + 25 * i, 84, 25));
        EXPECT_EQ (meter.litLamp (i).getBounds(), juce::Rectangle<int> (20, 9 + 25 * i, 25, 25));
    }
}

TEST (GRmeterComponent, RepaintsOnlyWhenALampChanges)
{
    GRmeterComponent meter;
    RepaintProbe probe (meter);

    // No reduction (gain 1) and no data yet (gain 0) both match the dark starting picture, so
    // neither repaints.
    meter.setGain (1.0);
    meter.timerCallback();
    meter.setGain (0.0);
    meter.timerCallback();
    EXPECT_EQ (probe.repaints, 0);

    meter.setGain (reductionToGain (4.5));
    meter.timerCallback();
    const auto afterChange = probe.repaints;
    EXPECT_GT (afterChange, 0);
    // A second tick at the same gain must not repaint.
    meter.timerCallback();
    EXPECT_EQ (probe.repaints, afterChange);
}
