#pragma once

#include "gui/widgets/ChickenheadDome.h"
#include "gui/widgets/FilmstripSliderComposed_Param.h"
#include "gui/widgets/Labels.h"

#include <optional>

/** The complete knob control: a caption above, the knob in a centred square
    with the cap picture and the chicken-head dome around and under it, and
    an editable value label below. Laid out for a width of 175 base pixels
    (scale = width / 175). The value label shows the parameter's text without
    its unit; a typed text is read as the host's own field reads it (the
    parameter's getValueForText: a decimal point or comma, the unit, "kHz")
    and snapped into the parameter's range, without a gesture; a text holding
    no number changes nothing.

    Owners (the main layout's trims, the channel-tools knobs):
      - construct with the host parameter and its slot of the processor's
        knobResetValues (the float is read at each reset);
      - setCaption (the panels empty it), tooltips on getKnob();
      - applySkin (skin) at every skin change, after installing the skin's
        look-and-feel on this component or a parent;
      - applyKnobSettings (knobMode, knobSensitivity) from GlobalSettings
        whenever either changes (they are relaxed atomics: load each once);
      - setEnabled on the whole composed knob to disable it. */
class SuperKnobComposed_Param : public juce::Component, public juce::Label::Listener, public PolledBinding
{
public:
    SuperKnobComposed_Param (juce::AudioParameterFloat& parameter, const float& resetValue);
    ~SuperKnobComposed_Param() override;

    /** The caption's text (the parameter's id until this is called). */
    void setCaption (const juce::String& text);

    /** Gives the knob the skin's look and pictures and shows the cap picture
        (filmstrip skins) or the dome (the chicken-head skin). */
    void applySkin (int skin);

    /** The global knob settings (knob mode, sensitivity) for the knob. */
    void applyKnobSettings (int knobMode, float knobSensitivity);

    FilmstripSliderComposed_Param& getKnob() noexcept { return *knob; }
    Label_Brimvolde& getCaption() noexcept { return *caption; }
    Label_Brimvolde& getValueLabel() noexcept { return *valueLabel; }
    juce::ImageComponent& getCapImage() noexcept { return *capImage; }
    ChickenheadDome& getDome() noexcept { return *dome; }

    /** Refreshes the value label from the parameter's text. */
    void syncFromBound() override;

    void resized() override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

    /** A parameter text without its unit: " dB", " Hz", " ms" (any text
        ending in B, z or s loses three characters) and " %" go. */
    static juce::String withoutUnit (const juce::String& parameterText);

    /** The value a typed text stands for, snapped into the parameter's range;
        none when the text holds no number ("abc", "nan", "inf"). */
    static std::optional<float> typedValue (const juce::AudioParameterFloat& parameter, const juce::String& text);

    float scale = 1.0f;
    float captionHeight = 34.0f;
    float valueLabelHeight = 32.0f;

private:
    juce::AudioParameterFloat& parameter;
    std::unique_ptr<FilmstripSliderComposed_Param> knob;
    std::unique_ptr<Label_Brimvolde> caption;
    std::unique_ptr<Label_Brimvolde> valueLabel;
    std::unique_ptr<juce::ImageComponent> capImage;
    std::unique_ptr<ChickenheadDome> dome;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuperKnobComposed_Param)
};
