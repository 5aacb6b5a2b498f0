/*
 * Checks what a host sees of a processor before and around audio: its identity, program and bus
 * reports, which layouts it accepts, its plug-in IDs per layout, audio passing unchanged with or
 * without preparation, absurd sample rates, and how a default.xml in the data folder sets a new
 * instance's starting values, clamped into range. The helpers build a one-in, one-out bus layout
 * and seeded noise buffers. Each test gets an empty data folder from the ProcessorTest fixture, so
 * defaults come only from files a test writes before it constructs its processor.
 */
#include "ProcessorFixture.h"

#include <cmath>
#include <limits>
#include <random>

namespace
{
    using Set = juce::AudioChannelSet;

    // Builds a layout with exactly one input and one output bus, the shape that
    // checkBusesLayoutSupported is judged on below.
    juce::AudioProcessor::BusesLayout layout (const Set& in, const Set& out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    }

    // Uniform noise in [-1, 1) for every channel and sample, from a fixed seed, so a buffer can be
    // copied and compared bit for bit after processing; Sample is float or double, to reach both
    // processBlock overloads.
    template <typename Sample>
    juce::AudioBuffer<Sample> noise (int channels, int samples, unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<double> dist (-1.0, 1.0);
        juce::AudioBuffer<Sample> buffer (channels, samples);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, (Sample) dist (rng));

        return buffer;
    }
}

// A fresh processor, never prepared, already reports one stereo bus each way and a single program
// at index 0.
TEST_F (ProcessorTest, IdentityAndProgramsAsTheHostSeesThem)
{
    Processor p;
    EXPECT_EQ (p.getName(), "Oxlomaster");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_TRUE (p.supportsDoublePrecisionProcessing());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");

    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);
}

// Only matching input and output sets of one or two channels pass; a mismatch either way, three or
// four channels, and a disabled bus are all refused.
TEST_F (ProcessorTest, AcceptsOnlyEqualMonoOrStereoLayouts)
{
    Processor p;
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::createLCR(), Set::createLCR())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::quadraphonic(), Set::quadraphonic())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::disabled(), Set::disabled())));
}

// The ID depends on the AudioSuite flag and the output set: a mono output adds 1 to the stereo ID.
TEST_F (ProcessorTest, AaxPluginIdsDependOnAudioSuiteAndTheOutputLayout)
{
    Processor p;
    EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), false), 0x6A636161);   // 'jcaa'
    EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), false), 0x6A636161 + 1);
    EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), true), 0x6A796161);    // 'jyaa'
    EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), true), 0x6A796161 + 1);
    // The input set does not count: mono in with stereo out gets the plain stereo ID.
    EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (Set::mono(), Set::stereo(), false), 0x6A636161);
}

// Output must equal input exactly, compared with ASSERT_EQ rather than a tolerance, for float and
// double blocks before any prepareToPlay and for a mono block after it.
TEST_F (ProcessorTest, UsableWithoutPrepareAndPassesAudioThroughUnchanged)
{
    Processor p;
    juce::MidiBuffer midi;

    auto floats = noise<float> (2, 512, 1);
    // A copy taken before processing, since processBlock works on the buffer in place.
    const auto floatsIn = floats;
    p.processBlock (floats, midi);

    auto doubles = noise<double> (2, 512, 2);
    const auto doublesIn = doubles;
    p.processBlock (doubles, midi);

    // Prepared only now, at a smaller block size; the mono buffer then runs on a processor whose
    // buses are still stereo.
    p.prepareToPlay (48000.0, 256);
    auto mono = noise<float> (1, 256, 3);
    const auto monoIn = mono;
    p.processBlock (mono, midi);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < 512; ++i)
        {
            ASSERT_EQ (floats.getSample (c, i), floatsIn.getSample (c, i));
            ASSERT_EQ (doubles.getSample (c, i), doublesIn.getSample (c, i));
        }
    }

    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (mono.getSample (0, i), monoIn.getSample (0, i));
}

