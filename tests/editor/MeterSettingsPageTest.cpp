/*
 * Drives MeterSettingsComponent against the fixture's processor, finding child controls by name
 * and clicking or setting them. Clicking a meter type switches processor->meterType live, and
 * destroying the page puts back the type it opened on unless the type was changed elsewhere
 * meanwhile. Other edits reach the settings at once and stay after closing, the visible controls
 * follow the type and VU mode, timerCallback pulls outside changes into the controls, and neither
 * opening the page nor typing text that is no number alters a setting.
 */
#include "SettingsPageFixture.h"

#include "gui/editor/MeterSettingsComponent.h"
#include "support/GlobalLocale.h"

TEST_F (SettingsPageTest, MeterPageSwitchesTheLiveTypeAndPutsTheOpeningTypeBack)
{
    // The type at closing; -1 when nothing else changes it meanwhile.
    struct Case { const char* what; int openedOn; int clicked; int hostSetsAfterClick; int expectedAfterClose; };
    const Case cases[] = {
        { "clicked VU on RMS", 5, 0, -1, 5 },
        { "clicked nothing", 2, -1, -1, 2 },
        { "host changed the type after the click", 5, 0, 3, 3 },
        { "host changed the type, page never clicked", 5, -1, 1, 1 },
        { "host set the same type the page set", 5, 0, 0, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Set before the page is built, so the page opens on this type.
        processor->meterType = c.openedOn;
        {
            // The page lives only in this block, so the check after it sees the type once the page
            // is destroyed.
            MeterSettingsComponent page (*processor);
            // Names in index order, so names[i] is the button of meterType i.
            const char* names[] = { "VU", "DIN", "BBC", "EBU", "Nordic", "RMS" };

            // Exactly one type button is toggled on at opening: that of the opening type.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ (child<juce::TextButton> (page, names[i]).getToggleState(), i == c.openedOn);

            if (c.clicked >= 0)
            {
                click (child<juce::TextButton> (page, names[c.clicked]));
                EXPECT_EQ (processor->meterType.load(), c.clicked);
            }

            // A type change from the host while the page is still open.
            if (c.hostSetsAfterClick >= 0)
                processor->meterType = c.hostSetsAfterClick;
        }
        EXPECT_EQ (processor->meterType.load(), c.expectedAfterClose);
    }
}

TEST_F (SettingsPageTest, MeterPageEditsAreStoredAtOnceAndKeptAfterClosing)
{
    // Opens on type 5, the RMS button; VU is clicked so its controls show.
    processor->meterType = 5;
    {
        MeterSettingsComponent page (*processor);
        click (child<juce::TextButton> (page, "VU"));

        auto& overshoot = child<juce::Slider> (page, "Overshoot");
        // Overshoot belongs to the VU type, so it shows only after the click.
        EXPECT_TRUE (overshoot.isVisible());
        overshoot.setValue (4.2, juce::sendNotificationSync);
        // sendNotificationSync runs the slider's listener before the check, so the setting is
        // written at once.
        EXPECT_FLOAT_EQ (value (Setting::Overshoot), 4.2f);

        child<juce::Slider> (page, "FallNordic").setValue (3000.0, juce::sendNotificationSync);
        child<juce::Slider> (page, "LEDclipLevel").setValue (-0.25, juce::sendNotificationSync);
        // The selected index is stored as the setting's value, 2 giving 2.0.
        child<ComboBox_Brimvolde> (page, "VUmode").setSelectedItemIndex (2, juce::sendNotificationSync);
        // The toggle stores 1.0 when switched on.
        click (child<ToggleButton_Brimvolde> (page, "VUholdTimeInf"));
    }

    // Closing restores the opening type but keeps every other edit.
    EXPECT_EQ (processor->meterType.load(), 5);
    EXPECT_FLOAT_EQ (value (Setting::Overshoot), 4.2f);
    EXPECT_FLOAT_EQ (value (Setting::FallNordic), 3000.0f);
    EXPECT_FLOAT_EQ (value (Setting::LEDclipLevel), -0.25f);
    EXPECT_FLOAT_EQ (value (Setting::VUmode), 2.0f);
    EXPECT_FLOAT_EQ (value (Setting::VUholdTimeInf), 1.0f);
}

TEST_F (SettingsPageTest, MeterPageShowsTheControlsOfTheSelectedTypeAndVuMode)
{
    // Visible names per meter type and VU mode; every other named control of
    // the middle section is hidden.
    struct Case { int type; float vuMode; std::vector<juce::String> shown; };
    // VU mode 1.4 shows the same controls as 0; mode 2.0 drops FallVU.
    const Case cases[] = {
        { 0, 0.0f, { "VUmode", "RiseVU", "FallVU", "Overshoot" } },
        { 0, 1.4f, { "VUmode", "RiseVU", "FallVU", "Overshoot" } },
        { 0, 2.0f, { "VUmode", "RiseVU", "Overshoot" } },
        { 1, 2.0f, { "RiseDIN", "FallDIN" } },
        { 4, 0.0f, { "RiseNordic", "FallNordic" } },
        { 5, 0.0f, { "RMSanalog", "RmsWindow", "RmsRedThreshold", "RmsComfortZone" } },
    };
    // Only controls named here are checked; any other child is ignored.
    const juce::StringArray middle { "VUmode", "RiseVU", "FallVU", "RiseDIN", "FallDIN", "RiseBBC", "FallBBC", "RiseEBU",
                                     "FallEBU", "RiseNordic", "FallNordic", "Overshoot", "RMSanalog", "RmsWindow",
                                     "RmsRedThreshold", "RmsComfortZone" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " mode " + juce::String (c.vuMode));
        processor->meterType = c.type;
        setting (Setting::VUmode).setRealValue (c.vuMode);
        MeterSettingsComponent page (*processor);

        juce::StringArray visible;
        for (auto* control : page.getChildren())
            if (middle.contains (control->getName()) && control->isVisible())
                visible.add (control->getName());

        juce::StringArray expected (c.shown.data(), (int) c.shown.size());
        // Both lists sorted so the children's order does not matter.
        visible.sort (false);
        expected.sort (false);
        EXPECT_EQ (visible.joinIntoString (" "), expected.joinIntoString (" "));

        // The captions: integration only in the ideal VU mode.
        int integration = 0, rise = 0;
        for (auto* control : page.getChildren())
        {
            // Counts visible labels by their text, so a duplicated caption would fail the count.
            if (auto* label = dynamic_cast<juce::Label*> (control); label != nullptr && label->isVisible())
            {
                integration += label->getText() == "INTEGRATION ms" ? 1 : 0;
                rise += label->getText() == "RISE ms" ? 1 : 0;
            }
        }

        // Ideal means type 0 with vuMode at least 1.5: the {0, 2.0} row, not {0, 1.4}.
        const bool ideal = c.type == 0 && c.vuMode >= 1.5f;
        EXPECT_EQ (integration, ideal ? 1 : 0);
        // "RISE ms" shows for types 0 to 4 outside the ideal mode, so RMS (type 5) shows neither
        // caption.
        EXPECT_EQ (rise, (c.type < 5 && ! ideal) ? 1 : 0);
    }
}

