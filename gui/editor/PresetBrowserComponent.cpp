/*
 * Drives the preset strip. It has a name button that opens a freshly rebuilt menu, arrow buttons
 * that step through the processor's preset list, and a caption and frame whose layout depends on
 * the meters-only and dual-meter settings. Menu choices, file dialogs and message boxes finish
 * asynchronously and call back through SafePointers, so a deleted component is skipped. Saving
 * checks the chosen file against the user-presets folder and the file-name rules, asks before
 * replacing, then rebuilds the menu and finds the new preset's list position. A 100 ms timer keeps
 * the shown name in step with the processor.
 */
#include "gui/editor/PresetBrowserComponent.h"

#include "processor/DataFolder.h"
#include "processor/FileReplace.h"
#include "processor/PresetFileName.h"
#include "processor/Processor.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <climits>
 #include <cstdlib>
#endif

namespace
{
    // A setting counts as on when its real value exceeds 0.5.
    bool settingOn (const Processor& p, Setting::Id id) { return p.settings[(size_t) id]->getRealValue() > 0.5f; }

    // Menu titles for the presetcategory values 0, 1 and 2, in that order.
    const char* const categoryNames[] = { "Metering", "Mixing", "USER" };

   #if JUCE_WINDOWS
    /** The volume and file index of a folder: what stays the same whatever
        form its path takes. */
    bool identify (const juce::File& folder, BY_HANDLE_FILE_INFORMATION& info)
    {
        // Access 0 only queries metadata. FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a
        // folder, and the share flags keep others using the folder from being blocked.
        const auto handle = ::CreateFileW (folder.getFullPathName().toWideCharPointer(), 0,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

        if (handle == INVALID_HANDLE_VALUE)
            return false;

        // The handle is closed whether or not the query succeeded.
        const auto known = ::GetFileInformationByHandle (handle, &info) != 0;
        ::CloseHandle (handle);
        return known;
    }
   #endif

    /** Whether a dialog's folder is the given one; a desktop dialog may hand
        back the path in another form: with its links resolved, or on Windows
        with short names, through a junction or a redirected folder. */
    bool isSameFolder (const juce::File& a, const juce::File& b)
    {
        // Equal paths settle the question without touching the file system.
        if (a == b)
            return true;

       #if JUCE_WINDOWS
        BY_HANDLE_FILE_INFORMATION infoA {}, infoB {};
        // The volume serial number together with the 64-bit file index identifies one folder. If
        // either folder cannot be opened, the two count as different.
        return identify (a, infoA) && identify (b, infoB)
               && infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber
               && infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
       #else
        // realpath resolves links and dot segments into PATH_MAX buffers. A path that cannot be
        // resolved, such as a missing folder, makes the two count as different.
        char pathA[PATH_MAX], pathB[PATH_MAX];
        return ::realpath (a.getFullPathName().toRawUTF8(), pathA) != nullptr
               && ::realpath (b.getFullPathName().toRawUTF8(), pathB) != nullptr
               && juce::String (pathA) == juce::String (pathB);
       #endif
    }

    juce::MessageBoxOptions messageOptions (juce::Component& over, const juce::String& title, const juce::String& message)
    {
        return juce::MessageBoxOptions()
            .withIconType (juce::MessageBoxIconType::WarningIcon)
            .withTitle (title)
            .withMessage (message)
            .withAssociatedComponent (&over);
    }
}

PresetBrowserComponent::PresetBrowserComponent (Processor& p) : processor (p)
{
    setBufferedToImage (true);

    look = std::make_unique<LookAndFeelPresetBrowser>();
    presetMenu.setLookAndFeel (look.get());

    caption = std::make_unique<Label_Brimvolde> ("PRESETS:", juce::String());
    caption->setEditable (false, false, false);
    caption->setJustificationType (juce::Justification::centredRight);

    // The text is replaced by the processor's preset name when buildPresetMenu runs at the end of
    // construction.
    nameButton = std::make_unique<juce::TextButton> ("Default");
    nameButton->setLookAndFeel (look.get());
    nameButton->setClickingTogglesState (false);
    // Clicks on parts of the window that take no focus hand it to the first
    // part that does: were that this button, Return would open the menu.
    nameButton->setWantsKeyboardFocus (false);
    nameButton->setTooltip ("Preset menu incl. options to save your own preset and save a default setting for the plugin");
    nameButton->addListener (this);

    nextButton = std::make_unique<ArrowButton_Brimvolde> (0.0f, "next preset");
    nextButton->setTooltip ("go to next preset");
    nextButton->flipWhenOn = false;
    nextButton->addListener (this);

    previousButton = std::make_unique<ArrowButton_Brimvolde> (0.5f, "previous preset");
    previousButton->setTooltip ("go to previous preset");
    previousButton->flipWhenOn = false;
    previousButton->addListener (this);

    nameFrame = std::make_unique<ComboBox_Brimvolde> (juce::String());

    addAndMakeVisible (*caption);
    addAndMakeVisible (*nameFrame);
    addAndMakeVisible (*nameButton);
    addAndMakeVisible (*previousButton);
    addAndMakeVisible (*nextButton);

    // Built once up front so the real name shows straight away; the menu is rebuilt each time the
    // name button opens it.
    buildPresetMenu();
    startTimer (100);
}

PresetBrowserComponent::~PresetBrowserComponent()
{
    // The name button must not outlive the look it draws with; a chooser
    // destroyed before it completes never calls back.
    nameButton = nullptr;
    nextButton = nullptr;
    previousButton = nullptr;
    fileChooser = nullptr;
    nameFrame = nullptr;
    presetMenu.setLookAndFeel (nullptr);
    presetMenu.clear();
    for (auto& menu : categoryMenus)
        menu.clear();
    look = nullptr;
    caption = nullptr;
}

//==============================================================================
void PresetBrowserComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // Read at every layout, so a change of this setting takes effect on the next resized.
    const bool metersOnly = settingOn (processor, Setting::ShowMetersOnly);

