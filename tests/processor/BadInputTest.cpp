// One bad sample or host value in the middle of a tone: a NaN, an infinity, a huge or a
// subnormal sample, or a NaN that a host sets a parameter to. From the block after it on,
// the outputs and every meter value the window is shown are finite, and the needles follow
// the tone as those of a fresh processor do.

#include "ProcessorFixture.h"

#include "DspTestSupport.h"

#include "processor/Decibels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr double rate = 44100.0; // the rate a processor starts with: preparing it costs nothing
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

enum class Mode
{
    toolsOff, // the audio passes through untouched
    toolsOn,  // filters, dynamic EQ, mono maker, mid/side trims
    linkOn    // linked trims
};

void configure (Processor& p, Mode mode, int meterType, int channels)
{
    p.meterType = meterType;
    p.settings[Setting::ShowDualMeters]->setRealValue (channels == 2 ? 1.0f : 0.0f);
    if (mode == Mode::toolsOn)
    {
        *p.boolParams[BoolParam::FilterOn] = true;
        *p.choiceParams[ChoiceParam::FilterHPFtype] = 4;
        *p.choiceParams[ChoiceParam::FilterLPFtype] = 3;
        *p.floatParams[FloatParam::FilterHPF] = 80.0f;
        *p.floatParams[FloatParam::FilterLPF] = 9000.0f;
        *p.boolParams[BoolParam::DynEqOn] = true;
        *p.floatParams[FloatParam::DynEqDepth] = 70.0f;
        *p.boolParams[BoolParam::MonoMakerOn] = true;
        *p.floatParams[FloatParam::MonoMakerAmountPct] = 60.0f;
        *p.floatParams[FloatParam::TrimMid] = -3.0f;
        *p.floatParams[FloatParam::TrimSide] = 1.0f;
        p.lastFilterTypes[0] = 4; // no fade: these types have run before
        p.lastFilterTypes[1] = 3;
    }
    if (mode == Mode::linkOn)
    {
        *p.boolParams[BoolParam::Link] = true;
        *p.floatParams[FloatParam::TrimL] = 2.0f;
    }
}

// Samples [start, start + n) of a 1 kHz tone at -18 dBFS in every channel (at most a second).
juce::AudioBuffer<float> tone (int channels, int start, int n)
{
    static const std::vector<float> second = [] {
        std::vector<float> x ((size_t) rate);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = float (0.125892541 * std::sin (2.0 * dsptest::pi * 1000.0 * double (i) / rate));
        return x;
    }();
    juce::AudioBuffer<float> buffer (channels, n);
    for (int c = 0; c < channels; ++c)
        buffer.copyFrom (c, 0, second.data() + start, n);
    return buffer;
}

bool finite (const MeterSnapshot& m)
{
    for (int k = 0; k < 2; ++k)
        for (double x : { m.needlePosition[k], m.holdNeedlePosition[k], m.peakHold[k], m.peakLedLevel[k], m.rmsPeakLevel[k],
                          m.readoutLevel[k], m.readoutPeak[k] })
            if (! std::isfinite (x))
                return false;
    return std::isfinite (m.dynEqGain);
}

bool finite (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}

bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

// What goes bad once: a sample of the value given, or (hostParameter >= 0) a host parameter,
// set to NaN between blocks and later to a valid value.
struct Bad
{
    const char* name;
    float sample;
    int hostParameter;
    float before, after; // real values of the parameter before its NaN and after it
};

const Bad bads[] = {
    { "NaN", notANumber, -1, 0, 0 },
    { "+inf", infinity, -1, 0, 0 },
    { "-inf", -infinity, -1, 0, 0 },
    { "3e38", 3e38f, -1, 0, 0 },
    { "1e-45", 1e-45f, -1, 0, 0 },
    { "TrimL NaN", 0, HostParam::TrimL, 2.0f, 3.0f },
    { "FilterHPF NaN", 0, HostParam::FilterHPF, 80.0f, 120.0f },
    { "Link NaN", 0, HostParam::Link, 1.0f, 0.0f },
    { "Monitor NaN", 0, HostParam::Monitor, 4.0f, 1.0f },
};

constexpr int blockSizes[] = { 1, 7, 64, 512, 4096 };

juce::RangedAudioParameter& hostParameter (Processor& p, int index)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[index]);
}

class BadInput : public ProcessorTest
{
protected:
    juce::MidiBuffer midi;

    // The tone's samples [start, start + n) through p, the first 4096 in blocks of blockSize
    // and the rest in blocks of 512. False, with a failure, at the first block whose output or
    // published meters are not finite.
    bool play (Processor& p, int channels, int start, int n, int blockSize, const std::string& where)
    {
        for (int done = 0; done < n;)
        {
            const int size = std::min (done < 4096 ? blockSize : 512, n - done);
            auto buffer = tone (channels, start + done, size);
            done += size;
            p.processBlock (buffer, midi);
            if (! finite (buffer) || ! finite (p.readMeters()))
            {
                ADD_FAILURE() << where << ": output " << finite (buffer) << ", meters " << finite (p.readMeters()) << " before " << start + done;
                return false;
            }
        }
        return true;
    }

