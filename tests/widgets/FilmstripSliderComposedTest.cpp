/*
 * Tests the filmstrip knob: which frame of its 144-frame strip it paints for a value, the vector
 * looks it falls back to without a usable strip, how it looks when disabled, and how drags, clicks
 * and the wheel change its value. Paint is checked by rendering the component into an image. A
 * numbered strip carries each frame's index in its red channel, so a single pixel names the frame
 * it came from. Mouse input goes through the knobtest helpers.
 */
#include "gui/widgets/FilmstripSliderComposed.h"

#include "KnobTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    /** A strip whose frame i is filled with red = i, so a painted pixel tells
        which frame it came from, and green alternating between 0 and 255, so
        a trace of a neighbouring frame stands out. */
    juce::Image numberedStrip (int frameSide)
    {
        // Frames are stacked top to bottom, framesPerStrip of them, on a cleared transparent
        // image.
        juce::Image strip (juce::Image::ARGB, frameSide, frameSide * FilmstripSliderComposed::framesPerStrip, true);
        juce::Graphics g (strip);
        for (int i = 0; i < FilmstripSliderComposed::framesPerStrip; ++i)
        {
            // Frame i gets red i, which fits a byte for indexes up to 143, green 0 on even and 255
            // on odd frames, and blue 200.
            g.setColour (juce::Colour ((juce::uint8) i, (juce::uint8) (i % 2 == 0 ? 0 : 255), 200));
            g.fillRect (0, i * frameSide, frameSide, frameSide);
        }
        return strip;
    }

    juce::Image paintOf (juce::Component& c)
    {
        juce::Image picture (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (picture);
        c.paintEntireComponent (g, true);
        return picture;
    }

    /** The frequency-knob range: 20 Hz .. 20 kHz, skewed towards the low end. */
    const juce::NormalisableRange<double> skewedRange (20.0, 20000.0, 0.0, 0.3);

    struct DragCounter : juce::Slider::Listener
    {
        int started = 0, ended = 0;
        void sliderValueChanged (juce::Slider*) override {}
        void sliderDragStarted (juce::Slider*) override { ++started; }
        void sliderDragEnded (juce::Slider*) override { ++ended; }
    };
}

TEST (FilmstripSliderComposed, PaintsTheWholeFrameOfTheSkewedProportion)
{
    FilmstripSliderComposed knob ("knob");
    knob.setNormalisableRange (skewedRange);
    knob.setImages (numberedStrip (25), {}, {});
    // numberedStrip (25) is 25 pixels wide and 3600 high, which makes 144 frames.
    ASSERT_EQ (knob.getFrameCount(), 144);

    // The frame is the value's proportion times 143, rounded. 10010 Hz is the linear midpoint of
    // 20..20000, but under the 0.3 skew its proportion is 0.5^0.3, about 0.812, which gives frame
    // 116.
    const struct { double value; int frame; } cases[] = {
        { 20.0, 0 },
        { 20000.0, 143 },
        { skewedRange.convertFrom0to1 (0.5), 72 },   // 71.5 rounds up
        { 10010.0, juce::roundToInt (skewedRange.convertTo0to1 (10010.0) * 143) },   // the linear middle
    };

    // Painted larger and smaller than the 25-pixel frames: every pixel, the
    // corners too, must come from the one frame, never from a neighbour.
    for (int side : { 17, 40 })
    {
        // 17 shrinks the 25-pixel frames and 40 enlarges them, so resampling is tested both ways.
        knob.setSize (side, side);
        for (auto& c : cases)
        {
            knob.setValue (c.value, juce::dontSendNotification);
            EXPECT_EQ (knob.currentFrame(), c.frame) << c.value;
            const auto picture = paintOf (knob);
            for (auto [x, y] : { std::pair { side / 2, side / 2 }, { 0, 0 }, { side - 1, side - 1 }, { 0, side - 1 } })
            {
                const auto pixel = picture.getPixelAt (x, y);
                // Red within 1 allows for resampling; a blend with a neighbouring frame would pull
                // green far from 0 or 255.
                EXPECT_NEAR (pixel.getRed(), c.frame, 1) << "value " << c.value << " size " << side << " pixel " << x
                                                         << "," << y << " " << pixel.toDisplayString (true);
                EXPECT_NEAR (pixel.getGreen(), c.frame % 2 == 0 ? 0 : 255, 2) << "value " << c.value << " size " << side;
            }
        }
    }
}

