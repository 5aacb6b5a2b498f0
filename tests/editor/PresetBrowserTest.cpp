// The preset bar: arrows through the list, saving and loading files,
// default.xml, the clipboard text, the menu's results and its callbacks.

#include "EditorTestSupport.h"

#include "gui/editor/PresetBrowserComponent.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

namespace
{
    struct BrowserFixture : ProcessorInTempHome, ::testing::Test
    {
        // A fresh bar is built on the fixture's processor for each test, and a test may set it to
        // null to destroy it.
        std::unique_ptr<PresetBrowserComponent> browser = std::make_unique<PresetBrowserComponent> (p());

        juce::AudioParameterFloat& trim (int slot) { return *p().floatParams[(size_t) slot]; }

        // User presets live in UserPresets under the temporary data folder.
        juce::File userFolder() const { return home.dataFolder().getChildFile ("UserPresets"); }

        /** The bar's messages, as "title: message", answered with the first button. */
        juce::StringArray messages;

        // Replaces the message box's display: each message is stored as "title: message" and
        // answered at once with button 0, so no screen is needed.
        void recordMessages()
        {
            browser->getMessageBox().standIn = [this] (const juce::MessageBoxOptions& options, WindowMessageBox::Answer reply)
            {
                messages.add (options.getTitle() + ": " + options.getMessage());
                // A message may come without a reply callback.
                if (reply)
                    reply (0);
            };
        }

        /** Writes a user preset file whose "presetname" is given. */
        void writeUserPreset (const juce::String& fileName, const juce::String& presetName, float trimL)
        {
            userFolder().createDirectory();
            // Only TrimL and presetname are written, so two loads differ only in TrimL and the
            // shown name.
            juce::XmlElement xml (Processor::getStateTagName());
            xml.setAttribute ("presetname", presetName);
            xml.setAttribute ("TrimL", trimL);
            ASSERT_TRUE (xml.writeTo (userFolder().getChildFile (fileName)));
        }

        // Walks the menu's top-level items, so separators show up as empty texts.
        static juce::StringArray itemTexts (const juce::PopupMenu& menu)
        {
            juce::StringArray texts;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                texts.add (it.getItem().text);
            return texts;
        }

        static juce::Array<int> itemIds (const juce::PopupMenu& menu)
        {
            juce::Array<int> ids;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                ids.add (it.getItem().itemID);
            return ids;
        }
    };
}

TEST_F (BrowserFixture, ArrowsStepThroughTheListWithoutWrapOrReadingOutsideIt)
{
    const int count = p().presetList.size();
    ASSERT_EQ (count, Processor::numFactoryPresets);

    // -1 stands for no preset chosen; stepping back from it chooses nothing.
    browser->stepToPrevious();   // nothing chosen yet
    EXPECT_EQ (p().lastPresetNumber.load(), -1);

    // Stepping forward from -1 loads index 0.
    browser->stepToNext();
    EXPECT_EQ (p().lastPresetNumber.load(), 0);
    EXPECT_EQ (p().getPresetName(), "Standard VU");
    EXPECT_EQ (browser->getNameButton().getButtonText(), "Standard VU");

    browser->stepToPrevious();   // at the first entry
    EXPECT_EQ (p().lastPresetNumber.load(), 0);

    // count + 2 more steps stop on the last index without wrapping.
    for (int i = 1; i < count + 3; ++i)
        browser->stepToNext();
    EXPECT_EQ (p().lastPresetNumber.load(), count - 1);

    browser->stepToPrevious();
    EXPECT_EQ (p().lastPresetNumber.load(), count - 2);

    // A number restored from a host state that no longer fits the list.
    const auto name = p().getPresetName();
    // For a number past the list, previous keeps the current name, and next sets the number to the
    // last index while the name stays the same; 1 << 30 is far past any list.
    for (int stale : { count + 40, 1 << 30 })
    {
        p().lastPresetNumber = stale;
        browser->stepToPrevious();
        EXPECT_EQ (p().getPresetName(), name);
        p().lastPresetNumber = stale;
        browser->stepToNext();
        EXPECT_EQ (p().lastPresetNumber.load(), count - 1);
        EXPECT_EQ (p().getPresetName(), name);
    }
}