    // The bad sample in the middle of one block of the tone from `start` on.
    bool playBadBlock (Processor& p, Mode mode, int channels, int start, int blockSize, float bad, const std::string& where)
    {
        auto input = tone (channels, start, blockSize);
        input.setSample (0, blockSize / 2, bad);
        auto output = input;
        p.processBlock (output, midi);
        if (mode == Mode::toolsOff)
        {
            EXPECT_TRUE (sameBits (output, input)) << where << ": passes through untouched";
        }
        // Each output sample is finite or the bad sample itself.
        const bool outputOk = ! std::isfinite (bad) || finite (output);
        EXPECT_TRUE (outputOk) << where << ": output of the bad block";
        const auto m = p.readMeters();
        EXPECT_TRUE (finite (m)) << where << ": meters of the bad block";
        if (! std::isfinite (bad)) // an over of the largest float sample
        {
            EXPECT_EQ (m.peakHold[0], double (std::numeric_limits<float>::max())) << where;
            EXPECT_TRUE (m.clipLed[0]) << where;
        }
        return outputOk && finite (m);
    }

    static void setHostValue (Processor& p, int index, float normalised)
    {
        hostParameter (p, index).setValueNotifyingHost (normalised); // as the wrappers hand it on
    }

    static float realValue (Processor& p, int index)
    {
        auto& param = hostParameter (p, index);
        return param.convertFrom0to1 (param.getValue());
    }

    void runCase (const Bad& bad, int type, Mode mode, int channels, int blockSize)
    {
        const int before = int (0.05 * rate), after = int (0.3 * rate);
        const std::string where = std::string (bad.name) + ", type " + std::to_string (type) + ", mode "
                                  + std::to_string (int (mode)) + ", channels " + std::to_string (channels)
                                  + ", block " + std::to_string (blockSize);
        auto p = makePreparedProcessor (rate, channels);
        auto reference = makePreparedProcessor (rate, channels);
        configure (*p, mode, type, channels);
        configure (*reference, mode, type, channels);

        if (bad.hostParameter < 0)
        {
            // A sample no meter can show restarts the meters: the reference is a fresh processor
            // that hears only what follows the bad block. A subnormal one is silence: the
            // reference hears the tone throughout.
            const bool restarts = ! (std::abs (bad.sample) < 1.0f);
            if (! play (*p, channels, 0, before, 512, where) || ! playBadBlock (*p, mode, channels, before, blockSize, bad.sample, where))
                return;
            if (! restarts)
                play (*reference, channels, 0, before + blockSize, 512, where);
            else // as if it had heard the tone before: its trims have faded in
                reference->leftTrimSmoother.value = reference->rightTrimSmoother.value
                    = decibelsToGain (reference->floatParams[FloatParam::TrimL]->get());
            for (auto* q : { p.get(), reference.get() })
                if (! play (*q, channels, before + blockSize, after, blockSize, where))
                    return;
        }
        else
        {
            // The reference runs alike without the NaN.
            const int index = bad.hostParameter;
            for (auto* q : { p.get(), reference.get() })
            {
                setHostValue (*q, index, hostParameter (*q, index).convertTo0to1 (bad.before));
                play (*q, channels, 0, before, blockSize, where);
            }
            setHostValue (*p, index, notANumber);
            EXPECT_FLOAT_EQ (realValue (*p, index), bad.before) << where;
            for (auto* q : { p.get(), reference.get() })
            {
                if (! play (*q, channels, before, after / 2, blockSize, where))
                    return;
                setHostValue (*q, index, hostParameter (*q, index).convertTo0to1 (bad.after));
                EXPECT_FLOAT_EQ (realValue (*q, index), bad.after) << where;
                if (! play (*q, channels, before + after / 2, after - after / 2, blockSize, where))
                    return;
            }
        }

        // The right meter of the dual display measures the right channel alone, unless mid/side
        // joins the channels: a bad sample in the left one does not reach it, and it goes on as
        // an undisturbed processor's.
        auto undisturbed = makePreparedProcessor (rate, channels);
        configure (*undisturbed, mode, type, channels);
        const bool rightMeterApart = bad.hostParameter < 0 && channels == 2 && mode != Mode::toolsOn;
        if (rightMeterApart)
            play (*undisturbed, channels, 0, before + blockSize + after, blockSize, where);

        const auto m = p->readMeters(), r = reference->readMeters(), u = undisturbed->readMeters();
        for (int k = 0; k < 2; ++k)
        {
            const auto& expected = k == 1 && rightMeterApart ? u : r;
            EXPECT_GT (expected.needlePosition[k], 0.15) << where;
            EXPECT_NEAR (m.needlePosition[k], expected.needlePosition[k], bad.hostParameter < 0 ? 2e-3 : 0.0) << where << ", needle " << k;
        }
    }
};
} // namespace

