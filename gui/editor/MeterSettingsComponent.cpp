/*
 * Builds the meter settings page and keeps it in step with the processor in both directions. The
 * constructor creates each control and records it in the sliders or toggles bindings. User edits
 * go through the listener callbacks straight into the processor's settings or meter type, and a
 * 100 ms timer runs pullSettings to bring the polled sliders, the toggles and the VU mode back in
 * line with the settings. updateVisibility decides what the current meter type and VU mode show;
 * every button click and VU-mode change reruns it. The destructor takes back the page's live
 * meter-type change unless another writer changed the type since.
 */
#include "gui/editor/MeterSettingsComponent.h"

#include "gui/editor/DisplayState.h"
#include "gui/editor/EditorTables.h"
#include "processor/Processor.h"

#include <cmath>

namespace
{
// Groups all six meter-type buttons, so toggling one on turns the others off.
constexpr int meterTypeRadioGroup = 1234;

const juce::Colour caption15 { 0xffd5d5d5 };
const juce::Colour heading { 0xffff9700 };

/** The page's fixed texts: text, rectangle, colour, justification. */
struct PaintedText
{
    const char* text;
    juce::Rectangle<int> area;
    juce::Colour colour;
    juce::Justification justification;
};

// Drawn by paint in page pixels; each text goes through juce::translate at every paint.
const PaintedText paintedTexts[] = {
    { "METER TYPE", { 27, 21, 109, 30 }, heading, juce::Justification::centredLeft },
    { "LED", { 27, 182, 109, 30 }, heading, juce::Justification::left },
    { "HOLD NEEDLE", { 319, 21, 109, 30 }, heading, juce::Justification::left },
    { "TIME s", { 319, 45, 53, 30 }, caption15, juce::Justification::left },
    { "PEAK dBFS", { 17, 214, 85, 30 }, caption15, juce::Justification::centred },
    { "CLIP dBFS", { 116, 214, 75, 30 }, caption15, juce::Justification::centred },
    { "CLIP HOLD s", { 200, 214, 85, 30 }, caption15, juce::Justification::centred },
    { "METER VALUES -", { 317, 127, 109, 30 }, heading, juce::Justification::left },
    { "DISPLAY HOLD", { 317, 145, 109, 30 }, heading, juce::Justification::left },
    { "TIME s", { 319, 170, 53, 30 }, caption15, juce::Justification::left },
};

// Rounded outlines around the page's groups, drawn with a 10-pixel corner and a 2-pixel line.
const juce::Rectangle<float> frames[] = {
    { 13, 181, 278, 134 }, { 13, 15, 278, 158 }, { 305, 15, 131, 95 }, { 305, 122, 131, 116 }
};

// Indexed in the same order as riseSliders and fallSliders (VU, DIN, BBC, EBU, Nordic), and
// updateVisibility shows slider i for meter type i, so meter types 0 to 4 must keep this order; a
// type of 5 shows none of them.
const Setting::Id riseSettings[] = { Setting::RiseVU, Setting::RiseDIN, Setting::RiseBBC, Setting::RiseEBU, Setting::RiseNordic };
const Setting::Id fallSettings[] = { Setting::FallVU, Setting::FallDIN, Setting::FallBBC, Setting::FallEBU, Setting::FallNordic };
}

