/*
 * Tests the VU meter face and its look-and-feel. The colour scheme fills the colour slots the
 * parts read from. Skin rows set ink, zone, face and shade, and only one skin glows, with shadows
 * that follow the face scale. Layout, tiny-face and blur-size tests check the pixel bounds, that
 * undrawable faces leave the image blank, and that too-small scale layers get empty bounds.
 * FaceSettings mirrors the processor's settings, and sources() bundles two lambdas that read its
 * atomics plus six cParam pointers for bindTo. Each call to timerCallback runs one poll of those
 * sources.
 */
#include "RepaintRecorder.h"

#include "gui/meters/LookAndFeelVU.h"
#include "gui/meters/VuComponent.h"
#include "gui/widgets/Resources.h"
#include "processor/SettingParam.h"

#include <gtest/gtest.h>

namespace
{
    juce::uint32 colourOf (juce::LookAndFeel& lf, int id)
    {
        // Packed ARGB lets exact colours be compared as integers.
        return lf.findColour (id).getARGB();
    }

    juce::Image render (juce::Component& c)
    {
        // The image starts fully transparent, so any drawing shows up in its pixels.
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }

    // Blank means every pixel has zero alpha.
    bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }

    /** The settings a face follows, as the processor holds them. */
    struct FaceSettings
    {
        FaceSettings()
        {
            contrast.initSwitch (false, "VUcontrast");
            metersOnly.initSwitch (false, "ShowMetersOnly");
            hideAll.initSwitch (false, "HideAll");
            redThreshold.initFloat (0, "RmsRedThreshold", -21, 4, 0, "dBFS", 1);
            comfortZone.initFloat (12, "RmsComfortZone", 0, 21, 0, "dBFS", 1);
            rmsOffset.initFloat (1, "RmsOffset", 0, 4, 0, "", 1);
        }

        VuFaceSources sources()
        {
            // The lambdas capture this and read the atomics on every poll, so FaceSettings must
            // outlive the face it is bound to.
            return { [this] { return skin.load(); }, [this] { return meterType.load(); }, &contrast, &metersOnly, &hideAll, &redThreshold, &comfortZone, &rmsOffset };
        }

        std::atomic<int> skin { 0 }, meterType { 0 };
        cParam contrast, metersOnly, hideAll, redThreshold, comfortZone, rmsOffset;
    };
}

TEST (MeterFace, ColourSchemeFillsTheSlotsThePartsReadFrom)
{
    LookAndFeelVU lf;
    // Slot mapping checked below: the first colour feeds label and button text, the second the
    // editing text, the third the bar background and the fourth the foreground. Button fills stay
    // transparent.
    lf.setColourScheme (0xff111111, 0xff222222, 0xff333333, 0xff444444);
    EXPECT_EQ (colourOf (lf, juce::ProgressBar::backgroundColourId), 0xff333333u);
    EXPECT_EQ (colourOf (lf, juce::ProgressBar::foregroundColourId), 0xff444444u);
    EXPECT_EQ (colourOf (lf, juce::Label::textColourId), 0xff111111u);
    EXPECT_EQ (colourOf (lf, juce::Label::textWhenEditingColourId), 0xff222222u);
    EXPECT_EQ (colourOf (lf, juce::TextButton::textColourOffId), 0xff111111u);
    EXPECT_EQ (colourOf (lf, juce::TextButton::textColourOnId), 0xff111111u);
    EXPECT_EQ (colourOf (lf, juce::TextButton::buttonColourId), 0u);
    EXPECT_EQ (colourOf (lf, juce::TextButton::buttonOnColourId), 0u);
}

