/*
 * Checks the processor's settings, cParam objects built from Setting::table: a fresh processor's
 * rows match the table, values convert between normalised 0..1 and real units with clamping and an
 * optional skew, texts follow each row's decimals or its Off and On choices, default.xml values
 * that are out of range or unreadable fall back to the row's default, and the state element lists
 * every default in a fixed order. Most tests build a Processor in the fixture's empty data folder;
 * one works on bare cParam objects.
 */
#include "ProcessorFixture.h"

// Exactly 40 rows; table kind 0 makes a two-choice switch with 2 steps, any other kind a
// continuous value with INT_MAX steps, and the normalised default equals the current value.
TEST_F (ProcessorTest, FreshSettingsHoldTheTableDefaults)
{
    Processor p;
    ASSERT_EQ (p.settings.size(), 40u);

    for (size_t row = 0; row < p.settings.size(); ++row)
    {
        const auto& d = Setting::table[row];
        const auto& s = *p.settings[row];
        SCOPED_TRACE (d.name);
        EXPECT_EQ (s.name, d.name);
        EXPECT_EQ (s.getRealValue(), d.defaultValue);
        EXPECT_EQ (s.minValue, d.minValue);
        EXPECT_EQ (s.maxValue, d.maxValue);
        EXPECT_EQ (s.label, d.label);
        EXPECT_EQ (s.kind, d.kind == 0 ? cParam::choiceKind : cParam::continuousKind);
        EXPECT_EQ (s.getNumSteps(), d.kind == 0 ? 2 : 0x7fffffff);
        EXPECT_FLOAT_EQ (s.getDefaultValue(), s.getValue());
    }

    // RiseVU's default of 300 in 150..1500 normalises to (300 - 150) / 1350 ≈ 0.1111.
    EXPECT_NEAR (p.settings[Setting::RiseVU]->getDefaultValue(), 0.1111f, 1e-4f);
    EXPECT_EQ (p.settings[Setting::LEDclipHoldTime]->minValue, 0.1f);
}

// getText takes a normalised value and prints the real one: RiseVU at 0.5 is 150 + 0.5 × 1350 =
// 825. A switch rounds to the nearest choice, so 0.4 is Off and 0.6 and 1.4 are On, while 7 and
// -0.6 round to no choice and print empty; NaN prints the minimum.
TEST_F (ProcessorTest, SettingTextsFollowDecimalsAndChoices)
{
    Processor p;
    const auto& s = p.settings;

    EXPECT_EQ (s[Setting::LEDclipLevel]->getText (0.5f, 0), "-6.00");
    EXPECT_EQ (s[Setting::RiseVU]->getText (0.5f, 0), "825");
    EXPECT_EQ (s[Setting::CalVU]->getText (0.25f, 0), "-18.0");
    EXPECT_EQ (s[Setting::ShowPanel]->getText (1.0f, 0), "On");
    EXPECT_EQ (s[Setting::ShowPanel]->getText (0.4f, 0), "Off");
    EXPECT_EQ (s[Setting::ShowPanel]->getText (0.6f, 0), "On");
    EXPECT_EQ (s[Setting::ShowPanel]->getText (1.4f, 0), "On");
    EXPECT_EQ (s[Setting::ShowPanel]->getText (7.0f, 0), "");          // no such choice
    EXPECT_EQ (s[Setting::ShowPanel]->getText (-0.6f, 0), "");
    EXPECT_EQ (s[Setting::RiseVU]->getText (std::nanf (""), 0), "150");

    // getValueForText goes the other way: "300" gives the 0.1111 default, and text carrying a
    // unit, "-30 dB", maps to 0.
    EXPECT_NEAR (s[Setting::RiseVU]->getValueForText ("300"), 0.1111f, 1e-4f);
    EXPECT_EQ (s[Setting::CalVU]->getValueForText (""), 1.0f);
    EXPECT_EQ (s[Setting::CalVU]->getValueForText ("-30 dB"), 0.0f);
    EXPECT_EQ (s[Setting::ShowPanel]->getName (2), "ShowPanel");
    EXPECT_EQ (s[Setting::RmsComfortZone]->getLabel(), "dBFS");
}

// setValue clamps to 0..1, so 2 and -1 land on the range ends and NaN on the minimum; setRealValue
// clamps in real units.
TEST (SettingParam, SetValueClampsAndKeepsFractionalSwitches)
{
    cParam s;
    s.initFloat (300.0f, "RiseVU", 150.0f, 1500.0f, 0, "ms", 1.0f);

    s.setValue (2.0f);
    EXPECT_EQ (s.getRealValue(), 1500.0f);
    s.setValue (-1.0f);
    EXPECT_EQ (s.getRealValue(), 150.0f);
    s.setValue (std::nanf (""));
    EXPECT_EQ (s.getRealValue(), 150.0f);
    s.setRealValue (1e30f);
    EXPECT_EQ (s.getRealValue(), 1500.0f);

    // A switch built with initSwitch(true) starts and defaults at 1, with the choices Off and On.
    cParam sw;
    sw.initSwitch (true, "ShowPanel");
    EXPECT_EQ (sw.getRealValue(), 1.0f);
    EXPECT_EQ (sw.getDefaultValue(), 1.0f);
    EXPECT_EQ (sw.choices, juce::StringArray ({ "Off", "On" }));
    sw.setValue (0.7f);
    EXPECT_FLOAT_EQ (sw.getRealValue(), 0.7f);   // no rounding: still counts as on (> 0.5)

    // With skew 0.5, 100 in 0..400 is a proportion of 0.25, normalised to 0.25² = 0.0625;
    // normalise and denormalise round-trip, and a value below the range normalises to 0.
    cParam skewed;
    skewed.initFloat (100.0f, "x", 0.0f, 400.0f, 0, "", 0.5f);
    EXPECT_FLOAT_EQ (skewed.getValue(), 0.0625f);
    EXPECT_FLOAT_EQ (skewed.denormalise (skewed.normalise (123.0f)), 123.0f);
    EXPECT_EQ (skewed.normalise (-50.0f), 0.0f);
}