MeterSettingsComponent::MeterSettingsComponent (Processor& p)
    : processor (p),
      meterTypeAtOpening (p.meterType.load()),
      meterTypeLastSet (meterTypeAtOpening)
{
    setLookAndFeel (&look);

    for (int i = 0; i < (int) meterTypeButtons.size(); ++i)
    {
        auto& button = meterTypeButtons[(size_t) i];
        const auto& name = EditorTables::meterTypeNames()[i];
        button.setName (name);
        button.setButtonText (juce::translate (name));
        button.setRadioGroupId (meterTypeRadioGroup);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.setClickingTogglesState (true);
        button.addListener (this);
        addAndMakeVisible (button);
    }

    // The current type's button starts on without a notification, so opening the page writes no
    // meter type.
    meterTypeButtons[(size_t) DisplayFields::read (p, DisplayFields::meterType)].setToggleState (true, juce::dontSendNotification);

    setUpCaption (integrationCaption, "INTEGRATION ms", false);
    setUpCaption (riseCaption, "RISE ms", false);
    setUpCaption (fallbackCaption, "FALLBACK ms", false);
    setUpCaption (minus24Caption, "(-24dB)", true);
    minus24Caption.setFont (juce::Font (12.0f));

    for (size_t i = 0; i < riseSliders.size(); ++i)
    {
        const bool vu = i == 0;
        // The VU sliders take 150 to 1500 ms both ways; the other types rise over 0 to 300 ms and
        // fall over 200 to 3600 ms. Passing false leaves all ten out of polling, so after opening
        // they change only by the user's hand.
        setUpSlider (riseSliders[i], riseSettings[i], vu ? 150.0 : 0.0, vu ? 1500.0 : 300.0, 1.0, false);
        setUpSlider (fallSliders[i], fallSettings[i], vu ? 150.0 : 200.0, vu ? 1500.0 : 3600.0, 1.0, false);
    }

    setUpCaption (overshootCaption, "OVERSHOOT %", false);
    setUpSlider (overshootSlider, Setting::Overshoot, 1.0, 10.0, 0.1, true);

    vuModeSelector.setName ("VUmode");
    vuModeSelector.addItemList ({ juce::translate ("Oxlo 1"), juce::translate ("Oxlo 2"), juce::translate ("ideal") }, 1);
    vuModeSelector.setEditableText (false);
    vuModeSelector.setJustificationType (juce::Justification::centred);
    vuModeSelector.setColour (juce::ComboBox::textColourId, juce::Colours::black);
    vuModeSelector.setColour (juce::ComboBox::backgroundColourId, lightGrey);
    vuModeSelector.addListener (this);
    addAndMakeVisible (vuModeSelector);
    setUpCaption (vuModeCaption, "VU-mode:", true);

    // Red threshold and comfort zone take their slider ranges from the settings' own limits,
    // unlike the sliders with fixed ranges.
    const auto& redThreshold = *processor.settings[Setting::RmsRedThreshold];
    const auto& comfortZone = *processor.settings[Setting::RmsComfortZone];
    setUpCaption (rmsWindowCaption, "RMS WINDOW", false);
    setUpSlider (rmsWindowSlider, Setting::RmsWindow, 150.0, 3000.0, 1.0, true);
    setUpCaption (redThresholdCaption, "RED THRESH.", false);
    setUpSlider (redThresholdSlider, Setting::RmsRedThreshold, redThreshold.minValue, redThreshold.maxValue, 1.0, true);
    setUpCaption (comfortCaption, "COMFORT (dB)", false);
    setUpSlider (comfortZoneSlider, Setting::RmsComfortZone, comfortZone.minValue, comfortZone.maxValue, 1.0, true);

    // No time slider is attached, so this toggle only writes its setting.
    setUpToggle (analogToggle, Setting::RMSanalog, nullptr);

    setUpSlider (peakLedSlider, Setting::LEDpeakLevel, -24.0, 0.0, 0.1, true);
    setUpSlider (clipLedSlider, Setting::LEDclipLevel, -12.0, 0.0, 0.01, true);
    setUpSlider (clipHoldSlider, Setting::LEDclipHoldTime, 0.1, 10.0, 0.1, true);

    closeButton.setName ("close");
    closeButton.setButtonText (juce::translate ("close"));
    closeButton.setColour (juce::TextButton::buttonColourId, lightGrey);
    closeButton.setColour (juce::TextButton::buttonOnColourId, orange);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    setUpSlider (holdNeedleSlider, Setting::VUholdTime, 0.1, 10.0, 0.1, true);
    // Each inf toggle is set up after the slider it governs and keeps a pointer to it, so
    // switching inf on disables that slider here, in pullSettings and in updateVisibility.
    setUpToggle (holdNeedleInfToggle, Setting::VUholdTimeInf, &holdNeedleSlider);
    setUpSlider (readoutHoldSlider, Setting::ReadoutHoldTime, 0.1, 10.0, 0.1, true);
    setUpToggle (clipHoldInfToggle, Setting::LEDclipHoldInf, &clipHoldSlider);
    setUpToggle (readoutHoldInfToggle, Setting::ReadoutHoldTimeInf, &readoutHoldSlider);

    // The look of each slider group.
    for (auto* s : { &overshootSlider, &peakLedSlider, &clipLedSlider, &clipHoldSlider, &holdNeedleSlider })
        s->setColour (juce::Slider::textBoxTextColourId, lightGrey);

    for (auto& s : riseSliders)
        s.setColour (juce::Slider::backgroundColourId, darkGrey);
    for (auto& s : fallSliders)
        s.setColour (juce::Slider::backgroundColourId, darkGrey);
    for (auto* s : { &overshootSlider, &peakLedSlider, &clipLedSlider, &clipHoldSlider, &holdNeedleSlider })
        s->setColour (juce::Slider::backgroundColourId, darkGrey);

    readoutHoldSlider.setColour (juce::Slider::textBoxTextColourId, caption15);
    readoutHoldSlider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 24);
    readoutHoldInfToggle.setColour (juce::ToggleButton::textColourId, caption15);

    // The toggles and the VU mode show their settings from the start, so no
    // hold-time slider is enabled for a moment while its "inf" is on.
    pullSettings();
    // Run whether or not pullSettings already ran it, so the first layout does not depend on the
    // VU-mode comparison there.
    updateVisibility();
    setSize (pageWidth, pageHeight);
    // Each tick calls timerCallback, which polls only while the page is visible.
    startTimer (100);
}

