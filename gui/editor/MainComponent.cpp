/*
 * Builds the editor's main view and keeps it in step with the processor. It owns the background,
 * meter top rows, selectors, toggles, trims, channel tools, panel and settings pages. The
 * constructor binds each control to its parameter or setting, adds the children, applies the
 * stored skin and knob settings, and starts a 100 ms timer. resized reads the view flags,
 * refreshes captions and visibility, and applies the bounds that MainLayout computes. The timer
 * polls the processor and calls setSkin or resized whenever a value differs from the cached one,
 * and button clicks write settings back to the processor.
 */
#include "gui/editor/MainComponent.h"

#include "gui/editor/DisplayState.h"
#include "gui/editor/EditorTables.h"
#include "gui/widgets/Resources.h"
#include "gui/widgets/SkinColours.h"
#include "processor/Processor.h"

namespace
{
    /** Per skin: the rotary indicators' ring and the indicator labels' colour. */
    struct SkinAccent
    {
        // ring colours the rotary indicators and indicator colours the FX, CH and Trim labels;
        // both are ARGB values.
        juce::uint32 ring, indicator;
    };

    // One entry per skin, indexed in setSkin by the clamped skin number.
    constexpr SkinAccent skinAccents[Skin::count] = {
        { 0xff287100, 0xff056b05 }, { 0xff31ff00, 0xff24ca24 }, { 0xff31ff00, 0xff2ec82e }, { 0xff31ff00, 0xff2ed32e },
        { 0xff31ff00, 0xff2ed32e }, { 0xff226000, 0xff056b05 }, { 0xff31ff00, 0xff3cff3c }, { 0xff31ff00, 0xff2bee2b },
    };

    // Menu item n stands for RmsOffset value n - 1, so "no compensation" is offset 0 and "K-20" is
    // offset 4.
    const char* const compensationItems[] = { "no compensation", "+3dB (AES-17)", "K-12", "K-14", "K-20" };

    struct TrimDescription
    {
        FloatParam::Index slot;
        const char* caption;
        const char* tooltip;
    };

    // The constructor builds trims[i] from entry i, so this order must match the trimLeft,
    // trimRight, trimMid and trimSide slots that the layout and visibility code use.
    constexpr TrimDescription trimDescriptions[] = {
        { FloatParam::TrimL, "TRIM LEFT", "Gain in dB" },
        { FloatParam::TrimR, "TRIM RIGHT", "Right Gain in dB" },
        { FloatParam::TrimMid, "TRIM MID", "Mid Gain in dB" },
        { FloatParam::TrimSide, "TRIM SIDE", "Side Gain in dB" },
    };

    struct ToggleDescription
    {
        const char* text;
        Setting::Id setting;
        const char* tooltip;
    };

    // Indexed like toggles: the constructor builds toggles[i] from entry i, and applyLayout places
    // it at L.toggles[i].
    constexpr ToggleDescription toggleDescriptions[] = {
        { "FORCE MONO", Setting::ForceMono, "Force mono operation. Useful for hosts that don't distinguish stereo and mono channels" },
        { "VALUES", Setting::ShowMeterValues,
          "enables readouts for the current max. needle value (VU or PPM) in the lower left corner and current max. "
          "peak value (dBFS) in the lower right corner of the meter." },
        { "HOLD", Setting::ShowHoldNeedle, "enables a secondary orange hold needle" },
        { "CH TOOLS", Setting::ShowChannelTools,
          "show controls for monitor (on stereo channels only), mute and polarity reverse" },
        { "LABEL", Setting::ShowInstanceLabel, "show an editable instance label at the bottom of the plugin GUI" },
    };

    const juce::String polaritySign = juce::String::fromUTF8 ("\xc3\x98");   // the slashed O

    // Reads the five calibration settings once, when the calibration bar is constructed.
    CalibrationBarSliderComponent::Settings calibrationSettings (Processor& p)
    {
        return { p.settings[Setting::CalVU].get(), p.settings[Setting::CalDIN].get(), p.settings[Setting::CalBBC].get(),
                 p.settings[Setting::CalEBU].get(), p.settings[Setting::CalNordic].get() };
    }

    // Index i gets item ID i + 1, and translate decides whether each caption goes through
    // juce::translate.
    void fill (juce::ComboBox& box, const juce::StringArray& items, bool translate)
    {
        for (int i = 0; i < items.size(); ++i)
            box.addItem (translate ? juce::translate (items[i]) : items[i], i + 1);
    }

