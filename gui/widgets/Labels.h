#pragma once

#include "gui/widgets/WidgetBinding.h"

/** The styled label: centred, edited on a single or double click, losing
    focus commits the text. Drawn by the look-and-feel's drawLabel. */
class Label_Brimvolde : public juce::Label
{
public:
    explicit Label_Brimvolde (const juce::String& text = {}, const juce::String& componentName = {});
    ~Label_Brimvolde() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Label_Brimvolde)
};

/** A label bound to a text of the processor. Every "," becomes "." before a
    text is shown or stored, so a decimal comma typed on some keyboards never
    reaches the processor; a bound text holding a comma is stored back with
    full stops once shown. Only the user's edits (and that normalisation) are
    written; the poll never disturbs a label that is being edited. */
class Label_String : public Label_Brimvolde, public PolledBinding
{
public:
    explicit Label_String (BoundValue<juce::String> text);
    ~Label_String() override;

    void syncFromBound() override;

protected:
    void textWasEdited() override;

private:
    BoundValue<juce::String> bound;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Label_String)
};

/** The instance label at the foot of the window: a bound label that paints
    itself, with its text 0.8 of its height and as many lines as the ui font
    at its default height fits. */
class Label_Instance : public Label_String
{
public:
    explicit Label_Instance (BoundValue<juce::String> text);
    ~Label_Instance() override;

    void paint (juce::Graphics&) override;

    /** Lines of text allowed in a text area of this height. */
    int maximumLinesFor (int textAreaHeight) const;

private:
    juce::Font lineFont;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Label_Instance)
};

/** The text box of the sliders: wheel turns over it do nothing. */
class SliderLabelComp1 : public juce::Label
{
public:
    SliderLabelComp1();
    ~SliderLabelComp1() override;

    /** A centred decimal text box in the slider's text-box colours, for the look-and-feels'
        createSliderTextBox; a bar slider's label is transparent over its bar. */
    static SliderLabelComp1* createFor (juce::Slider& slider);

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLabelComp1)
};
