#pragma once

#include "gui/widgets/GlassButton.h"
#include "gui/widgets/Labels.h"
#include "gui/widgets/TextButtons.h"

#include <array>
#include <atomic>

/** The monitor block of the dual view: nine glass buttons, one per Monitor
    choice (L-R, R-L, L, R, L centred, R centred, Mid, Side, Side centred),
    and an "IN PLACE" switch deciding whether a single channel stays on its
    own side or is centred. The centred buttons sit on the in-place ones and
    only one of each pair is shown. A second click on the active mode goes
    back to L-R. Follows host changes of Monitor with a 100 ms poll. */
class MonitorSectionComponent : public juce::Component,
                                public juce::SettableTooltipClient,
                                public juce::Button::Listener,
                                public juce::Timer
{
public:
    static constexpr int numModes = 9;
    static constexpr int radioGroup = 4444;

    MonitorSectionComponent (juce::AudioParameterChoice& monitor, std::atomic<bool>& inPlaceState);
    ~MonitorSectionComponent() override;

    /** Shows the in-place buttons (L, R, S) or the centred ones. */
    void setInPlaceView (bool inPlace);

    void setSkin (int skin);

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}
    void timerCallback() override;

    GlassButton& getModeButton (int mode) noexcept { return *modeButtons[(size_t) mode]; }
    GlassButton& getInPlaceLamp() noexcept { return inPlaceLamp; }
    TextButton_Brimvolde& getInPlaceButton() noexcept { return inPlaceButton; }

private:
    std::array<std::unique_ptr<GlassButton>, numModes> modeButtons;
    juce::AudioParameterChoice& monitor;
    std::atomic<bool>& inPlaceState;
    Label_Brimvolde caption { "MONITOR" };
    GlassButton inPlaceLamp;
    TextButton_Brimvolde inPlaceButton { "IN PLACE" };
    float scale = 1.0f;
    int lastClickedMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonitorSectionComponent)
};