TEST (FilmstripSliderComposed, DrawsDisabledFilmstripAtOneThirdOpacity)
{
    juce::Component parent;
    FilmstripSliderComposed knob ("knob");
    parent.addAndMakeVisible (knob);
    knob.setBounds (0, 0, 30, 30);
    knob.setImages (numberedStrip (30), {}, {});

    EXPECT_EQ (paintOf (knob).getPixelAt (15, 15).getAlpha(), 255);
    parent.setEnabled (false);   // a disabled parent disables the knob
    // One third of full opacity is 255 / 3, which is 85.
    EXPECT_NEAR (paintOf (knob).getPixelAt (15, 15).getAlpha(), 85, 1);
}

TEST (FilmstripSliderComposed, NullFilmstripFallsBackToVectorLooksAndUnknownLookDrawsNothing)
{
    FilmstripSliderComposed knob ("knob");
    knob.setSize (60, 60);
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::orange);
    knob.setImages (numberedStrip (10), {}, {});
    // Null images drop the strip, and the frame count falls to 0.
    knob.setImages ({}, {}, {});
    EXPECT_EQ (knob.getFrameCount(), 0);

    auto drawsSomething = [&] (int style)
    {
        knob.setLook (style, 0, false);
        const auto picture = paintOf (knob);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (picture.getPixelAt (x, y).getAlpha() != 0)
                    return true;
        return false;
    };
    EXPECT_TRUE (drawsSomething (FilmstripSliderComposed::ring));
    EXPECT_TRUE (drawsSomething (FilmstripSliderComposed::arc));
    EXPECT_TRUE (drawsSomething (FilmstripSliderComposed::chickenhead));
    // A style number the knob does not know draws nothing at all.
    EXPECT_FALSE (drawsSomething (2));

    // A strip shorter than its 144 frames has no frame to show: vector look,
    // never a zero-height source.
    knob.setImages (juce::Image (juce::Image::ARGB, 60, 100, true), {}, {});
    EXPECT_TRUE (drawsSomething (FilmstripSliderComposed::ring));
}

TEST (FilmstripSliderComposed, KnobSettingsSetDragStyleAndDistance)
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinite = std::numeric_limits<float>::infinity();
    // Mode 0 is vertical drag over 500 pixels times the sensitivity, held within 150..900: 1.25
    // gives 625, 2.0 gives 1000 cut to 900, and 0.1 gives 50 raised to 150. Infinity is cut to
    // 900, and NaN gives the plain 500. Modes 1 and 2 set horizontal or two-way drag and keep the
    // distance.
    const struct
    {
        int mode;
        float sensitivity;
        juce::Slider::SliderStyle style;
        int distance;   // -1: the distance the knob had before
    } cases[] = {
        { 0, 1.0f, juce::Slider::RotaryVerticalDrag, 500 },
        { 0, 1.25f, juce::Slider::RotaryVerticalDrag, 625 },
        { 0, 2.0f, juce::Slider::RotaryVerticalDrag, 900 },
        { 0, 0.1f, juce::Slider::RotaryVerticalDrag, 150 },
        { 0, 0.0f, juce::Slider::RotaryVerticalDrag, 150 },
        { 0, -3.0f, juce::Slider::RotaryVerticalDrag, 150 },
        { 0, infinite, juce::Slider::RotaryVerticalDrag, 900 },
        { 0, notANumber, juce::Slider::RotaryVerticalDrag, 500 },
        { 1, 1.8f, juce::Slider::RotaryHorizontalDrag, -1 },
        { 2, 0.3f, juce::Slider::RotaryHorizontalVerticalDrag, -1 },
        { 3, 1.8f, juce::Slider::RotaryHorizontalDrag, -1 },        // unknown modes change nothing
        { -1, 1.8f, juce::Slider::RotaryHorizontalDrag, -1 },
        { 1000000, notANumber, juce::Slider::RotaryHorizontalDrag, -1 },
    };

    for (auto& c : cases)
    {
        FilmstripSliderComposed knob ("knob");
        // The style and distance are set unlike any mode's result, so a mode that changes nothing
        // shows.
        knob.setSliderStyle (juce::Slider::RotaryHorizontalDrag);
        knob.setMouseDragSensitivity (333);
        knob.applyKnobSettings (c.mode, c.sensitivity);
        EXPECT_EQ (knob.getSliderStyle(), c.style) << c.mode << " " << c.sensitivity;
        EXPECT_EQ (knob.getMouseDragSensitivity(), c.distance < 0 ? 333 : c.distance) << c.mode << " " << c.sensitivity;
    }
}