TEST (MeterFace, SkinRowsColourTheFace)
{
    struct Case
    {
        int skin;
        bool contrast;
        juce::uint32 ink, zone, face, shade;
    };
    const Case cases[] = {
        { 0, false, 0xff3a3a34, 0xffe62f25, 0xffe3e0d1, 0xffe3e0d1 },
        { 2, false, 0xffc4aa5b, 0xffaf3a00, 0xffc17017, 0xff150c02 }, // the one gradient face
        { 3, true, 0xff3d2f23, 0xff273845, 0xff81c0f0, 0xff81c0f0 },
        { 7, true, 0xffdbe1e2, 0xfff60000, 0xff1c232a, 0xff1c232a },
        { 99, false, 0xff3a3a34, 0xffe62f25, 0xffe3e0d1, 0xffe3e0d1 }, // unknown skin: the first row
        { -1, true, 0xffd6d3c2, 0xfff06321, 0xff3c3b34, 0xff3c3b34 },
    };
    for (const auto& c : cases)
    {
        VuComponent face (0);
        face.setContrast (c.contrast);
        face.applySkinColours (c.skin);
        auto& lf = face.getFaceLookAndFeel();
        EXPECT_EQ (colourOf (lf, juce::Label::textColourId), c.ink) << c.skin;
        EXPECT_EQ (colourOf (lf, juce::Label::textWhenEditingColourId), c.zone) << c.skin;
        EXPECT_EQ (colourOf (lf, juce::ProgressBar::backgroundColourId), c.face) << c.skin;
        EXPECT_EQ (colourOf (lf, juce::ProgressBar::foregroundColourId), c.shade) << c.skin;
        // The name label takes its text colour from the ink as well.
        EXPECT_EQ (face.getNameLabel().findColour (juce::Label::textColourId).getARGB(), c.ink) << c.skin;
    }
}

TEST (MeterFace, OnlyTheNeonFaceWithoutContrastGlows)
{
    for (int skin = 0; skin < 8; ++skin)
        for (bool contrast : { false, true })
        {
            VuComponent face (0);
            face.setBounds (0, 0, 594, 296);
            face.setContrast (contrast);
            face.applySkinColours (skin);
            const auto& ink = face.getScaleHolder().getInkShadow();
            const auto& red = face.getScaleHolder().getRedShadow();
            // Of skins 0 to 7 in both contrast states, only skin 3 without contrast may have
            // opaque shadows.
            const auto glows = skin == 3 && ! contrast;
            EXPECT_EQ (ink.colour.getAlpha(), glows ? 255 : 0) << skin << contrast;
            EXPECT_EQ (red.colour.getAlpha(), glows ? 255 : 0) << skin << contrast;
            if (glows)
            {
                // At face scale 1 the glow has radius 5 and is offset 2 pixels upward.
                EXPECT_EQ (ink.radius, 5);
                EXPECT_EQ (ink.offset, juce::Point<int> (0, -2));
                EXPECT_EQ (ink.colour.withAlpha (1.0f).getARGB(), 0xff1a96e3u);
                EXPECT_EQ (red.colour.withAlpha (1.0f).getARGB(), 0xffed2306u);
            }
        }
}

TEST (MeterFace, TheNeonGlowFollowsTheFaceWhenItIsResizedAfterTheSkin)
{
    struct Case
    {
        int width;           // face width in pixels; face scale = width / 594
        int radius, offsetY; // 5 and -2 times the face scale, truncated
    };
    // Worked: 891 / 594 = 1.5 gives 7.5 → 7 and -3; 416 / 594 ≈ 0.70 gives 3.5 → 3 and -1.4 → -1;
    // 184 / 594 ≈ 0.31 gives 1.55 → 1 and -0.62 → 0.
    const Case cases[] = {
        { 1188, 10, -4 },
        { 891, 7, -3 },
        { 594, 5, -2 },
        { 416, 3, -1 },     // the face at the largest window size
        { 184, 1, 0 },      // the smallest
    };

    VuComponent face (0);
    face.setBounds (0, 0, 594, 296);
    // The skin is applied before the resizes, so the glow must rescale on its own whenever the
    // size changes.
    face.applySkinColours (3);
    for (const auto& c : cases)
    {
        face.setSize (c.width, c.width / 2);
        const auto& ink = face.getScaleHolder().getInkShadow();
        const auto& red = face.getScaleHolder().getRedShadow();
        EXPECT_EQ (ink.radius, c.radius) << c.width;
        EXPECT_EQ (red.radius, c.radius) << c.width;
        EXPECT_EQ (ink.offset, juce::Point<int> (0, c.offsetY)) << c.width;
        EXPECT_EQ (red.offset, juce::Point<int> (0, c.offsetY)) << c.width;
        EXPECT_EQ (ink.colour.getARGB(), 0xff1a96e3u) << "still the full-strength glow at " << c.width;
    }

    // After switching away from skin 3, resizing must not bring the glow back.
    face.applySkinColours (0);
    face.setSize (891, 445);
    EXPECT_EQ (face.getScaleHolder().getInkShadow().colour.getAlpha(), 0) << "no glow outside the neon skin";
}

