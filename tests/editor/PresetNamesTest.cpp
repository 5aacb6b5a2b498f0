// Names typed in the save dialog, as the window's dialog hands them back:
// each is saved in the presets folder, listed and loaded back, or refused
// with a reason and the dialog offered again; no file changes without a
// question answered yes. Runs on Windows too, where presets must copy to.

#include "EditorTestSupport.h"

#include "gui/editor/PresetBrowserComponent.h"
#include "processor/PresetFileName.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace
{
    enum class Outcome
    {
        saved,         // a new file, listed and loaded back
        asked,         // it would replace Live.xml, which the dialog never named: asked first
        dialogAsked,   // the dialog named Live.xml itself and asked about it: written
        refused,       // a reason, the dialog again, nothing written anywhere
    };

    struct NameCase
    {
        const char* what;
        juce::String typed;
        Outcome outcome;
        juce::String savedAs;
    };
}

struct PresetNameTest : ProcessorInTempHome, ::testing::Test
{
    std::unique_ptr<PresetBrowserComponent> browser = std::make_unique<PresetBrowserComponent> (p());
    juce::File folder = browser->userPresetFolder();
    juce::File live = folder.getChildFile ("Live.xml");

    juce::StringArray messages;
    int answer = -1;
    juce::Array<juce::File> dialogsOpened;

    PresetNameTest()
    {
        browser->getMessageBox().standIn = [this] (const juce::MessageBoxOptions& options, WindowMessageBox::Answer reply)
        {
            messages.add (options.getTitle() + ": " + options.getMessage());
            if (reply)
                reply (answer);
        };
        browser->saveDialogStandIn = [this] (const juce::File& start) { dialogsOpened.add (start); };
    }

    ~PresetNameTest() override
    {
        // Windows keeps the data folder in the test's wine prefix, not in a temporary home.
        home.dataFolder().deleteRecursively();
    }

    juce::AudioParameterFloat& trimL() { return *p().floatParams[FloatParam::TrimL]; }

    /** A long name or path is broken onto lines the box can hold. */
    static void expectEveryLineFits (const juce::String& message)
    {
        for (const auto& word : juce::StringArray::fromTokens (message, " \n", ""))
            EXPECT_LE (word.length(), WindowMessageBox::maxUnbrokenLength) << message;
    }

    void startWithLive()
    {
        folder.deleteRecursively();
        folder.createDirectory();
        trimL() = 3.0f;
        p().setPresetName ("Live");
        ASSERT_TRUE (p().savePresetFile (live));
        p().setPresetName ("Before");
        trimL() = -5.0f;
        messages.clear();
        dialogsOpened.clear();
    }

    void expectListedAndLoadedBack (const juce::String& name)
    {
        browser->buildPresetMenu();
        const int index = p().userPresetNames.indexOf (name);
        ASSERT_GE (index, 0) << name;
        trimL() = 0.0f;
        browser->handlePresetMenuResult (PresetBrowserComponent::firstUserPresetResult + index);
        EXPECT_FLOAT_EQ (trimL().get(), -5.0f);
        EXPECT_EQ (browser->getNameButton().getButtonText(), name);
    }
};

