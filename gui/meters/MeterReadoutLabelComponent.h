#pragma once

#include "gui/widgets/Labels.h"

#include <atomic>
#include <functional>

/** A numeric read-out beside a meter: a read-out value shown in dB with one
    decimal, or for the BBC meter (unless it shows plain dB) in BBC scale
    marks with two decimals. The text turns to the over colour above a limit:
    0 dB, 4 marks for BBC, or the colour threshold for the RMS meter.
    Silence (and NaN) reads "-inf"; no number shown exceeds 999.9, so an
    infinite level reads as that ceiling, in the over colour.

    The editor gives it the value from its meter snapshot; the read-out's own
    100 ms timer formats the first value that differs from 0 and then reformats
    the text only when the value, the meter type or the colour threshold
    changed. The meter type counts too: the processor's restart on a type
    change leaves a silent read-out at 0, whose text differs between types
    (BBC marks read "0.00", dB "-inf"). */
class MeterReadoutLabelComponent : public juce::Component,
                                   public juce::Timer
{
public:
    /** @param meterType  the processor's meter type (0 VU, 1 DIN, 2 BBC,
                          3 EBU, 4 Nordic, 5 RMS), read at each tick; what it
                          reads must outlive the read-out
        @param plainDb    true: always dB without the meter's offset (the peak read-out) */
    MeterReadoutLabelComponent (std::function<int()> meterType, bool plainDb);
    MeterReadoutLabelComponent (const std::atomic<int>& meterType, bool plainDb);

    /** The read-out value (linear), shown at the next tick. */
    void setValue (double value) noexcept { shownSource = value; }

    /** The RMS meter's red threshold in dB (RmsRedThreshold). */
    void setColourThreshold (double thresholdDb) noexcept { colourThreshold = thresholdDb; }

    /** Normal and over-limit text colours; the shown text is recoloured at once. */
    void setTextColours (juce::Colour normal, juce::Colour over);

    struct Reading
    {
        juce::String text;
        bool over = false;   // above the colour limit
    };

    /** The text and colour choice for a value under a meter type. */
    static Reading format (double value, int meterType, bool plainDb, double colourThreshold);

    const juce::Label& getLabel() const noexcept { return *label; }

    void resized() override;

    /** One 100 ms step: reformats when something shown changed. */
    void timerCallback() override;

    static constexpr int intervalMs = 100;

private:
    void applyColour();

    std::function<int()> meterTypeSource;
    std::unique_ptr<Label_Brimvolde> label;
    const bool plainDb;
    double shownSource = 0.0;
    double lastValue = 0.0;
    double colourThreshold = 0.0;
    double lastThreshold = 0.0;
    int lastMeterType = -1;          // none yet: nothing formatted
    bool over = false;
    juce::Colour textColours[2] { juce::Colour (0xff000000), juce::Colour (0xffff0000) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterReadoutLabelComponent)
};