// A plug-in cannot refuse a preparation: a rate no design is made for is taken as the nearest
// one that is (8 to 768 kHz), a NaN as the rate of the last preparation; the audio passes as
// before and the meters, RMS windows among them, measure it.
TEST_F (ProcessorTest, AnAbsurdSampleRateIsTakenAsTheNearestSupportedOne)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Each requested rate beside what sampleRateF must become: 0, negatives, -infinity and 4 kHz
    // rise to 8 kHz; 1e9, 2.3e18 and +infinity fall to 768 kHz; 96 and 768 kHz stand; NaN keeps
    // the 48 kHz of the preparation before it.
    const struct
    {
        double requested;
        float taken;
    } cases[] = {
        { 0.0, 8000.0f },         { -48000.0, 8000.0f },  { -infinity, 8000.0f }, { 4000.0, 8000.0f },
        { 96000.0, 96000.0f },    { 768000.0, 768000.0f }, { 1e9, 768000.0f },     { 2.3e18, 768000.0f },
        { infinity, 768000.0f },  { std::numeric_limits<double>::quiet_NaN(), 48000.0f },
    };
    juce::MidiBuffer midi;
    for (const auto& c : cases)
    {
        Processor p;
        // This first preparation sets the rate that a NaN falls back to.
        p.prepareToPlay (48000.0, 512);
        // RMS meters are chosen before the absurd preparation, so their windows are sized at the
        // rate it takes.
        p.meterType = MeterType::rms;
        p.prepareToPlay (c.requested, 512);
        EXPECT_EQ (p.sampleRateF, c.taken) << c.requested;

        // Eight blocks of 512 feed the meters, and the audio must still pass bit for bit.
        for (int block = 0; block < 8; ++block)
        {
            auto buffer = noise<float> (2, 512, (unsigned) block);
            const auto input = buffer;
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << c.requested;
        }
        // Finite, positive needle positions show that the meters measured the noise at the clamped
        // rate instead of staying at rest or running to NaN.
        const auto m = p.readMeters();
        for (int k = 0; k < 2; ++k)
            EXPECT_TRUE (std::isfinite (m.needlePosition[k]) && m.needlePosition[k] > 0.0) << c.requested << ", meter " << k;
    }
}

// The constructor reads default.xml: its attributes become the starting values and also the
// defaults that a host and the knob reset use.
TEST_F (ProcessorTest, DefaultXmlBecomesTheNewInstancesDefaults)
{
    writeDataFile ("default.xml",
                   R"(<?xml version="1.0"?><BrimvoldeOxlomaster presetname="Mine" FilterHPF="80" GUIsize="5")"
                   R"( InstanceLabel="Kick" Monitor="3" Link="1" RiseVU="400" MeterType="2"/>)");
    Processor p;

    auto* hpf = p.floatParams[FloatParam::FilterHPF];
    EXPECT_EQ (hpf->get(), 80.0f);
    // The host-facing default moves too: the normalised default, converted back, is the file's 80
    // rather than the built-in 20.
    EXPECT_FLOAT_EQ (hpf->convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (hpf)->getDefaultValue()), 80.0f);
    EXPECT_EQ (p.knobResetValues[FloatParam::FilterHPF], 80.0f);
    EXPECT_EQ (p.choiceParams[ChoiceParam::Monitor]->getIndex(), 3);
    EXPECT_TRUE (p.boolParams[BoolParam::Link]->get());
    // Both the setting's live value and its stored record take the file's 400.
    EXPECT_EQ (p.settings[Setting::RiseVU]->getRealValue(), 400.0f);
    EXPECT_EQ (p.settingRecords[Setting::RiseVU].value, 400.0f);

    EXPECT_EQ (p.guiSize.load(), 5);
    EXPECT_EQ (p.meterType.load(), 2);
    EXPECT_EQ (p.getInstanceLabel(), "Kick");
    EXPECT_EQ (p.getPresetName(), "DEFAULT");   // the name never comes from the state element
    // The attribute itself is still kept in stateElement as read.
    EXPECT_EQ (p.stateElement.getStringAttribute ("presetname"), "Mine");
}

// With no file, the display and knob reset values are the built-in ones; lastPresetNumber starts
// at -1, which hasValidLastPreset reports as not valid.
TEST_F (ProcessorTest, WithoutDefaultXmlTheBuiltInDisplayDefaultsHold)
{
    Processor p;
    EXPECT_EQ (p.getPresetName(), "DEFAULT");
    EXPECT_EQ (p.getInstanceLabel(), "type in some naughty stuff ...");
    EXPECT_EQ (p.skin.load(), 0);
    EXPECT_EQ (p.guiSize.load(), 3);
    EXPECT_EQ (p.meterType.load(), 0);
    EXPECT_EQ (p.weighting.load(), 0);
    EXPECT_EQ (p.displaySolo.load(), 0);
    EXPECT_EQ (p.displayDuo.load(), 0);
    EXPECT_TRUE (p.inPlaceButtonState.load());
    EXPECT_EQ (p.lastPresetNumber.load(), -1);

    // Ten values, one per entry of knobResetValues, the same numbers the state element gives as
    // the float parameters' defaults.
    const float knobDefaults[] = { 0, 0, 0, 0, 20, 20000, 2400, 0, 80, 0 };
    for (size_t i = 0; i < p.knobResetValues.size(); ++i)
        EXPECT_EQ (p.knobResetValues[i], knobDefaults[i]);
}

