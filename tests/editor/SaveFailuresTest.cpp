// Writes that fail (the folder, the disk): a preset, the default and the
// settings each tell the user why, leave every file as it was and keep the
// names and the settings page as they were.

#include "EditorTestSupport.h"

#include "gui/editor/GlobalSettingsComponent.h"
#include "gui/editor/PresetBrowserComponent.h"
#include "support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>

struct SaveFailureTest : ProcessorInTempHome, ::testing::Test
{
    juce::File data = home.dataFolder();
    std::unique_ptr<PresetBrowserComponent> browser = std::make_unique<PresetBrowserComponent> (p());
    juce::StringArray messages;
    int dialogsOpened = 0;

    SaveFailureTest()
    {
        browser->saveDialogStandIn = [this] (const juce::File&) { ++dialogsOpened; };
        browser->getMessageBox().standIn = [this] (const juce::MessageBoxOptions& options, WindowMessageBox::Answer reply)
        {
            // Paths come broken onto lines the box can hold.
            messages.add (options.getTitle() + ": " + options.getMessage().removeCharacters ("\n"));
            if (reply)
                reply (0);   // "Replace" when asked
        };
    }

    /** Live.xml, default.xml and settings.xml, as a user has them. */
    void writeTheUsersFiles()
    {
        p().setPresetName ("Live");
        ASSERT_TRUE (browser->userPresetFolder().createDirectory());
        ASSERT_TRUE (p().savePresetFile (browser->userPresetFolder().getChildFile ("Live.xml")));
        ASSERT_TRUE (data.getChildFile ("default.xml").replaceWithText ("<BrimvoldeOxlomaster presetname=\"DEFAULT\" TrimL=\"2.0\"/>"));
        ASSERT_TRUE (GlobalSettingsFile().write (data.getChildFile ("settings.xml")));
        p().setPresetName ("Before");
    }

    /** Hands the data folder and what it holds to the user, with the given mode. */
    void giveTheUsersFilesTo (const passwd& user, mode_t folderMode)
    {
        for (const auto& file : filesUnder (data))
            ASSERT_EQ (::chown (file.first.toRawUTF8(), user.pw_uid, user.pw_gid), 0);

        ::chmod (data.getFullPathName().toRawUTF8(), folderMode);
        ::chmod (browser->userPresetFolder().getFullPathName().toRawUTF8(), folderMode);
    }

    /** The three saves; a bit set for each that did not fail as it should:
        one message with its title, the preset name kept, the page open, and
        the save dialog opened only when there is a folder to save in and
        never again after a failure. */
    int saveEverything (GlobalSettingsComponent& page, juce::Component& dialog)
    {
        int problems = 0;
        messages.clear();
        dialogsOpened = 0;

        const auto hadFolder = browser->userPresetFolder().isDirectory();
        browser->handlePresetMenuResult (PresetBrowserComponent::saveToFile);
        const auto folderTold = messages.size() == 1
                             && messages[0].startsWith ("Preset Not Saved: Presets cannot be saved: the folder "
                                                        + browser->userPresetFolder().getFullPathName() + " could not be made (");
        if (hadFolder ? (dialogsOpened != 1 || ! messages.isEmpty()) : (dialogsOpened != 0 || ! folderTold))
            problems |= 16;

        messages.clear();
        dialogsOpened = 0;

        browser->savePresetToFile (browser->userPresetFolder().getChildFile ("Live"));
        if (! messages.joinIntoString ("|").contains ("Preset Not Saved: The preset \"Live\" could not be saved: ") || dialogsOpened != 0)
            problems |= 1;

        browser->handlePresetMenuResult (PresetBrowserComponent::saveAsDefault);
        if (! messages[messages.size() - 1].startsWith ("Default Not Saved: The current values could not be saved as the default: "))
            problems |= 2;

        page.save();
        if (! messages[messages.size() - 1].startsWith ("Settings Not Saved: The settings could not be saved: ") || ! dialog.isCurrentlyModal())
            problems |= 4;

        if (p().getPresetName() != "Before" || browser->getNameButton().getButtonText() == "Live")
            problems |= 8;

        return problems;
    }
};

