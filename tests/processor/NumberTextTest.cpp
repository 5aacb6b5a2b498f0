// The one form numbers take in our files and texts, and the reading of typed
// numbers, whatever locale a host set for the process.

#include "processor/NumberText.h"

#include "support/GlobalLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    /** Doubles of every kind a file holds: the framework's boundaries, whole
        numbers, floats widened to double (the parameters' values), and a
        seeded spread over every magnitude, both signs. */
    std::vector<double> sampleValues()
    {
        std::vector<double> values { 0.0, -0.0, 1.0, -1.0, 0.5, 0.25, 2346.0, 2400.0, 150.0, 1.37, 0.1, 1.0e6, 999999.5,
                                     1.0e-5, 1.00001e-5, 9.99e-6, 123456.789, 1.0e-300, 1.0e300, (double) 0.508f,
                                     (double) 0.37f, (double) std::sqrt (15.0f / 3595.0f), 2147483647.0, -2147483648.0,
                                     1.0 / 3.0, 12000.0, 0.001, 0.0001, 0.00001234 };
        juce::Random random (38);

        for (int i = 0; i < 4000; ++i)
        {
            const auto magnitude = std::pow (10.0, random.nextDouble() * 16.0 - 8.0);
            const auto value = (random.nextBool() ? -1.0 : 1.0) * magnitude * random.nextDouble();
            values.push_back (value);
            values.push_back ((double) (float) value);
            values.push_back (std::round (value));
        }

        return values;
    }

    juce::String xmlForm (double value)
    {
        juce::XmlElement xml ("X");
        xml.setAttribute ("v", value);
        return xml.getStringAttribute ("v");
    }
}

// Files written before read exactly as before only if every number is written
// as the framework writes it under the C locale: the test pins that form.
TEST (NumberText, FormsAreTheFrameworksUnderTheCLocale)
{
    for (const auto value : sampleValues())
    {
        ASSERT_EQ (NumberText::forXml (value), xmlForm (value)) << value;

        // (The framework cuts a text at 48 characters, which no value we show comes near.)
        for (const int decimals : { 0, 1, 2, 3, 6 })
        {
            const juce::String framework (value, decimals);
            ASSERT_TRUE (framework.length() >= 48 || NumberText::format (value, decimals) == framework)
                << value << ", " << decimals << ": " << NumberText::format (value, decimals) << " against " << framework;
        }
    }

    EXPECT_EQ (NumberText::forXml (2346.0), "2346.0");
    EXPECT_EQ (NumberText::forXml (0.0), "0.0");
    EXPECT_EQ (NumberText::forXml (1.0e-6), "1.0e-6");
    EXPECT_EQ (NumberText::forXml ((double) 0.508f), "0.5080000162124634");
    EXPECT_EQ (NumberText::format (-3.5, 1), "-3.5");
    EXPECT_EQ (NumberText::format (14474.0), "14474");
}

