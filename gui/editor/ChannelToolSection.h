#pragma once

#include "gui/editor/PanelView.h"
#include "gui/widgets/GlassButton.h"
#include "gui/widgets/PixelScale.h"
#include "gui/widgets/SuperKnobComposed_Param.h"
#include "gui/widgets/TextButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Processor;

/** What the filters, the dynamic EQ and the mono maker have in common: a
    title button and a power button bound to the section's on switch, two
    knobs, a set of controls that only work while the section is on, and the
    painted plate with its six dots.

    The on switch reaches the controls two ways: a click on either button sets
    them at once, and a 100 ms poll catches every other change (automation,
    presets, the other button) by comparing one control's effective enabled
    state with the switch. */
class ChannelToolSection : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    ~ChannelToolSection() override;

    /** The skin's knob looks and pictures, and the glass buttons' look. */
    virtual void setSkin (int skin);

    /** The global knob behaviour for both knobs. */
    void applyKnobSettings (int knobMode, float knobSensitivity);

    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}
    void timerCallback() override;

    /** The section's on switch (value 0.5 and above is on). */
    bool isSectionOn() const noexcept;

    TextButton_Param& getTitleButton() noexcept { return titleButton; }
    GlassButton_Param& getPowerButton() noexcept { return powerButton; }
    SuperKnobComposed_Param& getLeftKnob() noexcept { return *leftKnob; }
    SuperKnobComposed_Param& getRightKnob() noexcept { return *rightKnob; }

    /** The controls that follow the on switch. */
    const juce::Array<juce::Component*>& getDependents() const noexcept { return dependents; }

    int getSkin() const noexcept { return skin; }

protected:
    /** Where the power button sits in a layout, as offsets from the top-right
        corner: x = W − g + dx(view), y = dy(view). */
    struct PowerPlace
    {
        int dx[3];                 // base pixels, per PanelView::Layout
        int dy[3];
        int dualMonoViewShift = 0; // moved left by this in the dual layout when the mono view is on
    };

    ChannelToolSection (Processor&, const float* guiScale, juce::AudioParameterBool& onSwitch,
                        const juce::String& title, const juce::String& tooltip);

    /** Makes a knob for a host float with its reset value and tooltip; empty caption. */
    std::unique_ptr<SuperKnobComposed_Param> makeKnob (int floatSlot, const juce::String& tooltip);

    /** Registers the controls that follow the on switch (the first one is polled),
        sets them from the switch and starts the poll. Called last by each section. */
    void finishConstruction (juce::Array<juce::Component*> dependentControls);

    /** Lays out the title, the power button and the two knobs for the view;
        returns the view for the section's own controls. */
    PanelView layoutCommon (const PowerPlace&);

    float scale() const noexcept { return *guiScale; }
    int R (int basePixels) const noexcept { return PixelScale::scaled (basePixels, *guiScale); }

    void setDependentsEnabled (bool on);

    Processor& processor;
    const float* guiScale;
    juce::AudioParameterBool& onSwitch;
    TextButton_Param titleButton;
    GlassButton_Param powerButton;
    std::unique_ptr<SuperKnobComposed_Param> leftKnob, rightKnob;
    bool wholePixelCorners = false;   // the mono maker rounds its plate's corners to whole pixels
    int skin = 0;

private:
    juce::Array<juce::Component*> dependents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelToolSection)
};
