#pragma once

#include "gui/editor/LookAndFeelVUTop.h"
#include "gui/meters/ClipPeakLED.h"
#include "gui/meters/MeterReadoutLabelComponent.h"
#include "gui/widgets/TextButtons.h"

#include <functional>

class Processor;
struct MeterSnapshot;

/** What lies over one meter face: its clip/peak LED, its two read-outs and
    invisible click areas that reset the hold needle, the LED and the
    read-outs; over the first meter also the areas that open the meter
    settings and switch the contrasting look (the face draws their buttons).
    Laid out for a width of 560 base pixels. */
class VuTopControlsComponent : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    VuTopControlsComponent (Processor&, int channel);
    ~VuTopControlsComponent() override;

    /** The row's colours, LED pictures and read-out colours for a skin and the contrast setting. */
    void setSkin (int skin);

    void updateVisibility();

    /** Opens the meter settings page through onOpenMeterSettings. */
    void openMeterSettings();

    /** Set by the window: opens the meter settings page. */
    std::function<void()> onOpenMeterSettings;

    /** This channel's LED and read-out values from the editor's meter snapshot. */
    void showMeters (const MeterSnapshot&);

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}
    void timerCallback() override;

    int getChannel() const noexcept { return channel; }
    ClipPeakLED& getLed() noexcept { return led; }
    MeterReadoutLabelComponent& getReadout (int index) noexcept { return index == 0 ? readout0 : readout1; }
    TextButton_Brimvolde& getHoldResetArea() noexcept { return holdReset; }
    TextButton_Brimvolde& getLedResetArea() noexcept { return ledReset; }
    TextButton_Brimvolde& getReadoutResetArea (int index) noexcept { return readoutResets[(size_t) (index == 0 ? 0 : 1)]; }
    TextButton_Brimvolde* getSettingsArea() noexcept { return settingsArea.get(); }
    TextButton_Brimvolde* getContrastArea() noexcept { return contrastArea.get(); }

private:
    bool settingOn (int id) const noexcept;

    Processor& processor;
    const int channel;
    LookAndFeelVUTop look;
    float localScale = 1.0f;
    std::unique_ptr<TextButton_Brimvolde> settingsArea, contrastArea;
    TextButton_Brimvolde ledReset;
    ClipPeakLED led;
    TextButton_Brimvolde holdReset;
    MeterReadoutLabelComponent readout0, readout1;
    std::array<TextButton_Brimvolde, 2> readoutResets;
    bool cachedContrast = false;
    float cachedRedThreshold = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuTopControlsComponent)
};
