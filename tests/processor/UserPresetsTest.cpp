/*
 * Checks how files in the data folder's UserPresets directory join the preset list. They follow
 * the 17 built-in entries, are named after their files, and are listed only when they are readable
 * .xml files that parse with the master root tag. Listing must never change file permissions and
 * must skip directories, broken links, self-links, named pipes and hidden temporary files. A save
 * must replace a link rather than write through it, and must leave nothing behind that could be
 * listed. Each test writes files through the fixture before constructing a Processor, whose
 * constructor builds the list; rebuildPresetList refreshes it.
 */
#include "ProcessorFixture.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Applying this text sets the preset name to "inside" and TrimL to -6, which later checks use
    // to tell it was read.
    const char* const ourPreset = R"(<?xml version="1.0" encoding="UTF-8"?> <BrimvoldeOxlomaster presetname="inside" TrimL="-6.0"/>)";

    mode_t writeBits (const juce::File& file)
    {
        struct stat info {};
        ::stat (file.getFullPathName().toRawUTF8(), &info);
        // Keeps only the owner, group and other write bits, so 0 means no one may write the file.
        return info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH);
    }
}

TEST_F (ProcessorTest, UserPresetsFollowTheFactoryOnesNamedByTheirFiles)
{
    writeDataFile ("UserPresets/My Mix.xml", ourPreset);
    Processor p;

    // One user preset after the 17 built-in entries makes 18, and index 17 holds its raw file
    // text.
    ASSERT_EQ (p.numPresets, 18);
    EXPECT_EQ (p.userPresetNames, juce::StringArray ({ "My Mix" }));
    EXPECT_EQ (p.presetList[17], ourPreset);
    EXPECT_EQ (p.userPresetTexts[0], ourPreset);

    p.applyPresetText (p.presetList[17]);
    EXPECT_EQ (p.getPresetName(), "inside");
    EXPECT_EQ (p.floatParams[FloatParam::TrimL]->get(), -6.0f);
}

TEST_F (ProcessorTest, UserPresetListKeepsOnlyOurReadableFiles)
{
    juce::MemoryBlock utf16;
    const auto text16 = juce::String (ourPreset);
    // Two lead bytes followed by each character as a 16-bit unit in host order, which must still
    // be listed and applied.
    utf16.append ("\xff\xfe", 2);
    for (auto c : text16)
    {
        const auto unit = (juce::uint16) c;
        utf16.append (&unit, 2);
    }

    juce::MemoryBlock binary;
    for (int i = 0; i < 256; ++i)
        binary.append ("\x00\xff<\x80", 4);

    // Only x.y, Upper and wide pass. The family root tag, another tag, empty, binary, deeply
    // nested or oversized text, a non-xml extension, a hidden name, a subfolder and a directory
    // are all left out.
    writeDataFile ("UserPresets/x.y.xml", ourPreset);
    writeDataFile ("UserPresets/Upper.XML", ourPreset);
    writeDataFile ("UserPresets/wide.xml", utf16);
    writeDataFile ("UserPresets/family.xml", R"(<BrimvoldeOxlo presetname="f"/>)");
    writeDataFile ("UserPresets/other.xml", R"(<Something presetname="o"/>)");
    writeDataFile ("UserPresets/empty.xml", juce::String());
    writeDataFile ("UserPresets/binary.xml", binary);
    writeDataFile ("UserPresets/nested.xml", juce::String::repeatedString ("<BrimvoldeOxlomaster>", 200000));
    writeDataFile ("UserPresets/huge.xml", juce::String (ourPreset) + juce::String::repeatedString (" ", 2 * 1024 * 1024));
    writeDataFile ("UserPresets/notes.txt", ourPreset);
    writeDataFile ("UserPresets/.hidden.xml", ourPreset);
    writeDataFile ("UserPresets/sub/deeper.xml", ourPreset);
    home.dataFolder().getChildFile ("UserPresets/folder.xml").createDirectory();

    Processor p;
    auto names = p.userPresetNames;
    // Case-sensitive sort, so "Upper" comes before the lower-case names.
    names.sort (false);
    // The name drops only the final extension: "x.y.xml" lists as "x.y".
    EXPECT_EQ (names, juce::StringArray ({ "Upper", "wide", "x.y" }));
    EXPECT_EQ (p.numPresets, 17 + 3);
    EXPECT_EQ (p.userPresetTexts.size(), 3);

    // Each listed text, the 16-bit file included, must apply and set the name.
    for (const auto& text : p.userPresetTexts)
    {
        Processor q;
        q.applyPresetText (text);
        EXPECT_EQ (q.getPresetName(), "inside");
    }
}

