// What the processor writes, shows and reads while a host has set the
// process-wide locale (German, Turkish, French): the host's state, preset
// files, default.xml and settings.xml byte for byte as under the C locale and
// read back under either, the parameters' texts alike, typed texts read with a
// point or a comma, and preset tags compared without the locale's case rules.

#include "ProcessorFixture.h"

#include "processor/DataFolder.h"
#include "processor/GlobalSettings.h"
#include "processor/GlobalSettingsFile.h"
#include "support/GlobalLocale.h"

#include <cmath>
#include <optional>

namespace
{
    /** Every value off its default, with the ones the faults showed on:
        trims of 0.508 normalised, a dynamic-EQ band at 2346 Hz, a CalVU and an
        RMS window that need their decimals. */
    void editValues (Processor& p)
    {
        editEveryValue (p);
        p.floatParams[FloatParam::TrimL]->setValueNotifyingHost (0.508f);
        *p.floatParams[FloatParam::DynEqFreq] = 2346.0f;
        *p.floatParams[FloatParam::FilterLPF] = 14474.0f;
        *p.floatParams[FloatParam::TrimMid] = -12.3f;
        p.settings[Setting::CalVU]->setRealValue (-18.5f);
        p.settings[Setting::RmsWindow]->setRealValue (487.0f);
    }

    GlobalSettingsFile editedSettings()
    {
        GlobalSettingsFile file;
        file.knobMode = 2;
        file.knobSensitivity = 1.3711111111;
        file.needleRefreshRate = 3;
        file.showTooltips = true;
        return file;
    }

    /** What the processor writes and shows. */
    struct Written
    {
        juce::MemoryBlock state;
        juce::String preset, defaultPreset, settings;
        juce::StringArray shown;
    };

    Written writeAll (Processor& p)
    {
        Written w;
        p.getStateInformation (w.state);

        juce::XmlElement preset (Processor::getStateTagName());
        p.writePreset (preset);
        w.preset = preset.toString();

        const auto name = p.getPresetName();
        p.setPresetName ("DEFAULT");
        juce::XmlElement defaultPreset (Processor::getStateTagName());
        p.writePreset (defaultPreset);
        w.defaultPreset = defaultPreset.toString();
        p.setPresetName (name);

        w.settings = editedSettings().toText();

        for (auto* parameter : p.getParameters())
        {
            w.shown.add (parameter->getCurrentValueAsText());

            for (const auto normalised : { 0.0f, 0.123f, 0.508f, 0.9f, 1.0f })
                w.shown.add (parameter->getText (normalised, 0) + " | " + parameter->getText (normalised, 4));
        }

        for (auto& setting : p.settings)
            w.shown.add (setting->getCurrentValueAsText());

        return w;
    }

    void expectSameValues (const Processor& actual, const Processor& expected, const std::string& what)
    {
        for (int i = 0; i < HostParam::count; ++i)
            EXPECT_EQ (actual.getParameters()[i]->getValue(), expected.getParameters()[i]->getValue()) << what << ": " << HostParam::table[(size_t) i].id;

        for (size_t row = 0; row < actual.settings.size(); ++row)
            EXPECT_NEAR (actual.settings[row]->getRealValue(), expected.settings[row]->getRealValue(), 1e-3f) << what << ": " << Setting::table[row].name;
    }

    class HostLocale : public ProcessorTest, public ::testing::WithParamInterface<GlobalLocale::Case>
    {
    };
}