TEST_F (BrowserFixture, UserFilesAreListedByFileNameAndChosenByTheirResult)
{
    writeUserPreset ("A.xml", "Warm", 3.0f);
    writeUserPreset ("B.xml", "B", -2.0f);
    browser->buildPresetMenu();

    // Listed in folder order, each under its file name, with results from 18.
    const auto userMenu = browser->getCategoryMenu (2);
    // Items are named after their files, "A" and "B", not after their presetname attributes.
    EXPECT_EQ (itemTexts (userMenu), p().userPresetNames);
    // A menu result is 18 + index and the stored number is result − 1, so the first user file
    // becomes number 17, right after the 17 factory numbers 0–16.
    EXPECT_EQ (itemIds (userMenu), juce::Array<int> ({ 18, 19 }));
    const int a = p().userPresetNames.indexOf ("A"), b = p().userPresetNames.indexOf ("B");
    ASSERT_TRUE (a >= 0 && b >= 0);

    browser->handlePresetMenuResult (18 + a);
    EXPECT_EQ (p().lastPresetNumber.load(), 17 + a);
    // The name button shows the file's presetname ("Warm"), not its file name.
    EXPECT_EQ (browser->getNameButton().getButtonText(), "Warm");
    EXPECT_FLOAT_EQ (trim (FloatParam::TrimL).get(), 3.0f);

    browser->handlePresetMenuResult (18 + b);
    EXPECT_EQ (p().lastPresetNumber.load(), 17 + b);
    EXPECT_FLOAT_EQ (trim (FloatParam::TrimL).get(), -2.0f);

    // Results outside the table and a dismissed menu change nothing.
    for (int result : { 0, 20, -12, -17, 1000 })
    {
        browser->handlePresetMenuResult (result);
        EXPECT_EQ (p().lastPresetNumber.load(), 17 + b) << result;
        EXPECT_FLOAT_EQ (trim (FloatParam::TrimL).get(), -2.0f) << result;
    }

    // The arrows walk on from the last factory preset into the user files and stop at the last.
    p().lastPresetNumber = Processor::numFactoryPresets - 1;
    browser->stepToNext();
    EXPECT_EQ (p().lastPresetNumber.load(), 17);
    // Folder order is not fixed, so the expected trim depends on which file came first.
    EXPECT_FLOAT_EQ (trim (FloatParam::TrimL).get(), a == 0 ? 3.0f : -2.0f);
    browser->stepToNext();
    browser->stepToNext();
    EXPECT_EQ (p().lastPresetNumber.load(), 18);
    EXPECT_FLOAT_EQ (trim (FloatParam::TrimL).get(), a == 1 ? 3.0f : -2.0f);
    browser->stepToPrevious();
    EXPECT_EQ (p().lastPresetNumber.load(), 17);
    browser->stepToPrevious();
    // Stepping back from the first user file returns to the last factory preset.
    EXPECT_EQ (p().getPresetName(), p().factoryPresets.back()->getStringAttribute ("presetname"));

    // The menu from the top, and the factory presets by category.
    EXPECT_EQ (itemTexts (browser->getPresetMenu()),
               juce::StringArray ({ "load", "save", "", "copy to clipboard", "paste from clipboard", "", "Presets",
                                    "Metering", "Mixing", "USER" }));
    // Factory items start at result 1, and categories 0 and 1 together hold every factory preset.
    EXPECT_EQ (itemIds (browser->getCategoryMenu (0)).getFirst(), 1);
    EXPECT_EQ (itemIds (browser->getCategoryMenu (0)).size() + itemIds (browser->getCategoryMenu (1)).size(),
               Processor::numFactoryPresets);
}