TEST (MeterFace, LayoutAtFaceScaleOne)
{
    VuComponent face (0);
    face.setBounds (0, 0, 594, 296);
    // A width of 594 is face scale 1.
    EXPECT_FLOAT_EQ (face.getFaceScale(), 1.0f);
    EXPECT_EQ (face.getBackground().getBounds(), juce::Rectangle<int> (0, 0, 594, 296));
    EXPECT_EQ (face.getScaleHolder().getBounds(), juce::Rectangle<int> (29, 26, 534, 283));
    EXPECT_EQ (face.getScaleHolder().getInkLayer().getBounds(), juce::Rectangle<int> (0, 0, 534, 286));
    EXPECT_FLOAT_EQ (face.getScaleHolder().getInkLayer().getTextScale(), 0.661f);
    EXPECT_EQ (face.getNameLabel().getBounds(), juce::Rectangle<int> (10, 27, 185, 37));
    EXPECT_FLOAT_EQ (face.getNameLabel().getFont().getHeight(), 25.0f);

    // At the window's GUI size 3 every child is a base value scaled and rounded by itself.
    face.setBounds (0, 0, 321, 160);
    // Each child is rounded by itself; for example 29 · 321/594 ≈ 15.67 rounds to 16.
    const auto s = 321.0f / 594.0f;
    EXPECT_EQ (face.getScaleHolder().getBounds(),
               juce::Rectangle<int> (juce::roundToInt (29 * s), juce::roundToInt (26 * s), juce::roundToInt (534 * s),
                                     juce::roundToInt (283 * s)));
}

TEST (MeterFace, TinyFacesDrawNothing)
{
    // The sizes range from zero through tiny squares to extreme aspect ratios.
    for (auto size : { juce::Point<int> (0, 0), { 1, 1 }, { 2, 2 }, { 3, 300 }, { 59, 29 }, { 600, 4 } })
    {
        VuComponent face (0);
        face.applySkinColours (3); // the glow runs a blur over each layer
        face.setMeterType (5);
        face.setBounds (0, 0, size.x, size.y);
        // The target is always 64 x 32, whatever the face size, and must stay blank.
        juce::Image image (juce::Image::ARGB, 64, 32, true);
        {
            juce::Graphics g (image);
            face.paintEntireComponent (g, false);
        }
        EXPECT_TRUE (isBlank (image)) << size.x << " x " << size.y;
    }
}