TEST_P (HostLocale, FilesAreTheCLocalesByteForByteAndReadBackUnderEither)
{
    const auto& localeCase = GetParam();
    OXLO_REQUIRE_LOCALE (localeCase);

    Processor edited;
    editValues (edited);
    const auto inC = writeAll (edited);
    std::optional<Written> underHost;

    {
        const GlobalLocale::Scoped scoped (*localeCase.locale);
        underHost = writeAll (edited);
    }

    EXPECT_EQ (underHost->state, inC.state) << juce::String (static_cast<const char*> (underHost->state.getData()) + 8);
    EXPECT_EQ (underHost->preset, inC.preset);
    EXPECT_EQ (underHost->defaultPreset, inC.defaultPreset);
    EXPECT_EQ (underHost->settings, inC.settings);
    EXPECT_EQ (underHost->shown.joinIntoString ("\n"), inC.shown.joinIntoString ("\n"));

    writeDataFile (GlobalSettings::fileName, underHost->settings);

    // A preset holds settings in real units at their own decimals, so it is
    // measured against the C preset read under the C locale.
    Processor fromCPreset;
    fromCPreset.applyPresetText (inC.preset);

    for (const bool readUnderHost : { false, true })
    {
        std::optional<GlobalLocale::Scoped> scoped;

        if (readUnderHost)
            scoped.emplace (*localeCase.locale);

        const std::string under = readUnderHost ? localeCase.name : "C";

        Processor fromState;
        fromState.setStateInformation (underHost->state.getData(), (int) underHost->state.getSize());
        expectSameValues (fromState, edited, "state read under " + under);

        Processor fromPreset;
        fromPreset.applyPresetText (underHost->preset);
        expectSameValues (fromPreset, fromCPreset, "preset read under " + under);

        GlobalSettings settings;
        settings.load (home.dataFolder().getChildFile (GlobalSettings::fileName));
        EXPECT_FLOAT_EQ (settings.knobSensitivity.load(), (float) editedSettings().knobSensitivity) << under;
        EXPECT_EQ (settings.needleRefreshRate.load(), 3) << under;
    }

    // default.xml: what the window saves as the default, read by every new instance.
    writeDataFile (DataFolder::defaultPresetName, underHost->defaultPreset);
    Processor withDefault;
    withDefault.applyPreset (withDefault.stateElement);
    expectSameValues (withDefault, fromCPreset, "default.xml");
}

// A value typed in the host's own field (VST3 getParamValueByString, VST2
// effString2Parameter and the AAX layer all reach getValueForText), under the
// locale the host set: read as the window's field reads it, and a text that
// holds no number gives NaN, which every wrapper refuses.
TEST_P (HostLocale, TypedTextsReadWithAPointOrACommaAndTheUnit)
{
    const auto& localeCase = GetParam();
    OXLO_REQUIRE_LOCALE (localeCase);

    const GlobalLocale::Scoped scoped (*localeCase.locale);
    Processor p;
    constexpr float none = -1.0f;
    const struct { FloatParam::Index index; const char* typed; float expected; } cases[] = {
        { FloatParam::TrimL, "1,5", 1.5f },
        { FloatParam::TrimL, "1.5", 1.5f },
        { FloatParam::TrimL, "-12,3 dB", -12.3f },
        { FloatParam::TrimR, "0,37", 0.4f },         // snapped to the 0.1 step
        { FloatParam::TrimSide, "99 dB", 24.0f },
        { FloatParam::DynEqFreq, "2,4 kHz", 2400.0f },
        { FloatParam::DynEqFreq, "2346 Hz", 2346.0f },
        { FloatParam::FilterHPF, "0,1k", 100.0f },
        { FloatParam::FilterHPF, "14.474 Hz", 14.0f },   // a point is always the decimal point
        { FloatParam::DynEqDepth, "37,5 %", 38.0f },
        { FloatParam::TrimL, "abc", none },
        { FloatParam::FilterHPF, "abc", none },
        { FloatParam::TrimL, "", none },
        { FloatParam::TrimL, "nan", none },
        { FloatParam::TrimL, "-inf dB", none },
        { FloatParam::DynEqFreq, "kHz", none },
    };

    for (const auto& c : cases)
    {
        auto& parameter = *p.floatParams[(size_t) c.index];
        const auto normalised = static_cast<juce::AudioProcessorParameter&> (parameter).getValueForText (c.typed);

        if (c.expected == none)
        {
            EXPECT_TRUE (std::isnan (normalised)) << parameter.paramID << " \"" << c.typed << "\" read as " << normalised;
        }
        else
        {
            EXPECT_NEAR (parameter.range.snapToLegalValue (parameter.convertFrom0to1 (normalised)), c.expected, 1e-3f)
                << parameter.paramID << " \"" << c.typed << "\"";
        }
    }

    // A shown text typed back gives the value shown.
    *p.floatParams[FloatParam::FilterLPF] = 14474.0f;
    juce::AudioProcessorParameter& lpf = *p.floatParams[FloatParam::FilterLPF];
    EXPECT_EQ (lpf.getCurrentValueAsText(), "14474 Hz");
    EXPECT_EQ (p.floatParams[FloatParam::FilterLPF]->convertFrom0to1 (lpf.getValueForText (lpf.getCurrentValueAsText())), 14474.0f);
}