    // The font height scales with the strip height; at h = 45 it is 27 in the meters-only view and
    // 21 otherwise.
    look->setMenuFontHeight ((float) h / 45.0f * (metersOnly ? 27.0f : 21.0f));

    if (metersOnly)
    {
        for (juce::Component* c : { (juce::Component*) nameFrame.get(), (juce::Component*) nextButton.get(),
                                    (juce::Component*) previousButton.get(), (juce::Component*) caption.get() })
            c->setVisible (false);
        // In the meters-only view only the name button remains, and it fills the strip.
        nameButton->setBounds (0, 0, w, h);
        return;
    }

    nameFrame->setVisible (true);
    // g is the frame's vertical inset, 2.5% of the height; below 40 pixels it truncates to 0.
    const int g = (int) (0.025 * h);

    if (! settingOn (processor, Setting::ShowDualMeters))
    {
        nextButton->setVisible (false);
        previousButton->setVisible (false);
        caption->setVisible (false);
        // Without dual meters there are no arrows or caption. The frame is 4.2 h wide from the
        // left, and the button is inset by 8% of the width on each side and raised by 8% of h.
        const int f = (int) (0.08 * w);
        nameFrame->setBounds (0, g, (int) (4.2 * h), h - 2 * g);
        nameButton->setBounds (f, (int) (-0.08f * (float) h), w - 2 * f, h);
        return;
    }

    nextButton->setVisible (true);
    previousButton->setVisible (true);
    caption->setVisible (true);

    caption->setBounds (0, (int) (0.18 * h), 3 * h, (int) (0.6 * h));
    // In the dual view the caption takes the first 3 h and the arrows about 2.1 h; for example, w
    // = 400 and h = 30 give m = 247, g = 0, and arrows at x = 334, each 15 wide and 27 high.
    const int m = w - (int) (2.1 * h) - 3 * h;
    nameFrame->setBounds (3 * h, g, m, h - 2 * g);
    const int t = (int) (0.03 * w);
    nameButton->setBounds (3 * h + t, (int) (-0.08 * h), m - 2 * t, h);

    const int a = h / 2;
    const int x = w - (int) ((h - 2 * g) * 2.2);
    const int b = (int) (a * 1.8);
    previousButton->setBounds (x, 0, a, b);
    nextButton->setBounds (x + a, 0, a, b);
}

