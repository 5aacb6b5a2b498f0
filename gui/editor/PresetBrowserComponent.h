#pragma once

#include "gui/editor/AttachedMenu.h"
#include "gui/editor/LookAndFeelPresetBrowser.h"
#include "gui/editor/WindowMessageBox.h"
#include "gui/widgets/ArrowButtons.h"
#include "gui/widgets/ComboBoxes.h"
#include "gui/widgets/Labels.h"

#include <memory>

class Processor;

/** The preset bar: caption, the current preset's name on a button that opens
    the preset menu, and arrows that step through the preset list (17 factory
    presets, then the user's files).

    The menu and the file dialogs answer asynchronously; the menu closes with
    the bar, the dialogs are the bar's own and go with it, and their
    callbacks hold the bar through a SafePointer, so a window closed while
    one is open leaves them with nothing to do. The file work itself sits behind
    loadPresetFromFile and savePresetToFile, which tests and the dialogs'
    callbacks share. Message thread only. */
class PresetBrowserComponent : public juce::Component, public juce::Timer, public juce::Button::Listener
{
public:
    /** Results of the preset menu's own items; 1.. numPresets choose a preset. */
    enum MenuResult
    {
        loadFromFile = -10,
        resetToDefault = -11,
        saveToFile = -13,
        saveAsDefault = -14,
        copyToClipboard = -15,
        pasteFromClipboard = -16,
    };

    static constexpr int firstUserPresetResult = 18;

    explicit PresetBrowserComponent (Processor&);
    ~PresetBrowserComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    /** Rebuilds the preset list and the menu, and shows the current name. */
    void buildPresetMenu();

    /** Acts on a result of the preset menu; 0 (dismissed) and unknown results do nothing. */
    void handlePresetMenuResult (int result);

    /** The arrows' steps through the preset list (no wrap at either end). */
    void stepToPrevious();
    void stepToNext();

    /** Applies the preset file picked (a name without the xml extension,
        in any case, gets ".xml"), read as every file from outside is
        (SafeXml); a file that is missing, unparsable, too large or too deep,
        or not a preset changes nothing and a message says why. The preset
        list is left alone. */
    void loadPresetFromFile (const juce::File&);

    /** Saves the current values as a preset named after the file the save
        dialog gave (its name before the last dot), as that name + ".xml" in
        the presets folder, lists it and selects it when it is listed. An
        empty file (a cancelled dialog) changes nothing.
        - When the presets folder is missing and cannot be made, a message
          says why, once: no name is refused and the dialog stays closed.
        - A file outside the presets folder, or a name PresetFileName
          refuses, is written nowhere: a message says why, then the dialog
          opens again for another name.
        - When the file to be written exists and is not the one the dialog
          gave (and asked about), the user is asked first; cancel writes
          nothing.
        - A failed write is told with its reason, and the name stays. */
    void savePresetToFile (const juce::File&);

    /** Writes the current values as the data folder's default.xml and makes
        them the defaults at once; the preset name becomes "DEFAULT". A failed
        write is told, and then nothing changes. */
    void saveCurrentAsDefault();

    /** The default preset's values again, with no preset selected. */
    void resetToDefaultPreset();

    /** The current values as a preset text, as the clipboard receives it. */
    juce::String currentPresetText() const;

    /** Applies a preset text (as pasted); text that is not a preset changes nothing. */
    void applyPastedText (const juce::String&);

    /** Copies the skin's colours into the bar's look, from the look it inherits. */
    void applyMenuColours();

    /** Where save dialogs start: the data folder's UserPresets folder. */
    juce::File userPresetFolder() const;

    /** The platform's own file dialogs, or JUCE's (tests and headless builds). */
    bool useNativeFileDialogs = true;

    /** When set, the save dialog opens here instead of on screen (tests),
        given the file it starts at. */
    std::function<void (const juce::File&)> saveDialogStandIn;

    /** The bar's questions and failure messages. */
    WindowMessageBox& getMessageBox() noexcept { return messages; }

    juce::TextButton& getNameButton() noexcept { return *nameButton; }
    ArrowButton_Brimvolde& getNextButton() noexcept { return *nextButton; }
    ArrowButton_Brimvolde& getPreviousButton() noexcept { return *previousButton; }
    Label_Brimvolde& getCaption() noexcept { return *caption; }
    ComboBox_Brimvolde& getNameFrame() noexcept { return *nameFrame; }
    LookAndFeelPresetBrowser& getPresetLook() noexcept { return *look; }
    const juce::PopupMenu& getPresetMenu() const noexcept { return presetMenu; }
    const juce::PopupMenu& getCategoryMenu (int index) const noexcept { return categoryMenus[(size_t) juce::jlimit (0, 2, index)]; }

    /** The dialogs' flags: each mode with canSelectFiles, without which
        JUCE's own dialog refuses to open. */
    static constexpr int loadDialogFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    static constexpr int saveDialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                         | juce::FileBrowserComponent::warnAboutOverwriting
                                         | juce::FileBrowserComponent::doNotClearFileNameOnRootChange;

    /** What the menu calls back with its result: it holds the bar safely and
        does nothing once the bar is gone. */
    std::function<void (int)> menuResultCallback();

    /** What a dialog calls back with when it closes (loading or saving); does
        nothing once the bar is gone. */
    std::function<void (const juce::FileChooser&)> fileChosenCallback (bool saving);

    /** Called when a dialog closes: the chosen file, or an empty one when cancelled. */
    void loadFileChosen (const juce::FileChooser&);
    void saveFileChosen (const juce::FileChooser&);

private:
    /** Entry i of the preset list, or an empty text outside it. */
    juce::String presetText (int index) const;
    void applyListEntry (int index);
    void showPresetName();
    void openLoadDialog();
    void openSaveDialog (const juce::File& startingPlace);
    void refuseName (const juce::File& chosen, const juce::String& reason);

    /** Makes the UserPresets folder when it is missing; when it cannot be
        made, tells so after the words given and returns false. */
    bool makeUserPresetFolder (const juce::String& whatFails);
    void writePresetFile (const juce::File&);

    Processor& processor;
    std::unique_ptr<Label_Brimvolde> caption;
    std::unique_ptr<juce::TextButton> nameButton;
    std::unique_ptr<ArrowButton_Brimvolde> nextButton, previousButton;
    std::unique_ptr<LookAndFeelPresetBrowser> look;
    juce::PopupMenu presetMenu;
    std::array<juce::PopupMenu, 3> categoryMenus;
    std::unique_ptr<ComboBox_Brimvolde> nameFrame;
    std::unique_ptr<juce::FileChooser> fileChooser;
    AttachedMenu openMenu { *this };
    WindowMessageBox messages { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserComponent)
};
