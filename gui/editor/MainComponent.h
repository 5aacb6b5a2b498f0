#pragma once

#include "gui/editor/AttachedMenu.h"
#include "gui/editor/Background.h"
#include "gui/editor/MainLayout.h"
#include "gui/editor/MetersOnlyControlsComponent.h"
#include "gui/editor/MonitorSectionComponent.h"
#include "gui/editor/Panel.h"
#include "gui/editor/PresetBrowserComponent.h"
#include "gui/editor/SettingsPages.h"
#include "gui/editor/VuTopControlsComponent.h"
#include "gui/meters/CalibrationBarSliderComponentBig.h"
#include "gui/widgets/ArrowButtons.h"
#include "gui/widgets/GlassButton.h"
#include "gui/widgets/Labels.h"
#include "gui/widgets/LookAndFeelSkins.h"
#include "gui/widgets/RadioButton_Int.h"
#include "gui/widgets/RotaryIndicatorComponent.h"
#include "gui/widgets/SuperComboBoxes.h"
#include "gui/widgets/SuperKnobComposed_Param.h"
#include "gui/widgets/TextButtons.h"
#include "gui/widgets/ToggleButtons.h"

#include <array>

class Processor;
struct MeterSnapshot;

/** The window's top layer, above the meters: the painted background (whose
    open meter windows let the meters beneath show), the preset bar, the rows
    over the meter faces, the trims and channel buttons, the selectors, the
    view switches, the meters-only strip, the channel-tools panel and the
    instance label. Clicks fall through wherever it has no control.

    Every child's place comes from MainLayout and what shows from
    MainVisibility; a 100 ms poll follows the processor's skin, view and
    knob settings, and keeps the linked right trim on the left one. */
class MainComponent : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    /** guiScale points at the editor's GUI scale, read at every layout. */
    MainComponent (Processor& processor, const float* guiScale);
    ~MainComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}
    void timerCallback() override;

    /** The skin 0..7 (others are clamped) on every child. */
    void setSkin (int skin);

    /** Shows and hides the children for the current view. */
    void updateVisibility();

    /** The reference bar for the needle meters, the weighting selector for RMS. */
    void updateForMeterType (int meterType);

    /** The global knob behaviour on the four trims. */
    void applyKnobSettings();

    void openGlobalSettings();

    /** "TRIM LEFT" or "TRIM", "MUTE L" or "MUTE", "Ø L" or "Ø" for the view. */
    void updateChannelCaptions();

    /** Fills the RMS compensation menu, the current choice ticked. */
    void buildCompensationMenu();

    /** Acts on the compensation menu's result: 1..5 set RmsOffset 0..4 and
        restart the hold needle, LED and read-outs; anything else does nothing. */
    void handleCompensationResult (int result);

    /** This tick's meter results for the rows over the faces and the panel's
        gain-reduction meter. */
    void showMeters (const MeterSnapshot&);

    //==============================================================================
    // Children, for the window's tests and pictures.
    enum Trim { trimLeft, trimRight, trimMid, trimSide };
    enum Toggle { forceMonoToggle, valuesToggle, holdToggle, channelToolsToggle, labelToggle };
    enum Indicator { fxIndicator, chIndicator, trimIndicator };

    SuperKnobComposed_Param& getTrim (Trim t) noexcept { return *trims[(size_t) t]; }
    ToggleButton_Param& getToggle (Toggle t) noexcept { return *toggles[(size_t) t]; }
    Label_Brimvolde& getIndicator (Indicator i) noexcept { return *indicators[(size_t) i]; }
    RotaryIndicatorComponent& getRotaryIndicator (int i) noexcept { return rotaryIndicators[(size_t) (i == 0 ? 0 : 1)]; }
    GlassButton_Param& getLink() noexcept { return link; }
    GlassButton_Param& getPolarity (int channel) noexcept { return channel == 0 ? polarityL : polarityR; }
    GlassButton_Param& getMute (int channel) noexcept { return channel == 0 ? muteL : muteR; }
    SuperComboBox_Param& getMonitorSelector() noexcept { return monitorSelector; }
    SuperComboBox_Int& getSkinSelector() noexcept { return skinSelector; }
    SuperComboBox_Int& getSizeSelector() noexcept { return sizeSelector; }
    SuperComboBox_Int& getTypeSelector() noexcept { return typeSelector; }
    SuperComboBox_Int& getWeightingSelector() noexcept { return weightingSelector; }
    CalibrationBarSliderComponentBig& getCalibrationBar() noexcept { return calibrationBar; }
    MonitorSectionComponent& getMonitorSection() noexcept { return monitorSection; }
    RadioButton_Int& getDisplaySelector (bool dual) noexcept { return dual ? displayDuo : displaySolo; }
    VuTopControlsComponent& getTopControls (int channel) noexcept { return *topControls[(size_t) (channel == 0 ? 0 : 1)]; }
    TextButton_TwoStates_Brimvolde& getHideAllButton() noexcept { return hideAllButton; }
    MetersOnlyControlsComponent& getMetersOnlyControls() noexcept { return metersOnlyControls; }
    PresetBrowserComponent& getPresetBrowser() noexcept { return presetBrowser; }
    juce::TextButton& getCompensationButton() noexcept { return compensationButton; }
    const juce::PopupMenu& getCompensationMenu() const noexcept { return compensationMenu; }
    Panel& getPanel() noexcept { return panel; }
    Label_Instance& getInstanceLabel() noexcept { return instanceLabel; }
    TextButton_Brimvolde& getSettingsButton() noexcept { return settingsButton; }
    ArrowButton_Param& getDualViewSwitch() noexcept { return dualViewSwitch; }
    ArrowButton_Param& getMetersOnlySwitch() noexcept { return metersOnlySwitch; }
    ArrowButton_Param& getPanelSwitch() noexcept { return panelSwitch; }
    SettingsPages& getSettingsPages() noexcept { return settingsPages; }

