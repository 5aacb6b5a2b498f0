/*
 * Shows and edits the per-user global settings page. The constructor reads the settings file once
 * into edited, then builds and places every widget and shows edited's values in them without
 * notifications; after that, each listener callback copies its widget's new value back into
 * edited. save builds a fresh record from the widgets themselves and writes it. On success it
 * makes the processor reload the global settings and ends the parent's modal state; on failure it
 * shows a warning and keeps the page open. paint draws the fixed captions, headers and separators
 * between the widgets, and resized moves only the save and link buttons with the bottom edge.
 */
#include "gui/editor/GlobalSettingsComponent.h"

#include "processor/DataFolder.h"
#include "processor/Processor.h"

namespace
{
// Light grey used for the painted captions, the labels, the toggle texts, the header bar and the
// divider.
const juce::Colour ink { 0xffcfcfcf };
// Text and arrow colour of both selectors, face of the save button, and colour of the separator
// lines.
const juce::Colour selectorInk { 0xffe6e6e6 };

/** A caption painted on the page: text, rectangle, font height, justification. */
struct PaintedText
{
    const char* text;
    juce::Rectangle<int> area;
    float fontHeight;
    juce::Justification justification;
};

// paint draws these in array order, each at its own font height and passed through
// juce::translate, so the texts act as translation keys. The entries at x 14 sit in the credits
// column left of the divider, which is at x 194 on a 500-pixel page. The entries at x 206 and
// beyond sit in the settings column.
const PaintedText captions[] = {
    { "model:", { 14, 84, 65, 32 }, 15.0f, juce::Justification::centredLeft },
    { "version:", { 14, 134, 65, 32 }, 15.0f, juce::Justification::centredLeft },
    { "DSP:", { 14, 186, 65, 32 }, 15.0f, juce::Justification::centredLeft },
    { "GUI:", { 14, 235, 65, 32 }, 15.0f, juce::Justification::centredLeft },
    { "knob-mode", { 206, 44, 148, 32 }, 15.0f, juce::Justification::centredLeft },
    { "mouse-drag sensitivity", { 206, 88, 148, 32 }, 15.0f, juce::Justification::centredLeft },
    { "high", { 350, 108, 37, 32 }, 14.0f, juce::Justification::centred },
    { "low", { 456, 108, 37, 32 }, 14.0f, juce::Justification::centred },
};

// Y positions of the one-pixel separators that paint draws across the settings column, starting at
// x 203 and 291 pixels long. Their order does not affect the drawing.
constexpr int separatorRows[] = { 295, 244, 197, 137, 89, 422 };

// Item indices that save writes when a selector shows nothing, since getSelectedItemIndex then
// returns -1.
constexpr int defaultKnobMode = 0;
constexpr int defaultRefreshRate = 1;

// Text of the version label: the plugin build's version string when JucePlugin_VersionString is
// defined, otherwise a fixed string.
juce::String versionText()
{
   #ifdef JucePlugin_VersionString
    return JucePlugin_VersionString;
   #else
    return "2.5.2";
   #endif
}

void setUpSelector (juce::ComboBox& box, const char* name, const juce::StringArray& items)
{
    box.setName (name);
    // Item IDs start at 1, so the item at index i has ID i + 1, and getSelectedItemIndex returns
    // -1 when nothing is selected.
    box.addItemList (items, 1);
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    // With nothing selected the box shows empty text rather than a placeholder.
    box.setTextWhenNothingSelected ({});
    box.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
    box.setColour (juce::ComboBox::textColourId, selectorInk);
    box.setColour (juce::ComboBox::arrowColourId, selectorInk);
}

void setUpToggle (juce::ToggleButton& toggle, const char* name, const char* text)
{
    toggle.setName (name);
    toggle.setButtonText (juce::translate (text));
    toggle.setColour (juce::ToggleButton::textColourId, ink);
    // Toggles never take keyboard focus, so key presses do not flip them.
    toggle.setWantsKeyboardFocus (false);
}

void setUpCredit (juce::Label& label, const char* name, const juce::String& text, juce::Rectangle<int> bounds)
{
    label.setName (name);
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, ink);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label.setBounds (bounds);
}
}