namespace
{
    /** Typed texts and what they read as, under the locale in force. */
    void expectTypedTextsRead()
    {
        constexpr auto none = std::numeric_limits<double>::quiet_NaN();
        const struct { const char* typed; bool inHertz; double expected; } cases[] = {
            { "1,5", false, 1.5 },
            { "1.5", false, 1.5 },
            { "-12,3 dB", false, -12.3 },
            { "-12.3dB", false, -12.3 },
            { "0,37", false, 0.37 },
            { "  +3 ", false, 3.0 },
            { ",5", false, 0.5 },
            { "7.", false, 7.0 },
            { "2400 Hz", true, 2400.0 },
            { "2,4 kHz", true, 2400.0 },
            { "2.4k", true, 2400.0 },
            { "0,08 KHZ", true, 80.0 },
            { "2,4 kHz", false, 2.4 },
            { "50 %", false, 50.0 },
            { "1e3", false, 1000.0 },
            { "1,5e-1", false, 0.15 },
            { "2e", false, 2.0 },
            { "1.234,5", false, 1.234 },   // one separator: the number ends at the second
            { "-1e999", false, -std::numeric_limits<double>::infinity() },
            // Exponents far past a double's range, also past an int's: never wrapped around.
            { "1e2147483648", false, std::numeric_limits<double>::infinity() },
            { "1e99999999999999999999 dB", false, std::numeric_limits<double>::infinity() },
            { "-0,001e4294967296", false, -std::numeric_limits<double>::infinity() },
            { "1e-2147483649", false, 0.0 },
            { "123e-400", false, 0.0 },
            { "0,000001e-320", false, 0.0 },
            { "0e2147483648", false, 0.0 },
            { "1e-310", false, 1.0e-310 },
            { "0,0001e312", false, 1.0e308 },
            { "abc", false, none },
            { "", false, none },
            { "   ", false, none },
            { "-", false, none },
            { ",", false, none },
            { "dB", false, none },
            { "kHz", true, none },
            { "nan", false, none },
            { "NaN", true, none },
            { "inf", false, none },
            { "-inf dB", false, none },
        };

        for (const auto& c : cases)
        {
            const auto read = NumberText::readTyped (c.typed, c.inHertz);

            if (std::isnan (c.expected))
            {
                EXPECT_FALSE (read.has_value()) << "\"" << c.typed << "\" read as " << read.value_or (0.0);
            }
            else if (! read.has_value())
            {
                ADD_FAILURE() << "\"" << c.typed << "\" read as no number";
            }
            else
            {
                EXPECT_DOUBLE_EQ (*read, c.expected) << "\"" << c.typed << "\"";
            }
        }
    }
}

TEST (NumberText, TypedTextReadsWithAPointOrACommaAndTheUnitNoNumberIsNone)
{
    expectTypedTextsRead();
}

// A pasted text of any length: read whole (at once: the reader is linear), its value
// as exact as a short one's.
TEST (NumberText, TypedTextOfHundredsOfThousandsOfDigitsReads)
{
    const auto repeated = [] (char c, int n) { return juce::String::repeatedString (juce::String::charToString (c), n); };
    constexpr int n = 400000;
    const struct { juce::String typed; double expected; } cases[] = {
        { repeated ('9', n) + " dB", std::numeric_limits<double>::infinity() },
        { "-" + repeated ('1', n), -std::numeric_limits<double>::infinity() },
        { repeated ('0', n) + "1,5 Hz", 1.5 },
        { "0," + repeated ('0', n) + "7", 0.0 },
        { "1." + repeated ('3', n), 4.0 / 3.0 },
        { "0." + repeated ('0', n) + "25e" + juce::String (n + 1), 2.5 },
        { repeated ('2', n) + "e-" + juce::String (n - 1), 20.0 / 9.0 },
    };

    for (const auto& c : cases)
    {
        const auto read = NumberText::readTyped (c.typed);
        ASSERT_TRUE (read.has_value()) << c.typed.substring (0, 20);
        EXPECT_DOUBLE_EQ (*read, c.expected) << c.typed.substring (0, 20);
    }
}

class NumberTextUnderHostLocale : public ::testing::TestWithParam<GlobalLocale::Case>
{
};

// Under a host's locale every form is the C locale's, and typed texts read alike.
TEST_P (NumberTextUnderHostLocale, FormsAreTheCLocalesAndTypedTextReadsTheSame)
{
    const auto& localeCase = GetParam();
    OXLO_REQUIRE_LOCALE (localeCase);

    const auto values = sampleValues();
    const auto formsOf = [] (double v) { return NumberText::forXml (v) + " " + NumberText::format (v, 1) + " " + NumberText::format (v); };
    std::vector<juce::String> expected;

    for (const auto value : values)
        expected.push_back (formsOf (value));

    const GlobalLocale::Scoped scoped (*localeCase.locale);

    // The framework's own form differs under it, or the case proves nothing.
    EXPECT_NE (juce::String (2346.5, 1), "2346.5");

    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ (formsOf (values[i]), expected[i]) << values[i];

    expectTypedTextsRead();
}

INSTANTIATE_TEST_SUITE_P (HostLocales, NumberTextUnderHostLocale, ::testing::ValuesIn (GlobalLocale::hostLocales()), GlobalLocale::CaseName());