TEST_F (BadInput, FromTheNextBlockOnOutputsAndMetersAreFiniteAndTheNeedlesFollowTheTone)
{
    int caseIndex = 0;
    for (const auto& bad : bads)
        for (int type = MeterType::vu; type <= MeterType::rms; ++type)
            for (const Mode mode : { Mode::toolsOff, Mode::toolsOn, Mode::linkOn })
                for (const int channels : { 1, 2 })
                {
                    // A host value never reaches the meters: each mode and bus once, with one meter type.
                    if (bad.hostParameter >= 0 && type != (int (mode) * 2 + channels + bad.hostParameter) % 6)
                        continue;
                    runCase (bad, type, mode, channels, blockSizes[caseIndex++ % std::size (blockSizes)]);
                }
}

namespace
{
// The tools of a one-channel case, on top of the dual meters of a stereo bus.
struct OneChannelTools
{
    const char* name;
    bool filters, dynamicEq, midSideAndMonoMaker;
    bool apart; // the tools keep each channel's states apart
};

const OneChannelTools oneChannelTools[] = {
    { "filters", true, false, false, true },
    { "dynamic EQ", false, true, false, true },
    { "filters, mid/side trims and mono maker", true, false, true, false },
};

void configure (Processor& p, const OneChannelTools& tools)
{
    configure (p, Mode::toolsOff, MeterType::vu, 2);
    if (tools.filters)
    {
        *p.boolParams[BoolParam::FilterOn] = true;
        *p.choiceParams[ChoiceParam::FilterHPFtype] = 4;
        *p.choiceParams[ChoiceParam::FilterLPFtype] = 3;
        *p.floatParams[FloatParam::FilterHPF] = 80.0f;
        *p.floatParams[FloatParam::FilterLPF] = 9000.0f;
        p.lastFilterTypes[0] = 4;
        p.lastFilterTypes[1] = 3;
    }
    if (tools.dynamicEq)
    {
        *p.boolParams[BoolParam::DynEqOn] = true;
        *p.floatParams[FloatParam::DynEqFreq] = 1000.0f; // on the tone: the band works
        *p.floatParams[FloatParam::DynEqDepth] = 70.0f;
    }
    if (tools.midSideAndMonoMaker)
    {
        *p.boolParams[BoolParam::MonoMakerOn] = true;
        *p.floatParams[FloatParam::MonoMakerAmountPct] = 60.0f;
        *p.floatParams[FloatParam::TrimMid] = -3.0f;
        *p.floatParams[FloatParam::TrimSide] = 1.0f;
    }
}
} // namespace

// A bad sample in the left channel only, in one block or in every block for 0.2 s, against an
// undisturbed processor: where the tools keep the channels' states apart, the right channel's
// output and meter stay exactly those of the undisturbed run; where a tool joins the channels,
// the right output is back within -60 dB of the undisturbed one 100 ms after the last bad block.
TEST_F (BadInput, ABadSampleInOneChannelLeavesTheOtherAlone)
{
    constexpr int blockSize = 512;
    const int before = int (0.05 * rate), after = int (0.3 * rate), settled = int (0.1 * rate);
    constexpr double tonePeak = 0.125892541;

    for (const auto& tools : oneChannelTools)
        for (const float bad : { notANumber, 3e38f })
            for (const bool stream : { false, true })
            {
                const std::string where = std::string (tools.name) + (stream ? ", a stream of " : ", one ") + std::to_string (bad);
                auto p = makePreparedProcessor (rate, 2);
                auto reference = makePreparedProcessor (rate, 2);
                configure (*p, tools);
                configure (*reference, tools);

                const int badLength = stream ? int (0.2 * rate) : blockSize;
                const int lastBadEnd = before + badLength;
                double largestError = 0.0;
                for (int start = 0; start < before + badLength + after; start += blockSize)
                {
                    auto input = tone (2, start, blockSize);
                    auto output = input, expected = input;
                    if (start >= before && start < lastBadEnd)
                        output.setSample (0, blockSize / 2, bad);
                    p->processBlock (output, midi);
                    reference->processBlock (expected, midi);

                    const float* right = output.getReadPointer (1);
                    const float* expectedRight = expected.getReadPointer (1);
                    if (tools.apart)
                    {
                        ASSERT_EQ (std::memcmp (right, expectedRight, sizeof (float) * blockSize), 0) << where << ", block at " << start;
                        ASSERT_EQ (p->readMeters().needlePosition[1], reference->readMeters().needlePosition[1]) << where << ", block at " << start;
                    }
                    else if (start >= lastBadEnd + settled)
                        for (int i = 0; i < blockSize; ++i)
                            largestError = std::max (largestError, std::abs (double (right[i]) - expectedRight[i]));
                }
                EXPECT_LE (largestError, 0.001 * tonePeak) << where;
            }
}