MeterSettingsComponent::~MeterSettingsComponent()
{
    // A type set by the host or a preset since this page last set one wins.
    if (processor.meterType.load() == meterTypeLastSet)
        processor.meterType = meterTypeAtOpening;

    // Cleared here, while the children still exist, because they hold a pointer to look.
    setLookAndFeel (nullptr);
}

//==============================================================================
void MeterSettingsComponent::setUpSlider (juce::Slider& slider, Setting::Id id, double minimum, double maximum,
                                          double step, bool polled)
{
    slider.setName (processor.settings[id]->name);
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.setRange (minimum, maximum, step);
    // Set without a notification, so sliderValueChanged does not fire and the setting is not
    // written; the slider may show a value snapped to its step while the setting keeps its own.
    slider.setValue (settingValue (id), juce::dontSendNotification);
    slider.addListener (this);
    addAndMakeVisible (slider);
    // Stores a pointer to a member slider, so the binding lives exactly as long as the page.
    sliders.push_back ({ &slider, id, polled });
}

void MeterSettingsComponent::setUpCaption (juce::Label& caption, const juce::String& text, bool leftAligned)
{
    caption.setText (juce::translate (text), juce::dontSendNotification);
    caption.setEditable (false);
    caption.setColour (juce::Label::textColourId, lightGrey);
    caption.setJustificationType (leftAligned ? juce::Justification::centredLeft : juce::Justification::centred);
    caption.setFont (juce::Font (15.0f));
    addAndMakeVisible (caption);
}

void MeterSettingsComponent::setUpToggle (juce::Button& toggle, Setting::Id id, juce::Slider* timeSlider)
{
    toggle.setName (processor.settings[id]->name);
    // Translates the text given in the toggle's initialiser, such as "inf" or "analog behavior".
    toggle.setButtonText (juce::translate (toggle.getButtonText()));
    toggle.setColour (juce::ToggleButton::textColourId, lightGrey);
    toggle.addListener (this);
    addAndMakeVisible (toggle);
    toggles.push_back ({ &toggle, id, timeSlider });
}

// Shared by every reader on this page; toggles count a value above 0.5 as on.
float MeterSettingsComponent::settingValue (Setting::Id id) const
{
    return processor.settings[id]->getRealValue();
}