    // Gives black when the look does not specify the colour for this ID.
    juce::Colour colourOf (juce::LookAndFeel& look, int id)
    {
        return look.isColourSpecified (id) ? look.findColour (id) : juce::Colours::black;
    }
}

// Members are initialised in declaration order. The instance label reads and writes the
// processor's label through two lambdas that capture p by reference.
MainComponent::MainComponent (Processor& p, const float* scale)
    : processor (p),
      background (p, scale),
      calibrationBar (DisplayFields::reader (p, DisplayFields::meterType), calibrationSettings (p)),
      instanceLabel (Binding::toText ([&p] { return p.getInstanceLabel(); },
                                      [&p] (const juce::String& text) { p.setInstanceLabel (text); })),
      dualViewSwitch (0.0f, *p.settings[Setting::ShowDualMeters], true),
      metersOnlySwitch (0.75f, *p.settings[Setting::ShowMetersOnly], true),
      panelSwitch (0.25f, *p.settings[Setting::ShowPanel], true),
      link (*p.boolParams[BoolParam::Link]),
      polarityL (*p.boolParams[BoolParam::PolarityL]),
      polarityR (*p.boolParams[BoolParam::PolarityR]),
      muteL (*p.boolParams[BoolParam::MuteL]),
      muteR (*p.boolParams[BoolParam::MuteR]),
      monitorSelector (*p.choiceParams[ChoiceParam::Monitor], false, false),
      skinSelector (DisplayFields::bound (p, DisplayFields::skin), true),
      sizeSelector (DisplayFields::bound (p, DisplayFields::guiSize), true),
      typeSelector (DisplayFields::bound (p, DisplayFields::meterType), false),
      weightingSelector (DisplayFields::bound (p, DisplayFields::weighting), false),
      monitorSection (*p.choiceParams[ChoiceParam::Monitor], p.inPlaceButtonState),
      displaySolo (p.displaySolo, 3, "DISPLAY", { "M", "LR", "MS" }),
      displayDuo (p.displayDuo, 2, "DISPLAY", { "LR", "MS" }),
      metersOnlyControls (p),
      presetBrowser (p),
      panel (p, scale),
      settingsPages (p),
      guiScale (scale)
{
    // The main component takes no clicks itself, while its children still do.
    setInterceptsMouseClicks (false, true);

    background.setInterceptsMouseClicks (false, false);
    // Cached as an image, so it is redrawn only when repainted, as applyLayout and setSkin do.
    background.setBufferedToImage (true);
    addAndMakeVisible (background);

    settingsButton.setClickingTogglesState (false);
    settingsButton.setTooltip ("click to enter the global settings menu");
    settingsButton.addListener (this);
    addAndMakeVisible (settingsButton);

    addAndMakeVisible (calibrationBar);

    instanceLabel.setFont (juce::Font (labelTypeface()));
    // Added hidden, like the other addChildComponent children; updateVisibility shows it when the
    // view calls for it.
    addChildComponent (instanceLabel);

    const char* indicatorTexts[] = { "FX", "CH", "Trim" };
    const char* indicatorTips[] = {
        "indicates, that the filters, dyn eq and/or monomaker is in use",
        "indicates, that at least one of the channel tools (monitor, mute, polarity reverse) is in use",
        "indicates, that one of the trim controls is used",
    };
    // The labels follow the FX, CH, Trim order of the two arrays above. All of them share
    // indicatorShadow as their effect, which the destructor detaches again.
    for (size_t i = 0; i < indicators.size(); ++i)
    {
        auto& label = indicators[i];
        label = std::make_unique<Label_Brimvolde> (indicatorTexts[i]);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, juce::Colour (0xff008000));
        label->setTooltip (indicatorTips[i]);
        label->setComponentEffect (&indicatorShadow);
        addChildComponent (*label);
    }

    dualViewSwitch.setTooltip ("switch between dual and single meter view");
    metersOnlySwitch.setTooltip ("switch between meters only view and regular Oxlo view");
    panelSwitch.setTooltip ("show/hide the panel with filters, dynamic EQ and mono maker");
    for (auto* s : { &dualViewSwitch, &metersOnlySwitch, &panelSwitch })
        addAndMakeVisible (*s);

    for (size_t i = 0; i < toggles.size(); ++i)
    {
        const auto& d = toggleDescriptions[i];
        // Each toggle binds to the setting its description names; settings is indexed by the
        // Setting::Id cast to size_t.
        toggles[i] = std::make_unique<ToggleButton_Param> (d.text, *p.settings[(size_t) d.setting], true);
        toggles[i]->setTooltip (d.tooltip);
        addAndMakeVisible (*toggles[i]);
    }

    for (size_t i = 0; i < trims.size(); ++i)
    {
        const auto& d = trimDescriptions[i];
        // Each knob takes its float parameter and that parameter's reset value from the same slot.
        trims[i] = std::make_unique<SuperKnobComposed_Param> (*p.floatParams[(size_t) d.slot], p.knobResetValues[(size_t) d.slot]);
        trims[i]->setCaption (d.caption);
        trims[i]->getKnob().setTooltip (d.tooltip);
        addChildComponent (*trims[i]);
    }

    for (auto& ring : rotaryIndicators)
    {
        // The rings only display; clicks pass through them.
        ring.setInterceptsMouseClicks (false, false);
        addChildComponent (ring);
    }

    link.setTextLines ("LINK", {});
    link.setTooltip ("link left and right volume control, only works if DISPLAY mode is set to STEREO");
    polarityL.setTextLines (polaritySign + " L", {});
    polarityL.setTooltip ("polarity reverse for the left channel");
    polarityR.setTextLines (polaritySign + " R", {});
    polarityR.setTooltip ("polarity reverse for the right channel");
    muteL.setTextLines ("MUTE L", {});
    muteL.setTooltip ("mutes the left channel");
    muteR.setTextLines ("MUTE R", {});
    muteR.setTooltip ("mutes the right channel");
    for (auto* b : { &link, &polarityL, &polarityR, &muteL, &muteR })
        addChildComponent (*b);

    // Monitor captions are left untranslated. Each choice index maps to item ID index + 1, and the
    // sync selects the bound value's item once the list is filled.
    fill (monitorSelector.getComboBox(), { "L-R", "R-L", "L", "R", "L (c)", "R (c)", "Mid", "Side", "Side (c)" }, false);
    monitorSelector.getComboBox().syncFromBound();
    monitorSelector.setCaption ("MONITOR");
    monitorSelector.getComboBox().setTooltip (
        "monitor either stereo signal (LR), reverse stereo (RL), left channel only (L), right channel only (R), left channel "
        "only - centered(L (c)), right channel only - centered (R (c)), mid(mono-sum) (M), side(difference) (S) or "
        "side(difference) - centered (S (c)) signal");

    fill (skinSelector.getComboBox(), Skin::names(), false);
    skinSelector.setCaption ("SKIN:");
    skinSelector.getComboBox().setTooltip ("left click to select the skin for the GUI from the dropdown menu, use "
                                           "right-click to switch through the different options");
    fill (sizeSelector.getComboBox(), EditorTables::guiSizeLabels(), false);
    sizeSelector.setCaption ("SIZE:");
    sizeSelector.getComboBox().setTooltip (
        "left click to select the size of the plugin window from the drop down list. Alternatively you can right click to "
        "cycle through the available sizes. Right click while holding down the Alt-key cycles through modes in the "
        "opposite direction.");
    fill (typeSelector.getComboBox(), EditorTables::meterTypeNames(), true);
    typeSelector.setCaption ("TYPE");
    typeSelector.getComboBox().setTooltip ("left click to select meter type from the dropdown menu, use right-click to "
                                           "switch through the different options");
    fill (weightingSelector.getComboBox(), { "Z (flat)", "A", "B", "C", "D", "K" }, false);
    weightingSelector.setCaption ("WEIGHT");
    weightingSelector.getComboBox().setTooltip ("select the frequency weighting curve for the RMS meter type");
    // Syncing after the lists are filled lets each box select the item of its bound value.
    for (auto* s : { &skinSelector, &sizeSelector, &typeSelector, &weightingSelector })
    {
        s->getComboBox().syncFromBound();
        addChildComponent (*s);
    }
    addChildComponent (monitorSelector);

    monitorSection.setTooltip ("monitor either stereo signal (LR), reverse stereo (RL), left channel only (L), right "
                               "channel only (R), mid(mono-sum) (M) or side(difference) signal (S)");
    addChildComponent (monitorSection);

    // Sets the same tooltip on every button of a radio row.
    const auto setRowTooltip = [] (RadioButton_Int& row, const juce::String& tip)
    {
        for (int i = 0; i < row.getNumButtons(); ++i)
            row.getButton (i).setTooltip (tip);
    };
    setRowTooltip (displaySolo, "selects, if the needles represent the stereo-sum (mono), stereo (left/right) or mid-side");
    setRowTooltip (displayDuo, "selects, if the needles represent stereo (left/right) or mid-side");
    addChildComponent (displaySolo);
    addChildComponent (displayDuo);

    // One row per meter. Each row's request to open the meter settings goes to settingsPages.
    for (int channel = 0; channel < 2; ++channel)
    {
        auto& row = topControls[(size_t) channel];
        row = std::make_unique<VuTopControlsComponent> (p, channel);
        row->onOpenMeterSettings = [this] { settingsPages.openMeterSettings(); };
        // The first row always shows; the second only with two meters.
        addAndMakeVisible (*row);
    }

    hideAllButton.setStateTexts ("-", "+");
    hideAllButton.setClickingTogglesState (true);
    hideAllButton.setTooltip ("show/hide all labels/comboboxes from the meter frame");
    // Starts from the stored HideAll setting without notification, so buttonClicked does not write
    // the value straight back.
    hideAllButton.setToggleState (settingOn (Setting::HideAll), juce::dontSendNotification);
    hideAllButton.addListener (this);
    addChildComponent (hideAllButton);

    addChildComponent (metersOnlyControls);
    addChildComponent (presetBrowser);

    compensationButton.setTooltip ("click to set the RMS meter compensation to either 'no compensation', '+3dB (AES-17)', "
                                   "'K-12', 'K-14' or 'K-20'");
    compensationButton.setWantsKeyboardFocus (false);   // as the preset button: no key opens its menu
    compensationButton.addListener (this);
    addChildComponent (compensationButton);

    addChildComponent (panel);

    // The eight skin looks in skin order, built the same way again in resized and setSkin. The
    // loop below relies on skinBackgroundColours having no more entries than this array.
    juce::LookAndFeel* looks[] = { &skinLook0, &skinLook1, &skinLook2, &skinLook3,
                                   &skinLook4, &skinLook5, &skinLook6, &skinLook7 };
    for (size_t i = 0; i < skinBackgroundColours.size(); ++i)
        skinBackgroundColours[i] = colourOf (*looks[i], juce::ComboBox::backgroundColourId);

    // cachedSkin is set before setSkin so the first timer tick sees no change. updateForMeterType
    // runs first so the calibration bar and weighting selector start in the right state.
    cachedSkin = DisplayFields::read (processor, DisplayFields::skin);
    updateForMeterType (DisplayFields::read (processor, DisplayFields::meterType));
    setSkin (cachedSkin);
    applyKnobSettings();
    panel.applyKnobSettings();
    // From now on the processor is polled every 100 ms.
    startTimer (100);
}