void PresetBrowserComponent::timerCallback()
{
    // Polled, so a preset applied by the host or from another view appears within 100 ms.
    showPresetName();
}

void PresetBrowserComponent::showPresetName()
{
    const auto name = processor.getPresetName();
    // The text is set only on a change, so an unchanged name does not repaint the buffered image
    // on every tick.
    if (nameButton->getButtonText() != name)
        nameButton->setButtonText (name);
}

//==============================================================================
void PresetBrowserComponent::buildPresetMenu()
{
    // The processor's list and user names are refreshed before the menu is built from them.
    processor.rebuildPresetList();

    // Action items use the enum constants as IDs; factory preset i uses ID i + 1, and user preset
    // j uses j + firstUserPresetResult.
    presetMenu.clear();
    juce::PopupMenu loadMenu, saveMenu;
    loadMenu.addItem (loadFromFile, "from file...");
    loadMenu.addItem (resetToDefault, "reset to default");
    saveMenu.addItem (saveToFile, "save to file");
    saveMenu.addItem (saveAsDefault, "save as default");

    presetMenu.addSubMenu ("load", loadMenu);
    presetMenu.addSubMenu ("save", saveMenu);
    presetMenu.addSeparator();
    presetMenu.addItem (copyToClipboard, "copy to clipboard");
    presetMenu.addItem (pasteFromClipboard, "paste from clipboard");
    presetMenu.addSeparator();
    presetMenu.addSectionHeader ("Presets");

    for (auto& menu : categoryMenus)
        menu.clear();

    for (int i = 0; i < Processor::numFactoryPresets; ++i)
    {
        const auto* preset = processor.factoryPresets[(size_t) i].get();
        if (preset == nullptr)
            continue;
        // A preset whose category is outside 0..2 appears in no menu; category 2 puts a factory
        // preset in the USER menu.
        const int category = preset->getIntAttribute ("presetcategory", 0);
        if (category >= 0 && category <= 2)
            categoryMenus[(size_t) category].addItem (i + 1, preset->getStringAttribute ("presetname"));
    }

    presetMenu.addSubMenu (categoryNames[0], categoryMenus[0]);
    presetMenu.addSubMenu (categoryNames[1], categoryMenus[1]);

    // User entries are added only when the processor counts more presets than the factory ones.
    if (processor.numPresets > Processor::numFactoryPresets)
        for (int j = 0; j < processor.userPresetNames.size(); ++j)
            categoryMenus[2].addItem (j + firstUserPresetResult, processor.userPresetNames[j]);

    presetMenu.addSubMenu (categoryNames[2], categoryMenus[2]);

    nameButton->setButtonText (processor.getPresetName());
}

void PresetBrowserComponent::buttonClicked (juce::Button* button)
{
    if (button == nameButton.get())
    {
        // Rebuilt on every opening so that newly saved user files appear.
        buildPresetMenu();
        openMenu.show (presetMenu, menuResultCallback());
    }
    else if (button == previousButton.get())
    {
        stepToPrevious();
    }
    else if (button == nextButton.get())
    {
        stepToNext();
    }
}

juce::String PresetBrowserComponent::presetText (int index) const
{
    // An index outside the list gives empty text.
    return juce::isPositiveAndBelow (index, processor.presetList.size()) ? processor.presetList[index] : juce::String();
}

void PresetBrowserComponent::applyListEntry (int index)
{
    processor.applyPresetText (presetText (index));
    // The shown name is read back from the processor, whatever the text named.
    nameButton->setButtonText (processor.getPresetName());
}

void PresetBrowserComponent::stepToPrevious()
{
    const int last = processor.lastPresetNumber.load();
    // There is nothing before the first entry: last is 0, or -1 after a reset to the default.
    if (last + 1 <= 1)
        return;

    // The entry is applied before its number is stored.
    applyListEntry (last - 1);
    processor.lastPresetNumber = last - 1;
}

void PresetBrowserComponent::stepToNext()
{
    const int count = processor.presetList.size();
    // Clamped to 0..count; after a reset (-1) this gives 0, the first entry.
    const int next = juce::jlimit (0, count, processor.lastPresetNumber.load() + 1);

    // At the end the number stays on the last entry; for example, with 5 entries and last 4, next
    // is 5 and the number stays 4. An empty list sets it to -1.
    if (next == count)
    {
        processor.lastPresetNumber = count - 1;
        return;
    }

    applyListEntry (next);
    processor.lastPresetNumber = next;
}