//==============================================================================
void MeterSettingsComponent::updateVisibility()
{
    // Meter types 0 to 4 match the rise and fall arrays; VU and RMS are told apart by the
    // MeterType constants, and every other type counts as a peak meter here.
    const int type = DisplayFields::read (processor, DisplayFields::meterType);
    const bool vu = type == MeterType::vu;
    const bool rms = type == MeterType::rms;
    const bool ppm = ! vu && ! rms;
    // VU mode is the selector's index rounded, so index 2 ("ideal") and above means integrating; 0
    // and 1 do not.
    const bool integrating = vu && juce::roundToInt (settingValue (Setting::VUmode)) >= 2;

    vuModeCaption.setVisible (vu);
    vuModeSelector.setVisible (vu);
    analogToggle.setVisible (rms);
    // Rise, integration and RMS-window captions share one spot, and only one shows per case. While
    // integrating, the VU rise slider stays visible under the integration caption and the fall
    // slider hides.
    riseCaption.setVisible (ppm || (vu && ! integrating));
    integrationCaption.setVisible (integrating);
    rmsWindowCaption.setVisible (rms);
    fallbackCaption.setVisible (ppm || (vu && ! integrating));
    redThresholdCaption.setVisible (rms);
    minus24Caption.setVisible (ppm);
    overshootCaption.setVisible (vu);
    comfortCaption.setVisible (rms);

    for (int i = 0; i < (int) riseSliders.size(); ++i)
    {
        riseSliders[(size_t) i].setVisible (i == type);
        // Example: VU in mode 2 shows rise slider 0 only; VU in mode 0 shows both slider 0s.
        fallSliders[(size_t) i].setVisible (i == type && ! integrating);
    }

    rmsWindowSlider.setVisible (rms);
    redThresholdSlider.setVisible (rms);
    overshootSlider.setVisible (vu);
    comfortZoneSlider.setVisible (rms);

    // Rechecks each time slider against its toggle, since a type switch may follow a change made
    // while the page was hidden.
    for (const auto& t : toggles)
        if (t.timeSlider != nullptr)
            t.timeSlider->setEnabled (! t.toggle->getToggleState());
}

void MeterSettingsComponent::pullSettings()
{
    for (const auto& s : sliders)
    {
        // Compared on the slider's own step, so a value between two steps
        // does not make it set itself again on every tick.
        const juce::NormalisableRange<double> steps (s.slider->getMinimum(), s.slider->getMaximum(), s.slider->getInterval());
        // Example: a range of 0.1 to 10 with step 0.1 turns a setting of 2.34 into about 2.3,
        // which equals a slider already at 2.3, so nothing is set.
        const auto target = steps.snapToLegalValue (settingValue (s.setting));

        // Unpolled sliders are skipped, so the rise and fall values stay as they were at opening
        // or as last edited here.
        if (s.polled && ! juce::approximatelyEqual (s.slider->getValue(), target))
            s.slider->setValue (target, juce::dontSendNotification);
    }

    for (const auto& t : toggles)
    {
        const bool on = settingValue (t.setting) > 0.5f;

        if (t.toggle->getToggleState() != on)
        {
            t.toggle->setToggleState (on, juce::dontSendNotification);

            // The enabled state follows the toggle only when the toggle changes, without waiting
            // for updateVisibility.
            if (t.timeSlider != nullptr)
                t.timeSlider->setEnabled (! on);
        }
    }

    const int vuMode = juce::roundToInt (settingValue (Setting::VUmode));

    // The selector starts with nothing selected (index -1), so the first pull always selects a
    // mode and lays the page out for it.
    if (vuMode != vuModeSelector.getSelectedItemIndex())
    {
        vuModeSelector.setSelectedItemIndex (vuMode, juce::dontSendNotification);
        updateVisibility();
    }
}

void MeterSettingsComponent::timerCallback()
{
    // Skipped while hidden; the next visible tick catches up in one pass.
    if (isVisible())
        pullSettings();
}

//==============================================================================
void MeterSettingsComponent::sliderValueChanged (juce::Slider* slider)
{
    // Every value change, during a drag too, is written at once; the binding is found by comparing
    // pointers.
    for (const auto& s : sliders)
        if (s.slider == slider)
            processor.settings[s.setting]->setRealValue ((float) slider->getValue());
}

void MeterSettingsComponent::comboBoxChanged (juce::ComboBox* box)
{
    // Index -1 means nothing is selected, which must not be written as a VU mode.
    if (box == &vuModeSelector && box->getSelectedItemIndex() >= 0)
    {
        // The index is stored as a real value, the same form pullSettings rounds back into an
        // index.
        processor.settings[Setting::VUmode]->setRealValue ((float) box->getSelectedItemIndex());
        updateVisibility();
    }
}