MainComponent::~MainComponent()
{
    // The timer stops first so that no tick runs during teardown. Effects, looks and listeners are
    // then detached before the members are destroyed.
    stopTimer();
    // Closes any settings page that is still open together with the editor.
    settingsPages.closeAll();
    for (auto& label : indicators)
        label->setComponentEffect (nullptr);
    compensationMenu.setLookAndFeel (nullptr);
    settingsButton.removeListener (this);
    hideAllButton.removeListener (this);
    compensationButton.removeListener (this);
    setLookAndFeel (nullptr);
}

// A setting counts as on when its real value is above 0.5, so 1 is on and 0 is off.
bool MainComponent::settingOn (int id) const noexcept
{
    return processor.settings[(size_t) id]->getRealValue() > 0.5f;
}

//==============================================================================
void MainComponent::resized()
{
    // Menu fonts scale with the GUI: at scale 1.5 every skin look gets menus 45 pixels high (30 x
    // 1.5).
    const float s = *guiScale;
    juce::LookAndFeel* looks[] = { &skinLook0, &skinLook1, &skinLook2, &skinLook3,
                                   &skinLook4, &skinLook5, &skinLook6, &skinLook7 };
    for (auto* look : looks)
        static_cast<LookAndFeelBrimvolde*> (look)->setMenuFontHeight (30.0f * s);

    updateChannelCaptions();
    // The shadow uses the current indicator colour at half alpha (0x80) and a radius of 5 px times
    // the scale, for example 7 at scale 1.5 once 7.5 is truncated.
    indicatorShadow.setShadowProperties (juce::DropShadow (indicatorColour.withAlpha ((juce::uint8) 0x80), (int) (5.0f * s), {}));

    // Caching these flags lets timerCallback compare against them later to decide whether a new
    // layout is needed.
    const auto view = MainViewFlags::read (processor);
    cachedMonoInput = view.monoInput;
    cachedForceMono = view.forceMono;
    cachedDual = view.dual();
    cachedMetersOnly = view.metersOnly;
    cachedPanel = view.panel;
    cachedChannelTools = view.channelTools;
    cachedInstanceLabel = view.instanceLabel;
    cachedHideAll = view.hideAll;
    updateVisibility();

    // The skin and size selectors show their captions (and their wide form) only in the dual view.
    skinSelector.showCaption = sizeSelector.showCaption = view.dualSetting;
    // The skin selector's size depends on whether it shows its caption, so the caption flag must
    // be set before the layout is computed.
    const auto skinSize = MainLayout::selectorSize (true, skinSelector.showCaption, s);
    applyLayout (MainLayout::compute (view, getWidth(), getHeight(), s, skinSize));
}

