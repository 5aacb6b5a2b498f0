/*
 * Checks the global settings page against the settings file in the test's home. A page opened over
 * a missing, partial, odd or broken file shows what processor instances read from it. Saving
 * writes every value and reaches every instance in the process, closing without saving leaves file
 * and instances alone, and saving over a read-only file leaves it writable by its owner. The
 * fixture supplies the processor, the file's path and lookups of the page's controls by component
 * name; settingsXml and writeSettings build the file each case starts from.
 */
#include "SettingsPageFixture.h"

#include "gui/editor/GlobalSettingsComponent.h"

namespace
{
    // Builds a settings file as text: an XML declaration, CRLF line ends and one self-closing root
    // element carrying the given attributes. The "any root tag" case passes another tag and still
    // expects its attributes to be read.
    juce::String settingsXml (const juce::String& attributes, const juce::String& tag = "BrimvoldeOxlomasterSettings")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + tag + " " + attributes + "/>\r\n";
    }
}

class GlobalSettingsPageTest : public SettingsPageTest
{
protected:
    // Creates the folder first, as the test home starts empty. An ASSERT inside a helper returns
    // only from the helper, so a failed write is reported but the calling test goes on.
    void writeSettings (const juce::String& text)
    {
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (settingsFile().replaceWithText (text));
    }

    // One snapshot of the page's six controls, in the order shownBy fills them, so a case's
    // expected values can be written as one braced list.
    struct Shown
    {
        int knobMode, refreshRate;
        double sensitivity;
        bool disable, tooltips, openGL;
    };

    // Reads each control found by its component name: selector indices count from zero, and the
    // slider's value is the sensitivity as shown.
    Shown shownBy (GlobalSettingsComponent& page)
    {
        return { child<juce::ComboBox> (page, "comboboxKnobMode").getSelectedItemIndex(),
                 child<juce::ComboBox> (page, "comboboxNeedleRefreshRate").getSelectedItemIndex(),
                 child<juce::Slider> (page, "sliderSetKnobSensitivity").getValue(),
                 child<juce::ToggleButton> (page, "toggleButtonDisableParams").getToggleState(),
                 child<juce::ToggleButton> (page, "toggleButtonTooltips").getToggleState(),
                 child<juce::ToggleButton> (page, "toggleButtonUseOpenGL").getToggleState() };
    }
};

