#include "gui/widgets/RotaryIndicatorComponent.h"

#include <gtest/gtest.h>

TEST (RotaryIndicatorComponent, DotSweepsFromLowerLeftOverTheTopToLowerRight)
{
    RotaryIndicatorComponent indicator;
    indicator.setSize (200, 200);

    for (float value : { 0.0f, 0.5f, 1.0f })
    {
        indicator.value = value;
        juce::Image picture (juce::Image::ARGB, 200, 200, true);
        {
            juce::Graphics g (picture);
            indicator.paintEntireComponent (g, true);
        }
        double sx = 0, sy = 0, sum = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const auto pixel = picture.getPixelAt (x, y);
                EXPECT_EQ (pixel.getAlpha() == 0 || pixel.getRed() > 250, true);   // only the red dot
                sx += pixel.getFloatAlpha() * (x + 0.5);
                sy += pixel.getFloatAlpha() * (y + 0.5);
                sum += pixel.getFloatAlpha();
            }
        ASSERT_GT (sum, 0.0);
        const double dx = sx / sum - 100.0, dy = sy / sum - 100.0;

        // From the positive x axis, clockwise on screen; the dot's own centre
        // lies 0.03 w below the rotated axis, a further atan (0.03 / 0.35).
        const double expected = std::remainder (value * 4.12 - 2.06 - 1.67 + std::atan2 (0.03, 0.35),
                                                2.0 * juce::MathConstants<double>::pi);
        EXPECT_NEAR (std::atan2 (dy, dx), expected, 0.03) << value;
        EXPECT_NEAR (std::hypot (dx, dy), 70.0, 3.0) << value;   // about 0.35 of the width out
    }
}
