// A filter frequency stepped while the audio runs, between blocks as a host's automation, a
// typed value, a reset of the knob or a preset does it: each stage of the channel tools, both
// ways across its whole range, at small and large blocks, low and high rates, in single and
// double precision, with noise and with a tone. The output stays within what the stage gives
// at rest at the settings it passes, plus a few dB for the change itself: no burst. A new sample
// rate between preparations makes none either. With the frequencies still, every stage runs
// exactly as its records do.

#include "DspTestSupport.h"
#include "ProcessorFixture.h"

#include "processor/dsp/ChannelFilters.h"
#include "processor/dsp/FrequencyGlide.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace
{
// The change itself may show; a burst is tens of dB.
constexpr double allowanceDb = 6.0;
constexpr double toneHz = 997.0;
constexpr double level = 0.5; // peak of the input

void channelTools (Processor& p, bool filters, bool dynamicEq, bool monoMaker)
{
    *p.boolParams[BoolParam::FilterOn] = filters;
    *p.boolParams[BoolParam::DynEqOn] = dynamicEq;
    *p.boolParams[BoolParam::MonoMakerOn] = monoMaker;
}

void filters (Processor& p, int highPassSlope, int lowPassSlope)
{
    channelTools (p, true, false, false);
    *p.choiceParams[ChoiceParam::FilterHPFtype] = highPassSlope;
    *p.choiceParams[ChoiceParam::FilterLPFtype] = lowPassSlope;
    p.lastFilterTypes[0] = highPassSlope; // as processed before: no slope fade
    p.lastFilterTypes[1] = lowPassSlope;
}

void dynamicEq (Processor& p, int type, bool listen)
{
    channelTools (p, false, true, false);
    *p.choiceParams[ChoiceParam::DynEqType] = type;
    p.lastFilterTypes[2] = type;
    *p.boolParams[BoolParam::DynEqListen] = listen;
    *p.floatParams[FloatParam::DynEqDepth] = 100.0f;
}

struct Stage
{
    const char* name;
    FloatParam::Index frequency;
    float low, high; // the parameter's range, Hz
    void (*configure) (Processor&);
};

const Stage stages[] = {
    { "high-pass 6 dB", FloatParam::FilterHPF, 5, 3600, [] (Processor& p) { filters (p, 1, 0); } },
    { "high-pass 12 dB", FloatParam::FilterHPF, 5, 3600, [] (Processor& p) { filters (p, 2, 0); } },
    { "high-pass 18 dB", FloatParam::FilterHPF, 5, 3600, [] (Processor& p) { filters (p, 3, 0); } },
    { "high-pass 24 dB", FloatParam::FilterHPF, 5, 3600, [] (Processor& p) { filters (p, 4, 0); } },
    { "low-pass 6 dB", FloatParam::FilterLPF, 600, 24000, [] (Processor& p) { filters (p, 0, 1); } },
    { "low-pass 12 dB", FloatParam::FilterLPF, 600, 24000, [] (Processor& p) { filters (p, 0, 2); } },
    { "low-pass 18 dB", FloatParam::FilterLPF, 600, 24000, [] (Processor& p) { filters (p, 0, 3); } },
    { "low-pass 24 dB", FloatParam::FilterLPF, 600, 24000, [] (Processor& p) { filters (p, 0, 4); } },
    { "dynamic EQ BPF narrow", FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 0, false); } },
    { "dynamic EQ BPF narrow, listen", FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 0, true); } },
    { "dynamic EQ BPF wide", FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 1, false); } },
    { "dynamic EQ BPF wide, listen", FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 1, true); } },
    { "dynamic EQ HPF", FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 2, false); } },
    { "dynamic EQ HPF, listen", FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 2, true); } },
    { "dynamic EQ LPF", FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 3, false); } },
    { "dynamic EQ LPF, listen", FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 3, true); } },
    { "mono maker 100 %", FloatParam::MonoMakerFreq, 20, 20000,
      [] (Processor& p) {
          channelTools (p, false, false, true);
          *p.floatParams[FloatParam::MonoMakerAmountPct] = 100.0f;
      } },
};

struct Condition
{
    double rate;
    int blockSize;
    bool doublePrecision;
    bool tone; // else white noise
    int channels;
};

// The extremes of block size and rate, each precision and signal at each.
const Condition conditions[] = {
    { 44100.0, 16, false, false, 2 },   { 44100.0, 4096, true, true, 2 },   { 48000.0, 64, false, true, 1 },
    { 96000.0, 512, true, false, 2 },   { 192000.0, 16, true, true, 2 },    { 192000.0, 4096, false, false, 2 },
};