void MainComponent::applyLayout (const MainLayout& L)
{
    // A child a view does not place keeps its last bounds; it is hidden there.
    const auto place = [] (juce::Component& c, const juce::Rectangle<int>& r)
    {
        // An empty rectangle means this view does not place the child, so its old bounds are kept.
        if (! r.isEmpty())
            c.setBounds (r);
    };

    // The label is placed only while its setting is on.
    if (settingOn (Setting::ShowInstanceLabel))
        instanceLabel.setBounds (L.instanceLabel);
    compensationButton.setBounds (L.compensationButton);
    for (size_t i = 0; i < toggles.size(); ++i)
        toggles[i]->setBounds (L.toggles[i]);
    background.setBounds (L.background);
    // Forces the buffered background to redraw at its new bounds.
    background.repaint();
    topControls[0]->setBounds (L.topControls[0]);
    topControls[1]->setBounds (L.topControls[1]);
    hideAllButton.setBounds (L.hideAllButton);
    dualViewSwitch.setBounds (L.dualViewSwitch);
    panelSwitch.setBounds (L.panelSwitch);
    metersOnlySwitch.setBounds (L.metersOnlySwitch);
    place (panel, L.panel);
    typeSelector.setBounds (L.typeSelector);
    weightingSelector.setBounds (L.weightingSelector);
    calibrationBar.setBounds (L.calibrationBar);
    // Called explicitly so the rows lay out their contents again even when their bounds did not
    // change, because setBounds alone calls resized only on a change of size.
    topControls[0]->resized();
    topControls[1]->resized();

    settingsButton.setBounds (L.settingsButton);
    presetBrowser.setBounds (L.presetBrowser);
    // The browser lays itself out again even when its bounds did not change.
    presetBrowser.resized();
    indicators[fxIndicator]->setBounds (L.indicatorFx);
    indicators[chIndicator]->setBounds (L.indicatorCh);
    indicators[trimIndicator]->setBounds (L.indicatorTrim);
    place (metersOnlyControls, L.metersOnlyControls);
    place (skinSelector, L.skinSelector);
    place (sizeSelector, L.sizeSelector);
    // The selectors lay out again even at unchanged bounds, since their caption flag may have just
    // changed.
    skinSelector.resized();
    sizeSelector.resized();
    place (displayDuo, L.dualDisplaySelector);
    place (displaySolo, L.singleDisplaySelector);
    place (rotaryIndicators[0], L.rotaryIndicators[0]);
    place (rotaryIndicators[1], L.rotaryIndicators[1]);
    place (*trims[trimLeft], L.trimLeft);
    place (*trims[trimRight], L.trimRight);
    place (*trims[trimMid], L.trimMid);
    place (*trims[trimSide], L.trimSide);
    place (monitorSection, L.monitorSection);
    place (monitorSelector, L.monitorSelector);
    place (link, L.link);
    place (polarityL, L.polarityLeft);
    place (muteL, L.muteLeft);
    place (polarityR, L.polarityRight);
    place (muteR, L.muteRight);
}