TEST_F (BrowserFixture, SaveToFileWritesListsAndSelectsThePresetNamedAfterTheFile)
{
    trim (FloatParam::TrimL) = 4.5f;
    const auto file = userFolder().getChildFile ("My Mix.xml");
    userFolder().createDirectory();
    browser->savePresetToFile (file);

    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    // Lines end in CRLF only: once every "\r\n" is removed, no bare '\n' may remain.
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "BrimvoldeOxlomaster");
    // The preset is named after the file name without its extension.
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "My Mix");

    EXPECT_EQ (browser->getNameButton().getButtonText(), "My Mix");
    EXPECT_TRUE (itemTexts (browser->getCategoryMenu (2)).contains ("My Mix"));
    // As the only user file, the saved preset takes the first user number, numFactoryPresets.
    EXPECT_EQ (p().lastPresetNumber.load(), Processor::numFactoryPresets);

    // A dotted name keeps the part before the last dot, on every platform.
    browser->savePresetToFile (userFolder().getChildFile ("My.Mix"));
    EXPECT_TRUE (userFolder().getChildFile ("My.xml").existsAsFile());
    EXPECT_EQ (p().getPresetName(), "My");
}

TEST_F (BrowserFixture, ACancelledSaveChangesNothing)
{
    browser->stepToNext();
    const auto name = p().getPresetName();
    const int last = p().lastPresetNumber.load();

    // The chooser was never launched, so its result is empty, which the save and load paths treat
    // as a cancel.
    juce::FileChooser cancelled ("Save Preset:", userFolder(), "*.xml", false);   // never launched: no result
    browser->saveFileChosen (cancelled);

    EXPECT_EQ (p().getPresetName(), name);
    EXPECT_EQ (browser->getNameButton().getButtonText(), name);
    EXPECT_EQ (p().lastPresetNumber.load(), last);
    // The check passes whether the user folder was never made or is empty.
    EXPECT_FALSE (userFolder().exists() && userFolder().getNumberOfChildFiles (juce::File::findFiles) > 0);

    // A cancelled load applies nothing either.
    trim (FloatParam::TrimL) = 1.0f;
    browser->loadFileChosen (cancelled);
    EXPECT_FLOAT_EQ (trim (FloatParam::TrimL).get(), 1.0f);
}