// edited is initialised first, from the file, because the widgets take their starting values from
// it at the end of this constructor. processor is used only by save.
GlobalSettingsComponent::GlobalSettingsComponent (Processor& p)
    : edited (readSettingsFile()),
      processor (p)
{
    saveButton.setName ("buttonSetSave");
    saveButton.setButtonText (juce::translate ("save"));
    saveButton.setColour (juce::TextButton::buttonColourId, selectorInk);
    saveButton.setColour (juce::TextButton::buttonOnColourId, selectorInk);
    saveButton.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    saveButton.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    saveButton.setWantsKeyboardFocus (false);
    // The page listens to all of its own widgets, and buttonClicked tells the buttons apart by
    // address.
    saveButton.addListener (this);
    addAndMakeVisible (saveButton);

    sensitivitySlider.setName ("sliderSetKnobSensitivity");
    sensitivitySlider.setSliderStyle (juce::Slider::LinearHorizontal);
    sensitivitySlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Range 0.3 to 1.8 with interval 0, so any value in between is kept as is rather than snapped
    // to a step.
    sensitivitySlider.setRange (0.3, 1.8, 0.0);
    sensitivitySlider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff9e9e9e));
    sensitivitySlider.setColour (juce::Slider::trackColourId, juce::Colour (0xffcdcdcd));
    sensitivitySlider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffc4c4c4));
    sensitivitySlider.addListener (this);
    // Fixed page pixels: resized never moves this or the other widgets placed here, only the save
    // and link buttons.
    sensitivitySlider.setBounds (358, 83, 132, 42);
    addAndMakeVisible (sensitivitySlider);

    setUpSelector (knobModeSelector, "comboboxKnobMode",
                   { juce::translate ("vertical"), juce::translate ("horizontal"), juce::translate ("vert. & hor.") });
    knobModeSelector.setWantsKeyboardFocus (false);
    knobModeSelector.addListener (this);
    knobModeSelector.setBounds (364, 44, 122, 31);
    addAndMakeVisible (knobModeSelector);

    setUpCredit (modelLabel, "Model label", "Oxlomaster", { 67, 79, 120, 42 });
    setUpCredit (versionLabel, "Version label", versionText(), { 67, 129, 120, 42 });
    setUpCredit (dspLabel, "DSP label", "Brimvolde", { 67, 180, 120, 42 });
    setUpCredit (guiLabel, "GUI label", "Brimvolde", { 67, 230, 120, 42 });
    for (auto* label : { &modelLabel, &versionLabel, &dspLabel, &guiLabel })
        addAndMakeVisible (label);

    linkButton.setButtonText (makerWebAddress);
    // Opened here rather than through setURL: copying a URL copies its empty
    // post data through a null pointer inside JUCE, which the undefined-
    // behaviour sanitizer stops at.
    linkButton.onClick = [] { juce::URL (juce::String ("https://") + makerWebAddress).launchInDefaultBrowser(); };
    linkButton.setTooltip (makerWebAddress);
    linkButton.setFont (juce::Font (16.0f, juce::Font::underlined), false, juce::Justification::centredLeft);
    linkButton.setColour (juce::HyperlinkButton::textColourId, ink);
    addAndMakeVisible (linkButton);

    setUpToggle (tooltipsToggle, "toggleButtonTooltips", "enable tooltips");
    tooltipsToggle.addListener (this);
    tooltipsToggle.setBounds (208, 254, 283, 34);
    addAndMakeVisible (tooltipsToggle);

    setUpSelector (refreshRateSelector, "comboboxNeedleRefreshRate",
                   { juce::translate ("lightning"), juce::translate ("fast"), juce::translate ("normal"), juce::translate ("slow") });
    refreshRateSelector.addListener (this);
    refreshRateSelector.setBounds (364, 151, 122, 31);
    addAndMakeVisible (refreshRateSelector);

    setUpToggle (disableParamsToggle, "toggleButtonDisableParams", "disable parameter if hidden on GUI");
    disableParamsToggle.addListener (this);
    disableParamsToggle.setBounds (208, 204, 283, 34);
    addAndMakeVisible (disableParamsToggle);

    setUpToggle (openGLToggle, "toggleButtonUseOpenGL", "use OpenGL GUI rendering (experimental)");
    openGLToggle.addListener (this);
    openGLToggle.setBounds (208, 304, 283, 34);
    addAndMakeVisible (openGLToggle);

    // Set after all children exist. The resulting resized call pins the save and link buttons
    // against the bottom of the pageWidth x pageHeight page.
    setSize (pageWidth, pageHeight);

    // The fields already hold these values; the widgets only show them.
    knobModeSelector.setSelectedItemIndex (edited.knobMode, juce::dontSendNotification);
    sensitivitySlider.setValue (edited.knobSensitivity, juce::dontSendNotification);
    refreshRateSelector.setSelectedItemIndex (edited.needleRefreshRate, juce::dontSendNotification);
    tooltipsToggle.setToggleState (edited.showTooltips, juce::dontSendNotification);
    disableParamsToggle.setToggleState (edited.disableParamsIfHiddenOnGUI, juce::dontSendNotification);
    openGLToggle.setToggleState (edited.useOpenGL, juce::dontSendNotification);
}

