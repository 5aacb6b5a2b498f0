#pragma once

#include "gui/editor/DisplayState.h"
#include "gui/editor/MainComponent.h"
#include "gui/editor/MeterFrame.h"
#include "gui/editor/WindowLayout.h"
#include "gui/meters/KPeakMeter.h"
#include "gui/meters/VUneedleComponent.h"
#include "gui/meters/VuComponent.h"
#include "gui/widgets/LookAndFeelSkins.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <array>
#include <memory>

class Processor;

/** The plug-in window. It owns the whole component tree: the meter parts it
    lays out itself and, on top of them, the main component with the
    background and the controls. It owns the GUI scale every layout of the
    window multiplies its base pixels by.

    Nothing is pushed to it: a refresh timer at the chosen needle refresh
    rate copies the meter results into the meter parts on every tick (each
    part repainted only when its value changed) and, on every third tick,
    compares the display state with its cached copy and re-skins or re-lays
    out only what changed. Message thread only. */
class Editor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit Editor (Processor&);
    ~Editor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The refresh tick; tests call it directly. */
    void timerCallback() override;

    /** Applies a skin (0..7, others give 0) and the contrast to the meter parts. */
    void setSkin (int skin);

    /** Shows and hides the meter parts for the view and restarts the timer
        at the current refresh rate. */
    void updateVisibilityAndTimer();

    /** A base-pixel value at the current GUI scale. */
    int scaled (int baseValue) const noexcept;

    /** Creates the tooltip window (200 ms delay) or deletes it. */
    void setTooltipsEnabled (bool on);

    //==============================================================================
    float getGuiScale() const noexcept { return guiScale; }
    bool hasTooltipWindow() const noexcept { return tooltipWindow != nullptr; }
    const DisplayState& cachedState() const noexcept { return cached; }
    MainComponent& getMainComponent() noexcept { return *mainComponent; }
    bool isUsingOpenGL() const noexcept { return openGLContext.getTargetComponent() != nullptr; }

    // The meter parts, for tests and pictures.
    const VuComponent& face (int channel) const noexcept { return *faces[(size_t) channel]; }
    const VUneedleComponent& mainNeedle (int channel) const noexcept { return *mainNeedles[(size_t) channel]; }
    const VUneedleComponent& holdNeedle (int channel) const noexcept { return *holdNeedles[(size_t) channel]; }
    /** Channel 1 as a red needle over channel 0's in the single view. */
    const VUneedleComponent& secondNeedle() const noexcept { return *secondChannelNeedle; }

    /** A bar meter of a channel: kind 0 the bar, kind 1 the peak marker. */
    const KPeakMeter& barMeter (int channel, int kind) const noexcept { return *barMeters[(size_t) channel][(size_t) kind]; }
    const juce::ImageComponent& overlay (int channel) const noexcept { return *overlays[(size_t) channel]; }

private:
    /** The view the window's size and the meters' places follow. */
    WindowView currentView() const noexcept;

    /** Runs the state check; returns after any re-skin or re-layout it needs. */
    void checkDisplayState();

    /** Copies this tick's meter results into the meter parts. */
    void copyMeters();

    /** Gives every bar meter the cached zones and RMS offset. */
    void updateBarMeterSettings();

    /** Makes a needle of a colour and adds it, visible. */
    std::unique_ptr<VUneedleComponent> makeNeedle (juce::uint32 colour);

    Processor& processor;
    juce::OpenGLContext openGLContext;
    LookAndFeelSkin0 ownLook;
    float guiScale = 1.25f;   // replaced from the size table in the constructor
    std::array<std::array<std::unique_ptr<KPeakMeter>, 2>, 2> barMeters;   // [channel][kind]
    std::array<std::unique_ptr<VUneedleComponent>, 2> mainNeedles;
    std::unique_ptr<VUneedleComponent> secondChannelNeedle;
    std::array<std::unique_ptr<VUneedleComponent>, 2> holdNeedles;
    std::array<std::unique_ptr<juce::ImageComponent>, 2> overlays;
    std::unique_ptr<MainComponent> mainComponent;
    std::array<std::unique_ptr<VuComponent>, 2> faces;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    DisplayState cached;
    bool dualShown = false;         // two meters: ShowDualMeters and not mono
    juce::uint8 tickCounter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
