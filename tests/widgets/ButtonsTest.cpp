// Settings switches, arrows, glass looks and radio rows.

#include "WidgetTestHost.h"

#include "gui/widgets/ArrowButtons.h"
#include "gui/widgets/GlassButton.h"
#include "gui/widgets/RadioButton_Int.h"
#include "gui/widgets/Resources.h"
#include "gui/widgets/TextButtons.h"
#include "gui/widgets/ToggleButtons.h"
#include "processor/SettingParam.h"

#include <gtest/gtest.h>

namespace
{
    /** Counts what a setting's listeners hear. */
    struct SettingListener : juce::AudioProcessorParameter::Listener
    {
        // Value changes and gestures both add to heard, so a count of 1 means one value change
        // with no gesture around it.
        int heard = 0;
        void parameterValueChanged (int, float) override { ++heard; }
        void parameterGestureChanged (int, bool) override { ++heard; }
    };

    void click (juce::Button& button)
    {
        button.triggerClick();
        runPendingMessages();
    }
}

TEST (SettingSwitches, APlainSetSwitchWritesTheSettingAndTellsNobody)
{
    for (bool plainSet : { true, false })
    {
        cParam setting;
        setting.initSwitch (false, "ShowHoldNeedle");
        SettingListener listener;
        setting.addListener (&listener);

        // With plainSet the click writes the setting without telling listeners; without it the
        // click goes through the notifying path once.
        ToggleButton_Param hold ("HOLD", setting, plainSet);
        click (hold);
        EXPECT_GT (setting.getRealValue(), 0.5f);
        EXPECT_EQ (listener.heard, plainSet ? 0 : 1) << plainSet;

        click (hold);
        EXPECT_EQ (setting.getRealValue(), 0.0f);
        setting.removeListener (&listener);
    }
}

TEST (SettingSwitches, ThePanelArrowPointsDownWhileThePanelIsHiddenAndUpWhileShown)
{
    cParam showPanel;
    showPanel.initSwitch (false, "ShowPanel");
    // The arrow points a quarter turn while off and is flipped by half a turn while on.
    ArrowButton_Param arrow (0.25f, showPanel, true);
    EXPECT_EQ (arrow.getName(), "ShowPanel");
    EXPECT_FLOAT_EQ (arrow.shownDirection(), 0.25f);

    showPanel.setValue (1.0f);   // shown from elsewhere (a preset)
    PolledBinding::pollAll();
    EXPECT_TRUE (arrow.getToggleState());
    // 0.25 plus a half turn gives 0.75.
    EXPECT_FLOAT_EQ (arrow.shownDirection(), 0.75f);

    // Directions past a half turn flip backwards; with flipWhenOn off they stay.
    ArrowButton_Brimvolde up (0.75f);
    up.setToggleState (true, juce::dontSendNotification);
    // 0.75 is past a half turn, so while on it is turned back by half a turn, to 0.25.
    EXPECT_FLOAT_EQ (up.shownDirection(), 0.25f);
    up.flipWhenOn = false;
    EXPECT_FLOAT_EQ (up.shownDirection(), 0.75f);
}

TEST (TwoStateButtons, TheTextIsInTheFrameworksPlainSansSerifNotTheUiTypeface)
{
    TextButton_TwoStates_Brimvolde button;
    EXPECT_EQ (button.font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (button.font.getStyleFlags(), (int) juce::Font::plain);
    EXPECT_FLOAT_EQ (button.font.getHeight(), 18.0f);
}

TEST (GlassLooks, EachSkinDrawsItsLookWithPicturesOnlyWhereItHasThem)
{
    // Skins outside 0..7 are clamped: -2 gives 0 and 9 gives 7.
    for (int skin = -2; skin < 10; ++skin)
    {
        SCOPED_TRACE ("skin " + std::to_string (skin));
        const int used = juce::jlimit (0, 7, skin);
        for (int shape : { GlassButton::squareShape, GlassButton::smallRoundShape, GlassButton::oblongShape })
        {
            GlassButton button ("LINK");
            button.shape = shape;
            button.applySkin (skin);
            EXPECT_EQ (button.skin, used);
            // Skins 0 to 3 use pictures, skin 4 a gradient, and 5 to 7 a flat look.
            EXPECT_EQ (button.look, used < 4 ? GlassButton::imageLook : used == 4 ? GlassButton::gradientLook : GlassButton::flatLook);
            EXPECT_EQ (button.onImage.isValid(), used < 4);
            // Compared by pixel-data pointer, so the button must hold the very image that
            // loadGlassImages gives for that skin and shape.
            EXPECT_EQ (button.offImage.getPixelData(), loadGlassImages (used, shape).getPixelData());
        }
    }

    GlassButton button ("LINK");
    // Going from the gradient skin back to a picture skin must load the pictures again.
    button.applySkin (4);
    button.applySkin (2);
    EXPECT_EQ (button.look, GlassButton::imageLook);
    EXPECT_TRUE (button.offImage.isValid());
}

TEST (RadioRows, ARowFollowsItsFieldAndStoresTheClickedPosition)
{
    std::atomic<int> display { 1 };
    RadioButton_Int row (display, 3, "DISPLAY", { "M", "LR", "MS" });
    EXPECT_FALSE (row.getButton (1).getToggleState());   // shown from the first poll on

    PolledBinding::pollAll();
    EXPECT_TRUE (row.getButton (1).getToggleState());

    // Clicking the third button stores its position, 2, and turns off the button that was on
    // before.
    click (row.getButton (2));
    EXPECT_EQ (display.load(), 2);
    EXPECT_FALSE (row.getButton (1).getToggleState());

    display = 0;
    PolledBinding::pollAll();
    EXPECT_TRUE (row.getButton (0).getToggleState());
    EXPECT_FALSE (row.getButton (2).getToggleState());

    // Values outside 0..2 leave the button that was last shown (0) on and the field untouched.
    for (int outside : { 3, -1, 100 })
    {
        display = outside;
        PolledBinding::pollAll();
        EXPECT_TRUE (row.getButton (0).getToggleState()) << outside;
        EXPECT_EQ (display.load(), outside);
    }
}

TEST (RadioRows, ButtonsStandUnderTheCaptionInEqualSquares)
{
    std::atomic<int> display { 0 };
    RadioButton_Int row (display, 3, "DISPLAY", { "M", "LR" });   // fewer texts than buttons
    // 95 / 3 gives 31-pixel squares; they start at y 31, so they overlap the 35-pixel caption by 4
    // pixels.
    row.setSize (95, 100);
    EXPECT_EQ (row.getCaption().getBounds(), juce::Rectangle<int> (0, 0, 95, 35));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (row.getButton (i).getBounds(), juce::Rectangle<int> (i * 31, 31, 31, 31));
    // A button with no text of its own gets an empty line.
    EXPECT_EQ (row.getButton (2).line1, juce::String());
}
