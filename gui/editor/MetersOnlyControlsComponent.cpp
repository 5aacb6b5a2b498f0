/*
 * Runs the control strip of the meters-only view: selectors for meter type, weighting, display
 * mode, skin and size, each bound to a processor field, and a reference-level slider. A 100 ms
 * timer shows the single or dual display selector to suit mono mode and the dual setting, swaps
 * the reference slider for the weighting selector on the RMS type, and pulls the current type's
 * calibration setting into the slider. Slider edits go back into the calibration setting of the
 * type current at that moment. applySkinColours restyles the strip from the skin's look and feel.
 */
#include "gui/editor/MetersOnlyControlsComponent.h"

#include "gui/editor/DisplayState.h"
#include "gui/editor/EditorTables.h"
#include "gui/widgets/SkinColours.h"
#include "processor/Processor.h"

namespace
{
    const char* const displaySelectorTooltip
        = "left click to select channel display mode from the dropdown menu, use right-click to switch through the different options";

    void fill (ComboBox_Int& box, const juce::StringArray& items, bool translate, const juce::String& tooltip)
    {
        // Item ids start at 1, so item index i has id i+1; id 0 would mean no selection.
        for (int i = 0; i < items.size(); ++i)
            box.addItem (translate ? juce::translate (items[i]) : items[i], i + 1);
        box.setTooltip (tooltip);
        // Called once all the items exist, after the tooltip is set.
        box.syncFromBound();
    }
}

MetersOnlyControlsComponent::MetersOnlyControlsComponent (Processor& p)
    : processor (p),
      typeSelector (DisplayFields::bound (p, DisplayFields::meterType)),
      skinSelector (DisplayFields::bound (p, DisplayFields::skin)),
      sizeSelector (DisplayFields::bound (p, DisplayFields::guiSize)),
      singleDisplaySelector (DisplayFields::bound (p, DisplayFields::displaySolo)),
      dualDisplaySelector (DisplayFields::bound (p, DisplayFields::displayDuo)),
      weightingSelector (DisplayFields::bound (p, DisplayFields::weighting))
{
    setLookAndFeel (&look);
    look.setLabelCornerFactor (0.2f);

    referenceSlider.setSliderStyle (juce::Slider::LinearBarVertical);
    referenceSlider.setRange (-24.0, 0.0, 0.1);
    referenceSlider.setVelocityBasedMode (true);
    referenceSlider.setVelocityModeParameters (1.0, 1, 0.05, false);
    referenceSlider.setTooltip ("click or click/drag to set the refererence level for the selected meter type");
    referenceSlider.addListener (this);

    fill (typeSelector, EditorTables::meterTypeNames(), true,
          "left click to select meter type from the dropdown menu, use right-click to switch through the different options");
    fill (skinSelector, Skin::names(), false,
          "left click to select the skin for the GUI from the dropdown menu, use right-click to switch through the different options");
    fill (sizeSelector, EditorTables::guiSizeLabels(), false,
          "left click to select the size of the plugin window from the drop down list. Alternatively you can right click to cycle "
          "through the available sizes. Right click while holding down the Alt-key cycles through modes in the opposite direction.");
    fill (singleDisplaySelector, { "MonoSum", "Stereo", "MidSide" }, false, displaySelectorTooltip);
    fill (dualDisplaySelector, { "Stereo", "MidSide" }, false, displaySelectorTooltip);
    fill (weightingSelector, { "Z (FLAT)", "A", "B", "C", "D", "K" }, false,
          "select the frequency weighting curve for the RMS meter type");

    singleDisplaySelector.addListener (this);
    dualDisplaySelector.addListener (this);

    for (juce::Component* c : { (juce::Component*) &referenceSlider, (juce::Component*) &typeSelector,
                                (juce::Component*) &skinSelector, (juce::Component*) &sizeSelector,
                                (juce::Component*) &singleDisplaySelector, (juce::Component*) &dualDisplaySelector,
                                (juce::Component*) &weightingSelector })
        addAndMakeVisible (*c);

    // Run once before the timer starts, so the first paint already has the right visibility and
    // reference value.
    timerCallback();
    startTimer (100);
}

MetersOnlyControlsComponent::~MetersOnlyControlsComponent()
{
    // Removed before the members go, so no callback reaches a half-destroyed component.
    referenceSlider.removeListener (this);
    singleDisplaySelector.removeListener (this);
    dualDisplaySelector.removeListener (this);
    setLookAndFeel (nullptr);
}