void MainComponent::updateChannelCaptions()
{
    const auto view = MainViewFlags::read (processor);
    const bool mono = view.monoMode();
    // The left-channel controls serve both channels in mono mode or when the dual setting is off,
    // so their captions drop the channel. Example: dual stereo shows "TRIM LEFT" and "MUTE L",
    // while mono shows "TRIM", "MUTE" and the bare sign.
    const bool dual = view.dualSetting && ! mono;

    trims[trimLeft]->setCaption (dual ? "TRIM LEFT" : "TRIM");
    muteL.setTextLines (dual ? "MUTE L" : "MUTE", {});
    polarityL.setTextLines (mono ? polaritySign : polaritySign + " L", {});
    muteL.repaint();
    polarityL.repaint();
}

void MainComponent::updateVisibility()
{
    const auto view = MainViewFlags::read (processor);
    // MainVisibility::of turns the view flags into one visibility flag per control, and this
    // method only applies them.
    const auto v = MainVisibility::of (view);

    presetBrowser.setVisible (v.presetBrowser);
    presetBrowser.getCaption().setVisible (v.presetCaptionAndArrows);
    presetBrowser.getNextButton().setVisible (v.presetCaptionAndArrows);
    presetBrowser.getPreviousButton().setVisible (v.presetCaptionAndArrows);
    // Lays the browser out again because its caption and arrows may have just appeared or gone.
    presetBrowser.resized();

    topControls[1]->setVisible (v.topControls1);
    hideAllButton.setVisible (v.hideAllButton);
    panel.setVisible (v.panel);
    settingsButton.setVisible (v.settingsAndToggles);
    for (auto& t : toggles)
        t->setVisible (v.settingsAndToggles);
    metersOnlySwitch.setVisible (v.settingsAndToggles);
    // The panel switch also hides in the meters-only view, even when the other toggles show.
    panelSwitch.setVisible (v.settingsAndToggles && ! view.metersOnly);
    instanceLabel.setVisible (v.instanceLabel);
    dualViewSwitch.setVisible (v.dualViewSwitch);
    typeSelector.setVisible (v.typeSkinSizeSelectors);
    skinSelector.setVisible (v.typeSkinSizeSelectors);
    sizeSelector.setVisible (v.typeSkinSizeSelectors);
    metersOnlyControls.setVisible (v.metersOnlyControls);
    monitorSelector.setVisible (v.monitorSelector);
    displayDuo.setVisible (v.dualDisplaySelector);
    displaySolo.setVisible (v.singleDisplaySelector);
    trims[trimLeft]->setVisible (v.trimLeft);
    trims[trimRight]->setVisible (v.trimRight);
    trims[trimMid]->setVisible (v.trimMid);
    trims[trimSide]->setVisible (v.trimSide);
    link.setVisible (v.link);
    polarityL.setVisible (v.polarityLeftAndMuteLeft);
    muteL.setVisible (v.polarityLeftAndMuteLeft);
    polarityR.setVisible (v.polarityRight);
    muteR.setVisible (v.muteRight);
    monitorSection.setVisible (v.monitorSection);

    // IndicatorState decides which of the FX, CH and Trim labels are lit.
    const auto lit = IndicatorState::of (view, processor);
    indicators[fxIndicator]->setVisible (lit.fx);
    indicators[chIndicator]->setVisible (lit.ch);
    indicators[trimIndicator]->setVisible (lit.trim);

    // Runs last so the calibration bar and the weighting selector follow the meter type and the
    // meters-only setting.
    updateForMeterType (DisplayFields::read (processor, DisplayFields::meterType));
}