void PresetBrowserComponent::handlePresetMenuResult (int result)
{
    // Action IDs are handled first; any other result is taken as a preset item.
    switch (result)
    {
        case loadFromFile:       openLoadDialog(); return;
        case resetToDefault:     resetToDefaultPreset(); return;
        case saveToFile:         openSaveDialog (userPresetFolder()); return;
        case saveAsDefault:      saveCurrentAsDefault(); return;
        case copyToClipboard:    juce::SystemClipboard::copyTextToClipboard (currentPresetText()); return;
        case pasteFromClipboard: applyPastedText (juce::SystemClipboard::getTextFromClipboard()); return;
        default: break;
    }

    // IDs 1..numPresets map to presetList entry result - 1, so factory preset i opens entry i.
    // Anything outside that range is ignored.
    if (result >= 1 && result <= processor.numPresets)
    {
        processor.lastPresetNumber = result - 1;
        applyListEntry (result - 1);
    }
}

//==============================================================================
juce::File PresetBrowserComponent::userPresetFolder() const
{
    return juce::File (processor.getDataFolder()).getChildFile ("UserPresets");
}

void PresetBrowserComponent::openLoadDialog()
{
    // Loading starts in the home folder, not the user-presets folder. The chooser is kept as a
    // member so it is still alive when launchAsync calls back.
    fileChooser = std::make_unique<juce::FileChooser> ("Load Preset:",
                                                       juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                                       "*.xml", useNativeFileDialogs);
    fileChooser->launchAsync (loadDialogFlags, fileChosenCallback (false));
}

bool PresetBrowserComponent::makeUserPresetFolder (const juce::String& whatFails)
{
    const auto folder = userPresetFolder();
    // The folder is also checked with isDirectory, not only through the result of createDirectory.
    const auto made = folder.createDirectory();

    if (made.wasOk() && folder.isDirectory())
        return true;

    // The first thing on the way that is there: a file in place of a folder
    // says more than the error of the folder made inside it.
    auto reason = made.getErrorMessage();

    // Walks up toward the root and stops at the first path that exists or is a link, so a dangling
    // link counts as present.
    for (auto above = folder; above.getParentDirectory() != above; above = above.getParentDirectory())
        if (above.exists() || above.isSymbolicLink())
        {
            // When that path is not a folder, the message names it in place of the error from
            // createDirectory.
            if (! above.isDirectory())
                reason = above.getFullPathName() + " is not a folder";
            break;
        }

    // Told once: no name typed in the dialog could help.
    messages.show (messageOptions (*this, "Preset Not Saved",
                                   whatFails + ": the folder " + folder.getFullPathName() + " could not be made"
                                       + (reason.isNotEmpty() ? " (" + reason + ")." : juce::String (".")))
                       .withButton ("OK"),
                   nullptr);
    return false;
}

void PresetBrowserComponent::openSaveDialog (const juce::File& startingPlace)
{
    // Opening the dialog changes no permission: only a write may, and only
    // for the owner (see FileReplace).
    if (! makeUserPresetFolder ("Presets cannot be saved"))
        return;

    if (saveDialogStandIn)
    {
        saveDialogStandIn (startingPlace);
        return;
    }

    fileChooser = std::make_unique<juce::FileChooser> ("Save Preset:", startingPlace, "*.xml", useNativeFileDialogs);
    fileChooser->launchAsync (saveDialogFlags, fileChosenCallback (true));
}

std::function<void (int)> PresetBrowserComponent::menuResultCallback()
{
    // Through the SafePointer, a menu result that arrives after this component was deleted does
    // nothing.
    return [safe = juce::Component::SafePointer<PresetBrowserComponent> (this)] (int result)
    {
        if (safe != nullptr)
            safe->handlePresetMenuResult (result);
    };
}

