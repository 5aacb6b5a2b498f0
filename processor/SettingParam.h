#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** One row of the internal-setting table: the description from which a
    setting is made. kind is 0 for a switch, 2 for a continuous setting. */
struct SettingRecord
{
    float value = 0.0f;      // the default, clamped to [minValue, maxValue], in real units
    juce::String name;       // also the XML attribute name
    int kind = 0;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    int decimals = 0;        // digits after the point in the text form; 0 = integer text
    juce::String label;      // unit: "ms", "dB", "dBFS", "%", "sec" or empty
    float skew = 1.0f;

    void init (const juce::String& name, float defaultValue, int kind, float minValue,
               float maxValue, int decimals, const juce::String& label, float skew);
};

/** An internal setting of the processor: not registered with the host (not
    automatable), but shaped like a host parameter so that widgets bind to it
    the same way. The value is in real units, stored as a relaxed atomic:
    the editor and host threads set it while the audio thread reads it every
    block. A switch counts as on when the value > 0.5. The other members are
    set once, while the processor is constructed.

    normalise(x) = ((x - minValue) / (maxValue - minValue)) ^ (1 / skew), and
    its inverse, are both clamped to the range, so setValue can never move
    value outside [minValue, maxValue]. */
class cParam : public juce::AudioProcessorParameter
{
public:
    enum Kind
    {
        switchKind = 0,      // only while initialising; a switch ends as a choice of two
        choiceKind = 1,
        continuousKind = 2
    };

    float defaultValue = 0.0f;   // normalised 0..1
    juce::String name;
    float minValue = 0.0f, maxValue = 1.0f, skew = 1.0f;
    int decimals = 1;
    int numSteps = 0x7fffffff;   // continuous; the number of choices for a choice
    int kind = continuousKind;
    juce::String label;
    juce::StringArray choices { juce::String() };

    cParam() = default;

    /** A switch: the choices "Off" and "On". */
    void initSwitch (bool on, const juce::String& name);

    /** A choice among the given texts; value is the index as given. */
    void initChoice (int index, const juce::String& name, const juce::StringArray& choices);

    /** A continuous setting; value is taken as given, the default clamped. */
    void initFloat (float value, const juce::String& name, float minValue, float maxValue,
                    int decimals, const juce::String& label, float skew);

    /** Sets the value in real units through setValue, so it is clamped. */
    void setRealValue (float realValue);

    /** The value in real units; any thread. */
    float getRealValue() const noexcept { return value.load (std::memory_order_relaxed); }

    float normalise (float realValue) const noexcept;
    float denormalise (float normalised) const noexcept;

    ~cParam() override = default;
    float getValue() const override;
    void setValue (float normalised) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    juce::String getText (float normalised, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    std::atomic<float> value { 0.0f };   // real units

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (cParam)
};
