#pragma once

#include "gui/editor/WindowMessageBox.h"
#include "processor/GlobalSettingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Processor;

/** The global settings page: the per-user choices that apply to every
    instance (knob mode and drag sensitivity, needle refresh rate, tooltips,
    disabling hidden sections, OpenGL drawing), and a credits block. A fixed
    500 x 490 pixels drawn with the default look.

    It works on settings.xml, not on the shared record: it reads the file
    when it opens, and "save" writes the file and makes the processor reload
    it, so every open instance of the process takes the new values. Closing
    it any other way discards the edits.

    A knob mode or refresh rate outside the lists (a hand-edited file) opens
    limited to the lists, as the instances use it, so saving never writes an
    index that selects nothing. Message thread only; the page must not
    outlive its processor (SettingsPages closes it with the window). */
class GlobalSettingsComponent : public juce::Component,
                                public juce::Button::Listener,
                                public juce::Slider::Listener,
                                public juce::ComboBox::Listener
{
public:
    explicit GlobalSettingsComponent (Processor&);
    ~GlobalSettingsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    /** Writes settings.xml from the widgets, reloads the global settings and
        closes the dialog. A failed write is told with its reason, and the
        page stays open with the edits. */
    void save();

    /** The page's failure messages. */
    WindowMessageBox& getMessageBox() noexcept { return messages; }

    /** The values as the widgets show them. */
    const GlobalSettingsFile& editedValues() const noexcept { return edited; }

    static constexpr int pageWidth = 500;
    static constexpr int pageHeight = 490;

    /** The maker's web address the link button shows and opens. */
    static constexpr const char* makerWebAddress = "www.brimvolde.example";

private:
    /** The settings file's values, read by the same rules as the instances'
        record. */
    static GlobalSettingsFile readSettingsFile();

    GlobalSettingsFile edited;   // kept equal to the widgets by their callbacks
    Processor& processor;

    juce::TextButton saveButton;
    juce::Slider sensitivitySlider;
    juce::ComboBox knobModeSelector;
    juce::Label modelLabel, versionLabel, dspLabel, guiLabel;
    juce::HyperlinkButton linkButton;
    juce::ToggleButton tooltipsToggle;
    juce::ComboBox refreshRateSelector;
    juce::ToggleButton disableParamsToggle;
    juce::ToggleButton openGLToggle;
    WindowMessageBox messages { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSettingsComponent)
};