void MainComponent::updateForMeterType (int meterType)
{
    const bool metersOnly = settingOn (Setting::ShowMetersOnly);
    // The calibration bar shows for meter types numbered below rms and the weighting selector only
    // for rms; both hide in the meters-only view.
    calibrationBar.setVisible (! metersOnly && meterType < MeterType::rms);
    weightingSelector.setVisible (! metersOnly && meterType == MeterType::rms);
}

//==============================================================================
void MainComponent::setSkin (int requested)
{
    // Out-of-range skin numbers are clamped before they index skinAccents and the looks.
    const int skin = Skin::clamp (requested);

    background.repaint();
    displaySolo.setSkin (skin);
    displayDuo.setSkin (skin);
    monitorSection.setSkin (skin);
    panel.setSkin (skin);

    indicatorColour = juce::Colour (skinAccents[skin].indicator);
    for (auto& ring : rotaryIndicators)
    {
        ring.colour = juce::Colour (skinAccents[skin].ring);
        ring.repaint();
    }
    for (auto& label : indicators)
        label->setColour (juce::Label::textColourId, indicatorColour);

    juce::LookAndFeel* looks[] = { &skinLook0, &skinLook1, &skinLook2, &skinLook3,
                                   &skinLook4, &skinLook5, &skinLook6, &skinLook7 };
    // Set on this component and on the compensation menu; children without a look of their own
    // take this one.
    setLookAndFeel (looks[skin]);
    compensationMenu.setLookAndFeel (looks[skin]);

    for (auto* b : { &link, &polarityL, &polarityR, &muteL, &muteR })
        b->applySkin (skin);

    presetBrowser.applyMenuColours();
    for (auto& row : topControls)
        row->setSkin (skin);

    // Reads the look set just above, so this call must come after setLookAndFeel.
    metersOnlyControls.applySkinColours (getLookAndFeel());

    for (auto& trim : trims)
        trim->applySkin (skin);

    // The instance label's background becomes the skin's combo-box background, the same colour
    // that skinBackgroundColours caches for timerCallback to check against.
    const auto a = colourOf (*looks[skin], juce::ComboBox::backgroundColourId);
    instanceLabel.setColour (juce::Label::backgroundColourId, a);
    instanceLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
    instanceLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);

    updateVisibility();
    repaint();
}

