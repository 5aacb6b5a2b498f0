#pragma once

#include "MeterScaleDrawing.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  One colour layer (or both) of the printed scale of a needle meter. The
    face stacks two of these, one drawing only the red parts and one only the
    ink parts, so that each can carry its own drop shadow.

    Colours come through the look-and-feel chain at each paint: ink from
    Label::textColourId, the red zone from Label::textWhenEditingColourId.
    The owner keeps the layer in a cached image, so paint runs only after a
    change of type, RMS setting, size or colours.
*/
class MeterScales : public juce::Component
{
public:
    explicit MeterScales (int meterType);
    ~MeterScales() override;

    /** Skip the ink parts (the red layer). */
    void setInkOff (bool off);
    /** Skip the red parts (the ink layer). */
    void setRedOff (bool off);

    /** 0 VU, 1 PPM DIN, 2 PPM BBC, 3 PPM EBU, 4 PPM Nordic, 5 RMS; any other draws nothing. */
    void setMeterType (int type);
    int getMeterType() const noexcept { return meterType; }

    /** RMS red threshold in dB relative to the reference (rounded setting). */
    void setRedThreshold (int dB);
    /** RMS comfort zone in dB (rounded setting). */
    void setComfortZone (int dB);
    /** RMS offset choice 0..4; another choice keeps the K reference and prints no legend. */
    void setRmsOffset (int offset);
    const RmsScaleSettings& getRmsSettings() const noexcept { return rms; }

    /** Pixels per scale unit: 0.661 x the face scale. */
    void setTextScale (float pixelsPerUnit);
    float getTextScale() const noexcept { return textScale; }

    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    void paintLayer (juce::Graphics&, const ScaleLayerDrawing&, juce::Colour);

    bool inkOff = false;
    bool redOff = false;
    juce::Font font;
    int meterType;
    RmsScaleSettings rms;
    float textScale = 0.661f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterScales)
};
