/*
 * Defines the editable label types. Label_String keeps a bound text in step through a polled
 * binding, turning commas into full stops both when it shows the bound text and when it stores an
 * edit. Label_Instance paints that bound text itself, sized to its height. SliderLabelComp1 builds
 * the slider text boxes in the slider's own colours.
 */
#include "gui/widgets/Labels.h"

#include "gui/widgets/Resources.h"

namespace
{
    juce::String withFullStops (const juce::String& text)
    {
        // Replaces every comma: "1,5" becomes "1.5".
        return text.replaceCharacter (',', '.');
    }

    void makeEditable (juce::Label& label)
    {
        // Editing starts on a single or a double click, and losing focus keeps the typed text
        // rather than discarding it.
        label.setEditable (true, true, false);
        // Requests a decimal keypad on touch devices.
        label.setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    }
}

Label_Brimvolde::Label_Brimvolde (const juce::String& text, const juce::String& name)
    : juce::Label (name, text)
{
    setBufferedToImage (true);
    setJustificationType (juce::Justification::centred);
    makeEditable (*this);
}

Label_Brimvolde::~Label_Brimvolde() = default;

//==============================================================================
Label_String::Label_String (BoundValue<juce::String> text)
    : Label_Brimvolde (text.read()), PolledBinding (this), bound (std::move (text))
{
    makeEditable (*this);
    // Shows the normalised bound text at once, instead of waiting for the first poll.
    syncFromBound();
}

Label_String::~Label_String() = default;

void Label_String::syncFromBound()
{
    // Skipped while editing, so a poll cannot overwrite text being typed.
    if (isBeingEdited())
        return;

    const auto boundText = bound.read();
    const auto shown = withFullStops (boundText);
    // The store is written only when the bound text held a comma: "0,25" is stored back as "0.25".
    // Setting text without notification keeps textWasEdited from firing.
    if (shown != boundText)
        bound.write (shown);
    if (shown != getText())
        setText (shown, juce::dontSendNotification);
}

void Label_String::textWasEdited()
{
    // The edit is normalised and shown before being written, so the label and the store agree.
    const auto text = withFullStops (getText());
    setText (text, juce::dontSendNotification);
    writeEdit (bound, text);
}

//==============================================================================
Label_Instance::Label_Instance (BoundValue<juce::String> text)
    : Label_String (std::move (text)), lineFont (uiTypeface())
{
    setBufferedToImage (true);
    setJustificationType (juce::Justification::centred);
}

Label_Instance::~Label_Instance() = default;

int Label_Instance::maximumLinesFor (int textAreaHeight) const
{
    // Truncated and at least 1: a 40-pixel area with a 15-pixel line font allows 2 lines.
    return juce::jmax (1, (int) ((float) textAreaHeight / lineFont.getHeight()));
}

void Label_Instance::paint (juce::Graphics& g)
{
    const bool disabled = ! isEnabled();

    auto background = findColour (juce::Label::backgroundColourId);
    if (! background.isTransparent())
    {
        g.setColour (disabled ? background.withAlpha (0.5f) : background);
        g.fillAll();
    }

    // While editing, only the outline is drawn; the text is left to the label's editor.
    if (isBeingEdited())
    {
        if (! disabled)
            g.setColour (findColour (juce::Label::outlineColourId));
    }
    else
    {
        const auto alpha = disabled ? 0.5f : 1.0f;
        // The border is removed, then the area is shifted one pixel up and left.
        const auto area = getBorderSize().subtractedFrom (getLocalBounds()).translated (-1, -1);

        // Text height is 0.8 of the label height, clamped to 0.1..10000.
        g.setFont (getFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.8f * (float) getHeight())));
        g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.drawFittedText (getText(), area, getJustificationType(), maximumLinesFor (area.getHeight()),
                          getMinimumHorizontalScale());
        g.setColour (findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }

    // Drawn in whichever colour was set last above.
    g.drawRect (getLocalBounds(), 1);
}

//==============================================================================
SliderLabelComp1::SliderLabelComp1() : juce::Label ({}, {}) {}

SliderLabelComp1::~SliderLabelComp1() = default;

SliderLabelComp1* SliderLabelComp1::createFor (juce::Slider& slider)
{
    // The slider takes ownership of the returned label, as with createSliderTextBox.
    auto* box = new SliderLabelComp1();
    box->setJustificationType (juce::Justification::centred);
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    const auto style = slider.getSliderStyle();
    const bool isBar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto background = slider.findColour (juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);

    box->setColour (juce::Label::textColourId, text);
    // A bar slider's box is transparent so the bar shows through; the editor colours are set too,
    // so the box keeps these colours while being edited.
    box->setColour (juce::Label::backgroundColourId, isBar ? juce::Colours::transparentBlack : background);
    box->setColour (juce::Label::outlineColourId, outline);
    box->setColour (juce::TextEditor::textColourId, text);
    box->setColour (juce::TextEditor::backgroundColourId, background);
    box->setColour (juce::TextEditor::outlineColourId, outline);
    box->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
    return box;
}
