/*
 * These tests cover how a Processor fills the shared global settings record from settings.xml in
 * its data folder. When the file is absent or unusable, the defaults hold; otherwise values are
 * read from the root element's attributes and only the knob sensitivity is clamped. Live instances
 * share one record, and each new instance reloads it. writeDataFile from the fixture places the
 * file before a Processor is built, because building one reads it. The last test reloads on one
 * thread while another reads, to check that a reload never passes through other values.
 */
#include "ProcessorFixture.h"

#include <atomic>
#include <thread>

namespace
{
    // Wraps the attributes in a single empty root element after an XML declaration, with CRLF line
    // ends; tag lets a test use a root name other than the usual one.
    juce::String settingsXml (const juce::String& attributes, const juce::String& tag = "BrimvoldeOxlomasterSettings")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + tag + " " + attributes + "/>\r\n";
    }
}

TEST_F (ProcessorTest, WithoutSettingsFileTheDefaultsHold)
{
    Processor p;
    const auto& g = *p.globalSettings;
    // These are the Processor's defaults, not a bare record's: a GlobalSettings built directly
    // holds zeros instead.
    EXPECT_EQ (g.knobSensitivity, 1.0f);
    EXPECT_EQ (g.knobMode, 0);
    EXPECT_EQ (g.needleRefreshRate, 1);
    EXPECT_FALSE (g.showTooltips);
    EXPECT_FALSE (g.useOpenGL);
    EXPECT_FALSE (g.disableParamsIfHiddenOnGUI);
}