TEST_F (GlobalSettingsPageTest, OpensWithTheFileAsTheInstancesReadIt)
{
    // Each case starts from one file, or from none when the text is empty, and expects what a
    // freshly built page shows.
    struct Case { const char* what; juce::String file; Shown expected; };
    // A file lacking refresh rate and sensitivity shows 0 and 0.3, not the 1 and 1.0 of no file at
    // all. Indices past either end show the nearest item (7 as 2, -4 as 0), and a sensitivity of 9
    // shows as 1.8.
    const Case cases[] = {
        { "no file", {}, { 0, 1, 1.0, false, false, false } },
        { "every value", settingsXml (R"(setKnobMode="1" setKnobSensitivity="1.25" needleRefreshRate="3" disableParamsIfHiddenOnGUI="1" setTooltips="1" useOpenGL="1")"),
          { 1, 3, 1.25, true, true, true } },
        { "refresh rate and sensitivity missing", settingsXml (R"(setKnobMode="2")"), { 2, 0, 0.3, false, false, false } },
        { "any root tag", settingsXml (R"(setTooltips="yes" setKnobSensitivity="9")", "Other"), { 0, 0, 1.8, false, true, false } },
        { "indices outside the lists", settingsXml (R"(setKnobMode="7" needleRefreshRate="-4")"), { 2, 0, 0.3, false, false, false } },
        { "not xml", "<<<", { 0, 1, 1.0, false, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Deleting first keeps the previous case's file out of a case that writes none.
        settingsFile().deleteFile();
        if (c.file.isNotEmpty())
            writeSettings (c.file);

        // The page reads the file as it is built, so each case gets a page of its own.
        GlobalSettingsComponent page (*processor);
        const auto s = shownBy (page);
        EXPECT_EQ (s.knobMode, c.expected.knobMode);
        EXPECT_EQ (s.refreshRate, c.expected.refreshRate);
        // Compared as floats, with the few units of rounding slack that EXPECT_FLOAT_EQ allows.
        EXPECT_FLOAT_EQ ((float) s.sensitivity, (float) c.expected.sensitivity);
        EXPECT_EQ (s.disable, c.expected.disable);
        EXPECT_EQ (s.tooltips, c.expected.tooltips);
        EXPECT_EQ (s.openGL, c.expected.openGL);
        // The page's size is fixed whatever the file holds.
        EXPECT_EQ (page.getWidth(), 500);
        EXPECT_EQ (page.getHeight(), 490);
    }
}

TEST_F (GlobalSettingsPageTest, SavingWritesEveryValueAndEveryInstanceTakesIt)
{
    // A hand-edited file with indices no selector shows: saving unchanged
    // writes indices of the lists, never -1.
    writeSettings (settingsXml (R"(setKnobMode="9" needleRefreshRate="12" setKnobSensitivity="0.8")"));
    // Built after the file is written, this instance holds the raw 12 even though no selector item
    // has that index.
    Processor other;   // a second instance of the same process
    EXPECT_EQ (other.globalSettings->needleRefreshRate.load(), 12);

    {
        // The page is destroyed right after save, so the checks below see what saving alone did.
        GlobalSettingsComponent page (*processor);
        page.save();
    }
    auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    // Unchanged controls are written as they show: 9 becomes 2 and 12 becomes 3, the nearest ends
    // of the lists, while 0.8 stays as it is.
    EXPECT_EQ (xml->getIntAttribute ("setKnobMode"), 2);
    EXPECT_EQ (xml->getIntAttribute ("needleRefreshRate"), 3);
    EXPECT_FLOAT_EQ ((float) xml->getDoubleAttribute ("setKnobSensitivity"), 0.8f);
    // The other instance takes the saved value without being rebuilt.
    EXPECT_EQ (other.globalSettings->needleRefreshRate.load(), 3);

    // Edits reach the file and both instances only through "save".
    GlobalSettingsComponent page (*processor);
    // Synchronous notification makes the page take each edit now, before the checks below.
    child<juce::ComboBox> (page, "comboboxKnobMode").setSelectedItemIndex (1, juce::sendNotificationSync);
    child<juce::ComboBox> (page, "comboboxNeedleRefreshRate").setSelectedItemIndex (0, juce::sendNotificationSync);
    child<juce::Slider> (page, "sliderSetKnobSensitivity").setValue (1.7, juce::sendNotificationSync);
    for (auto* name : { "toggleButtonDisableParams", "toggleButtonTooltips", "toggleButtonUseOpenGL" })
        click (child<juce::ToggleButton> (page, name));

    // Until save, edits live only in the page's own values; neither the file nor any instance sees
    // them.
    EXPECT_FALSE (other.globalSettings->showTooltips.load());
    EXPECT_EQ (page.editedValues().knobMode, 1);
    EXPECT_TRUE (page.editedValues().useOpenGL);

    // The save button acts like save(): both instances read back every edited value.
    click (child<juce::TextButton> (page, "buttonSetSave"));
    for (auto* instance : { processor.get(), &other })
    {
        const auto& g = *instance->globalSettings;
        EXPECT_EQ (g.knobMode.load(), 1);
        EXPECT_EQ (g.needleRefreshRate.load(), 0);
        EXPECT_FLOAT_EQ (g.knobSensitivity.load(), 1.7f);
        EXPECT_TRUE (g.disableParamsIfHiddenOnGUI.load());
        EXPECT_TRUE (g.showTooltips.load());
        EXPECT_TRUE (g.useOpenGL.load());
    }
}

TEST_F (GlobalSettingsPageTest, ClosingWithoutSavingChangesNothing)
{
    writeSettings (settingsXml (R"(setKnobMode="1" setKnobSensitivity="1.5" needleRefreshRate="2")"));
    // Makes the instance hold the file's values, the baseline the checks below compare against.
    processor->loadGlobalSettings();
    const auto before = settingsFile().loadFileAsString();
    {
        GlobalSettingsComponent page (*processor);
        child<juce::ComboBox> (page, "comboboxKnobMode").setSelectedItemIndex (2, juce::sendNotificationSync);
        click (child<juce::ToggleButton> (page, "toggleButtonTooltips"));
    }
    // Delivers anything the page's destruction posted, so a deferred write would show up in the
    // file.
    runPendingMessages();
    EXPECT_EQ (settingsFile().loadFileAsString(), before);
    EXPECT_EQ (processor->globalSettings->knobMode.load(), 1);
    EXPECT_FALSE (processor->globalSettings->showTooltips.load());
}

TEST_F (GlobalSettingsPageTest, SavingOverAReadOnlyFileMakesItWritableForItsOwnerOnly)
{
    writeSettings (settingsXml (R"(setTooltips="0")"));
    // The file is made read-only for everyone before the page saves over it.
    ASSERT_EQ (::chmod (settingsFile().getFullPathName().toRawUTF8(), 0444), 0);

    GlobalSettingsComponent page (*processor);
    click (child<juce::ToggleButton> (page, "toggleButtonTooltips"));
    page.save();

    struct stat info {};
    ASSERT_EQ (::stat (settingsFile().getFullPathName().toRawUTF8(), &info), 0);
    // Saving still succeeds, leaves the owner read-write and everyone else read-only, and the
    // instance takes the new tooltip value.
    EXPECT_EQ (info.st_mode & 0777, 0644u);
    EXPECT_TRUE (processor->globalSettings->showTooltips.load());
}
