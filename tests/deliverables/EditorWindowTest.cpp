// The plug-in's own window in a real top-level window of the command-line
// host, grabbed from the X server. Runs where an X display is given (the
// test command starts one); skipped elsewhere.

#include "HostProcess.h"
#include "support/NoDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace
{
    struct WindowCase
    {
        const char* format;
        const char* path;
        const char* view;
        const char* label;
        int skin;
        int width, height;
    };

    void PrintTo (const WindowCase& c, std::ostream* os) { *os << c.format << " " << c.view << " label " << c.label; }

    class EditorWindowTest : public ::testing::TestWithParam<WindowCase>
    {
    };

    /** The share of the picture taken by its most common colour. */
    double largestColourShare (const juce::Image& picture)
    {
        std::map<juce::uint32, int> counts;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                ++counts[picture.getPixelAt (x, y).getARGB()];

        int largest = 0;
        for (auto& [colour, count] : counts)
            largest = juce::jmax (largest, count);
        return (double) largest / (double) (picture.getWidth() * picture.getHeight());
    }

    /** What the host measured of its last grab, for the test's record. */
    void printGrabs (const HostProcess::Result& result)
    {
        for (const auto* key : { "changed", "last grab" })
            std::printf ("%-10s %s\n", key, HostProcess::field (result.output, key).toRawUTF8());
    }
}

TEST_P (EditorWindowTest, TheWindowOpensAtItsSizeAndIsDrawn)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no X display";

    const auto& c = GetParam();
    const juce::TemporaryFile png (".png");
    const auto result = HostProcess::run ({ "editor", c.path, "--seconds", "1", "--picture", png.getFile().getFullPathName(),
                                            "--skin", juce::String (c.skin), "--size", "3", "--view", c.view, "--panel", "on",
                                            "--label", c.label });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    printGrabs (result);
    EXPECT_EQ (HostProcess::field (result.output, "window"), juce::String (c.width) + " x " + juce::String (c.height));

    const auto picture = juce::ImageFileFormat::loadFrom (png.getFile());
    ASSERT_TRUE (picture.isValid()) << result.output;
    EXPECT_EQ (picture.getWidth(), c.width);
    EXPECT_EQ (picture.getHeight(), c.height);
    // A blank or flat grey window is one colour; the drawn one has artwork everywhere.
    const auto share = largestColourShare (picture);
    std::printf ("largest colour %.1f %% of the window\n", 100.0 * share);
    EXPECT_LT (share, 0.5);
}

INSTANTIATE_TEST_SUITE_P (Views, EditorWindowTest,
                          ::testing::Values (WindowCase { "VST3", OXLO_VST3_PATH, "single", "off", 0, 368, 478 },
                                             WindowCase { "VST3", OXLO_VST3_PATH, "dual", "on", 5, 708, 526 },
                                             WindowCase { "VST2", OXLO_VST2_PATH, "dual", "off", 2, 708, 504 },
                                             WindowCase { "VST2", OXLO_VST2_PATH, "single", "on", 4, 368, 500 }),
                          [] (const auto& test)
                          {
                              return std::string (test.param.format) + "_" + test.param.view + "_label_" + test.param.label;
                          });

// A host that closes the window while the user still holds a knob must hear
// the end of the gesture it heard begin, or it keeps the parameter touched
// and goes on writing automation.
TEST (EditorWindowTest, AKnobHeldWhileTheHostClosesTheWindowEndsItsGesture)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no X display";

    for (const auto* path : { OXLO_VST3_PATH, OXLO_VST2_PATH })
    {
        SCOPED_TRACE (path);
        // The HPF knob of the open panel, dual view at the default size.
        const auto result = HostProcess::run ({ "editor", path, "--seconds", "1", "--view", "dual", "--panel", "on",
                                                "--set", "FilterOn=1", "--drag", "66,440" });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (HostProcess::field (result.output, "gestures"), juce::String ("1 begun, 1 ended")) << result.output;
    }
}

// The windows of several instances in one host share its event loop (JUCE-based hosts
// hand every VST3 view the same one). A second window lies over the first and closes;
// the first must go on: draw its moving needles, take a click on LINK, and tell the host
// that the right trim now follows the left one.
TEST (EditorWindowTest, ClosingOneOfTwoWindowsLeavesTheOtherRunning)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no X display";

    for (const auto* path : { OXLO_VST3_PATH, OXLO_VST2_PATH })
    {
        SCOPED_TRACE (path);
        const juce::TemporaryFile png (".png");
        // LINK between the trims, dual view at the default size.
        const auto result = HostProcess::run ({ "editor", path, "--seconds", "1", "--view", "dual", "--panel", "on",
                                                "--set", "TrimL=0.75", "--set", "TrimR=0.25", "--second-window",
                                                "--click", "354,289", "--picture", png.getFile().getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        printGrabs (result);
        EXPECT_GT (HostProcess::field (result.output, "changed").getIntValue(), 0) << result.output;

        auto heard = juce::StringArray::fromTokens (HostProcess::field (result.output, "heard"), ",", {});
        heard.trim();
        EXPECT_TRUE (heard.contains ("Link 1.000")) << result.output;
        EXPECT_TRUE (heard.contains ("TrimR 0.750")) << result.output;
    }
}