std::function<void (const juce::FileChooser&)> PresetBrowserComponent::fileChosenCallback (bool saving)
{
    // The saving flag captured at launch picks the handler when the dialog finishes.
    return [safe = juce::Component::SafePointer<PresetBrowserComponent> (this), saving] (const juce::FileChooser& chooser)
    {
        if (safe == nullptr)
            return;
        if (saving)
            safe->saveFileChosen (chooser);
        else
            safe->loadFileChosen (chooser);
    };
}

void PresetBrowserComponent::loadFileChosen (const juce::FileChooser& chooser)
{
    loadPresetFromFile (chooser.getResult());
}

void PresetBrowserComponent::saveFileChosen (const juce::FileChooser& chooser)
{
    savePresetToFile (chooser.getResult());
}

void PresetBrowserComponent::loadPresetFromFile (const juce::File& chosen)
{
    // A cancelled dialog gives the default File, which is ignored.
    if (chosen == juce::File())
        return;

    // The file picked, whatever the case of its extension: another case
    // names another file where names keep their case.
    const auto file = chosen.hasFileExtension ("xml") ? chosen : chosen.withFileExtension ("xml");

    // The processor's result supplies the error text shown in the warning.
    if (const auto loaded = processor.loadPresetFile (file); loaded.failed())
    {
        messages.show (messageOptions (*this, "Preset Not Loaded",
                                       "\"" + file.getFileName() + "\" is not a preset that can be read (" + loaded.getErrorMessage() + ").")
                           .withButton ("OK"),
                       nullptr);
        return;
    }

    // The name button changes only after a successful load.
    nameButton->setButtonText (processor.getPresetName());
}

void PresetBrowserComponent::savePresetToFile (const juce::File& chosen)
{
    // A cancelled dialog gives no file: nothing is named, written or listed.
    if (chosen == juce::File())
        return;

    const auto folder = userPresetFolder();
    // The typed name is the last part of the chosen file, extension included.
    const auto typed = chosen.getFileName();

    // Without the folder no name can be saved, so none is refused.
    if (! folder.isDirectory() && ! makeUserPresetFolder ("The preset \"" + PresetFileName::presetNameFor (typed) + "\" could not be saved"))
        return;

    // A name typed with a path ("../x", "a/b", "/x", "~x") reaches here as a
    // file in another folder.
    if (! isSameFolder (chosen.getParentDirectory(), folder))
        return refuseName (chosen, "presets are kept in " + folder.getFullPathName() + ", so it must be a plain name without a folder");

    // The remaining rules come from PresetFileName::refusal; any non-empty reason refuses the
    // name.
    if (const auto reason = PresetFileName::refusal (typed, folder); reason.isNotEmpty())
        return refuseName (chosen, reason);

    // "My.Mix" typed in the dialog becomes My.xml, named My: a file the
    // dialog did not ask about when it is not the one typed.
    const auto file = folder.getChildFile (PresetFileName::presetNameFor (typed) + ".xml");

    // Written without asking when the file is the one the dialog confirmed, or when nothing is
    // there yet.
    if (file == chosen || ! file.exists())
        return writePresetFile (file);

    const auto name = file.getFileNameWithoutExtension();
    auto options = messageOptions (*this, "Replace Preset?",
                                   "A preset named \"" + name + "\" already exists (" + file.getFileName()
                                       + "). Replace it with the current values?")
                       .withButton ("Replace")
                       .withButton ("Cancel");

    // Button 0 is Replace, the first button added; Cancel, or a component deleted meanwhile,
    // writes nothing.
    messages.show (options, [safe = juce::Component::SafePointer<PresetBrowserComponent> (this), file] (int button)
    {
        if (safe != nullptr && button == 0)
            safe->writePresetFile (file);
    });
}

void PresetBrowserComponent::refuseName (const juce::File& chosen, const juce::String& reason)
{
    const auto options = messageOptions (*this, "Preset Not Saved",
                                         "\"" + chosen.getFileName() + "\" cannot name a preset: " + reason
                                             + ". Please type another name.")
                             .withButton ("OK");

    // The dialog opens again in the presets folder, with the name to mend
    // (joined as text: getChildFile would take "~x" for a path).
    const juce::File retry (userPresetFolder().getFullPathName() + juce::File::getSeparatorString() + chosen.getFileName());

    // Whichever button closes the message, the save dialog opens again.
    messages.show (options, [safe = juce::Component::SafePointer<PresetBrowserComponent> (this), retry] (int)
    {
        if (safe != nullptr)
            safe->openSaveDialog (retry);
    });
}