std::string describe (const Condition& c)
{
    std::ostringstream s;
    s << c.rate << " Hz, blocks of " << c.blockSize << (c.doublePrecision ? ", double" : ", float") << (c.tone ? ", tone" : ", noise")
      << (c.channels == 1 ? ", mono" : "");
    return s.str();
}

/** The input, at the rate and as long as asked: a tone (the right channel a radian later) or
    independent white noise in each channel, both of peak `level`. */
struct Signal
{
    std::vector<double> channels[2];

    Signal (bool tone, double rate, int length)
    {
        std::mt19937 rng (42);
        std::uniform_real_distribution<double> noise (-level, level);
        for (int c = 0; c < 2; ++c)
        {
            channels[c].resize ((size_t) length);
            for (int i = 0; i < length; ++i)
                channels[c][(size_t) i] = tone ? level * std::sin (2.0 * dsptest::pi * toneHz * i / rate + c) : noise (rng);
        }
    }
};

/** The blocks of a run: the first setting for a lead-in, then two phases whose output peaks
    are measured, long enough for a change to settle. */
struct Timeline
{
    int leadIn, phase;

    Timeline (double rate, int blockSize)
        : leadIn ((int) std::ceil (0.06 * rate / blockSize)), phase ((int) std::ceil (0.2 * rate / blockSize)) {}
    int blocks() const { return leadIn + 2 * phase; }
};

/** The output peaks of the two phases with the stage's frequency at `lead` for the lead-in,
    then at `first` and `second`. */
template <typename Sample>
std::array<double, 2> phasePeaks (const Stage& stage, const Condition& c, const Signal& signal, float lead, float first, float second)
{
    auto p = makePreparedProcessor (c.rate, c.channels);
    stage.configure (*p);
    const Timeline t (c.rate, c.blockSize);
    juce::AudioBuffer<Sample> buffer (c.channels, c.blockSize);
    juce::MidiBuffer midi;
    std::array<double, 2> peaks {};
    for (int block = 0; block < t.blocks(); ++block)
    {
        const int phase = block < t.leadIn ? -1 : (block - t.leadIn) / t.phase;
        *p->floatParams[stage.frequency] = phase < 0 ? lead : (phase == 0 ? first : second);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < c.blockSize; ++i)
                buffer.setSample (ch, i, (Sample) signal.channels[ch][(size_t) (block * c.blockSize + i)]);
        p->processBlock (buffer, midi);
        if (phase >= 0)
            for (int ch = 0; ch < c.channels; ++ch)
                peaks[(size_t) phase] = std::max (peaks[(size_t) phase], (double) buffer.getMagnitude (ch, 0, c.blockSize));
    }
    return peaks;
}

std::array<double, 2> phasePeaks (const Stage& stage, const Condition& c, const Signal& signal, float lead, float first, float second)
{
    return c.doublePrecision ? phasePeaks<double> (stage, c, signal, lead, first, second)
                             : phasePeaks<float> (stage, c, signal, lead, first, second);
}
} // namespace

TEST_F (ProcessorTest, AFrequencySteppedAcrossItsRangeMakesNoBurst)
{
    for (const auto& c : conditions)
    {
        const Signal signal (c.tone, c.rate, Timeline (c.rate, c.blockSize).blocks() * c.blockSize);
        for (const auto& stage : stages)
        {
            if (stage.frequency == FloatParam::MonoMakerFreq && c.channels == 1)
                continue; // no mono maker on a mono bus
            // Top down in the first phase, back up in the second.
            const auto stepped = phasePeaks (stage, c, signal, stage.high, stage.low, stage.high);
            // At rest at either end, and at the tone, which a band passes on its way.
            auto bound = phasePeaks (stage, c, signal, stage.low, stage.low, stage.low);
            const auto atHigh = phasePeaks (stage, c, signal, stage.high, stage.high, stage.high);
            const auto atTone = c.tone ? phasePeaks (stage, c, signal, toneHz, toneHz, toneHz) : std::array<double, 2> {};
            for (size_t phase = 0; phase < 2; ++phase)
            {
                bound[phase] = std::max ({ bound[phase], atHigh[phase], atTone[phase] }) * std::pow (10.0, allowanceDb / 20.0);
                EXPECT_LE (stepped[phase], bound[phase])
                    << stage.name << (phase == 0 ? ", down" : ", up") << ", " << describe (c) << ": peak " << stepped[phase] << ", "
                    << dsptest::toDb (stepped[phase] / bound[phase]) + allowanceDb << " dB above the settings at rest";
            }
        }
    }
}