void MainComponent::applyKnobSettings()
{
    // Caches the knob mode and sensitivity so that timerCallback can notice when either one
    // changes.
    cachedKnobMode = processor.globalSettings->knobMode.load (std::memory_order_relaxed);
    cachedKnobSensitivity = processor.globalSettings->knobSensitivity.load (std::memory_order_relaxed);
    for (auto& trim : trims)
        trim->applyKnobSettings (cachedKnobMode, cachedKnobSensitivity);
}

void MainComponent::showMeters (const MeterSnapshot& meters)
{
    // Hands the meter snapshot to both top rows and the dynamic-EQ gain to the panel.
    for (auto& row : topControls)
        row->showMeters (meters);
    panel.setDynEqGain (meters.dynEqGain);
}

//==============================================================================
void MainComponent::timerCallback()
{
    // 1. Skin, also when something else re-coloured the label behind our back.
    const int skin = DisplayFields::read (processor, DisplayFields::skin);
    if (skin != cachedSkin
        || instanceLabel.findColour (juce::Label::backgroundColourId) != skinBackgroundColours[(size_t) skin])
    {
        cachedSkin = skin;
        setSkin (skin);
        updateVisibility();
    }

    // 2. The indicator labels belong to the meters-only view alone.
    if (! settingOn (Setting::ShowMetersOnly))
        for (auto& label : indicators)
            if (label->isVisible())
                label->setVisible (false);

    // 3. Knob behaviour.
    const int knobMode = processor.globalSettings->knobMode.load (std::memory_order_relaxed);
    const float sensitivity = processor.globalSettings->knobSensitivity.load (std::memory_order_relaxed);
    // Any change to either global value reapplies the knob settings to the trims and to the panel.
    if (knobMode != cachedKnobMode || sensitivity != cachedKnobSensitivity)
    {
        applyKnobSettings();
        panel.applyKnobSettings();
    }

    // 4. and 5. What needs a new layout.
    const auto view = MainViewFlags::read (processor);
    bool relayout = false;
    // HideAll can change without this button being clicked. When the stored setting and the button
    // disagree, the button is updated silently and a relayout follows.
    if (view.hideAll != hideAllButton.getToggleState())
    {
        hideAllButton.setToggleState (view.hideAll, juce::dontSendNotification);
        cachedHideAll = view.hideAll;
        relayout = true;
    }
    // Lays the view out again when any flag cached by resized has changed; hideAll was already
    // handled above.
    relayout = relayout || view.panel != cachedPanel || view.channelTools != cachedChannelTools
               || view.monoInput != cachedMonoInput || view.forceMono != cachedForceMono
               || view.dual() != cachedDual;
    if (relayout)
        resized();

    updateRotaryIndicators();
    // The compensation button shows only for the rms meter type.
    compensationButton.setVisible (DisplayFields::read (processor, DisplayFields::meterType) == MeterType::rms);
    followLink();
    // Runs on every tick, so visibility follows the processor's state within one 100 ms tick.
    updateVisibility();
}