TEST_F (BrowserFixture, LoadFromFileAppliesThePickedPresetAndTellsWhyOtherFilesAreNot)
{
    recordMessages();
    writeUserPreset ("Loud.xml", "Loud", 6.0f);
    // Loading from a file, rather than from the list, leaves the number at -1.
    browser->loadPresetFromFile (userFolder().getChildFile ("Loud"));   // the extension is added
    EXPECT_FLOAT_EQ (trim (FloatParam::TrimL).get(), 6.0f);
    EXPECT_EQ (browser->getNameButton().getButtonText(), "Loud");
    EXPECT_EQ (p().lastPresetNumber.load(), -1);

    // The file picked is the file loaded, whatever the case of its
    // extension, also beside a file whose name differs only there.
    writeUserPreset ("Upper.XML", "Upper", 2.0f);
    browser->loadPresetFromFile (userFolder().getChildFile ("Upper.XML"));
    EXPECT_FLOAT_EQ (trim (FloatParam::TrimL).get(), 2.0f);
    EXPECT_EQ (browser->getNameButton().getButtonText(), "Upper");
    writeUserPreset ("Upper.xml", "lower", -1.0f);
    // Upper.XML and Upper.xml are told apart by the exact path, so each load reads its own
    // presetname.
    browser->loadPresetFromFile (userFolder().getChildFile ("Upper.XML"));
    EXPECT_EQ (browser->getNameButton().getButtonText(), "Upper");
    browser->loadPresetFromFile (userFolder().getChildFile ("Upper.xml"));
    EXPECT_EQ (browser->getNameButton().getButtonText(), "lower");
    // None of the good loads above may have raised a message.
    ASSERT_TRUE (messages.isEmpty()) << messages.joinIntoString ("\n");
    // Loud is loaded again, so each bad file below is checked against TrimL 6.0 and the name
    // "Loud".
    browser->loadPresetFromFile (userFolder().getChildFile ("Loud.xml"));

    // Files from any folder are read as those of the data folder are: a
    // nesting that would run the host's stack out, or a file far larger than
    // any preset, is never parsed. Each is told, and nothing changes.
    juce::MemoryBlock binary;
    // 256 four-byte repeats make 1024 bytes that include NUL and high bytes.
    for (int i = 0; i < 256; ++i)
        binary.append ("\x00\xff<\x80", 4);

    // Ten levels of entities, each ten of the one below: a billion of the first.
    juce::String entities ("<?xml version=\"1.0\"?><!DOCTYPE BrimvoldeOxlomaster [<!ENTITY e0 \"lol\">");
    // Each entity e1..e9 holds ten references to the one below, so e9 expands to 10^9 copies of
    // e0.
    for (int level = 1; level < 10; ++level)
        entities << "<!ENTITY e" << level << " \"" << juce::String::repeatedString ("&e" + juce::String (level - 1) + ";", 10) << "\">";
    entities << "]><BrimvoldeOxlomaster TrimL=\"-9\" presetname=\"&e9;\"/>";

    struct Case
    {
        const char* what;
        juce::String fileName;
        juce::MemoryBlock bytes;
        juce::String reason;
    };

    // Turns the text into its UTF-8 bytes, without a terminator.
    const auto textOf = [] (const juce::String& text) { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); };

    const Case cases[] = {
        { "a file of 0 bytes", "empty.xml", {}, "it is empty" },
        { "a binary file", "binary.xml", binary, "it holds no text" },
        { "a file far larger than any preset", "huge.xml",
          textOf ("<BrimvoldeOxlomaster TrimL=\"-9\"/>" + juce::String::repeatedString (" ", 3 * 1024 * 1024)), "it is larger than any preset" },
        { "a nesting too deep", "deep.xml", textOf ("<BrimvoldeOxlomaster TrimL=\"-9\">" + juce::String::repeatedString ("<a>", 200000)),
          "it holds more elements than any preset" },
        { "entities that grow a billion times", "entities.xml", textOf (entities), "it is not a whole XML document" },
        { "text that is not XML", "text.xml", textOf ("not xml at all"), "it is not a whole XML document" },
        { "another program's XML", "other.xml", textOf ("<SomethingElse TrimL=\"-9\"/>"), "it holds no preset of this plug-in" },
        { "a file that is not there", "missing.xml", {}, "it does not exist" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // These files go in the home folder, outside the data folder.
        const auto file = home.home().getChildFile (c.fileName);
        // missing.xml is never created; an empty case gets only file.create, which leaves 0 bytes.
        if (c.fileName != "missing.xml")
        {
            ASSERT_TRUE (file.create() && (c.bytes.isEmpty() || file.replaceWithData (c.bytes.getData(), c.bytes.getSize())));
        }

        messages.clear();
        browser->loadPresetFromFile (file);

        EXPECT_FLOAT_EQ (trim (FloatParam::TrimL).get(), 6.0f);
        EXPECT_EQ (browser->getNameButton().getButtonText(), "Loud");
        EXPECT_EQ (p().getPresetName(), "Loud");
        ASSERT_EQ (messages.size(), 1);
        // The message has the title, then the quoted file name, then the reason in parentheses,
        // and ends with ").".
        EXPECT_TRUE (messages[0].startsWith ("Preset Not Loaded: \"" + c.fileName + "\" is not a preset that can be read (")) << messages[0];
        EXPECT_TRUE (messages[0].endsWith ("(" + c.reason + ").")) << messages[0];
    }
}

/** The bar's message boxes as the user meets them, on a screen of their own
    when there is none. */
[[maybe_unused]] static auto* const messageBoxScreen = ::testing::AddGlobalTestEnvironment (new ScreenForSuites ({ "MessageBoxOnScreenTest" }));