// A glide's pieces last as long, and so step as far, at every rate the plug-in takes: 32
// samples at 44.1 kHz, about 0.7 ms and a seventh of an octave, as whole samples allow.
TEST (FrequencyGlide, APieceLastsAsLongAtEveryRate)
{
    EXPECT_EQ (FrequencyGlide::pieceLength (44100.0), 32);
    const double seconds = 32.0 / 44100.0;
    for (const double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 40000.0, 48000.0, 88200.0, 96000.0, 192000.0, 768000.0 })
    {
        const int length = FrequencyGlide::pieceLength (rate);
        EXPECT_LE (length / rate, seconds) << rate << " Hz: " << length << " samples";
        EXPECT_GT ((length + 1) / rate, seconds) << rate << " Hz: " << length << " samples";
    }
}

// The host prepares again at another rate while the stages hold their states. A stage keeps
// its design relative to the rate at first, as the same filter, and glides from there to its
// frequency at the new rate: the output stays within what the stage gives at rest at the new
// rate at either, against processors that ran at the new rate throughout.
TEST_F (ProcessorTest, ANewSampleRateMakesNoBurst)
{
    const struct
    {
        double before, after;
        bool tone;
    } changes[] = { { 44100.0, 192000.0, false }, { 44100.0, 192000.0, true }, { 192000.0, 44100.0, false }, { 192000.0, 44100.0, true } };
    constexpr int blockSize = 256;
    juce::MidiBuffer midi;
    const auto run = [&] (Processor& p, const Signal& signal, int from, int to) {
        double peak = 0.0;
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int block = from; block < to; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, (float) signal.channels[ch][(size_t) (block * blockSize + i)]);
            p.processBlock (buffer, midi);
            peak = std::max ({ peak, (double) buffer.getMagnitude (0, 0, blockSize), (double) buffer.getMagnitude (1, 0, blockSize) });
        }
        return peak;
    };
    for (const auto& change : changes)
        for (const auto& stage : stages)
        {
            // Mid-range, so that the design carried over lies in the range too.
            const auto frequency = (float) std::round (std::sqrt (stage.low * stage.high));
            const auto carried = (float) (frequency * change.after / change.before);
            const int leadIn = (int) (0.1 * change.before / blockSize), blocks = (int) (0.3 * change.after / blockSize);
            const Signal before (change.tone, change.before, leadIn * blockSize);
            const Signal following (change.tone, change.after, blocks * blockSize);

            auto p = makePreparedProcessor (change.before, 2);
            stage.configure (*p);
            *p->floatParams[stage.frequency] = frequency;
            run (*p, before, 0, leadIn);
            p->setRateAndBufferSizeDetails (change.after, blockSize);
            p->prepareToPlay (change.after, blockSize);
            const double peak = run (*p, following, 0, blocks);

            // At rest at either, and at the tone when a band passes it on its way.
            const bool passesTone = change.tone && std::min (frequency, carried) < toneHz && toneHz < std::max (frequency, carried);
            double bound = 0.0;
            for (const float atRest : { frequency, carried, passesTone ? (float) toneHz : frequency })
            {
                auto reference = makePreparedProcessor (change.after, 2);
                stage.configure (*reference);
                *reference->floatParams[stage.frequency] = atRest;
                bound = std::max (bound, run (*reference, following, 0, blocks) * std::pow (10.0, allowanceDb / 20.0));
            }
            EXPECT_LE (peak, bound) << stage.name << ", " << change.before << " Hz to " << change.after << " Hz" << (change.tone ? ", tone" : ", noise")
                                    << ": peak " << peak << ", " << dsptest::toDb (peak / bound) + allowanceDb << " dB above the stage at rest";
        }
}

namespace
{
struct Records
{
    OnePoleFilter hpfOnePole, lpfOnePole;
    Biquad hpfBiquad1, hpfBiquad2, lpfBiquad1, lpfBiquad2;
    DynamicEq dynamicEq;
    MonoMaker monoMaker;

    explicit Records (const Processor& p)
        : hpfOnePole (p.hpfOnePole), lpfOnePole (p.lpfOnePole), hpfBiquad1 (p.hpfBiquad1), hpfBiquad2 (p.hpfBiquad2),
          lpfBiquad1 (p.lpfBiquad1), lpfBiquad2 (p.lpfBiquad2), dynamicEq (p.dynamicEq), monoMaker (p.monoMaker)
    {
    }