private:
    bool settingOn (int id) const noexcept;
    void applyLayout (const MainLayout&);
    void updateRotaryIndicators();
    void followLink();

    Processor& processor;
    Background background;
    TextButton_Brimvolde settingsButton;
    CalibrationBarSliderComponentBig calibrationBar;
    Label_Instance instanceLabel;
    std::array<std::unique_ptr<Label_Brimvolde>, 3> indicators;
    juce::DropShadowEffect indicatorShadow;
    ArrowButton_Param dualViewSwitch, metersOnlySwitch, panelSwitch;
    std::array<std::unique_ptr<ToggleButton_Param>, 5> toggles;
    std::array<std::unique_ptr<SuperKnobComposed_Param>, 4> trims;
    std::array<RotaryIndicatorComponent, 2> rotaryIndicators;
    GlassButton_Param link, polarityL, polarityR, muteL, muteR;
    SuperComboBox_Param monitorSelector;
    SuperComboBox_Int skinSelector, sizeSelector, typeSelector, weightingSelector;
    MonitorSectionComponent monitorSection;
    RadioButton_Int displaySolo, displayDuo;
    std::array<std::unique_ptr<VuTopControlsComponent>, 2> topControls;
    TextButton_TwoStates_Brimvolde hideAllButton;
    MetersOnlyControlsComponent metersOnlyControls;
    PresetBrowserComponent presetBrowser;
    juce::TextButton compensationButton;
    juce::PopupMenu compensationMenu;
    AttachedMenu openMenu { *this };
    Panel panel;
    LookAndFeelSkin0 skinLook0;
    LookAndFeelSkin1 skinLook1;
    LookAndFeelSkin2 skinLook2;
    LookAndFeelSkin3 skinLook3;
    LookAndFeelSkin4 skinLook4;
    LookAndFeelSkin5 skinLook5;
    LookAndFeelSkin6 skinLook6;
    LookAndFeelSkin7 skinLook7;
    SettingsPages settingsPages;

    int cachedKnobMode = -1;
    float cachedKnobSensitivity = -1.0f;
    bool cachedMonoInput = false, cachedDual = false, cachedMetersOnly = false, cachedPanel = false,
         cachedChannelTools = false, cachedInstanceLabel = false, cachedForceMono = false, cachedHideAll = false;
    int cachedSkin = -1;
    juce::Colour indicatorColour { 0x00000000 };
    std::array<juce::Colour, 8> skinBackgroundColours;
    const float* guiScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