// Skipped unless a display exists and JUCE sees a screen.
struct MessageBoxOnScreenTest : BrowserFixture
{
    void SetUp() override
    {
        if (! VirtualDisplay::ensureDisplay() || ! VirtualDisplay::juceHasScreen())
            GTEST_SKIP() << "no X display for message boxes";
    }
};

TEST_F (MessageBoxOnScreenTest, TheQuestionAnswersWithItsButtonAndClosesWithTheBar)
{
    writeUserPreset ("Live.xml", "Live", 3.0f);
    const auto live = userFolder().getChildFile ("Live.xml");
    trim (FloatParam::TrimL) = -5.0f;

    // Saving over the existing Live.xml brings up the question; the alert is the topmost modal
    // component, and the button is clicked by its text.
    const auto askAndClick = [this] (const juce::String& buttonText)
    {
        browser->savePresetToFile (userFolder().getChildFile ("Live"));
        ASSERT_TRUE (browser->getMessageBox().isShowing());
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        ASSERT_NE (box, nullptr);
        for (auto* child : box->getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == buttonText)
                button->triggerClick();
        runPendingMessages();
        EXPECT_FALSE (browser->getMessageBox().isShowing());
    };

    const auto before = live.loadFileAsString();
    // Cancel leaves the file's bytes as they were; Replace writes the current TrimL of -5.
    askAndClick ("Cancel");
    EXPECT_EQ (live.loadFileAsString(), before);
    askAndClick ("Replace");
    EXPECT_EQ (juce::parseXML (live)->getDoubleAttribute ("TrimL"), -5.0);

    // A bar closed with its question open takes the question with it: no
    // answer ever reaches it.
    const auto replaced = live.loadFileAsString();
    trim (FloatParam::TrimL) = 1.0f;
    // The bar is destroyed while its question is open: no modal component remains, and the file is
    // not rewritten.
    browser->savePresetToFile (userFolder().getChildFile ("Live"));
    browser = nullptr;
    runPendingMessages();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (live.loadFileAsString(), replaced);
}