TEST (FilmstripSliderComposed, DragMovesOneRangePerDragDistance)
{
    FilmstripSliderComposed knob ("knob");
    knob.setSize (80, 80);
    knob.setRange (0.0, 100.0, 0.0);
    knob.setValue (20.0);

    // Sensitivity 0.3 gives 150 pixels for the range. The drag rises 30 pixels (40 to 10), and 30
    // / 150 of 100 is 20, which takes the value from 20 to 40.
    knob.applyKnobSettings (0, 0.3f);   // 150 pixels for the range
    knobtest::drag (knob, { 40, 40 }, { { 40, 30 }, { 40, 10 } });
    EXPECT_NEAR (knob.getValue(), 40.0, 1e-9);

    knob.applyKnobSettings (1, 1.0f);   // horizontal keeps the 150 pixels
    // 30 pixels to the right over the same 150 pixels adds 20 more, which gives 60.
    knobtest::drag (knob, { 40, 40 }, { { 70, 40 } });
    EXPECT_NEAR (knob.getValue(), 60.0, 1e-9);

    knob.applyKnobSettings (2, 1.0f);   // both ways: right and up add
    // 15 to the right plus 15 up make 30 pixels, which add another 20 and give 80.
    knobtest::drag (knob, { 40, 40 }, { { 55, 25 } });
    EXPECT_NEAR (knob.getValue(), 80.0, 1e-9);

    knobtest::click (knob);   // a click without movement does not jump to the mouse
    EXPECT_NEAR (knob.getValue(), 80.0, 1e-9);
}

TEST (FilmstripSliderComposed, AltClickAndDoubleClickResetWithoutDragging)
{
    FilmstripSliderComposed knob ("knob");
    knob.setSize (80, 80);
    knob.setRange (-10.0, 10.0, 0.5);
    knob.defaultValue = 2.3;   // snapped to the interval
    DragCounter counter;
    knob.addListener (&counter);

    knob.setValue (7.0);
    knobtest::click (knob, juce::ModifierKeys::altModifier);
    // The default 2.3 snaps to the 0.5 grid from -10: (2.3 + 10) / 0.5 is 24.6, which rounds to 25
    // and gives 2.5. The reset starts no drag.
    EXPECT_EQ (knob.getValue(), 2.5);
    EXPECT_EQ (counter.started, 0);

    knob.setValue (-4.0);
    knobtest::click (knob, {}, 1);
    EXPECT_EQ (counter.started, 1);   // the first press of a double click is a plain press
    knobtest::click (knob, {}, 2);
    // The second press resets the knob and starts no new drag, and the first press's drag has
    // ended exactly once.
    EXPECT_EQ (knob.getValue(), 2.5);
    EXPECT_EQ (counter.started, 1);
    EXPECT_EQ (counter.ended, 1);

    knob.defaultValue = 99.0;   // beyond the range: the range end
    knobtest::click (knob, juce::ModifierKeys::altModifier);
    // The default lies beyond the range, so it is cut to the top, 10.
    EXPECT_EQ (knob.getValue(), 10.0);
    knob.removeListener (&counter);
}