TEST_F (ProcessorTest, ListingPresetsChangesNoFileListsLinkedPresetsAndFollowsTheFolder)
{
    const auto readOnly = writeDataFile ("UserPresets/locked.xml", ourPreset);
    const auto readOnlyText = writeDataFile ("UserPresets/locked.txt", "notes");
    readOnly.setReadOnly (true);
    readOnlyText.setReadOnly (true);

    // A read-only preset elsewhere that the user linked into the folder is
    // listed; links to a folder, to nothing, or round in a circle are not,
    // and neither is what a save cut short by a killed host leaves.
    const auto folder = home.dataFolder().getChildFile ("UserPresets");
    const auto elsewhere = home.home().getChildFile ("elsewhere.xml");
    const auto linked = folder.getChildFile ("linked.xml");
    ASSERT_TRUE (elsewhere.replaceWithText (ourPreset));
    elsewhere.setReadOnly (true);
    ASSERT_TRUE (elsewhere.createSymbolicLink (linked, true));
    // This link leads to a folder, the next to a missing file, and the one after to itself.
    ASSERT_TRUE (home.home().createSymbolicLink (folder.getChildFile ("folder.xml"), true));
    ASSERT_TRUE (home.home().getChildFile ("gone.xml").createSymbolicLink (folder.getChildFile ("dangling.xml"), true));
    ASSERT_TRUE (folder.getChildFile ("circle.xml").createSymbolicLink (folder.getChildFile ("circle.xml"), true));
    // Shaped like what an interrupted save leaves: a hidden name with a .tmp extension.
    writeDataFile ("UserPresets/.oxlo-0123456789abcdef.tmp", ourPreset);

    Processor p;

    // Listing reads; it never gives anyone write access.
    EXPECT_EQ (writeBits (readOnly), 0u);
    EXPECT_EQ (writeBits (readOnlyText), 0u);
    EXPECT_EQ (writeBits (elsewhere), 0u);

    auto names = p.userPresetNames;
    names.sort (false);
    // locked.txt is out by its extension, and the broken links and the temporary file are out too.
    EXPECT_EQ (names, juce::StringArray ({ "linked", "locked" }));
    p.applyPresetText (p.userPresetTexts[p.userPresetNames.indexOf ("linked")]);
    EXPECT_EQ (p.getPresetName(), "inside");

    // A save over the linked preset replaces the link, never what it leads to.
    p.setPresetName ("saved");
    ASSERT_TRUE (p.savePresetFile (linked));
    // The link itself becomes a regular file, while its read-only target keeps its text and its
    // mode.
    EXPECT_FALSE (linked.isSymbolicLink());
    EXPECT_EQ (elsewhere.loadFileAsString(), ourPreset);
    EXPECT_EQ (writeBits (elsewhere), 0u);

    writeDataFile ("UserPresets/second.xml", ourPreset);
    p.rebuildPresetList();
    // 17 built-in entries plus linked, locked and second.
    EXPECT_EQ (p.numPresets, 20);

    for (const auto* name : { "locked.xml", "second.xml", "linked.xml", "folder.xml", "dangling.xml", "circle.xml" })
        folder.getChildFile (name).deleteFile();
    p.rebuildPresetList();
    // Only the hidden temporary file remains, so the list falls back to the built-in entries.
    EXPECT_EQ (p.numPresets, 17);
    EXPECT_TRUE (p.userPresetNames.isEmpty());
}

