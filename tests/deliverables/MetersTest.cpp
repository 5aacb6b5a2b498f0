#include "HostProcess.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct Format
    {
        const char* name;
        const char* path;
    };

    void PrintTo (const Format& f, std::ostream* os) { *os << f.name; }

    /** The numbers of a meters line ("needles a b  hold a b  level a b dB  peak a b dB  clip x y"). */
    struct MeterLine
    {
        double needle[2] {}, hold[2] {}, level[2] {}, peak[2] {};
        bool found = false;
    };

    MeterLine meterLine (const juce::String& report, const juce::String& label)
    {
        MeterLine m;
        const auto text = HostProcess::field (report, label);
        auto tokens = juce::StringArray::fromTokens (text, " ", "");
        tokens.removeEmptyStrings();

        if (tokens.size() < 15 || tokens[0] != "needles" || tokens[3] != "hold" || tokens[6] != "level" || tokens[10] != "peak")
            return m;

        for (int k = 0; k < 2; ++k)
        {
            m.needle[k] = tokens[1 + k].getDoubleValue();
            m.hold[k] = tokens[4 + k].getDoubleValue();
            m.level[k] = tokens[7 + k].getDoubleValue();
            m.peak[k] = tokens[11 + k].getDoubleValue();
        }
        m.found = true;
        return m;
    }

    class MetersTest : public ::testing::TestWithParam<Format>
    {
    protected:
        TempHome home; // default settings: no default.xml in the plug-in's data folder

        static juce::String meters (const Format& f)
        {
            const auto result = HostProcess::run ({ "meters", f.path, "--tone", "1000", "--level", "-18", "--seconds", "2" });
            EXPECT_EQ (result.exitCode, 0) << result.output;
            return result.output;
        }
    };
}

TEST_P (MetersTest, MinusEighteenDbfsToneReadsTheCalibrationPositionOnTheVuMeter)
{
    const auto vu = meterLine (meters (GetParam()), "VU");
    ASSERT_TRUE (vu.found);

    // The VU needle shows the rectified mean: 2 / pi of full deflection at the calibration level.
    const double calibration = 2.0 / 3.141592653589793;
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_NEAR (vu.needle[k], calibration, 0.003) << k;
        EXPECT_NEAR (vu.peak[k], -18.0, 0.01) << k;
    }
}

TEST_P (MetersTest, EveryMeterTypeIsSelectedThroughTheStateAndReads)
{
    const auto report = meters (GetParam());
    for (const auto* label : { "VU", "PPM DIN", "PPM BBC", "PPM EBU", "PPM Nordic", "RMS" })
    {
        const auto m = meterLine (report, label);
        ASSERT_TRUE (m.found) << label << "\n" << report;
        EXPECT_GT (m.needle[0], 0.3) << label;
        EXPECT_EQ (m.needle[0], m.needle[1]) << label;
    }

    // The PPMs' calibrations differ as their scales do; the pre-filter averages a 1 kHz tone
    // to 2 / pi (-3.9 dB) of its peak.
    EXPECT_NEAR (meterLine (report, "PPM EBU").level[0], -18.0 + 18.0 - 0.06 - 3.92, 0.05);
    // RMS with the AES-17 offset reads a sine's peak level.
    EXPECT_NEAR (meterLine (report, "RMS").level[0], -18.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P (Formats, MetersTest,
                          ::testing::Values (Format { "VST3", OXLO_VST3_PATH }, Format { "VST2", OXLO_VST2_PATH }),
                          [] (const auto& test) { return std::string (test.param.name); });