GlobalSettingsComponent::~GlobalSettingsComponent() = default;

// Loads a GlobalSettings record from the settings file in the data folder and copies its values
// out. The two list choices come through the record's index accessors, and the other values are
// loaded straight from its fields.
GlobalSettingsFile GlobalSettingsComponent::readSettingsFile()
{
    GlobalSettings record;
    record.load (DataFolder::file (GlobalSettings::fileName));

    GlobalSettingsFile values;
    values.knobMode = record.knobModeIndex();
    values.knobSensitivity = record.knobSensitivity.load();
    values.needleRefreshRate = record.needleRefreshRateIndex();
    values.showTooltips = record.showTooltips.load();
    values.disableParamsIfHiddenOnGUI = record.disableParamsIfHiddenOnGUI.load();
    values.useOpenGL = record.useOpenGL.load();
    return values;
}

//==============================================================================
void GlobalSettingsComponent::comboBoxChanged (juce::ComboBox* box)
{
    // Dispatches by address, so changes from any other box are ignored. With nothing selected
    // edited receives -1, which does no harm because save takes its values from the widgets, not
    // from edited.
    if (box == &knobModeSelector)
        edited.knobMode = box->getSelectedItemIndex();
    else if (box == &refreshRateSelector)
        edited.needleRefreshRate = box->getSelectedItemIndex();
}

void GlobalSettingsComponent::sliderValueChanged (juce::Slider* slider)
{
    // Copies the drag sensitivity; sliders other than this one are ignored.
    if (slider == &sensitivitySlider)
        edited.knobSensitivity = slider->getValue();
}

void GlobalSettingsComponent::buttonClicked (juce::Button* button)
{
    // Each toggle copies its new state into edited, the save button runs save, and any other
    // button is ignored.
    if (button == &tooltipsToggle)
        edited.showTooltips = button->getToggleState();
    else if (button == &disableParamsToggle)
        edited.disableParamsIfHiddenOnGUI = button->getToggleState();
    else if (button == &openGLToggle)
        edited.useOpenGL = button->getToggleState();
    else if (button == &saveButton)
        save();
}

