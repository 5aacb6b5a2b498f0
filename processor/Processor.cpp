/*
 * Builds a Processor and answers the host's fixed queries. The constructor first fills the state
 * element with built-in defaults for every setting row, display value and host parameter, then
 * overlays default.xml. It then creates the host parameters and cParam settings, whose defaults
 * are read back from that element, so each later step depends on what the earlier ones wrote. The
 * file also gives the AAX plug-in ID, the accepted bus layouts and the factory function that makes
 * each instance.
 */
#include "processor/Processor.h"

#include "processor/DataFolder.h"
#include "processor/NumberText.h"
#include "processor/ParameterText.h"
#include "processor/SafeXml.h"

#include <cmath>

Processor::Processor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The order matters: every step reads what the previous ones left in the
    // state element, and default.xml must be in it before the host parameters
    // take their defaults from it.
    fillSettingRows();
    addDisplayAndParameterDefaults();
    overlayDefaultPreset();
    createHostParameters();
    // LinkedTrim takes a reference to the TrimR parameter, so it can only be made after
    // createHostParameters has filled floatParams.
    linkedTrim = std::make_unique<LinkedTrim> (*this, *floatParams[FloatParam::TrimR]);
    applyStateElement();
    resetAudioPath();
    createSettings();
    rebuildPresetList();
    updateBallistics();
    loadGlobalSettings();
}

Processor::~Processor()
{
    // Settings and factory presets are released here, in the destructor's body, before any member
    // destructor runs.
    for (auto& setting : settings)
        setting.reset();

    for (auto& preset : factoryPresets)
        preset.reset();
}

const juce::String Processor::getName() const
{
    return "Oxlomaster";
}

juce::int32 Processor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet&,
                                                       const juce::AudioChannelSet& mainOutputLayout,
                                                       bool idForAudioSuite) const
{
    const juce::int32 base = idForAudioSuite ? 0x6A796161 /* 'jyaa' */ : 0x6A636161 /* 'jcaa' */;
    // For example, AudioSuite with a mono output gives 0x6A796161 + 1, while native stereo gives
    // the native base unchanged.
    return base + (mainOutputLayout != juce::AudioChannelSet::stereo() ? 1 : 0);
}

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    // Mono-to-mono and stereo-to-stereo are accepted; mono in with stereo out, or more than two
    // channels, are refused.
    return in == layouts.getMainOutputChannelSet() && in.size() >= 1 && in.size() <= 2;
}

//==============================================================================
void Processor::fillSettingRows()
{
    // Rows are visited in Setting::fillOrder, but each record and attribute is still keyed by its
    // own row.
    for (auto row : Setting::fillOrder)
    {
        const auto& d = Setting::table[(size_t) row];
        auto& record = settingRecords[(size_t) row];
        record.init (d.name, d.defaultValue, d.kind, d.minValue, d.maxValue, d.decimals, d.label, 1.0f);
        // Defaults are stored as text, so later readers parse them the same way as values from
        // default.xml.
        stateElement.setAttribute (record.name, NumberText::format (d.defaultValue));
    }
}

void Processor::addDisplayAndParameterDefaults()
{
    stateElement.setAttribute ("presetname", "DEFAULT");
    stateElement.setAttribute ("GUIsize", guiSize.load());
    stateElement.setAttribute ("InstanceLabel", "type in some naughty stuff ...");
    stateElement.setAttribute ("Skin", "0");
    stateElement.setAttribute ("MeterType", meterType.load());
    stateElement.setAttribute ("InPlaceButtonState", "1");
    stateElement.setAttribute ("Weighting", "0");

    // Each host parameter gets its default text here, so createHostParameters finds an attribute
    // for every id even when default.xml lacks one.
    for (const auto& d : HostParam::table)
        stateElement.setAttribute (d.id, d.defaultText);
}

void Processor::createHostParameters()
{
    for (int i = 0; i < HostParam::count; ++i)
    {
        const auto& d = HostParam::table[(size_t) i];

        switch (d.kind)
        {
            case HostParam::Kind::floating:
            {
                const auto def = floatDefaultFromStateElement (d);
                // The text formatter decides how typed text is parsed: only a parameter shown in
                // hertz reads text with inHertz true.
                const auto inHertz = d.text == &ParameterText::formatHertz;
                auto* p = new HostParam::FloatParameter (d.id, d.id, HostParam::rangeOf (d), def,
                                                          juce::AudioParameterFloatAttributes()
                                                              .withStringFromValueFunction (d.text)
                                                              .withValueFromStringFunction ([inHertz] (const juce::String& text)
                                                                                            { return ParameterText::readValue (text, inHertz); }));
                // floatParams keeps a non-owning pointer; addParameter hands the parameter to the
                // base class, which owns it.
                floatParams[(size_t) d.slot] = p;
                addParameter (p);
                break;
            }

            case HostParam::Kind::boolean:
            {
                // A missing attribute gives a default of off.
                auto* p = new HostParam::BoolParameter (d.id, d.id, stateElement.getBoolAttribute (d.id, false));
                boolParams[(size_t) d.slot] = p;
                addParameter (p);
                break;
            }

            case HostParam::Kind::choice:
            {
                // As for floats: an index outside the choices would reach the
                // audio path through getIndex().
                const auto choices = HostParam::choicesOf ((HostParam::Index) i);
                // With 4 choices, for example, an attribute of 7 becomes 3, -2 becomes 0, and a
                // missing attribute gives 0.
                const auto def = juce::jlimit (0, choices.size() - 1, stateElement.getIntAttribute (d.id, 0));
                auto* p = new HostParam::ChoiceParameter (d.id, d.id, choices, def);
                choiceParams[(size_t) d.slot] = p;
                addParameter (p);
                break;
            }
        }
    }
}

float Processor::floatDefaultFromStateElement (const HostParam::Description& d) const
{
    // default.xml may carry anything: a default outside the range would leave
    // the parameter's raw value outside it too, where the audio path and the
    // host would disagree about it; the knobs reset to the same value.
    return HostParam::rangeOf (d).snapToLegalValue (SafeXml::toFloat (SafeXml::readNumber (stateElement, d.id, 0.0)));
}

void Processor::createSettings()
{
    // Every setting is made before any is initialised, so settings[row] points to an object
    // throughout the loop below.
    for (auto& setting : settings)
        setting = std::make_unique<cParam>();

    for (size_t row = 0; row < settings.size(); ++row)
    {
        const auto& record = settingRecords[row];
        auto& setting = *settings[row];

        // Switch rows read a bool attribute that defaults to off, and skip the range check.
        if (record.kind == cParam::switchKind)
        {
            setting.initSwitch (stateElement.getBoolAttribute (record.name, false), record.name);
            continue;
        }

        auto value = SafeXml::toFloat (SafeXml::readNumber (stateElement, record.name, 0.0));

        // The negated form also catches NaN, since every comparison with NaN is false. For
        // example, with a range of 0..10, an attribute of 12 or NaN falls back to the row's own
        // value.
        if (! (value >= record.minValue && value <= record.maxValue))
            value = record.value;

        setting.initFloat (value, record.name, record.minValue, record.maxValue, record.decimals, record.label, record.skew);
    }
}

void Processor::loadGlobalSettings()
{
    // globalSettings is a SharedResourcePointer, so every instance shares the object this loads
    // into.
    globalSettings->load (DataFolder::file (GlobalSettings::fileName));
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The format wrapper takes ownership of the returned processor.
    return new Processor();
}