TEST_F (ProcessorTest, DefaultXmlHostParameterValuesOutsideTheirRangeAreClamped)
{
    // A damaged default.xml must not start a parameter outside its range,
    // where the host (which sees it normalised) and the audio path would
    // disagree, nor a choice at an index it does not have.
    writeDataFile ("default.xml",
                   R"(<BrimvoldeOxlomaster TrimL="99" TrimR="nan" FilterHPF="-3" FilterLPF="1e999")"
                   R"( TrimSide="1.23456" Monitor="42" DynEqType="-7" DynEqFreq="abc" Link="yes"/>)");
    // Each value is clamped to its parameter's range: TrimL 99 to its top of 24, FilterHPF -3 to
    // its bottom of 5, FilterLPF 1e999 to 24000, TrimR "nan" to 0, DynEqFreq "abc" read as 0 and
    // raised to 20; Monitor 42 becomes the last index, 8, DynEqType -7 the first; "yes" counts as
    // true.
    Processor p;

    // A knob resets to the value the host has as the default.
    for (size_t i = 0; i < p.floatParams.size(); ++i)
    {
        // The knob reset holds the clamped value, the same one the host has as its default, for
        // every float parameter.
        const juce::RangedAudioParameter* param = p.floatParams[i];
        EXPECT_EQ (p.knobResetValues[i], param->convertFrom0to1 (param->getDefaultValue())) << param->paramID;
    }

    EXPECT_EQ (p.floatParams[FloatParam::TrimL]->get(), 24.0f);
    EXPECT_EQ (p.floatParams[FloatParam::TrimR]->get(), 0.0f);
    EXPECT_EQ (p.floatParams[FloatParam::FilterHPF]->get(), 5.0f);
    EXPECT_EQ (p.floatParams[FloatParam::FilterLPF]->get(), 24000.0f);
    EXPECT_EQ (p.floatParams[FloatParam::DynEqFreq]->get(), 20.0f);   // non-numeric reads as 0
    EXPECT_EQ (p.choiceParams[ChoiceParam::Monitor]->getIndex(), 8);
    EXPECT_EQ (p.choiceParams[ChoiceParam::DynEqType]->getIndex(), 0);
    EXPECT_TRUE (p.boolParams[BoolParam::Link]->get());
}

// Each index accessor maps any stored int, from INT_MIN to INT_MAX, into its table, so a damaged
// state cannot index past the table.
TEST_F (ProcessorTest, DisplayIndicesNeverLeaveTheirTables)
{
    Processor p;
    const int raw[] = { -2147483647 - 1, -1, 0, 3, 7, 99, 2147483647 };

    for (auto v : raw)
    {
        // All six stored values are set to the same raw int at once.
        p.skin = p.guiSize = p.displaySolo = p.displayDuo = p.weighting = p.meterType = v;
        EXPECT_TRUE (juce::isPositiveAndBelow (p.skinIndex(), Processor::numSkins));
        EXPECT_TRUE (juce::isPositiveAndBelow (p.guiSizeIndex(), Processor::numGuiSizes));
        EXPECT_TRUE (juce::isPositiveAndBelow (p.displaySoloIndex(), Processor::numDisplaySoloModes));
        EXPECT_TRUE (juce::isPositiveAndBelow (p.displayDuoIndex(), Processor::numDisplayDuoModes));
        EXPECT_TRUE (juce::isPositiveAndBelow (p.weightingIndex(), Processor::numWeightings));
        EXPECT_TRUE (juce::isPositiveAndBelow (p.meterTypeIndex(), Processor::numMeterTypes));
    }

    // An in-range value comes back unchanged; only values outside are moved.
    p.skin = 5;
    EXPECT_EQ (p.skinIndex(), 5);

    // Valid means within [0, presetList.size()); index 0 passing means the list holds at least one
    // preset.
    p.lastPresetNumber = -1;
    EXPECT_FALSE (p.hasValidLastPreset());
    p.lastPresetNumber = p.presetList.size();
    EXPECT_FALSE (p.hasValidLastPreset());
    p.lastPresetNumber = 0;
    EXPECT_TRUE (p.hasValidLastPreset());
}