void GlobalSettingsComponent::save()
{
    // From the widgets, as they show the values; a selector showing nothing
    // saves its default rather than -1.
    GlobalSettingsFile values;
    const auto knobMode = knobModeSelector.getSelectedItemIndex();
    const auto refreshRate = refreshRateSelector.getSelectedItemIndex();
    // Example: a knob-mode selector showing nothing returns -1, so defaultKnobMode (0) is written,
    // while a refresh-rate selector on item 2 writes 2.
    values.knobMode = knobMode >= 0 ? knobMode : defaultKnobMode;
    values.knobSensitivity = sensitivitySlider.getValue();
    values.needleRefreshRate = refreshRate >= 0 ? refreshRate : defaultRefreshRate;
    values.disableParamsIfHiddenOnGUI = disableParamsToggle.getToggleState();
    values.showTooltips = tooltipsToggle.getToggleState();
    values.useOpenGL = openGLToggle.getToggleState();

    // Writes to the same data-folder file that readSettingsFile reads. The if-initialiser keeps
    // the result scoped to this check.
    if (const auto written = values.write (DataFolder::file (GlobalSettings::fileName)); written.failed())
    {
        // Shown without a callback. The return below keeps the page open with the widgets as they
        // are, so the user can try saving again.
        messages.show (juce::MessageBoxOptions()
                           .withIconType (juce::MessageBoxIconType::WarningIcon)
                           .withTitle ("Settings Not Saved")
                           .withMessage ("The settings could not be saved: " + written.getErrorMessage() + ".")
                           .withButton ("OK")
                           .withAssociatedComponent (this),
                       nullptr);
        return;
    }

    // Runs only after a successful write, because the processor re-reads the file that was just
    // written.
    processor.loadGlobalSettings();

    // Ends the modal state of the enclosing dialog with result 0; without a parent nothing is
    // closed.
    if (auto* dialog = getParentComponent())
        dialog->exitModalState (0);
}

//==============================================================================
void GlobalSettingsComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The divider scales with the width: on the 500-pixel page it sits at x 194 (0.388 x 500) and
    // is 2 pixels wide (0.004 x 500).
    const auto dividerX = juce::roundToInt (0.388 * w);
    const auto dividerWidth = juce::roundToInt (0.004 * w);

    g.fillAll (juce::Colours::black);

    g.setColour (ink);
    // The vertical divider runs from the bottom of the header down the whole page, and the header
    // bar fills the top 28 pixels in ink.
    g.fillRect (dividerX, 28, dividerWidth, h - 27);
    g.fillRect (0, 0, 600, 28);

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (22.0f, juce::Font::bold));
    // Black titles on the ink bar, centred over the credits column (x 0 to 193) and over the
    // settings column (x 196 to 498).
    g.drawText (juce::translate ("CREDITS"), 0, 0, 193, 28, juce::Justification::centred);
    g.drawText (juce::translate ("GLOBAL SETTINGS"), 196, 0, 302, 28, juce::Justification::centred);

    g.setColour (ink);
    for (const auto& c : captions)
    {
        g.setFont (juce::Font (c.fontHeight));
        g.drawText (juce::translate (c.text), c.area, c.justification);
    }

    // Paints the part of the divider inside the header in dark grey over the ink bar to split the
    // two titles, so it must come after the header fill.
    g.setColour (juce::Colour (0xff2e2e2e));
    g.fillRect (dividerX, 0, dividerWidth, 28);

    g.setColour (ink);
    g.setFont (juce::Font (15.0f));
    // Caption of the refresh-rate selector, drawn level with that selector's bounds at y 151.
    g.drawText (juce::translate ("needle refresh rate"), 207, 150, 148, 32, juce::Justification::centredLeft);

    g.setColour (juce::Colour (0xffd5d5d5));
    g.setFont (juce::Font (26.0f));
    g.drawText (juce::translate ("BRIMVOLDE"), 15, 39, 164, 30, juce::Justification::centred);

    g.setColour (selectorInk);
    for (const auto y : separatorRows)
        g.fillRect (203, y, 291, 1);

    g.setColour (juce::Colour (0xff8a8a8a));
    g.setFont (juce::Font (15.0f));
    // The OpenGL note under its toggle, wrapped into 283 x 80 pixels with at most four lines.
    g.drawFittedText (juce::translate ("requires closing/reopening the GUI. Can improve GUI performance. Make sure that you "
                                       "have the latest OpenGL drivers installed, if you want to use this option."),
                      208, 338, 283, 80, juce::Justification::topLeft, 4);
}

void GlobalSettingsComponent::resized()
{
    // Only these two buttons follow the height. Example: at the page height of 490 the save
    // button's top is at 435 and the link's at 447.
    saveButton.setBounds (299, getHeight() - 55, 97, 39);
    linkButton.setBounds (4, getHeight() - 43, 187, 31);
}
