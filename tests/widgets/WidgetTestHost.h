/*
 * Gives widget tests a minimal audio processor with one float, one choice and one bool parameter,
 * and logs what its host would receive. The processor listens to itself, so each host-notifying
 * value change and each gesture begin or end reaches a private callback and is appended to events
 * as a HostEvent, in call order. A test compares events with an expected list through operator==
 * and prints them through operator<<. mouseEventOver builds synthetic mouse events at a
 * component's centre, for calling its handlers directly.
 */
#pragma once

#include "support/PendingMessages.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <vector>

/** What a host sees of a plug-in's parameters: values sent by the
    host-notifying setters and change gestures, in order. */
struct HostEvent
{
    // The enum order must match the names table in operator<<, which indexes it by kind.
    enum Kind { value, begin, end } kind;
    int index;
    float normalised;

    // Gesture events carry a zero normalised value, so that value is compared only for value
    // events, and then approximately, to absorb float rounding.
    bool operator== (const HostEvent& other) const
    {
        return kind == other.kind && index == other.index
               && (kind != value || juce::approximatelyEqual (normalised, other.normalised));
    }
};

inline std::ostream& operator<< (std::ostream& out, const HostEvent& e)
{
    const char* names[] = { "value", "begin", "end" };
    return out << names[e.kind] << " #" << e.index << " " << e.normalised;
}

/** A plug-in with one host parameter of each kind and the display fields the
    int widgets bind to, recording what its host would receive. */
class WidgetTestHost : public juce::AudioProcessor, private juce::AudioProcessorListener
{
public:
    // Parameter indices in the order the constructor adds them, as they appear in
    // HostEvent::index.
    enum { floatIndex, choiceIndex, boolIndex };

    juce::AudioParameterFloat* trim;     // -12 .. 12 dB in 0.1 steps, default 0
    juce::AudioParameterChoice* monitor; // four choices, default 0
    juce::AudioParameterBool* link;      // default off
    // An int field that widgets can bind to without going through a host parameter; changing it
    // records no event.
    std::atomic<int> displayField { 0 };

    std::vector<HostEvent> events;

    WidgetTestHost()
    {
        // The processor owns each parameter once it is added, so these raw pointers stay valid for
        // its lifetime.
        addParameter (trim = new juce::AudioParameterFloat ("Trim", "Trim", { -12.0f, 12.0f, 0.1f }, 0.0f));
        addParameter (monitor = new juce::AudioParameterChoice ("Monitor", "Monitor",
                                                                { "STEREO", "SWAP", "LEFT", "RIGHT" }, 0));
        addParameter (link = new juce::AudioParameterBool ("Link", "Link", false));
        // Listening to itself is what fills events; the destructor removes the listener again.
        addListener (this);
    }

    ~WidgetTestHost() override { removeListener (this); }

    /** Host automation: the wrapper sets the value without notifying anyone. */
    void automate (int index, float normalised) { getParameters()[index]->setValue (normalised); }

    const juce::String getName() const override { return "WidgetTestHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    // Called for host-notifying sets with the normalised value.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override
    {
        events.push_back ({ HostEvent::value, index, v });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ HostEvent::begin, index, 0.0f });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ HostEvent::end, index, 0.0f });
    }
};

/** A mouse event over a component, for driving its handlers directly. */
inline juce::MouseEvent mouseEventOver (juce::Component& component, juce::ModifierKeys mods, int millis = 1000)
{
    // The event sits at the component's centre, uses the given time as both the event time and the
    // press time, and has a click count of 1.
    const juce::Point<float> centre (component.getWidth() * 0.5f, component.getHeight() * 0.5f);
    const auto time = juce::Time (millis);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, time, centre, time, 1, false);
}
