/*
 * Builds what lies over one meter face and keeps it in step with the processor's settings. Clicks
 * on the invisible areas set reset request flags on the processor or write the contrast setting,
 * and showMeters feeds the LED and both read-outs from a meter snapshot. A 100 ms timer polls the
 * settings and applies only what changed against cached values, with a contrast change re-running
 * setSkin. Layout scales base coordinates from a 560-pixel width.
 */
#include "gui/editor/VuTopControlsComponent.h"

#include "gui/editor/DisplayState.h"
#include "gui/widgets/PixelScale.h"
#include "gui/widgets/Resources.h"
#include "processor/Processor.h"

namespace
{
    // Read-out "over" colour used in place of the row's second colour, only for skin 3 with
    // contrast on.
    constexpr juce::uint32 contrastOverColourOfSkin3 = 0xffc03424;
}

VuTopControlsComponent::VuTopControlsComponent (Processor& p, int ch)
    : processor (p),
      channel (juce::jlimit (0, 1, ch)),
      led (*p.settings[Setting::LEDpeakLevel], *p.settings[Setting::LEDclipLevel]),
      readout0 (DisplayFields::reader (p, DisplayFields::meterType), false),
      readout1 (DisplayFields::reader (p, DisplayFields::meterType), true)
{
    // Cleared again in the destructor, because the look member is destroyed before this
    // component's own base destructor runs.
    setLookAndFeel (&look);
    // The component itself lets clicks pass; only its children, the click areas, take them.
    setInterceptsMouseClicks (false, true);

    // Only the contrast area toggles, so its state can mirror the VUcontrast setting.
    const auto addArea = [this] (TextButton_Brimvolde& area, const juce::String& tooltip, bool toggles)
    {
        area.setClickingTogglesState (toggles);
        area.setTooltip (tooltip);
        area.addListener (this);
        addAndMakeVisible (area);
    };

    // Only channel 0 makes these two areas; for channel 1 they stay null, which is why resized,
    // buttonClicked and timerCallback check them first.
    if (channel == 0)
    {
        settingsArea = std::make_unique<TextButton_Brimvolde>();
        contrastArea = std::make_unique<TextButton_Brimvolde>();
        addArea (*settingsArea, "click to enter the advanced meter settings", false);
        addArea (*contrastArea, "click to set the VU look to contrasting colours", true);
    }

    addArea (ledReset, "click to reset the clip/peak LED", false);
    led.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (led);
    addArea (holdReset, "click to reset the hold needle", false);
    readout0.setInterceptsMouseClicks (false, false);
    readout1.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (readout0);
    addAndMakeVisible (readout1);
    for (auto& area : readoutResets)
        addArea (area, "click to reset the numerical readouts", false);

    // The LED lies under its reset area so the click reaches the area.
    ledReset.toFront (false);

    // The cached values seed the timer's change checks; the toggle is set without notification so
    // buttonClicked does not write the setting back.
    cachedContrast = settingOn (Setting::VUcontrast);
    if (contrastArea != nullptr)
        contrastArea->setToggleState (cachedContrast, juce::dontSendNotification);

    cachedRedThreshold = processor.settings[Setting::RmsRedThreshold]->getRealValue();
    readout0.setColourThreshold (cachedRedThreshold);
    readout1.setColourThreshold (cachedRedThreshold);

    updateVisibility();
    startTimer (100);
}

VuTopControlsComponent::~VuTopControlsComponent()
{
    setLookAndFeel (nullptr);
}

bool VuTopControlsComponent::settingOn (int id) const noexcept
{
    // A setting counts as on when its real value is above 0.5.
    return processor.settings[(size_t) id]->getRealValue() > 0.5f;
}

void VuTopControlsComponent::showMeters (const MeterSnapshot& s)
{
    led.setLevel (s.peakLedLevel[channel]);
    led.setClip (s.clipLed[channel]);
    readout0.setValue (s.readoutLevel[channel]);
    readout1.setValue (s.readoutPeak[channel]);
}

void VuTopControlsComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // Base pixels are scaled by width / 560, so a 1120-pixel-wide face gives a scale of 2.
    localScale = (float) w / 560.0f;
    const auto q = [this] (int v) { return PixelScale::scaled (v, localScale); };

    // The hold area is inset q(60) left and right and starts at q(10); for h >= 2*q(60) its height
    // is h - q(60) - q(10), e.g. w 560, h 300 at scale 1 gives (60, 10, 440, 230).
    holdReset.setBounds (q (60), q (10), juce::jmax (w - 2 * q (60), 0),
                         juce::jmax (juce::jmax (h - 2 * q (60), 0) + q (60) - q (10), 0));
    led.setBounds (q (493), q (8), q (60), q (60));
    // Same rectangle as the LED, which ignores clicks, so the area takes them.
    ledReset.setBounds (led.getBounds());

    readout0.setBounds (q (14), q (208), q (106), q (52));
    // The second read-out sits 436 base pixels right with dual meters, 431 without; the setting is
    // read only when the layout runs.
    readout1.setBounds (q (14) + q (settingOn (Setting::ShowDualMeters) ? 436 : 431), q (208), q (106), q (52));
    readoutResets[0].setBounds (readout0.getBounds());
    readoutResets[1].setBounds (readout1.getBounds());

    if (settingsArea != nullptr)
    {
        settingsArea->setBounds (q (5), q (5), q (50), q (50));
        contrastArea->setBounds (q (5), q (50) + q (5), q (50), q (50));
    }
}

void VuTopControlsComponent::buttonClicked (juce::Button* button)
{
    if (button == &ledReset)
        processor.resetPeakRequest = true;
    else if (button == &holdReset)
        processor.resetHoldNeedleRequest = true;
    else if (button == &readoutResets[0] || button == &readoutResets[1])
        processor.resetReadoutRequest = true;
    else if (settingsArea != nullptr && button == settingsArea.get())
        openMeterSettings();
    else if (contrastArea != nullptr && button == contrastArea.get())
        processor.settings[Setting::VUcontrast]->setRealValue (contrastArea->getToggleState() ? 1.0f : 0.0f);
}

void VuTopControlsComponent::openMeterSettings()
{
    if (onOpenMeterSettings)
        onOpenMeterSettings();
}

void VuTopControlsComponent::updateVisibility()
{
    const bool values = settingOn (Setting::ShowMeterValues);
    readout0.setVisible (values);
    readout1.setVisible (values);
    readoutResets[0].setVisible (values);
    readoutResets[1].setVisible (values);
    // The hold area is shown for the hold needle, and also whenever the meter type is RMS.
    holdReset.setVisible (settingOn (Setting::ShowHoldNeedle) || DisplayFields::read (processor, DisplayFields::meterType) == MeterType::rms);
    ledReset.setVisible (true);
}

void VuTopControlsComponent::timerCallback()
{
    // Exact comparison: the read-outs are re-coloured only when the threshold value changes.
    const float threshold = processor.settings[Setting::RmsRedThreshold]->getRealValue();
    if (threshold != cachedRedThreshold)
    {
        cachedRedThreshold = threshold;
        readout0.setColourThreshold (threshold);
        readout1.setColourThreshold (threshold);
    }

    // Only the read-outs are switched here; their reset areas are caught by the check below, which
    // calls updateVisibility when they disagree.
    const bool values = settingOn (Setting::ShowMeterValues);
    if (readout0.isVisible() != values || readout1.isVisible() != values)
    {
        readout0.setVisible (values);
        readout1.setVisible (values);
    }

    const bool rms = DisplayFields::read (processor, DisplayFields::meterType) == MeterType::rms;
    // Also true on every tick while the hold area is shown for RMS with ShowHoldNeedle off, so
    // updateVisibility then runs each time.
    if (holdReset.isVisible() != settingOn (Setting::ShowHoldNeedle) || (! holdReset.isVisible() && rms)
        || readoutResets[0].isVisible() != values)
        updateVisibility();

    const bool contrast = settingOn (Setting::VUcontrast);
    if (contrast != cachedContrast)
    {
        cachedContrast = contrast;
        if (contrastArea != nullptr)
            contrastArea->setToggleState (contrast, juce::dontSendNotification);
        setSkin (DisplayFields::read (processor, DisplayFields::skin));
    }

    // Only in the meters-only view does HideAll hide the two channel-0 areas; otherwise their
    // visibility is left as it was.
    if (settingsArea != nullptr && settingOn (Setting::ShowMetersOnly))
    {
        const bool hideAll = settingOn (Setting::HideAll);
        if (settingsArea->isVisible() == hideAll)
        {
            settingsArea->setVisible (! hideAll);
            contrastArea->setVisible (! hideAll);
        }
    }
}

void VuTopControlsComponent::setSkin (int skin)
{
    const bool contrast = settingOn (Setting::VUcontrast);
    // One row of four colours per skin and contrast setting, the first two also used for the
    // read-outs' text.
    const auto row = meterColourRow (skin, contrast);
    look.setColourScheme (row.first, row.second, row.third, row.fourth);

    led.setSkin (skin);

    const juce::Colour normal (row.first);
    const juce::Colour over (skin == 3 && contrast ? contrastOverColourOfSkin3 : row.second);
    readout0.setTextColours (normal, over);
    readout1.setTextColours (normal, over);
    repaint();
}