TEST (MeterFace, FollowsItsSourcesOnEachPoll)
{
    FaceSettings settings;
    VuComponent face (0);
    face.setBounds (0, 0, 594, 296);
    // Binding runs a first poll at once, so the layers hold the defaults before any timer tick.
    face.bindTo (settings.sources());

    auto& ink = face.getScaleHolder().getInkLayer();
    auto& red = face.getScaleHolder().getRedLayer();
    EXPECT_EQ (ink.getRmsSettings().rmsOffset, 1) << "the first poll pushes the setting's default";

    settings.meterType = 5;
    settings.rmsOffset.setRealValue (4);
    settings.redThreshold.setRealValue (-20.6f);
    settings.comfortZone.setRealValue (3.4f);
    // The layers receive whole numbers: -20.6 arrives as -21 and 3.4 as 3, and offset 4 gives K
    // reference 18.
    face.timerCallback();
    for (auto* layer : { &ink, &red })
    {
        EXPECT_EQ (layer->getMeterType(), 5);
        EXPECT_EQ (layer->getRmsSettings().kReference, 18);
        EXPECT_EQ (layer->getRmsSettings().redThreshold, -21);
        EXPECT_EQ (layer->getRmsSettings().comfortZone, 3);
    }

    settings.skin = 2;
    settings.contrast.setRealValue (1);
    face.timerCallback();
    // Skin 2 with contrast gives a different ink from its non-contrast row.
    EXPECT_EQ (face.getFaceLookAndFeel().findColour (juce::Label::textColourId).getARGB(), 0xff1e1a0fu);

    struct Visibility
    {
        bool metersOnly, hideAll, labelShown;
    };
    // The name label is shown only when meters-only and hide-all are both on.
    for (auto v : { Visibility { false, false, false }, { false, true, false }, { true, false, false },
                    { true, true, true } })
    {
        settings.metersOnly.setRealValue (v.metersOnly ? 1.0f : 0.0f);
        settings.hideAll.setRealValue (v.hideAll ? 1.0f : 0.0f);
        face.timerCallback();
        EXPECT_EQ (face.getNameLabel().isVisible(), v.labelShown) << v.metersOnly << v.hideAll;
    }
}

TEST (MeterFace, UnchangedSettingsRedrawNothing)
{
    FaceSettings settings;
    juce::Component window;
    // The window takes ownership of the recorder through setCachedComponentImage.
    auto* recorder = new RepaintRecorder();
    window.setCachedComponentImage (recorder);
    window.setVisible (true);
    VuComponent face (0);
    window.addAndMakeVisible (face);
    window.setBounds (0, 0, 594, 296);
    face.setBounds (window.getLocalBounds());
    face.bindTo (settings.sources());
    // Setup repaints are cleared so that only the polls below are counted.
    recorder->clear();

    // Five polls with unchanged settings must record no area and no whole-component repaint.
    for (int tick = 0; tick < 5; ++tick)
        face.timerCallback();
    EXPECT_TRUE (recorder->areas.isEmpty());
    EXPECT_EQ (recorder->wholeRepaints, 0);

    settings.meterType = 3;
    face.timerCallback();
    EXPECT_FALSE (recorder->areas.isEmpty()) << "a new meter type is drawn";
}

TEST (MeterFace, OnlyTheWoodyFaceWithoutContrastIsShaded)
{
    for (int skin = 0; skin < 8; ++skin)
        for (bool contrast : { false, true })
        {
            VuComponent face (0);
            face.setBounds (0, 0, 321, 160);
            face.setContrast (contrast);
            face.applySkinColours (skin);
            auto image = render (face.getBackground());
            // (160, 159) is the middle of the bottom row of a 321 x 160 face.
            const auto middleOfBottom = image.getPixelAt (160, 159);
            const auto corner = image.getPixelAt (0, 0);
            const auto faceColour = juce::Colour (meterColourRow (skin, contrast).third);
            // The summed channel difference from the row's face colour may be at most 6.
            EXPECT_LE (std::abs (middleOfBottom.getRed() - faceColour.getRed()) + std::abs (middleOfBottom.getGreen() - faceColour.getGreen())
                           + std::abs (middleOfBottom.getBlue() - faceColour.getBlue()),
                       6)
                << "brightest at the middle of the lower edge: " << skin << contrast;
            if (skin == 2 && ! contrast)
                EXPECT_LT (corner.getBrightness(), faceColour.getBrightness() * 0.5f) << "the gradient darkens upwards";
            else
                EXPECT_EQ (corner.getARGB(), faceColour.getARGB()) << skin << contrast;
        }
}