TEST_F (ProcessorTest, SettingsFileIsReadAndOnlyTheSensitivityClamped)
{
    struct Case { const char* attributes; float sensitivity; int knobMode, refresh; bool tooltips, openGL, disable; };
    // Sensitivity is clamped into 0.3 to 1.8: 2.5 gives 1.8 and 0.1 gives 0.3, text or NaN gives
    // 0.3, +inf gives 1.8 and -inf gives 0.3. Mode and refresh rate are kept as read, even 7 and
    // -4. An attribute that is missing from a file that exists reads as 0, not the default 1.
    // "yes" reads as true.
    const Case cases[] = {
        { R"(setKnobMode="2" setKnobSensitivity="1.25" needleRefreshRate="3" disableParamsIfHiddenOnGUI="1" setTooltips="1" useOpenGL="1")",
          1.25f, 2, 3, true, true, true },
        { R"(setKnobSensitivity="2.5")", 1.8f, 0, 0, false, false, false },
        { R"(setKnobSensitivity="0.1" setTooltips="yes")", 0.3f, 0, 0, true, false, false },
        { R"(setKnobMode="7" needleRefreshRate="-4")", 0.3f, 7, -4, false, false, false },   // stored as read
        { R"(setKnobSensitivity="abc" setKnobMode="x" useOpenGL="0")", 0.3f, 0, 0, false, false, false },
        { R"(setKnobSensitivity="nan" needleRefreshRate="2")", 0.3f, 0, 2, false, false, false },
        { R"(setKnobSensitivity="1e999" setTooltips="false")", 1.8f, 0, 0, false, false, false },
        { R"(setKnobSensitivity="-1e999")", 0.3f, 0, 0, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        writeDataFile ("settings.xml", settingsXml (c.attributes));
        Processor p;
        const auto& g = *p.globalSettings;
        EXPECT_EQ (g.knobSensitivity, c.sensitivity);
        EXPECT_EQ (g.knobMode, c.knobMode);
        EXPECT_EQ (g.needleRefreshRate, c.refresh);
        EXPECT_EQ (g.showTooltips, c.tooltips);
        EXPECT_EQ (g.useOpenGL, c.openGL);
        EXPECT_EQ (g.disableParamsIfHiddenOnGUI, c.disable);
        // Even when the stored mode or rate is out of range, such as 7 or -4, the index accessors
        // must still land inside their tables.
        EXPECT_TRUE (juce::isPositiveAndBelow (g.knobModeIndex(), GlobalSettings::numKnobModes));
        EXPECT_TRUE (juce::isPositiveAndBelow (g.needleRefreshRateIndex(), GlobalSettings::numNeedleRefreshRates));
    }
}

// The root tag name is not checked; only the attributes matter.
TEST_F (ProcessorTest, SettingsFileOfAnotherRootTagIsStillRead)
{
    writeDataFile ("settings.xml", settingsXml (R"(setKnobSensitivity="1.5" setTooltips="1")", "Whatever"));
    Processor p;
    EXPECT_EQ (p.globalSettings->knobSensitivity, 1.5f);
    EXPECT_TRUE (p.globalSettings->showTooltips);
}

TEST_F (ProcessorTest, UnusableSettingsFilesLeaveTheDefaults)
{
    juce::MemoryBlock binary;
    for (int i = 0; i < 4096; ++i)
        binary.append ("\x00\xff\xfe\x01<\x80", 6);

    const auto nested = juce::String::repeatedString ("<a>", 200000);

    std::string manyAttributes ("<BrimvoldeOxlomasterSettings setKnobSensitivity=\"1.5\"");
    for (int i = 0; i < 100000; ++i)
        manyAttributes += " a" + std::to_string (i) + "=\"\"";
    manyAttributes += "/>";

    juce::String enormous (settingsXml (R"(setKnobSensitivity="1.5")"));
    enormous << juce::String::repeatedString ("<!-- padding -->", 200000);

    const std::pair<const char*, juce::String> texts[] = {
        { "empty", {} },
        { "not xml", "setKnobSensitivity=1.5" },
        { "deeply nested", nested },
        { "many attributes", juce::String (manyAttributes) },
        { "enormous", enormous },
    };

    for (const auto& [what, text] : texts)
    {
        SCOPED_TRACE (what);
        writeDataFile ("settings.xml", text);
        Processor p;
        EXPECT_EQ (p.globalSettings->knobSensitivity, 1.0f);
        EXPECT_EQ (p.globalSettings->needleRefreshRate, 1);
    }

    // The binary case is written on its own because it is a MemoryBlock, not a String.
    writeDataFile ("settings.xml", binary);
    Processor p;
    EXPECT_EQ (p.globalSettings->knobSensitivity, 1.0f);
}

TEST_F (ProcessorTest, InstancesShareOneRecordThatEachNewInstanceReloads)
{
    auto first = std::make_unique<Processor>();
    auto second = std::make_unique<Processor>();
    // Both instances must hold the very same record object, so a load through one is seen by the
    // other.
    ASSERT_EQ (&first->globalSettings.getObject(), &second->globalSettings.getObject());

    writeDataFile ("settings.xml", settingsXml (R"(setTooltips="1" setKnobSensitivity="1.5")"));
    second->loadGlobalSettings();
    EXPECT_TRUE (first->globalSettings->showTooltips);

    writeDataFile ("settings.xml", settingsXml (R"(setTooltips="0" setKnobSensitivity="0.5")"));
    // Building a new instance reloads the shared record that first already holds.
    Processor third;
    EXPECT_EQ (first->globalSettings->knobSensitivity, 0.5f);

    // Once the last instance is gone, a new one starts from a fresh record.
    first->globalSettings->knobMode = 2;
    first.reset();
    second.reset();
    // third still holds the record, so it outlives first and second and keeps the knobMode change.
    EXPECT_EQ (third.globalSettings->knobMode, 2);
}

// Without the Processor's load path nothing sets defaults, so every field stays zero.
TEST (GlobalSettingsRecord, FreshRecordHoldsZeros)
{
    GlobalSettings g;
    EXPECT_EQ (g.knobSensitivity, 0.0f);
    EXPECT_EQ (g.needleRefreshRate, 0);
    EXPECT_FALSE (g.useOpenGL);
}

TEST_F (ProcessorTest, ReloadingTheSettingsNeverShowsTheDefaultsInBetween)
{
    // Other instances read the shared settings while one reloads them.
    const auto file = writeDataFile ("settings.xml", settingsXml (R"(setKnobSensitivity="1.5" needleRefreshRate="3")"));
    Processor p;
    auto& g = *p.globalSettings;
    std::atomic<bool> done { false };
    std::atomic<int> defaultsSeen { 0 };
    // reading makes sure the reader thread has started before the reloads begin, so the reloads
    // overlap the reads.
    std::atomic<bool> reading { false };

    std::thread reader ([&] {
        reading = true;
        // Any read that differs from the file's values counts, so a load must not reset the fields
        // before writing the new ones.
        while (! done.load())
            if (g.knobSensitivity.load() != 1.5f || g.needleRefreshRate.load() != 3)
                ++defaultsSeen;
    });

    while (! reading.load())
        std::this_thread::yield();

    // The same file is reloaded 1000 times to widen the window in which a reader could catch a
    // value in between.
    for (int i = 0; i < 1000; ++i)
        g.load (file);

    done = true;
    reader.join();
    EXPECT_EQ (defaultsSeen.load(), 0);
}