void MetersOnlyControlsComponent::applySkinColours (juce::LookAndFeel& skinLook)
{
    const auto colourOf = [&skinLook] (int id)
    {
        // A colour the skin's look does not specify falls back to black.
        return skinLook.isColourSpecified (id) ? skinLook.findColour (id) : juce::Colours::black;
    };
    const auto a = colourOf (juce::ComboBox::backgroundColourId);
    const auto t = colourOf (juce::ComboBox::textColourId);

    for (auto* box : { &typeSelector, &skinSelector, &sizeSelector, &singleDisplaySelector, &dualDisplaySelector, &weightingSelector })
        box->setColour (juce::ComboBox::textColourId, t);

    referenceSlider.setColour (juce::Slider::textBoxTextColourId, t);
    referenceSlider.setColour (juce::Slider::textBoxBackgroundColourId, a);
    referenceSlider.setColour (juce::Slider::textBoxHighlightColourId, t);
    // Popup menus opened from this strip use the skin's box background and text colour.
    look.setColour (juce::PopupMenu::backgroundColourId, a);
    look.setColour (juce::PopupMenu::textColourId, t);
    repaint();
}

int MetersOnlyControlsComponent::calibrationSettingOf (int meterType) noexcept
{
    constexpr int settings[] = { Setting::CalVU, Setting::CalDIN, Setting::CalBBC, Setting::CalEBU, Setting::CalNordic };
    // Meter types 0 to 4 map to their calibration settings; any other type, including negative
    // ones, gives -1, meaning no reference level applies.
    return juce::isPositiveAndBelow (meterType, (int) std::size (settings)) ? settings[meterType] : -1;
}

void MetersOnlyControlsComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // Menu text is 28/30 of the strip height, e.g. 28 px for a 30 px strip.
    look.setMenuFontHeight ((float) h * 28.0f / 30.0f);

    // Example with w = 500, h = 30: a = 100, b = -6, c = 36, d = 5, e = 210, so the boxes are 36
    // px tall and reach 6 px above the strip, and the reference slider runs from y -1 to 25.
    const int a = w / 5;
    const int b = h / -5;
    const int c = (int) (h * 1.2);
    const int d = (int) (h * 0.18);
    const int e = w / 50 + 2 * a;

    typeSelector.setBounds (0, b, a, c);
    referenceSlider.setBounds (a, b + d, a, c - 2 * d);
    // Shares its column with referenceSlider, and the single and dual selectors share one spot;
    // timerCallback shows one of each pair.
    weightingSelector.setBounds (a, b, a, c);
    singleDisplaySelector.setBounds (e, b, a, c);
    dualDisplaySelector.setBounds (e, b, a, c);
    skinSelector.setBounds (e + a, b, a, c);
    sizeSelector.setBounds (4 * a, b, a, c);
}

void MetersOnlyControlsComponent::timerCallback()
{
    const auto on = [this] (Setting::Id id) { return processor.settings[(size_t) id]->getRealValue() > 0.5f; };
    // The same mono rule as the main layout: a mono host input or ForceMono.
    const bool monoMode = processor.isMono.load (std::memory_order_relaxed) || on (Setting::ForceMono);
    const bool dual = on (Setting::ShowDualMeters);

    dualDisplaySelector.setVisible (! monoMode && dual);
    singleDisplaySelector.setVisible (! monoMode && ! dual);

    const int type = DisplayFields::read (processor, DisplayFields::meterType);
    const bool rms = type == MeterType::rms;
    referenceSlider.setVisible (! rms);
    weightingSelector.setVisible (rms);

    const int calibration = calibrationSettingOf (type);
    if (calibration >= 0)
    {
        const double value = processor.settings[(size_t) calibration]->getRealValue();
        // Only a changed value is set, with an asynchronous notification, so sliderValueChanged
        // later runs for it as it does for a user's drag.
        if (value != referenceSlider.getValue())
            referenceSlider.setValue (value, juce::sendNotificationAsync);
    }
}

void MetersOnlyControlsComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &referenceSlider)
        return;

    // Reads the meter type at the time of the edit; for a type without a calibration setting the
    // edit is not stored.
    const int calibration = calibrationSettingOf (DisplayFields::read (processor, DisplayFields::meterType));
    if (calibration >= 0)
        processor.settings[(size_t) calibration]->setRealValue ((float) referenceSlider.getValue());
}