TEST (MeterFace, ScaleLayersTooSmallForTheShadowBlurAreNotDrawn)
{
    // The glow's blur reads three pixels at a time along each row: a layer of
    // one or two pixels would be read and written past its edge.
    for (float faceScale : { 0.001f, 0.004f, 0.005f })
    {
        LookAndFeelVU lf;
        VUmeterComponentScaleOnly holder (5);
        holder.setLookAndFeel (&lf);
        // Such small scales shrink the ink and red layers below the blur's three-pixel span.
        holder.setFaceScale (faceScale);
        holder.setContrastMode (true, 1.0f);
        // The radius stays at 1 or more even at scale 0.001.
        EXPECT_GE (holder.getInkShadow().radius, 1) << "a blur needs a radius";
        // Empty layer bounds keep the blur from running at all.
        EXPECT_TRUE (holder.getInkLayer().getBounds().isEmpty()) << faceScale;
        EXPECT_TRUE (holder.getRedLayer().getBounds().isEmpty()) << faceScale;

        juce::Image image (juce::Image::ARGB, 8, 8, true);
        {
            juce::Graphics g (image);
            holder.paintEntireComponent (g, false);
        }
        EXPECT_TRUE (isBlank (image));
        // The look-and-feel is detached before the local lf goes out of scope.
        holder.setLookAndFeel (nullptr);
    }
}

TEST (MeterFace, OnlyTheFirstFaceCarriesGlassButtons)
{
    // Face 0 gets the glass buttons and face 1 gets none.
    VuComponent first (0), second (1);
    first.setBounds (0, 0, 594, 296);
    second.setBounds (0, 0, 594, 296);
    EXPECT_EQ (second.getSettingsButton(), nullptr);
    EXPECT_EQ (second.getContrastButton(), nullptr);
    // On a face without buttons this call must do nothing.
    second.setMetersOnlyState (true, true); // nothing to hide on the second face

    ASSERT_NE (first.getSettingsButton(), nullptr);
    ASSERT_NE (first.getContrastButton(), nullptr);
    // The two buttons are 50 x 50 at x 16, stacked 50 pixels apart.
    EXPECT_EQ (first.getSettingsButton()->getBounds(), juce::Rectangle<int> (16, 24, 50, 50));
    EXPECT_EQ (first.getContrastButton()->getBounds(), juce::Rectangle<int> (16, 74, 50, 50));
    EXPECT_EQ (first.getSettingsButton()->getTooltip(), "click to enter the advanced meter settings");
    EXPECT_EQ (first.getContrastButton()->getTooltip(), "click to set the VU look to contrasting colours");

    first.applySkinColours (4);
    // The contrast button's on-colour comes from the first colour of skin 4's non-contrast row.
    EXPECT_EQ (first.getContrastButton()->findColour (juce::TextButton::buttonOnColourId).getARGB(),
               meterColourRow (4, false).first);
}

TEST (MeterFace, GlassButtonsHideWithEverythingElseOnlyInTheMetersOnlyView)
{
    FaceSettings settings;
    // Contrast is on before binding, so the first poll must set the button's toggle.
    settings.contrast.setRealValue (1);
    VuComponent face (0);
    face.setBounds (0, 0, 594, 296);
    face.bindTo (settings.sources());
    EXPECT_TRUE (face.getContrastButton()->getToggleState());

    struct Step
    {
        bool metersOnly, hideAll, buttonsShown;
    };
    // Outside the meters-only view the buttons keep their visibility whatever HideAll says.
    for (auto step : { Step { false, true, true }, { true, true, false }, { false, false, false },
                       { true, false, true }, { true, true, false }, { true, false, true } })
    {
        settings.metersOnly.setRealValue (step.metersOnly ? 1.0f : 0.0f);
        settings.hideAll.setRealValue (step.hideAll ? 1.0f : 0.0f);
        face.timerCallback();
        EXPECT_EQ (face.getSettingsButton()->isVisible(), step.buttonsShown) << step.metersOnly << step.hideAll;
        EXPECT_EQ (face.getContrastButton()->isVisible(), step.buttonsShown) << step.metersOnly << step.hideAll;
    }
}
