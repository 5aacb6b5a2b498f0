#include "ProcessorFixture.h"

#include "processor/GlobalSettingsFile.h"

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    mode_t modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }

    GlobalSettingsFile someValues()
    {
        GlobalSettingsFile v;
        v.knobMode = 2;
        v.knobSensitivity = 1.3700000047683716;   // a slider's value from a float
        v.needleRefreshRate = 3;
        v.disableParamsIfHiddenOnGUI = true;
        v.showTooltips = false;
        v.useOpenGL = true;
        return v;
    }
}

TEST_F (ProcessorTest, SettingsFileIsWrittenInItsExactFormat)
{
    const auto values = someValues();
    const auto file = home.dataFolder().getChildFile ("settings.xml");
    ASSERT_TRUE (values.write (file));   // creates the folders

    // The layout, with the one number whose text may vary taken out: it is
    // compared as a number below.
    const auto text = file.loadFileAsString();
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    const auto sensitivityText = xml->getStringAttribute ("setKnobSensitivity");
    EXPECT_EQ (text.replace (sensitivityText, "S"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<BrimvoldeOxlomasterSettings setKnobMode=\"2\" setKnobSensitivity=\"S\" needleRefreshRate=\"3\"\r\n"
               "                             disableParamsIfHiddenOnGUI=\"1\" setTooltips=\"0\" useOpenGL=\"1\"/>\r\n");
    EXPECT_FLOAT_EQ ((float) sensitivityText.getDoubleValue(), (float) values.knobSensitivity);

    const char* order[] = { "setKnobMode", "setKnobSensitivity", "needleRefreshRate",
                            "disableParamsIfHiddenOnGUI", "setTooltips", "useOpenGL" };
    ASSERT_EQ (xml->getNumAttributes(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (xml->getAttributeName (i), order[i]);

    // What the instances read back.
    GlobalSettings g;
    g.load (file);
    EXPECT_EQ (g.knobMode.load(), 2);
    EXPECT_EQ (g.knobSensitivity.load(), (float) values.knobSensitivity);
    EXPECT_EQ (g.needleRefreshRate.load(), 3);
    EXPECT_TRUE (g.disableParamsIfHiddenOnGUI.load());
    EXPECT_FALSE (g.showTooltips.load());
    EXPECT_TRUE (g.useOpenGL.load());
}

TEST_F (ProcessorTest, FailedSettingsWriteLeavesTheOldFile)
{
    const auto file = home.dataFolder().getChildFile ("settings.xml");
    ASSERT_TRUE (GlobalSettingsFile().write (file));
    const auto original = file.loadFileAsString();

    // A file size limit (root is bound by it too) cuts the write short.
    rlimit previous {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 64;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);

    const auto written = someValues().write (file);

    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (file.loadFileAsString(), original);
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1);
    EXPECT_FALSE (someValues().write (home.dataFolder()));   // a folder is not replaced
}

TEST_F (ProcessorTest, ReplacedSettingsFileKeepsItsPermissionsAndGivesOnlyItsOwnerWriteAccess)
{
    // Set-id and sticky bits never come back: the new file is another file.
    const std::pair<mode_t, mode_t> modes[] = { { 0444, 0644 }, { 0400, 0600 }, { 0640, 0640 }, { 0604, 0604 },
                                                { 04755, 0755 }, { 02775, 0775 }, { 01644, 0644 }, { 06555, 0755 } };

    for (auto [before, after] : modes)
    {
        SCOPED_TRACE (before);
        const auto file = home.home().getChildFile ("settings.xml");
        file.replaceWithText ("old");
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), before), 0);

        EXPECT_TRUE (someValues().write (file));
        EXPECT_EQ (modeOf (file), after);
        EXPECT_TRUE (file.loadFileAsString().contains ("useOpenGL=\"1\""));
        file.deleteFile();
    }
}

TEST_F (ProcessorTest, ReadOnlySettingsFileOfAnOrdinaryUserIsReplaced)
{
    // Root may write any file, so the read-only case is only real for an
    // ordinary user: as root, the write runs in a child process that has
    // become 'nobody', on a file and folder that belong to it.
    const auto folder = juce::File::createTempFile ("oxlo-owner");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("settings.xml");
    file.replaceWithText ("old");
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);

    const bool asRoot = ::geteuid() == 0;
    int result = 0;

    if (! asRoot)
    {
        ASSERT_NE (::access (file.getFullPathName().toRawUTF8(), W_OK), 0);
        result = someValues().write (file) ? 0 : 1;
    }
    else
    {
        const auto* nobody = ::getpwnam ("nobody");
        if (nobody == nullptr)
        {
            folder.deleteRecursively();
            GTEST_SKIP() << "no user 'nobody'";
        }

        const auto uid = nobody->pw_uid;
        const auto gid = nobody->pw_gid;
        ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), uid, gid), 0);
        ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), uid, gid), 0);
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0700), 0);

        const auto values = someValues();
        const auto pid = ::fork();
        ASSERT_GE (pid, 0);

        if (pid == 0)
        {
            if (::setgroups (0, nullptr) != 0 || ::setgid (gid) != 0 || ::setuid (uid) != 0)
                ::_exit (77);

            // Really an ordinary user now: the flag stops a plain write.
            if (::access (file.getFullPathName().toRawUTF8(), W_OK) == 0)
                ::_exit (78);

            ::_exit (values.write (file) ? 0 : 1);
        }

        int status = 0;
        ::waitpid (pid, &status, 0);
        result = WIFEXITED (status) ? WEXITSTATUS (status) : 99;

        if (result == 77)
        {
            folder.deleteRecursively();
            GTEST_SKIP() << "cannot become 'nobody' here";
        }

        struct stat info {};
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_uid, uid);
    }

    EXPECT_EQ (result, 0);
    EXPECT_EQ (modeOf (file), (mode_t) 0644);
    EXPECT_TRUE (file.loadFileAsString().contains ("BrimvoldeOxlomasterSettings"));
    folder.deleteRecursively();
}

TEST_F (ProcessorTest, SettingsSavedThroughALinkWriteItsTarget)
{
    // A user who keeps settings.xml elsewhere (a synced folder) links it in.
    const auto kept = home.home().getChildFile ("synced/settings.xml");
    ASSERT_TRUE (GlobalSettingsFile().write (kept));
    const auto link = home.dataFolder().getChildFile ("settings.xml");
    home.dataFolder().createDirectory();
    ASSERT_TRUE (kept.createSymbolicLink (link, true));

    EXPECT_TRUE (someValues().write (link));
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (kept.loadFileAsString().contains ("useOpenGL=\"1\""));

    // A loop of links is written nowhere, and says so.
    const auto loop = home.dataFolder().getChildFile ("loop.xml");
    ASSERT_TRUE (loop.createSymbolicLink (loop, true));
    const auto written = someValues().write (loop);
    EXPECT_TRUE (written.failed());
    EXPECT_TRUE (written.getErrorMessage().contains ("circle")) << written.getErrorMessage();
    EXPECT_TRUE (loop.isSymbolicLink());
}
