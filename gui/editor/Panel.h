#pragma once

#include "gui/editor/DynEqComponent.h"
#include "gui/editor/FiltersComponent.h"
#include "gui/editor/MonoMakerComponent.h"
#include "gui/widgets/LookAndFeelSkins.h"

/** The channel-tools panel below the meters: filters, dynamic EQ and mono
    maker side by side with separator pictures between them, on the panel
    look of the current skin. The mono maker steps aside in the mono layout
    (one meter with a mono input or ForceMono); a 100 ms poll brings it back
    when the view changes. */
class Panel : public juce::Component, public juce::Timer
{
public:
    Panel (Processor&, const float* guiScale);
    ~Panel() override;

    /** The panel look and section looks of a skin 0..7; other values leave the look. */
    void setSkin (int skin);

    /** The global knob behaviour for all six knobs. */
    void applyKnobSettings();

    /** The dynamic EQ's gain from the editor's meter snapshot. */
    void setDynEqGain (double gain) noexcept { dynEq.setGain (gain); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    FiltersComponent& getFilters() noexcept { return filters; }
    DynEqComponent& getDynEq() noexcept { return dynEq; }
    MonoMakerComponent& getMonoMaker() noexcept { return monoMaker; }
    juce::ImageComponent& getSeparator (int index) noexcept { return index == 0 ? separator1 : separator2; }

    /** Whether the mono maker belongs in the view now. */
    bool monoMakerWanted() const noexcept;

private:
    Processor& processor;
    const float* guiScale;
    FiltersComponent filters;
    DynEqComponent dynEq;
    MonoMakerComponent monoMaker;
    juce::ImageComponent separator1, separator2;
    LookAndFeelPanel0 look0;
    LookAndFeelPanel1 look1;
    LookAndFeelPanel2 look2;
    LookAndFeelPanel3 look3;
    LookAndFeelPanel4 look4;
    LookAndFeelPanel5 look5;
    LookAndFeelPanel6 look6;
    LookAndFeelPanel7 look7;
    int skin = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};