TEST_F (BrowserFixture, SaveAsDefaultThenResetToDefaultBringsTheValuesBack)
{
    trim (FloatParam::TrimL) = -3.0f;
    p().guiSize = 1;
    // saveAsDefault writes default.xml in the data folder, with guiSize stored as GUIsize.
    browser->handlePresetMenuResult (PresetBrowserComponent::saveAsDefault);

    EXPECT_EQ (p().getPresetName(), "DEFAULT");
    const auto xml = juce::parseXML (home.dataFolder().getChildFile ("default.xml"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "BrimvoldeOxlomaster");
    EXPECT_EQ (xml->getIntAttribute ("GUIsize", -1), 1);

    // The values change after the save, so the reset has something to bring back.
    browser->stepToNext();
    trim (FloatParam::TrimL) = 5.0f;
    p().guiSize = 4;

    // The reset restores TrimL and guiSize and sets the number to -1; the name button updates only
    // in the bar's timer.
    browser->handlePresetMenuResult (PresetBrowserComponent::resetToDefault);
    EXPECT_FLOAT_EQ (trim (FloatParam::TrimL).get(), -3.0f);
    EXPECT_EQ (p().guiSize.load(), 1);
    EXPECT_EQ (p().lastPresetNumber.load(), -1);
    browser->timerCallback();
    EXPECT_EQ (browser->getNameButton().getButtonText(), "DEFAULT");
}

TEST_F (BrowserFixture, CopyAndPasteCarryEveryHostParameterAndGarbageChangesNothing)
{
    trim (FloatParam::TrimL) = 2.5f;
    trim (FloatParam::DynEqFreq) = 2400.0f;
    *p().boolParams[BoolParam::MuteR] = true;
    *p().choiceParams[ChoiceParam::Monitor] = 6;
    p().setPresetName ("Source");
    // The text carries every host parameter, which is then compared one by one as normalised
    // values.
    const auto text = browser->currentPresetText();
    EXPECT_TRUE (text.startsWith ("<?xml"));

    // A second processor in its own temporary home receives the paste.
    ProcessorInTempHome other;
    PresetBrowserComponent otherBrowser (other.p());
    otherBrowser.applyPastedText (text);

    auto& a = p().getParameters();
    auto& b = other.p().getParameters();
    ASSERT_EQ (a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        EXPECT_FLOAT_EQ (b[i]->getValue(), a[i]->getValue()) << a[i]->getName (64);
    EXPECT_EQ (otherBrowser.getNameButton().getButtonText(), "Source");

    const auto before = other.p().getParameters()[0]->getValue();
    // Empty text, text that is not XML, a foreign root and cut-off XML each leave the first
    // parameter and the name unchanged.
    for (const auto* garbage : { "", "hello", "<Other TrimL=\"5\"/>", "<BrimvoldeOxlomaster TrimL=" })
    {
        otherBrowser.applyPastedText (garbage);
        EXPECT_FLOAT_EQ (other.p().getParameters()[0]->getValue(), before) << garbage;
        EXPECT_EQ (other.p().getPresetName(), "Source") << garbage;
    }
}

TEST_F (BrowserFixture, CallbacksThatArriveAfterTheBarIsGoneDoNothing)
{
    // Both callbacks are taken before the bar is destroyed and called after it is gone.
    auto menuCallback = browser->menuResultCallback();
    auto fileCallback = browser->fileChosenCallback (true);
    browser = nullptr;

    juce::FileChooser chooser ("Save Preset:", userFolder(), "*.xml", false);
    menuCallback (PresetBrowserComponent::saveAsDefault);
    fileCallback (chooser);
    EXPECT_FALSE (home.dataFolder().getChildFile ("default.xml").existsAsFile());
    // "DEFAULT" is the untouched starting name, and no default.xml was written.
    EXPECT_EQ (p().getPresetName(), "DEFAULT");

    // The dialogs can select files (JUCE's own dialog refuses to open otherwise).
    EXPECT_NE (PresetBrowserComponent::loadDialogFlags & juce::FileBrowserComponent::canSelectFiles, 0);
    EXPECT_NE (PresetBrowserComponent::saveDialogFlags & juce::FileBrowserComponent::canSelectFiles, 0);
    EXPECT_NE (PresetBrowserComponent::saveDialogFlags & juce::FileBrowserComponent::saveMode, 0);
}

TEST_F (BrowserFixture, LayoutPerView)
{
    set (Setting::ShowMetersOnly, true);
    // In meters-only view, the name button fills the whole 200×45 bar, and the menu font is 27
    // high.
    browser->setBounds (0, 0, 200, 45);
    EXPECT_EQ (browser->getNameButton().getBounds(), juce::Rectangle<int> (0, 0, 200, 45));
    EXPECT_FALSE (browser->getCaption().isVisible());
    EXPECT_FALSE (browser->getNextButton().isVisible());
    EXPECT_FLOAT_EQ (browser->getPresetLook().getMenuFontHeight(), 27.0f);

    set (Setting::ShowMetersOnly, false);
    set (Setting::ShowDualMeters, false);
    // In a single view, the caption is hidden, and the name button starts 20 pixels in inside its
    // frame.
    browser->setBounds (0, 0, 257, 62);
    EXPECT_FALSE (browser->getCaption().isVisible());
    EXPECT_TRUE (browser->getNameFrame().isVisible());
    EXPECT_EQ (browser->getNameButton().getX(), 20);

    set (Setting::ShowDualMeters, true);
    browser->setBounds (0, 0, 612, 62);
    EXPECT_TRUE (browser->getCaption().isVisible());
    EXPECT_TRUE (browser->getNextButton().isVisible());
    // In dual view, the next button ends 31 pixels right of the previous one and stays inside the
    // bar's 612 width.
    EXPECT_EQ (browser->getNextButton().getRight(), browser->getPreviousButton().getRight() + 31);
    EXPECT_LE (browser->getNextButton().getRight(), 612);
}