void PresetBrowserComponent::writePresetFile (const juce::File& file)
{
    // The preset is named after its file, without the extension.
    const auto name = file.getFileNameWithoutExtension();
    const auto previousName = processor.getPresetName();

    // The name is set before saving so the written file carries it; a failed write restores the
    // previous name.
    processor.setPresetName (name);

    if (const auto written = processor.savePresetFile (file); written.failed())
    {
        processor.setPresetName (previousName);
        messages.show (messageOptions (*this, "Preset Not Saved",
                                       "The preset \"" + name + "\" could not be saved: " + written.getErrorMessage() + ".")
                           .withButton ("OK"),
                       nullptr);
        return;
    }

    nameButton->setButtonText (name);

    buildPresetMenu();   // rebuilds the preset list first

    // Finds the new file in the rebuilt list by its presetname attribute. Entries that do not
    // parse are skipped, and when several match, the last one wins.
    for (int i = 0; i < processor.presetList.size(); ++i)
        if (auto element = juce::parseXML (processor.presetList[i]))
            if (element->getStringAttribute ("presetname") == processor.getPresetName())
                processor.lastPresetNumber = i;
}

void PresetBrowserComponent::saveCurrentAsDefault()
{
    const auto previousName = processor.getPresetName();

    juce::XmlElement element (Processor::getStateTagName());
    // The default is saved under the name DEFAULT, which remains the current name after a
    // successful write.
    processor.setPresetName ("DEFAULT");
    processor.writePreset (element);

    // Written through FileReplace to the default-preset file in the data folder.
    const auto written = FileReplace::replaceWithText (DataFolder::file (DataFolder::defaultPresetName), element.toString());

    if (written.failed())
    {
        processor.setPresetName (previousName);
        messages.show (messageOptions (*this, "Default Not Saved",
                                       "The current values could not be saved as the default: " + written.getErrorMessage() + ".")
                           .withButton ("OK"),
                       nullptr);
        return;
    }

    // After the write, the default is laid over the processor's state element and that element is
    // applied.
    processor.overlayDefaultPreset();
    processor.applyStateElement();
}

void PresetBrowserComponent::resetToDefaultPreset()
{
    // -1 means no list entry is current, so the previous arrow does nothing and the next arrow
    // starts at entry 0.
    processor.lastPresetNumber = -1;
    processor.overlayDefaultPreset();
    processor.applyStateElement();
    // The same stateElement is applied both as state and as a preset.
    processor.applyPreset (processor.stateElement);
}

juce::String PresetBrowserComponent::currentPresetText() const
{
    // Uses the same element form as the saved presets, so copied text can be pasted back through
    // applyPresetText.
    juce::XmlElement element (Processor::getStateTagName());
    processor.writePreset (element);
    return element.toString();
}

void PresetBrowserComponent::applyPastedText (const juce::String& text)
{
    processor.applyPresetText (text);
    nameButton->setButtonText (processor.getPresetName());
}

void PresetBrowserComponent::applyMenuColours()
{
    auto& skinLook = getLookAndFeel();
    // A colour that the skin look does not specify falls back to black.
    const auto from = [&skinLook] (int id) { return skinLook.isColourSpecified (id) ? skinLook.findColour (id) : juce::Colours::black; };

    look->setColour (juce::TextButton::textColourOffId, from (juce::TextButton::textColourOffId));
    // Menus take the skin's button colour as their background; highlighted items swap the skin
    // menu's text and background colours.
    look->setColour (juce::PopupMenu::backgroundColourId, from (juce::TextButton::buttonColourId));
    look->setColour (juce::PopupMenu::textColourId, from (juce::TextButton::textColourOffId));
    look->setColour (juce::PopupMenu::highlightedBackgroundColourId, from (juce::PopupMenu::textColourId));
    look->setColour (juce::PopupMenu::highlightedTextColourId, from (juce::PopupMenu::backgroundColourId));
    look->setColour (juce::PopupMenu::headerTextColourId, from (juce::PopupMenu::textColourId));
    nameButton->repaint();
}
