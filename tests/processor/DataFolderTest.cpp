#include "processor/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

// A host started with HOME set but empty (a service, a sandbox, root's cron)
// had its data folder at "/.config/Brimvolde/Oxlomaster/": written there when
// it ran as root. An empty HOME counts as unset: the home folder of the user's
// password entry, as the framework finds it without HOME.
TEST (DataFolder, AnEmptyHomeCountsAsUnset)
{
    const auto* entry = ::getpwuid (::getuid());
    ASSERT_NE (entry, nullptr);
    const auto expected = juce::File (juce::CharPointer_UTF8 (entry->pw_dir)).getChildFile (".config/Brimvolde/Oxlomaster").getFullPathName() + "/";

    const juce::String previous (std::getenv ("HOME"));
    ::setenv ("HOME", "", 1);
    const auto withEmptyHome = DataFolder::path();
    ::unsetenv ("HOME");
    const auto withoutHome = DataFolder::path();
    ::setenv ("HOME", previous.toRawUTF8(), 1);

    EXPECT_EQ (withEmptyHome, expected);
    EXPECT_EQ (withEmptyHome, withoutHome);
    EXPECT_EQ (DataFolder::path(), juce::File (previous).getChildFile (".config/Brimvolde/Oxlomaster").getFullPathName() + "/");
}