void MainComponent::updateRotaryIndicators()
{
    const auto view = MainViewFlags::read (processor);
    // Outside the dual view both rings hide.
    if (! view.dual())
    {
        for (auto& ring : rotaryIndicators)
            ring.setVisible (false);
        return;
    }

    // Each ring marks the hidden trim at the place of the knob shown there.
    const bool leftRight = DisplayFields::read (processor, DisplayFields::displayDuo) == 0;
    // Example: in left/right display (displayDuo 0) ring 0 follows TrimMid and ring 1 follows
    // TrimSide; in mid/side they follow TrimL and TrimR.
    const FloatParam::Index shownBy[2] = { leftRight ? FloatParam::TrimMid : FloatParam::TrimL,
                                           leftRight ? FloatParam::TrimSide : FloatParam::TrimR };
    for (int i = 0; i < 2; ++i)
    {
        auto& parameter = *processor.floatParams[(size_t) shownBy[i]];
        auto& ring = rotaryIndicators[(size_t) i];
        const float value = parameter.get();
        // A trim at exactly 0 shows no ring.
        ring.setVisible (value != 0.0f);
        // The value is snapped to a legal value and then mapped into 0 to 1 for the ring's
        // position.
        ring.value = parameter.range.convertTo0to1 (parameter.range.snapToLegalValue (value));
        ring.repaint();
    }
}

void MainComponent::followLink()
{
    auto& right = *trims[trimRight];
    // While linked, the right knob is disabled and TrimR copies TrimL on every tick. Unlinking
    // enables the knob again and leaves TrimR at its last value.
    if (link.getToggleState())
    {
        right.setEnabled (false);
        auto& trimL = *processor.floatParams[FloatParam::TrimL];
        auto& trimR = *processor.floatParams[FloatParam::TrimR];
        // Writes only on a difference, so a steady link causes no parameter change on each tick.
        if (trimR.get() != trimL.get())
            trimR = trimL.get();
    }
    else if (! right.isEnabled())
    {
        right.setEnabled (true);
    }
}

//==============================================================================
void MainComponent::buttonClicked (juce::Button* button)
{
    if (button == &hideAllButton)
    {
        // The click has already flipped the toggle. Its state is stored as the HideAll setting,
        // and the view is rebuilt and laid out again.
        cachedHideAll = hideAllButton.getToggleState();
        processor.settings[Setting::HideAll]->setRealValue (cachedHideAll ? 1.0f : 0.0f);
        updateVisibility();
        resized();
    }
    else if (button == &settingsButton)
    {
        openGlobalSettings();
    }
    else if (button == &compensationButton)
    {
        buildCompensationMenu();
        // The menu opens asynchronously, and the chosen item ID reaches handleCompensationResult
        // later.
        openMenu.show (compensationMenu, [this] (int result) { handleCompensationResult (result); });
    }
}

void MainComponent::openGlobalSettings()
{
    settingsPages.openGlobalSettings();
}

void MainComponent::buildCompensationMenu()
{
    // Rebuilt on every click so its tick follows the current RmsOffset. Item n is ticked when the
    // rounded offset equals n - 1, so offset 2 ticks "K-12".
    compensationMenu.clear();
    const int current = juce::roundToInt (processor.settings[Setting::RmsOffset]->getRealValue());
    for (int n = 1; n <= (int) std::size (compensationItems); ++n)
        compensationMenu.addItem (n, compensationItems[n - 1], true, current == n - 1);
}

void MainComponent::handleCompensationResult (int result)
{
    // Result 0, as from a dismissed menu, and any ID outside the list change nothing.
    if (result < 1 || result > (int) std::size (compensationItems))
        return;

    // Item n stores offset n - 1. The three flags then ask the processor to reset the hold needle,
    // the peaks and the readouts under the new offset.
    processor.settings[Setting::RmsOffset]->setRealValue ((float) (result - 1));
    processor.resetHoldNeedleRequest = true;
    processor.resetPeakRequest = true;
    processor.resetReadoutRequest = true;
}