// A choice or a switch typed in the host's field reads as its shown text does, whatever
// the case (under a Turkish locale too: "BPF WIDE"); a text that names none is refused.
TEST_P (HostLocale, TypedChoicesAndSwitchesReadTheirOwnWordsAndOthersAreRefused)
{
    const auto& localeCase = GetParam();
    OXLO_REQUIRE_LOCALE (localeCase);

    const GlobalLocale::Scoped scoped (*localeCase.locale);
    Processor p;
    constexpr float none = -1.0f;
    const struct { HostParam::Index index; const char* typed; float expected; } cases[] = {
        { HostParam::Monitor, "RL", 1.0f },
        { HostParam::Monitor, " sc ", 8.0f },
        { HostParam::DynEqType, "BPF WIDE", 1.0f },
        { HostParam::FilterHPFtype, "24dB", 4.0f },
        { HostParam::Monitor, "abc", none },
        { HostParam::FilterHPFtype, "", none },
        { HostParam::DynEqType, "BPF", none },
        { HostParam::Link, "On", 1.0f },
        { HostParam::MuteL, "off", 0.0f },
        { HostParam::MuteL, "TRUE", 1.0f },
        { HostParam::PolarityL, "1", 1.0f },
        { HostParam::PolarityL, "0,0", 0.0f },
        { HostParam::Link, "abc", none },
        { HostParam::Link, "", none },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessorParameter& parameter = *p.getParameters()[c.index];
        const auto normalised = parameter.getValueForText (c.typed);

        if (c.expected == none)
            EXPECT_TRUE (std::isnan (normalised)) << parameter.getName (32) << " \"" << c.typed << "\" read as " << normalised;
        else
            EXPECT_EQ (juce::roundToInt (normalised * (float) (parameter.getNumSteps() - 1)), (int) c.expected)
                << parameter.getName (32) << " \"" << c.typed << "\"";
    }

    // Every shown text typed back gives its own value.
    for (auto* parameter : p.getParameters())
        if (parameter->isDiscrete())
            for (int step = 0; step < parameter->getNumSteps(); ++step)
            {
                const auto value = (float) step / (float) (parameter->getNumSteps() - 1);
                EXPECT_EQ (parameter->getValueForText (parameter->getText (value, 1024)), value) << parameter->getName (32) << " step " << step;
            }
}

INSTANTIATE_TEST_SUITE_P (HostLocales, HostLocale, ::testing::ValuesIn (GlobalLocale::hostLocales()), GlobalLocale::CaseName());

// Under a Turkish locale the C library's upper case of 'i' is a dotted capital
// I, so a case-blind comparison through it found "BRIMVOLDEOXLOMASTER" to be
// another tag than ours.
TEST_F (ProcessorTest, APresetWhoseTagDiffersOnlyInCaseLoadsUnderATurkishLocale)
{
    const GlobalLocale::Case turkish { "tr_TR.UTF-8", GlobalLocale::named ("tr_TR.UTF-8") };
    OXLO_REQUIRE_LOCALE (turkish);
    const GlobalLocale::Scoped scoped (*turkish.locale);

    for (const auto* tag : { "BRIMVOLDEOXLOMASTER", "brimvoldeoxlomaster", "BRIMVOLDEOXLO" })
    {
        Processor p;
        p.applyPresetText (juce::String ("<") + tag + " presetname=\"Loud\" TrimL=\"6.5\"/>");
        EXPECT_EQ (p.getPresetName(), "Loud") << tag;
        EXPECT_FLOAT_EQ (p.floatParams[FloatParam::TrimL]->get(), 6.5f) << tag;
    }

    // Only ASCII letters fold: a dotted capital I is no 'i'.
    juce::XmlElement dotted (juce::String::fromUTF8 ("BR\xc4\xb0MVOLDEOXLOMASTER"));
    EXPECT_FALSE (Processor::isPresetElement (dotted));
}