void MeterSettingsComponent::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
    {
        // Ends the modal state of the parent with result 0; with no parent the click does nothing
        // else.
        if (auto* dialog = getParentComponent())
            dialog->exitModalState (0);

        // Returns early, so a close click skips the meter-type and toggle bindings and the
        // visibility update.
        return;
    }

    for (int i = 0; i < (int) meterTypeButtons.size(); ++i)
    {
        if (button == &meterTypeButtons[(size_t) i])
        {
            // Switches the live meter at once and records the type, so the destructor can tell
            // whether a later change came from elsewhere.
            processor.meterType = i;
            meterTypeLastSet = i;
        }
    }

    for (const auto& t : toggles)
    {
        if (button == t.toggle)
        {
            const bool on = button->getToggleState();
            // Written as 1 or 0, the same threshold pullSettings reads back as on above 0.5.
            processor.settings[t.setting]->setValue (on ? 1.0f : 0.0f);

            if (t.timeSlider != nullptr)
                t.timeSlider->setEnabled (! on);
        }
    }

    // Runs for every button other than close, so a meter-type click shows the new type's controls
    // at once.
    updateVisibility();
}

//==============================================================================
void MeterSettingsComponent::paint (juce::Graphics& g)
{
    // Black background, then frames and texts in the order of their tables, so a later text draws
    // over an earlier one.
    g.fillAll (juce::Colours::black);

    g.setColour (caption15);
    for (const auto& frame : frames)
        g.drawRoundedRectangle (frame, 10.0f, 2.0f);

    g.setFont (juce::Font (15.0f));
    for (const auto& t : paintedTexts)
    {
        g.setColour (t.colour);
        g.drawText (juce::translate (t.text), t.area, t.justification);
    }
}

void MeterSettingsComponent::resized()
{
    // Buttons 44 pixels wide on a 45-pixel pitch leave a one-pixel gap; the six span x 17 to 286.
    for (int i = 0; i < (int) meterTypeButtons.size(); ++i)
        meterTypeButtons[(size_t) i].setBounds (17 + 45 * i, 48, 44, 24);

    // Captions that share a place (rise, integration and RMS window; fallback and red threshold;
    // overshoot and comfort) are never visible together under updateVisibility.
    vuModeCaption.setBounds (22, 81, 95, 24);
    vuModeSelector.setBounds (110, 82, 80, 24);
    analogToggle.setBounds (24, 82, 124, 24);
    riseCaption.setBounds (16, 112, 90, 24);
    integrationCaption.setBounds (16, 112, 110, 24);
    rmsWindowCaption.setBounds (16, 112, 90, 24);
    fallbackCaption.setBounds (107, 112, 90, 24);
    redThresholdCaption.setBounds (107, 112, 90, 24);
    minus24Caption.setBounds (193, 115, 60, 20);
    overshootCaption.setBounds (198, 112, 90, 24);
    comfortCaption.setBounds (198, 112, 90, 24);

    // All five rise sliders share one rectangle, as do the fall sliders; visibility picks the one
    // shown.
    for (auto& s : riseSliders)
        s.setBounds (29, 136, 64, 24);
    for (auto& s : fallSliders)
        s.setBounds (121, 136, 64, 24);

    rmsWindowSlider.setBounds (29, 136, 64, 24);
    redThresholdSlider.setBounds (121, 136, 64, 24);
    overshootSlider.setBounds (210, 136, 64, 24);
    comfortZoneSlider.setBounds (210, 136, 64, 24);
    peakLedSlider.setBounds (29, 248, 64, 24);
    clipLedSlider.setBounds (121, 248, 64, 24);
    clipHoldSlider.setBounds (210, 249, 64, 24);
    clipHoldInfToggle.setBounds (222, 280, 48, 24);
    holdNeedleSlider.setBounds (314, 76, 64, 24);
    holdNeedleInfToggle.setBounds (381, 76, 48, 24);
    readoutHoldSlider.setBounds (313, 200, 64, 24);
    readoutHoldInfToggle.setBounds (383, 203, 48, 24);
    closeButton.setBounds (306, 252, 130, 60);
}