TEST_F (ProcessorTest, UnreadablePresetFilesAreLeftOut)
{
    // Mode 0200 does not stop root from reading, so the test would prove nothing there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";

    const auto file = writeDataFile ("UserPresets/secret.xml", ourPreset);
    ::chmod (file.getFullPathName().toRawUTF8(), 0200);

    Processor p;
    EXPECT_EQ (p.numPresets, 17);

    const auto before = stateOf (p);
    // Loading the file directly must also fail without changing the state.
    p.loadPresetFile (file);
    EXPECT_EQ (stateOf (p), before);
}

TEST_F (ProcessorTest, NamedPipesInTheDataFolderAreNeverOpened)
{
    // Opening a pipe for reading waits for a writer: the host would hang here.
    const auto folder = home.dataFolder();
    folder.getChildFile ("UserPresets").createDirectory();
    writeDataFile ("UserPresets/real.xml", ourPreset);

    // Pipes stand where the defaults file, the global settings and a preset would be.
    for (const char* name : { "default.xml", "settings.xml", "UserPresets/pipe.xml" })
        ASSERT_EQ (::mkfifo (folder.getChildFile (name).getFullPathName().toRawUTF8(), 0600), 0) << name;

    Processor p;
    EXPECT_EQ (p.userPresetNames, juce::StringArray ({ "real" }));
    // The default label and a knob sensitivity of 1.0 show that neither pipe was read, and
    // construction still finished.
    EXPECT_EQ (p.getInstanceLabel(), "type in some naughty stuff ...");
    EXPECT_EQ (p.globalSettings->knobSensitivity.load(), 1.0f);

    p.loadPresetFile (folder.getChildFile ("UserPresets/pipe.xml"));
    EXPECT_EQ (p.getPresetName(), "DEFAULT");
}

TEST_F (ProcessorTest, SavingMakesNoOtherFileTheListCouldShow)
{
    // Whatever a save makes beside the preset (its temporary file) is what a
    // host killed mid-save leaves behind: it must never look like a preset.
    const auto folder = home.dataFolder().getChildFile ("UserPresets");
    ASSERT_TRUE (folder.createDirectory());
    // Non-blocking, so read returns no data once the queue is drained and the loop below ends.
    const int watch = ::inotify_init1 (IN_NONBLOCK);
    ASSERT_GE (watch, 0);
    ASSERT_GE (::inotify_add_watch (watch, folder.getFullPathName().toRawUTF8(), IN_CREATE | IN_MOVED_TO), 0);

    Processor p;
    p.setPresetName ("Live");
    ASSERT_TRUE (p.savePresetFile (folder.getChildFile ("Live.xml")));
    ASSERT_TRUE (p.savePresetFile (folder.getChildFile ("Live.xml")));   // replacing it too

    juce::StringArray made;
    // Each event is a header followed by len bytes of name, so at advances past both.
    alignas (inotify_event) char events[8192];
    for (auto length = ::read (watch, events, sizeof (events)); length > 0; length = ::read (watch, events, sizeof (events)))
        for (auto* at = events; at < events + length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (at);
            if (event->len > 0)
                made.addIfNotAlreadyThere (event->name);
            at += sizeof (inotify_event) + event->len;
        }
    ::close (watch);

    made.removeString ("Live.xml");
    // The save must have made some other file, otherwise the checks below would pass without
    // testing anything.
    ASSERT_FALSE (made.isEmpty());
    for (const auto& name : made)
        EXPECT_TRUE (name.startsWithChar ('.') && ! name.endsWithIgnoreCase (".xml")) << name;

    p.rebuildPresetList();
    EXPECT_EQ (p.userPresetNames, juce::StringArray ({ "Live" }));
}