TEST (FilmstripSliderComposed, WheelStepsCoarseOrByOneIntervalWithShift)
{
    FilmstripSliderComposed knob ("knob");
    knob.setSize (80, 80);
    knob.setRange (-20.0, 20.0, 0.1);
    knob.setValue (0.0);

    // The range is 40 wide, so half a unit moves 40 × 0.15 × 0.5, which is 3.
    knobtest::wheel (knob, 0.5f);   // 0.15 of the range per unit
    EXPECT_NEAR (knob.getValue(), 3.0, 1e-9);
    // With shift held, one wheel step is one interval, 0.1, whatever the delta.
    knobtest::wheel (knob, 0.5f, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (knob.getValue(), 3.1, 1e-9);
    knobtest::wheel (knob, -0.5f, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (knob.getValue(), 3.0, 1e-9);

    // A disabled knob ignores the wheel.
    knob.setEnabled (false);
    knobtest::wheel (knob, 0.5f);
    EXPECT_NEAR (knob.getValue(), 3.0, 1e-9);
}

namespace
{
    /** The angle (radians, 0 up, clockwise) and distance from the centre of
        the alpha-weighted middle of everything painted. */
    std::pair<double, double> paintedDirection (juce::Component& c)
    {
        // The alpha-weighted centroid of the picture, measured at pixel centres. atan2 (dx, -dy)
        // makes 0 point up and angles grow clockwise, because screen y grows downward.
        const auto picture = paintOf (c);
        double sx = 0, sy = 0, sum = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const double a = picture.getPixelAt (x, y).getFloatAlpha();
                sx += a * (x + 0.5);
                sy += a * (y + 0.5);
                sum += a;
            }
        const double dx = sx / sum - c.getWidth() * 0.5, dy = sy / sum - c.getHeight() * 0.5;
        return { std::atan2 (dx, -dy), std::hypot (dx, dy) };
    }
}

TEST (FilmstripSliderComposed, VectorPointerLinesUpWithTheValue)
{
    FilmstripSliderComposed knob ("knob");
    knob.setSize (120, 120);
    knob.setNormalisableRange (skewedRange);

    // Only the pointer is painted: the ring and face are transparent.
    juce::LookAndFeel_V4 pointerOnly;
    // The ring and face colours are made transparent, so every painted pixel belongs to the
    // pointer in trackColourId.
    pointerOnly.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentBlack);
    pointerOnly.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentBlack);
    pointerOnly.setColour (juce::Slider::trackColourId, juce::Colours::red);
    knob.setLookAndFeel (&pointerOnly);

    for (int pointerKind : { 0, 1 })
        for (double p : { 0.0, 0.25, 0.5, 1.0 })
        {
            knob.setLook (FilmstripSliderComposed::ring, pointerKind, false);
            knob.setValue (skewedRange.convertFrom0to1 (p), juce::dontSendNotification);
            const auto [angle, distance] = paintedDirection (knob);
            // The pointer's angle grows linearly with the proportion, from -2.14 radians at 0 to
            // +2.14 at 1, so 0.25 should sit near -1.07.
            EXPECT_NEAR (angle, p * 4.28 - 2.14, 0.03) << "pointer " << pointerKind << " at " << p;
            // A centroid well off the centre shows that a pointer was drawn, not a shape symmetric
            // about the centre.
            EXPECT_GT (distance, 15.0);
        }
    // pointerOnly is declared after the knob and so is destroyed before it, so the knob must stop
    // using it first.
    knob.setLookAndFeel (nullptr);
}

TEST (FilmstripSliderComposed, DisabledVectorLooksDarkenTheRingAndFadeTheArc)
{
    juce::LookAndFeel_V4 look;
    const juce::Colour fill (0xff70a0e0);
    look.setColour (juce::Slider::rotarySliderFillColourId, fill);
    look.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentBlack);
    look.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);

    juce::Component parent;
    FilmstripSliderComposed knob ("knob");
    knob.setLookAndFeel (&look);
    parent.addAndMakeVisible (knob);
    knob.setBounds (0, 0, 100, 100);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setValue (1.0);

    // Ring: the face at the centre; arc: the filled value segment left of the centre.
    knob.setLook (FilmstripSliderComposed::ring, 0, false);
    EXPECT_EQ (paintOf (knob).getPixelAt (50, 50), fill);
    parent.setEnabled (false);
    const auto dark = paintOf (knob).getPixelAt (50, 50);
    // Disabled, the face is darkened to 5/7 of the fill colour: red 112 becomes 80 and blue 224
    // becomes 160, while the face stays opaque.
    EXPECT_NEAR (dark.getRed(), fill.getRed() * 5 / 7, 1);
    EXPECT_NEAR (dark.getBlue(), fill.getBlue() * 5 / 7, 1);
    EXPECT_EQ (dark.getAlpha(), 255);

    parent.setEnabled (true);
    knob.setLook (FilmstripSliderComposed::arc, 0, false);
    EXPECT_EQ (paintOf (knob).getPixelAt (25, 55).getAlpha(), 255);
    parent.setEnabled (false);
    // Disabled, the arc keeps its colour but drops to about half opacity, 128.
    EXPECT_NEAR (paintOf (knob).getPixelAt (25, 55).getAlpha(), 128, 1);
    // The local look and feel dies before the knob, so the knob is detached from it here.
    knob.setLookAndFeel (nullptr);
}
