#include "gui/widgets/SuperKnobComposed_Param.h"

#include "gui/widgets/KnobSkins.h"
#include "gui/widgets/Resources.h"

#include <cmath>

namespace
{
    /** The cap picture, decoded once (the image cache keys it by its data). */
    juce::Image capPicture()
    {
        const auto file = knobCapPicture();
        return file.data != nullptr ? juce::ImageCache::getFromMemory (file.data, file.size) : juce::Image();
    }
}

SuperKnobComposed_Param::SuperKnobComposed_Param (juce::AudioParameterFloat& p, const float& resetValue)
    : PolledBinding (this), parameter (p)
{
    setBufferedToImage (true);

    // Children in drawing order: caption, cap picture, dome, knob, value label.
    caption = std::make_unique<Label_Brimvolde> (parameter.getParameterID());
    caption->setEditable (false, false, false);
    caption->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    caption->setJustificationType (juce::Justification::centredTop);
    addAndMakeVisible (*caption);

    capImage = std::make_unique<juce::ImageComponent>();
    capImage->setImage (capPicture());
    capImage->setAlpha (0.35f);
    capImage->setBufferedToImage (true);   // else every knob step would rescale the 220-pixel picture again
    addAndMakeVisible (*capImage);

    dome = std::make_unique<ChickenheadDome>();
    dome->setBufferedToImage (true);
    addAndMakeVisible (*dome);

    // Only the knob and its value take the mouse: the caption strip (empty in
    // the panels) and the pictures around the knob lie over the selectors
    // beside it.
    for (juce::Component* picture : { (juce::Component*) caption.get(), (juce::Component*) capImage.get(), (juce::Component*) dome.get() })
        picture->setInterceptsMouseClicks (false, false);

    knob = std::make_unique<FilmstripSliderComposed_Param> (parameter, resetValue);
    addAndMakeVisible (*knob);

    valueLabel = std::make_unique<Label_Brimvolde>();
    addAndMakeVisible (*valueLabel);
    valueLabel->addListener (this);

    setSize (175, 189);
}

SuperKnobComposed_Param::~SuperKnobComposed_Param()
{
    valueLabel->removeListener (this);
}

void SuperKnobComposed_Param::setCaption (const juce::String& text)
{
    caption->setText (text, juce::dontSendNotification);
}

void SuperKnobComposed_Param::applySkin (int skin)
{
    KnobSkins::apply (*knob, skin);
    dome->setVisible (KnobSkins::look (skin).showDome);
    capImage->setVisible (KnobSkins::hasFilmstrip (skin));
}

void SuperKnobComposed_Param::applyKnobSettings (int knobMode, float knobSensitivity)
{
    knob->applyKnobSettings (knobMode, knobSensitivity);
}

void SuperKnobComposed_Param::resized()
{
    const int w = getWidth(), h = getHeight();
    scale = (float) w / 175.0f;

    const int c = (int) (scale * captionHeight * 1.106f);
    caption->setBounds (0, 0, w, c);

    const int capTop = (int) ((38.0f - captionHeight) * scale * 1.1f + (float) c) + (int) (5.0f * scale);
    capImage->setBounds (0, capTop, w, w);

    const int g = (int) (26.0f * scale);
    const int k = w - 2 * g;
    const juce::Rectangle<int> square ((w - k) / 2, (h - k) / 2, k, k);
    dome->setBounds (square);
    knob->setBounds (square);

    const int v = (int) (scale * valueLabelHeight);
    valueLabel->setBounds (g + (int) (15.0f * scale), h - v, k - (int) (30.0f * scale), v);
}

juce::String SuperKnobComposed_Param::withoutUnit (const juce::String& parameterText)
{
    const auto last = parameterText.getLastCharacter();
    if (last == 'B' || last == 'z' || last == 's')
        return parameterText.dropLastCharacters (3);
    if (last == '%')
        return parameterText.dropLastCharacters (2);
    return parameterText;
}

std::optional<float> SuperKnobComposed_Param::typedValue (const juce::AudioParameterFloat& parameter, const juce::String& text)
{
    // The parameter's own reader, the one a host's text field reaches: NaN
    // for a text without a number, a value within 0..1 otherwise.
    const auto normalised = static_cast<const juce::AudioProcessorParameter&> (parameter).getValueForText (text);

    if (std::isnan (normalised))
        return std::nullopt;

    return parameter.range.snapToLegalValue (parameter.range.convertFrom0to1 (normalised));
}

void SuperKnobComposed_Param::labelTextChanged (juce::Label* label)
{
    if (label != valueLabel.get())
        return;

    if (const auto typed = typedValue (parameter, valueLabel->getText()))
        writeEdit (knob->boundValue(), *typed);
    else
        syncFromBound();
}

void SuperKnobComposed_Param::syncFromBound()
{
    const auto text = withoutUnit (parameter.getCurrentValueAsText());
    if (text != valueLabel->getText())
        valueLabel->setText (text, juce::dontSendNotification);
}