    // The stages in their order, each over the whole block, set up as the block processing
    // sets them up.
    template <typename Sample>
    void process (const Processor& p, juce::AudioBuffer<Sample>& buffer)
    {
        const auto param = [&p] (FloatParam::Index i) { return p.floatParams[i]->get(); };
        Sample* const* channels = buffer.getArrayOfWritePointers();
        const int n = buffer.getNumSamples();
        const int hp = p.choiceParams[ChoiceParam::FilterHPFtype]->getIndex(), lp = p.choiceParams[ChoiceParam::FilterLPFtype]->getIndex();
        ChannelFilter::process (hp, hpfOnePole, hpfBiquad1, hpfBiquad2, channels, 2, n);
        ChannelFilter::process (lp, lpfOnePole, lpfBiquad1, lpfBiquad2, channels, 2, n);
        dynamicEq.setup (param (FloatParam::DynEqFreq), p.sampleRateF, param (FloatParam::DynEqDepth),
                         p.boolParams[BoolParam::DynEqListen]->get(), p.choiceParams[ChoiceParam::DynEqType]->getIndex());
        dynamicEq.processBlock (channels, 2, n);
        monoMaker.setup (param (FloatParam::MonoMakerFreq), p.getSampleRate(), param (FloatParam::MonoMakerAmountPct), 1.0);
        monoMaker.processBlock (channels, n);
    }
};

template <typename Sample>
void expectTheRecordsOutput (Processor& p, int& position)
{
    Records records (p);
    juce::MidiBuffer midi;
    for (const int n : { 1, 7, 64, 333, 4096, 16 })
    {
        juce::AudioBuffer<Sample> buffer (2, n);
        for (int i = 0; i < n; ++i, ++position)
        {
            buffer.setSample (0, i, Sample (0.5 * std::sin (0.0131 * position) + 0.2 * std::sin (0.71 * position)));
            buffer.setSample (1, i, Sample (0.4 * std::sin (0.0173 * position + 1.0) + 0.1 * std::sin (1.9 * position)));
        }
        auto expected = buffer;
        records.process (p, expected);
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i)) << "block of " << n << ", channel " << ch << ", sample " << i;
    }
}
} // namespace

// With the frequencies still, from the first block on and again once a stepped frequency has
// arrived, the processor's output is the stages' own, bit for bit: the still road is the road
// the stages always took.
TEST_F (ProcessorTest, WithItsFrequenciesStillEveryStageRunsAsItsRecordsDo)
{
    auto p = makePreparedProcessor (48000.0, 2);
    channelTools (*p, true, true, true);
    *p->choiceParams[ChoiceParam::FilterHPFtype] = p->lastFilterTypes[0] = 4;
    *p->choiceParams[ChoiceParam::FilterLPFtype] = p->lastFilterTypes[1] = 3;
    *p->choiceParams[ChoiceParam::DynEqType] = p->lastFilterTypes[2] = 0;
    *p->floatParams[FloatParam::FilterHPF] = 80.0f;
    *p->floatParams[FloatParam::FilterLPF] = 9000.0f;
    *p->floatParams[FloatParam::DynEqFreq] = 2400.0f;
    *p->floatParams[FloatParam::DynEqDepth] = 70.0f;
    *p->floatParams[FloatParam::MonoMakerFreq] = 120.0f;
    *p->floatParams[FloatParam::MonoMakerAmountPct] = 60.0f;

    int position = 0;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> first (2, 1); // designs every stage
    p->processBlock (first, midi);
    expectTheRecordsOutput<float> (*p, position);

    *p->floatParams[FloatParam::FilterHPF] = 3000.0f;
    *p->floatParams[FloatParam::FilterLPF] = 700.0f;
    *p->floatParams[FloatParam::DynEqFreq] = 30.0f;
    *p->floatParams[FloatParam::MonoMakerFreq] = 15000.0f;
    juce::AudioBuffer<double> moving (2, 512);
    for (int block = 0; block < 40; ++block) // 0.4 s
    {
        for (int i = 0; i < 512; ++i, ++position)
        {
            moving.setSample (0, i, 0.3 * std::sin (0.05 * position));
            moving.setSample (1, i, 0.3 * std::cos (0.031 * position));
        }
        p->processBlock (moving, midi);
    }
    expectTheRecordsOutput<double> (*p, position);
}