TEST_F (SaveFailureTest, EveryFailedWriteIsToldAndLeavesEveryFileAsItWas)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        bool asOrdinaryUser;
        std::size_t fileSizeLimit;
    };

    const Case cases[] = {
        { "a file in place of the data folder",
          [this] { data.deleteRecursively(); data.getParentDirectory().createDirectory(); data.replaceWithText ("not a folder"); }, false, 0 },
        { "a symbolic link loop in place of the data folder",
          [this] { data.deleteRecursively(); data.getParentDirectory().createDirectory(); data.getSiblingFile ("loop").createSymbolicLink (data, true); data.createSymbolicLink (data.getSiblingFile ("loop"), true); }, false, 0 },
        { "a full disk, as a file size limit", [this] { writeTheUsersFiles(); }, false, 64 },
        { "read-only folders of another user",
          [this]
          {
              writeTheUsersFiles();
              ::chmod (data.getFullPathName().toRawUTF8(), 0555);
              ::chmod (browser->userPresetFolder().getFullPathName().toRawUTF8(), 0555);
          },
          true, 0 },
        { "a read-only data folder of another user without a presets folder",
          [this]
          {
              writeTheUsersFiles();
              browser->userPresetFolder().deleteRecursively();
              ::chmod (data.getFullPathName().toRawUTF8(), 0555);
          },
          true, 0 },
        { "a full disk below the user's own read-only folders, which the write lifts",
          [this]
          {
              writeTheUsersFiles();
              if (const auto* user = OrdinaryUser::nobody())
                  giveTheUsersFilesTo (*user, 0555);
          },
          true, 64 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.arrange();
        p().setPresetName ("Before");

        GlobalSettingsComponent page (p());
        page.getMessageBox().standIn = browser->getMessageBox().standIn;
        juce::Component dialog;
        dialog.addChildComponent (page);
        dialog.enterModalState (false);

        const auto before = filesUnder (home.home());
        int problems = 0;

        // The limit binds root too; the signal would end the process instead of failing the write.
        rlimit previous {};
        ::getrlimit (RLIMIT_FSIZE, &previous);
        const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);

        if (c.fileSizeLimit > 0)
        {
            rlimit small = previous;
            small.rlim_cur = c.fileSizeLimit;
            ::setrlimit (RLIMIT_FSIZE, &small);
        }

        if (c.asOrdinaryUser)
        {
            problems = OrdinaryUser::run ([&] { return saveEverything (page, dialog); });
            if (problems < 0)
                std::cout << "skipped: " << c.what << " (cannot become 'nobody')\n";
        }
        else
        {
            problems = saveEverything (page, dialog);
        }

        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);

        EXPECT_LE (problems, 0) << messages.joinIntoString ("\n"); 
        EXPECT_EQ (filesUnder (home.home()), before);   // bytes and modes

        dialog.exitModalState (0);
        ::chmod (data.getFullPathName().toRawUTF8(), 0755);
        ::chmod (browser->userPresetFolder().getFullPathName().toRawUTF8(), 0755);
        data.deleteRecursively();
        data.deleteFile();
        data.getSiblingFile ("loop").deleteFile();
    }
}

TEST_F (SaveFailureTest, PermissionsChangeOnlyForTheOwnerOfWhatIsWritten)
{
    // An ordinary user's read-only presets folder and default.xml, beside a
    // read-only file of theirs that is not a preset.
    const auto* user = OrdinaryUser::nobody();
    if (user == nullptr)
        GTEST_SKIP() << "cannot become 'nobody' here";

    const auto presets = browser->userPresetFolder();
    const auto defaults = data.getChildFile ("default.xml");
    const auto notes = presets.getChildFile ("notes.txt");
    ASSERT_TRUE (presets.createDirectory());
    ASSERT_TRUE (defaults.replaceWithText ("<BrimvoldeOxlomaster presetname=\"DEFAULT\"/>"));
    ASSERT_TRUE (notes.replaceWithText ("notes"));

    const auto modeOf = [] (const juce::File& f)
    {
        struct stat info {};
        ::lstat (f.getFullPathName().toRawUTF8(), &info);
        return info.st_mode & 07777;
    };

    for (const auto& [file, mode] : { std::pair (data, 0755), std::pair (presets, 0555), std::pair (defaults, 0444), std::pair (notes, 0444) })
    {
        ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), user->pw_uid, user->pw_gid), 0);
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), (mode_t) mode), 0);
    }

    browser->saveDialogStandIn = [] (const juce::File&) {};

    // Opening the save dialog changes nothing; the default's write gives its
    // owner alone write access; listing the folder touches nothing in it.
    const int opened = OrdinaryUser::run ([&]
    {
        browser->handlePresetMenuResult (PresetBrowserComponent::saveToFile);
        const int folderKept = modeOf (presets) == 0555 ? 0 : 1;
        browser->handlePresetMenuResult (PresetBrowserComponent::saveAsDefault);
        browser->buildPresetMenu();
        return folderKept | (messages.isEmpty() ? 0 : 2);
    });

    ASSERT_EQ (opened, 0) << messages.joinIntoString ("\n");
    EXPECT_EQ (modeOf (presets), 0555);
    EXPECT_EQ (modeOf (defaults), 0644);
    EXPECT_EQ (modeOf (notes), 0444);
    EXPECT_TRUE (juce::parseXML (defaults.loadFileAsString()) != nullptr);

    // A preset saved into the owner's read-only folder: the folder alone gets
    // its owner's write access back.
    const int saved = OrdinaryUser::run ([&]
    {
        browser->savePresetToFile (presets.getChildFile ("Mine"));
        return messages.isEmpty() ? 0 : 1;
    });

    EXPECT_EQ (saved, 0);
    EXPECT_EQ (modeOf (presets), 0755);
    EXPECT_EQ (modeOf (presets.getChildFile ("Mine.xml")) & 0022, 0);
    EXPECT_EQ (modeOf (notes), 0444);
}
