// Cost of one round of the shared 100 ms poll over a window's worth of bound
// widgets: 40 widgets (glass and text buttons on host switches, combo boxes on
// host choices and display fields, tick boxes on settings, a radio row and the
// instance label).
//
// idlePoll: nothing changed, so every widget only compares.
// pollAfterAutomation: every host value moved, so every widget updates once.

#include "gui/widgets/ComboBoxes.h"
#include "gui/widgets/GlassButton.h"
#include "gui/widgets/Labels.h"
#include "gui/widgets/RadioButton_Int.h"
#include "gui/widgets/TextButtons.h"
#include "gui/widgets/ToggleButtons.h"
#include "processor/SettingParam.h"

#include <benchmark/benchmark.h>

namespace
{
struct Window
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::OwnedArray<juce::AudioParameterBool> switches;
    juce::OwnedArray<juce::AudioParameterChoice> choices;
    juce::OwnedArray<cParam> settings;
    std::atomic<int> fields[6] {};
    juce::String label { "Lead vocal" };
    juce::OwnedArray<juce::Component> widgets;

    Window()
    {
        for (int i = 0; i < 12; ++i)
        {
            auto* p = switches.add (new juce::AudioParameterBool ("b" + juce::String (i), "B" + juce::String (i), false));
            if (i % 2 == 0)
                widgets.add (new GlassButton_Param (*p));
            else
                widgets.add (new TextButton_Param (*p));
        }
        for (int i = 0; i < 10; ++i)
        {
            auto* p = choices.add (new juce::AudioParameterChoice ("c" + juce::String (i), "C", { "a", "b", "c", "d" }, 0));
            auto* box = new ComboBox_Param (*p);
            box->addItemList ({ "a", "b", "c", "d" }, 1);
            widgets.add (box);
        }
        for (int i = 0; i < 11; ++i)
        {
            auto* s = settings.add (new cParam());
            s->initSwitch (false, "S" + juce::String (i));
            widgets.add (new ToggleButton_Param ("S", *s, true));
        }
        for (auto& field : fields)
        {
            auto* box = new ComboBox_Int (field);
            box->addItemList ({ "a", "b", "c" }, 1);
            widgets.add (box);
        }
        widgets.add (new Label_Instance (Binding::toText ([this] { return label; }, [this] (const juce::String& t) { label = t; })));
        widgets.add (new RadioButton_Int (fields[0], 3, "DISPLAY", { "M", "LR", "MS" }));
        PolledBinding::pollAll();
    }

    void moveEveryValue (bool on)
    {
        for (auto* p : switches)
            static_cast<juce::AudioProcessorParameter*> (p)->setValue (on ? 1.0f : 0.0f);
        for (auto* p : choices)
            static_cast<juce::AudioProcessorParameter*> (p)->setValue (on ? 1.0f : 0.0f);
        for (auto* s : settings)
            s->setValue (on ? 1.0f : 0.0f);
        for (auto& field : fields)
            field = on ? 2 : 0;
    }
};

void idlePoll (benchmark::State& state)
{
    Window window;
    for (auto _ : state)
        PolledBinding::pollAll();
    state.counters["widgets"] = PolledBinding::numBound();
}

void pollAfterAutomation (benchmark::State& state)
{
    Window window;
    bool on = false;
    for (auto _ : state)
    {
        on = ! on;
        window.moveEveryValue (on);
        PolledBinding::pollAll();
    }
    state.counters["widgets"] = PolledBinding::numBound();
}
}

BENCHMARK (idlePoll);
BENCHMARK (pollAfterAutomation);