TEST_F (SettingsPageTest, MeterPageFollowsChangesMadeElsewhere)
{
    MeterSettingsComponent page (*processor);
    page.setVisible (true);   // as in its dialog: the timer works only while it shows
    auto& holdTime = child<juce::Slider> (page, "VUholdTime");
    auto& holdInf = child<ToggleButton_Brimvolde> (page, "VUholdTimeInf");
    EXPECT_TRUE (holdTime.isEnabled());

    // The user's click disables the time; a preset switching it off again
    // reaches the toggle and the slider on the next tick.
    click (holdInf);
    // The user's click both sets the toggle and disables the time slider at once.
    EXPECT_FALSE (holdTime.isEnabled());
    // Settings changed directly, as a preset does, leave the controls untouched until
    // timerCallback runs.
    setting (Setting::VUholdTimeInf).setValue (0.0f);
    setting (Setting::VUholdTime).setRealValue (7.5f);
    setting (Setting::VUmode).setRealValue (2.0f);
    // A single tick carries all three changes.
    page.timerCallback();
    EXPECT_FALSE (holdInf.getToggleState());
    EXPECT_TRUE (holdTime.isEnabled());
    EXPECT_DOUBLE_EQ (holdTime.getValue(), 7.5);
    EXPECT_EQ (child<ComboBox_Brimvolde> (page, "VUmode").getSelectedItemIndex(), 2);
    // VU mode 2 reaching the page also hides FallVU, as in the visibility table.
    EXPECT_FALSE (child<juce::Slider> (page, "FallVU").isVisible());

    // An "inf" already on at opening disables its slider from the start.
    setting (Setting::LEDclipHoldInf).setValue (1.0f);
    MeterSettingsComponent second (*processor);
    EXPECT_FALSE (child<juce::Slider> (second, "LEDclipHoldTime").isEnabled());
}