// An out-of-range or unreadable attribute keeps the row's default instead of being clamped:
// RmsWindow 5000 stays 600, FallVU "abc" stays 300, CalDIN -1e999 stays -18. A readable in-range
// value such as RiseVU 400 also becomes the setting's default, (400 - 150) / 1350 normalised.
TEST_F (ProcessorTest, OutOfRangeOrNonNumericSettingsInDefaultXmlFallBackToTheRow)
{
    writeDataFile ("default.xml",
                   R"(<BrimvoldeOxlomaster RmsWindow="5000" RiseVU="400" FallVU="abc" CalVU="nan")"
                   R"( CalDIN="-1e999" LEDpeakLevel="-12.5" ShowPanel="0" HideAll="true"/>)");
    Processor p;
    const auto& s = p.settings;

    EXPECT_EQ (s[Setting::RmsWindow]->getRealValue(), 600.0f);
    EXPECT_EQ (s[Setting::RiseVU]->getRealValue(), 400.0f);
    EXPECT_FLOAT_EQ (s[Setting::RiseVU]->getDefaultValue(), (400.0f - 150.0f) / 1350.0f);
    EXPECT_EQ (s[Setting::FallVU]->getRealValue(), 300.0f);      // "abc" reads as 0, below the range
    EXPECT_EQ (s[Setting::CalVU]->getRealValue(), 0.0f);         // "nan" reads as 0 too, inside the range
    EXPECT_EQ (s[Setting::CalDIN]->getRealValue(), -18.0f);
    EXPECT_EQ (s[Setting::LEDpeakLevel]->getRealValue(), -12.5f);
    EXPECT_EQ (s[Setting::ShowPanel]->getRealValue(), 0.0f);
    EXPECT_EQ (s[Setting::HideAll]->getRealValue(), 1.0f);
}

// Attribute order is fixed: the 40 settings in table order, then the display values, then the host
// parameters. Each pair in expected is a name and its default text, and the count check catches
// extra or missing attributes before the loop compares them.
TEST_F (ProcessorTest, StateElementHoldsEveryDefaultInFillingOrder)
{
    Processor p;
    const char* expected[] = {
        "ForceMono", "0", "ShowMeterValues", "1", "ShowHoldNeedle", "0", "ShowChannelTools", "1",
        "ShowInstanceLabel", "1", "ShowPanel", "1", "VUcontrast", "0", "HideAll", "0",
        "ShowDualMeters", "1", "ShowMetersOnly", "0", "RiseVU", "300", "FallVU", "300",
        "RiseDIN", "5", "FallDIN", "1800", "RiseBBC", "10", "FallBBC", "2800", "RiseEBU", "10",
        "FallEBU", "2800", "RiseNordic", "5", "FallNordic", "2400", "CalVU", "-18", "CalDIN", "-18",
        "CalBBC", "-18", "CalEBU", "-18", "CalNordic", "-18", "VUmode", "1", "RMSanalog", "1",
        "RmsWindow", "600", "RmsRedThreshold", "0", "RmsComfortZone", "12", "RmsOffset", "1",
        "Overshoot", "1", "LEDpeakLevel", "-6", "LEDclipLevel", "0", "LEDclipHoldTime", "5",
        "LEDclipHoldInf", "0", "VUholdTime", "5", "VUholdTimeInf", "0", "ReadoutHoldTime", "5",
        "ReadoutHoldTimeInf", "0",
        "presetname", "DEFAULT", "GUIsize", "3", "InstanceLabel", "type in some naughty stuff ...",
        "Skin", "0", "MeterType", "0", "InPlaceButtonState", "1", "Weighting", "0",
        "TrimL", "0", "TrimR", "0", "TrimMid", "0", "TrimSide", "0", "Link", "0", "Monitor", "0",
        "PolarityL", "0", "PolarityR", "0", "MuteL", "0", "MuteR", "0", "FilterOn", "0",
        "FilterHPFtype", "1", "FilterHPF", "20", "FilterLPFtype", "1", "FilterLPF", "20000",
        "DynEqOn", "0", "DynEqListen", "0", "DynEqType", "0", "DynEqFreq", "2400", "DynEqDepth", "0",
        "MonoMakerOn", "0", "MonoMakerFreq", "80", "MonoMakerAmountPct", "0",
    };

    const auto& e = p.stateElement;
    EXPECT_EQ (e.getTagName(), "BrimvoldeOxlomaster");
    ASSERT_EQ (e.getNumAttributes(), (int) std::size (expected) / 2);

    for (int i = 0; i < e.getNumAttributes(); ++i)
    {
        EXPECT_EQ (e.getAttributeName (i), expected[2 * i]);
        EXPECT_EQ (e.getAttributeValue (i), expected[2 * i + 1]) << expected[2 * i];
    }
}