TEST_F (PresetNameTest, TypedNamesAreSavedInTheFolderAskedAboutOrRefusedWithAReason)
{
   #if JUCE_WINDOWS
    // Windows paths end at 259 units: the same name is too long there.
    const auto longestOutcome = Outcome::refused;
   #else
    const auto longestOutcome = Outcome::saved;
   #endif

    const auto longest = juce::String::repeatedString ("a", PresetFileName::maxFileNameBytes - 4);

    const NameCase cases[] = {
        { "the listed name of an existing preset", "Live", Outcome::asked, "Live.xml" },
        { "a dotted name over it", "Live.v2", Outcome::asked, "Live.xml" },
        { "the existing file's own name", "Live.xml", Outcome::dialogAsked, "Live.xml" },
        { "a plain name", "Drums Bus 2", Outcome::saved, "Drums Bus 2.xml" },
        { "an accent", juce::String::fromUTF8 ("\xc3\xa9"), Outcome::saved, juce::String::fromUTF8 ("\xc3\xa9.xml") },
        { "a dotted new name", "Mix.bak", Outcome::saved, "Mix.xml" },
        { "240 letters", juce::String::repeatedString ("a", 240), longestOutcome, juce::String::repeatedString ("a", 240) + ".xml" },
        { "80 CJK characters", juce::String::repeatedString (juce::String::fromUTF8 ("\xe6\x97\xa5"), 80), Outcome::saved,
          juce::String::repeatedString (juce::String::fromUTF8 ("\xe6\x97\xa5"), 80) + ".xml" },
        { "a hidden file", ".x", Outcome::refused, {} },
        { "only dots", "...", Outcome::refused, {} },
        { "only spaces", "   ", Outcome::refused, {} },
        { "a sub-folder", "a/b", Outcome::refused, {} },
        { "the data folder", "../x", Outcome::refused, {} },
        { "the data folder's default", "../default", Outcome::refused, {} },
        { "a home-relative path", "~x", Outcome::refused, {} },
        { "an absolute path", home.home().getChildFile ("abs").getFullPathName(), Outcome::refused, {} },
        { "a device name", "CON", Outcome::refused, {} },
        { "a device name with an extension", "nul.v2", Outcome::refused, {} },
        { "a colon", "a:b", Outcome::refused, {} },
        { "a question mark", "why?", Outcome::refused, {} },
        { "a control character", "tab\there", Outcome::refused, {} },
        { "a trailing space", "Mix ", Outcome::refused, {} },
        { "a trailing dot", "Mix.", Outcome::refused, {} },
        { "longer than a file name", longest + "a", Outcome::refused, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        startWithLive();
        const auto before = filesUnder (home.dataFolder().getParentDirectory());
        const auto liveBefore = live.loadFileAsString();

        // What JUCE's own save dialog hands back for a typed name.
        const auto chosen = folder.getChildFile (c.typed);

        switch (c.outcome)
        {
            case Outcome::saved:
            {
                answer = -1;
                browser->savePresetToFile (chosen);
                EXPECT_TRUE (messages.isEmpty()) << messages.joinIntoString ("\n");
                const auto file = folder.getChildFile (c.savedAs);
                ASSERT_TRUE (file.existsAsFile());
                EXPECT_EQ (live.loadFileAsString(), liveBefore);
                expectListedAndLoadedBack (file.getFileNameWithoutExtension());
                break;
            }

            case Outcome::asked:
            {
                answer = 1;   // Cancel
                browser->savePresetToFile (chosen);
                ASSERT_EQ (messages.size(), 1);
                EXPECT_EQ (messages[0], "Replace Preset?: A preset named \"Live\" already exists (Live.xml). "
                                        "Replace it with the current values?");
                EXPECT_EQ (filesUnder (home.dataFolder().getParentDirectory()), before);
                EXPECT_EQ (p().getPresetName(), "Before");

                answer = 0;   // Replace
                browser->savePresetToFile (chosen);
                EXPECT_EQ (messages.size(), 2);
                EXPECT_NE (live.loadFileAsString(), liveBefore);
                EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
                expectListedAndLoadedBack ("Live");
                break;
            }

            case Outcome::dialogAsked:
            {
                browser->savePresetToFile (chosen);
                EXPECT_TRUE (messages.isEmpty());
                expectListedAndLoadedBack ("Live");
                break;
            }

            case Outcome::refused:
            {
                answer = 0;
                browser->savePresetToFile (chosen);
                ASSERT_EQ (messages.size(), 1);
                expectEveryLineFits (messages[0]);
                const auto message = messages[0].removeCharacters ("\n");
                EXPECT_TRUE (message.startsWith ("Preset Not Saved: \"" + chosen.getFileName() + "\" cannot name a preset: ")) << message;
                EXPECT_TRUE (message.endsWith (". Please type another name.")) << message;

                // Nothing written anywhere, the name kept, and the dialog offered again in the folder.
                EXPECT_EQ (filesUnder (home.dataFolder().getParentDirectory()), before);
               #if ! JUCE_WINDOWS   // where CON.xml is the console, which always exists
                EXPECT_FALSE (chosen.withFileExtension ("xml").exists());
               #endif
                EXPECT_EQ (p().getPresetName(), "Before");
                ASSERT_EQ (dialogsOpened.size(), 1);
                EXPECT_EQ (dialogsOpened[0].getParentDirectory(), folder);
                break;
            }
        }
    }
}

TEST_F (PresetNameTest, TheFolderInAnotherFormIsTheFolderOfPresets)
{
    // A dialog may hand the folder back by another path to it: through a
    // link, or on Windows by its short name. Each is the same folder.
    startWithLive();

   #if JUCE_WINDOWS
    wchar_t shortPath[MAX_PATH] {};
    ASSERT_GT (::GetShortPathNameW (folder.getFullPathName().toWideCharPointer(), shortPath, MAX_PATH), 0u);
    const juce::File otherForm { juce::String (shortPath) };
   #else
    const auto otherForm = home.home().getChildFile ("presets link");
    ASSERT_TRUE (folder.createSymbolicLink (otherForm, true));
   #endif

    ASSERT_NE (otherForm.getFullPathName(), folder.getFullPathName());
    browser->savePresetToFile (otherForm.getChildFile ("Other Form"));
    EXPECT_TRUE (messages.isEmpty()) << messages.joinIntoString ("\n");
    EXPECT_TRUE (dialogsOpened.isEmpty());
    EXPECT_TRUE (folder.getChildFile ("Other Form.xml").existsAsFile());
}

#if JUCE_WINDOWS
TEST_F (PresetNameTest, WindowsPathsLeaveRoomForTheTemporaryFile)
{
    // The temporary file beside the preset, ".oxlo-" + 16 hex digits +
    // ".tmp", is 26 units long: a short name needs a folder that leaves room
    // for it, and a long name room for itself.
    const auto folderOf = [] (int units)
    {
        return juce::File ("C:\\" + juce::String::repeatedString ("f", units - 3));
    };

    struct PathCase
    {
        int folderUnits;
        juce::String typed;
        bool fits;
    };

    const PathCase cases[] = {
        { 232, "a", true },
        { 233, "a", false },   // 233 + 1 + 26 > 259
        { 232, juce::String::repeatedString ("b", 22), true },
        { 233, juce::String::repeatedString ("b", 22), false },
        { 229, juce::String::repeatedString ("b", 25), true },   // 229 + 1 + 29
        { 230, juce::String::repeatedString ("b", 25), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.folderUnits) + " + " + c.typed);
        ASSERT_EQ (folderOf (c.folderUnits).getFullPathName().length(), c.folderUnits);
        EXPECT_EQ (PresetFileName::refusal (c.typed, folderOf (c.folderUnits)).isEmpty(), c.fits);
    }
}

TEST_F (PresetNameTest, AReplacementThatFailsKeepsTheOldPresetAndItsReadOnlyFlag)
{
    // Another program holds Live.xml open without sharing it: every attempt
    // to replace it fails. The old file stays, read-only as it was, and
    // nothing is left beside it.
    startWithLive();
    ASSERT_TRUE (live.setReadOnly (true));
    const auto before = filesUnder (folder);

    const auto held = ::CreateFileW (live.getFullPathName().toWideCharPointer(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE (held, INVALID_HANDLE_VALUE);
    const auto written = p().savePresetFile (live);
    ::CloseHandle (held);

    EXPECT_TRUE (written.failed());
    EXPECT_TRUE (written.getErrorMessage().startsWith (live.getFullPathName() + " could not be replaced (")) << written.getErrorMessage();
    EXPECT_EQ (filesUnder (folder), before);
    EXPECT_FALSE (live.hasWriteAccess());

    // Once the file is free again, the save goes through and lifts the flag.
    EXPECT_TRUE (p().savePresetFile (live).wasOk());
    EXPECT_TRUE (live.hasWriteAccess());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}
#endif