TEST_F (SettingsPageTest, OpeningTheMeterPageChangesNoSetting)
{
    // Values between the sliders' steps, as presets and hosts may carry them.
    setting (Setting::Overshoot).setRealValue (1.05f);
    setting (Setting::RiseVU).setRealValue (300.4f);
    setting (Setting::LEDpeakLevel).setRealValue (-6.04f);
    setting (Setting::VUmode).setRealValue (1.4f);

    // Every setting's real value is recorded before the page exists.
    std::vector<float> before;
    for (auto& s : processor->settings)
        before.push_back (s->getRealValue());

    {
        MeterSettingsComponent page (*processor);
        page.setVisible (true);
        // Pending messages and two timer ticks give any write-back from controls snapping to their
        // steps the chance to reach the settings before the comparison.
        runPendingMessages();
        page.timerCallback();
        page.timerCallback();
        runPendingMessages();
    }

    // Exact equality, since any change counts; the setting's name tells which one moved.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (processor->settings[i]->getRealValue(), before[i]) << processor->settings[i]->name;
}

TEST_F (SettingsPageTest, TypedTextThatIsNoNumberChangesNoSetting)
{
    MeterSettingsComponent page (*processor);
    auto& slider = child<juce::Slider> (page, "RmsWindow");
    // The slider's text box is found as its Label child.
    juce::Label* box = nullptr;
    for (auto* c : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (c))
            box = label;
    ASSERT_NE (box, nullptr);

    // Each text is rejected, including the empty string and a unit with no number.
    for (const auto* text : { "nan", "-nan", "abc", "", " ms" })
    {
        SCOPED_TRACE (text);
        box->setText (text, juce::sendNotificationSync);
        // Both the setting and the slider keep 600, the value at the start of the test.
        EXPECT_EQ (value (Setting::RmsWindow), 600.0f);
        EXPECT_EQ (slider.getValue(), 600.0);
    }

    // A plain number is taken, so the rejections above are not a box ignoring all input.
    box->setText ("1200", juce::sendNotificationSync);
    EXPECT_EQ (value (Setting::RmsWindow), 1200.0f);
}

// Under a locale the host set for its whole process the value bars show what they show under
// the C locale ("1.5", not "1,5"), and read a typed decimal comma or point alike.
TEST_F (SettingsPageTest, ValueBarsShowAndReadNumbersAlikeUnderAHostLocale)
{
    const GlobalLocale::Case german { "de_DE.UTF-8", GlobalLocale::named ("de_DE.UTF-8") };
    OXLO_REQUIRE_LOCALE (german);
    const GlobalLocale::Scoped scoped (*german.locale);
    // The page is built and used while the German locale is in force.
    MeterSettingsComponent page (*processor);
    auto& slider = child<juce::Slider> (page, "LEDclipLevel");
    juce::Label* box = nullptr;
    for (auto* c : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (c))
            box = label;
    ASSERT_NE (box, nullptr);

    slider.setValue (-1.25, juce::sendNotificationSync);
    // A point, not the German comma, although the locale uses a comma.
    EXPECT_EQ (box->getText(), "-1.25");

    // Comma and point decimals both parse, and a trailing unit is ignored.
    for (const auto& [typed, expected] : { std::pair { "-2,5", -2.5f }, std::pair { "-3.75", -3.75f }, std::pair { "-0,5 dB", -0.5f } })
    {
        box->setText (typed, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value (Setting::LEDclipLevel), expected) << typed;
    }

    box->setText ("abc", juce::sendNotificationSync);
    // Text that is no number keeps the last good value, -0.5.
    EXPECT_FLOAT_EQ (value (Setting::LEDclipLevel), -0.5f);
}
