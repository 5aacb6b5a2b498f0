// A filter frequency stepped, ramped or set at random while the audio runs, between blocks as
// a host's automation, a typed value, a reset of the knob or a preset does it: each stage of
// the channel tools across its whole range, at every rate the plug-in takes, at small and large
// blocks, in single and double precision, with noise and with a tone; and every parameter of a
// stage at random every block. The output stays within what the stage gives at rest at the
// settings it passes, plus a few dB for the change itself: no burst, also where the ranges reach
// past half the rate, and a stage that arrived next to half the rate runs as it does at rest
// there. The glide's pieces last as long at every rate. A new sample rate between preparations
// makes no burst either. With the frequencies still, every stage runs exactly as its records do.

#include "DspTestSupport.h"
#include "ProcessorFixture.h"

#include "processor/dsp/ChannelFilters.h"
#include "processor/dsp/FrequencyGlide.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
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

void monoMaker (Processor& p)
{
    channelTools (p, false, false, true);
    *p.floatParams[FloatParam::MonoMakerAmountPct] = 100.0f;
}

using Random = std::mt19937;

double logUniform (Random& rng, double low, double high)
{
    return std::exp (std::uniform_real_distribution<double> (std::log (low), std::log (high)) (rng));
}

bool chance (Random& rng, double probability)
{
    return std::uniform_real_distribution<double> (0.0, 1.0) (rng) < probability;
}

int integer (Random& rng, int low, int high)
{
    return std::uniform_int_distribution<int> (low, high) (rng);
}

/** The stages that share their switch, and every parameter of theirs at random, the switch
    mostly on. */
struct Group
{
    const char* name;
    void (*configure) (Processor&);
    void (*randomise) (Processor&, Random&);
};

const Group channelFilters { "channel filters", [] (Processor& p) { channelTools (p, true, false, false); },
                             [] (Processor& p, Random& rng) {
                                 *p.boolParams[BoolParam::FilterOn] = chance (rng, 0.9);
                                 *p.choiceParams[ChoiceParam::FilterHPFtype] = integer (rng, 0, 4);
                                 *p.choiceParams[ChoiceParam::FilterLPFtype] = integer (rng, 0, 4);
                                 *p.floatParams[FloatParam::FilterHPF] = (float) logUniform (rng, 5.0, 3600.0);
                                 *p.floatParams[FloatParam::FilterLPF] = (float) logUniform (rng, 600.0, 24000.0);
                             } };
const Group dynamicEqBand { "dynamic EQ", [] (Processor& p) { channelTools (p, false, true, false); },
                            [] (Processor& p, Random& rng) {
                                *p.boolParams[BoolParam::DynEqOn] = chance (rng, 0.9);
                                *p.boolParams[BoolParam::DynEqListen] = chance (rng, 0.5);
                                *p.choiceParams[ChoiceParam::DynEqType] = integer (rng, 0, 3);
                                *p.floatParams[FloatParam::DynEqFreq] = (float) logUniform (rng, 20.0, 12000.0);
                                *p.floatParams[FloatParam::DynEqDepth] = (float) std::uniform_real_distribution<double> (0.0, 100.0) (rng);
                            } };
const Group monoMakerBand { "mono maker", [] (Processor& p) { channelTools (p, false, false, true); },
                            [] (Processor& p, Random& rng) {
                                *p.boolParams[BoolParam::MonoMakerOn] = chance (rng, 0.9);
                                *p.floatParams[FloatParam::MonoMakerFreq] = (float) logUniform (rng, 20.0, 20000.0);
                                *p.floatParams[FloatParam::MonoMakerAmountPct] = (float) std::uniform_real_distribution<double> (0.0, 100.0) (rng);
                            } };

struct Stage
{
    const char* name;
    const Group* group;
    FloatParam::Index frequency;
    float low, high; // the parameter's range, Hz
    void (*configure) (Processor&);
};

const Stage stages[] = {
    { "high-pass 6 dB", &channelFilters, FloatParam::FilterHPF, 5, 3600, [] (Processor& p) { filters (p, 1, 0); } },
    { "high-pass 12 dB", &channelFilters, FloatParam::FilterHPF, 5, 3600, [] (Processor& p) { filters (p, 2, 0); } },
    { "high-pass 18 dB", &channelFilters, FloatParam::FilterHPF, 5, 3600, [] (Processor& p) { filters (p, 3, 0); } },
    { "high-pass 24 dB", &channelFilters, FloatParam::FilterHPF, 5, 3600, [] (Processor& p) { filters (p, 4, 0); } },
    { "low-pass 6 dB", &channelFilters, FloatParam::FilterLPF, 600, 24000, [] (Processor& p) { filters (p, 0, 1); } },
    { "low-pass 12 dB", &channelFilters, FloatParam::FilterLPF, 600, 24000, [] (Processor& p) { filters (p, 0, 2); } },
    { "low-pass 18 dB", &channelFilters, FloatParam::FilterLPF, 600, 24000, [] (Processor& p) { filters (p, 0, 3); } },
    { "low-pass 24 dB", &channelFilters, FloatParam::FilterLPF, 600, 24000, [] (Processor& p) { filters (p, 0, 4); } },
    { "dynamic EQ BPF narrow", &dynamicEqBand, FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 0, false); } },
    { "dynamic EQ BPF narrow, listen", &dynamicEqBand, FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 0, true); } },
    { "dynamic EQ BPF wide", &dynamicEqBand, FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 1, false); } },
    { "dynamic EQ BPF wide, listen", &dynamicEqBand, FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 1, true); } },
    { "dynamic EQ HPF", &dynamicEqBand, FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 2, false); } },
    { "dynamic EQ HPF, listen", &dynamicEqBand, FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 2, true); } },
    { "dynamic EQ LPF", &dynamicEqBand, FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 3, false); } },
    { "dynamic EQ LPF, listen", &dynamicEqBand, FloatParam::DynEqFreq, 20, 12000, [] (Processor& p) { dynamicEq (p, 3, true); } },
    { "mono maker 100 %", &monoMakerBand, FloatParam::MonoMakerFreq, 20, 20000, monoMaker },
};

struct Condition
{
    double rate;
    int blockSize;
    bool doublePrecision;
    bool tone; // else white noise
    int channels;
};

// Every rate below 44.1 kHz, where the ranges of the dynamic EQ and the mono maker reach past
// half the rate, and some above; the extremes of block size, each precision and signal.
const Condition conditions[] = {
    { 8000.0, 64, false, false, 2 },    { 8000.0, 512, true, true, 1 },     { 11025.0, 16, true, true, 2 },
    { 16000.0, 512, false, true, 2 },   { 22050.0, 4096, true, false, 2 },  { 22050.0, 64, false, true, 2 },
    { 32000.0, 256, false, false, 2 },  { 40000.0, 1024, true, true, 2 },   { 44100.0, 16, false, false, 2 },
    { 44100.0, 4096, true, true, 2 },   { 48000.0, 64, false, true, 1 },    { 96000.0, 512, true, false, 2 },
    { 192000.0, 16, true, true, 2 },    { 192000.0, 4096, false, false, 2 }, { 768000.0, 100, true, false, 2 },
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

constexpr double leadInSeconds = 0.06;
constexpr double longestRunSeconds = 1.0;

/** A processor configured by `configure` runs the signal in blocks for a lead-in of 60 ms and
    then `seconds`; before each block set (processor, t) sets what moves, t being the time from
    the end of the lead-in (negative before). The output's peak after the lead-in. */
template <typename Sample, typename Set>
double outputPeak (const Condition& c, const Signal& signal, double seconds, void (*configure) (Processor&), Set&& set)
{
    auto p = makePreparedProcessor (c.rate, c.channels);
    configure (*p);
    const int leadIn = (int) std::ceil (leadInSeconds * c.rate / c.blockSize);
    const int blocks = leadIn + (int) std::ceil (seconds * c.rate / c.blockSize);
    juce::AudioBuffer<Sample> buffer (c.channels, c.blockSize);
    juce::MidiBuffer midi;
    double peak = 0.0;
    for (int block = 0; block < blocks; ++block)
    {
        set (*p, (block - leadIn) * c.blockSize / c.rate);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < c.blockSize; ++i)
                buffer.setSample (ch, i, (Sample) signal.channels[ch][(size_t) (block * c.blockSize + i)]);
        p->processBlock (buffer, midi);
        if (block >= leadIn)
            for (int ch = 0; ch < c.channels; ++ch)
                peak = std::max (peak, (double) buffer.getMagnitude (ch, 0, c.blockSize));
    }
    return peak;
}

template <typename Set>
double outputPeak (const Condition& c, const Signal& signal, double seconds, void (*configure) (Processor&), Set&& set)
{
    return c.doublePrecision ? outputPeak<double> (c, signal, seconds, configure, set) : outputPeak<float> (c, signal, seconds, configure, set);
}

/** The frequency of a stage moved: across its whole range and back, or from its bottom to
    just below half the rate, where a design has hardly any bandwidth left, and back. */
struct Automation
{
    const char* name;
    double seconds;
    double (*frequency) (const Stage&, double rate, double t); // t as for outputPeak; NaN: not within the range
};

double across (const Stage& stage, double position) // 1 the top of the range, 0 the bottom
{
    return stage.low * std::pow ((double) stage.high / stage.low, position);
}

const Automation automations[] = {
    { "steps", 0.4, [] (const Stage& s, double, double t) { return across (s, t < 0.0 || t >= 0.2 ? 1.0 : 0.0); } },
    { "ramps", longestRunSeconds, [] (const Stage& s, double, double t) { return across (s, t < 0.0 ? 1.0 : std::abs (1.0 - 2.0 * t)); } },
    { "steps next to half the rate", 0.4,
      [] (const Stage& s, double rate, double t) {
          const double top = 0.495 * rate;
          return top > s.high ? std::nan ("") : (t < 0.0 || t >= 0.2 ? (double) s.low : top);
      } },
};

/** The highest output peak of the stage at rest along its range: an octave apart, at the tone
    and around half the rate, where the designs change the most. */
double peakAtRest (const Stage& stage, const Condition& c, const Signal& signal)
{
    std::vector<float> frequencies { stage.low, stage.high, (float) toneHz };
    for (double f = stage.low * 2.0; f < stage.high; f *= 2.0)
        frequencies.push_back ((float) f);
    for (const double share : { 0.45, 0.49, 0.5, 0.51, 0.55 })
        frequencies.push_back ((float) (share * c.rate));
    double peak = 0.0;
    for (const float f : frequencies)
        if (f >= stage.low && f <= stage.high)
            peak = std::max (peak, outputPeak (c, signal, 0.1, stage.configure, [&] (Processor& p, double) { *p.floatParams[stage.frequency] = f; }));
    return peak;
}
} // namespace

TEST_F (ProcessorTest, AutomatedChannelToolsMakeNoBurstAtAnyRate)
{
    const double allowance = std::pow (10.0, allowanceDb / 20.0);
    for (const auto& c : conditions)
    {
        const Signal signal (c.tone, c.rate, (int) std::ceil ((leadInSeconds + longestRunSeconds) * c.rate / c.blockSize + 1) * c.blockSize);
        const auto report = [&] (const std::string& what, double peak, double bound) {
            EXPECT_LE (peak, bound) << what << ", " << describe (c) << ": peak " << peak << ", "
                                    << dsptest::toDb (peak / bound) + allowanceDb << " dB above the settings at rest";
        };
        const Group* groups[] = { &channelFilters, &dynamicEqBand, &monoMakerBand };
        double groupAtRest[3] { level, level, level }; // a switch turned off passes the input
        for (const auto& stage : stages)
        {
            if (stage.group == &monoMakerBand && c.channels == 1)
                continue; // no mono maker on a mono bus
            const double atRest = peakAtRest (stage, c, signal);
            auto& groupPeak = groupAtRest[std::find (std::begin (groups), std::end (groups), stage.group) - std::begin (groups)];
            groupPeak = std::max (groupPeak, atRest);
            for (const auto& a : automations)
            {
                if (std::isnan (a.frequency (stage, c.rate, 0.0)))
                    continue;
                const double peak = outputPeak (c, signal, a.seconds, stage.configure, [&] (Processor& p, double t) {
                    *p.floatParams[stage.frequency] = (float) a.frequency (stage, c.rate, t);
                });
                report (std::string (stage.name) + ", " + a.name, peak, atRest * allowance);
            }
        }
        for (int g = 0; g < 3; ++g)
        {
            if (groups[g] == &monoMakerBand && c.channels == 1)
                continue;
            Random rng (7);
            const double peak = outputPeak (c, signal, longestRunSeconds, groups[g]->configure, [&] (Processor& p, double) { groups[g]->randomise (p, rng); });
            report (std::string (groups[g]->name) + ", every parameter at random every block", peak, groupAtRest[g] * allowance);
        }
    }
}

// A glide passes through every corner between its ends, also those where a design's formulas
// meet 0 / 0: the low-pass from the top of its range, or from the rate, down an eighth of an
// octave a piece lands on fs / sqrt 2, where the 24 dB slope's second section (at 1.5 times the
// corner) has unit gain at Nyquist in its prototype. A section that gave NaN there made a bad
// block, which fell silent from that piece on. With noise in, the audio runs on: no stretch of
// the output is silent.
TEST_F (ProcessorTest, ALowPassGlidingThroughEveryCornerNeverFallsSilent)
{
    constexpr int blockSize = 64, silentStretch = 16;
    juce::MidiBuffer midi;
    for (const double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0 })
        for (const float top : { 24000.0f, (float) std::min (rate, 24000.0), (float) std::min (2.0 * rate, 24000.0) })
            for (const int slope : { 2, 4 })
            {
                auto p = makePreparedProcessor (rate, 2);
                filters (*p, 0, slope);
                const int blocks = (int) (0.5 * rate / blockSize);
                const Signal signal (false, rate, blocks * blockSize);
                int longestSilence = 0;
                for (int block = 0; block < blocks; ++block)
                {
                    *p->floatParams[FloatParam::FilterLPF] = block % 2 == 0 ? top : 1000.0f; // as automation that never rests
                    juce::AudioBuffer<float> buffer (2, blockSize);
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < blockSize; ++i)
                            buffer.setSample (ch, i, (float) signal.channels[ch][(size_t) (block * blockSize + i)]);
                    p->processBlock (buffer, midi);
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0, run = 0; i < blockSize; ++i)
                            longestSilence = std::max (longestSilence, run = buffer.getSample (ch, i) == 0.0f ? run + 1 : 0);
                }
                EXPECT_LT (longestSilence, silentStretch) << "low-pass slope " << slope << " stepping between " << top << " Hz and 1 kHz at "
                                                          << rate << " Hz: " << longestSilence << " samples of silence";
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

// A stage whose frequency moved to, or next to, half the rate (or a multiple of it, within the
// mono maker's range at 8 kHz) runs as it does at rest there once it arrived: it keeps no tone
// at half the rate or offset from the way, where the design at rest passes next to nothing.
TEST_F (ProcessorTest, AStageMovedNextToHalfTheRateEndsAsAtRest)
{
    const struct
    {
        double rate;
        const char* stage;
        float frequency;
    } moves[] = {
        { 8000.0, "mono maker 100 %", 3990.0f },
        { 8000.0, "mono maker 100 %", 4000.0f },
        { 8000.0, "mono maker 100 %", 8000.0f },
        { 40000.0, "mono maker 100 %", 20000.0f },
        { 22050.0, "dynamic EQ LPF, listen", 11025.0f },
        { 22050.0, "dynamic EQ LPF, listen", 10900.0f },
        { 22050.0, "dynamic EQ BPF narrow, listen", 11000.0f },
        { 22050.0, "dynamic EQ HPF, listen", 11000.0f },
        { 8000.0, "high-pass 24 dB", 3600.0f },
    };
    constexpr int blockSize = 256;
    juce::MidiBuffer midi;
    for (const auto& m : moves)
        for (const bool tone : { false, true })
        {
            const auto& stage = *std::find_if (std::begin (stages), std::end (stages), [&] (const Stage& s) { return std::string (s.name) == m.stage; });
            const int blocks = (int) (2.0 * m.rate / blockSize);
            const Signal signal (tone, m.rate, blocks * blockSize);
            auto moved = makePreparedProcessor (m.rate, 2), still = makePreparedProcessor (m.rate, 2);
            for (auto* p : { moved.get(), still.get() })
                stage.configure (*p);
            *moved->floatParams[stage.frequency] = stage.low * 3.0f;
            *still->floatParams[stage.frequency] = m.frequency;
            double difference = 0.0;
            for (int block = 0; block < blocks; ++block)
            {
                if (block == blocks / 8)
                    *moved->floatParams[stage.frequency] = m.frequency;
                juce::AudioBuffer<float> a (2, blockSize), b (2, blockSize);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        a.setSample (ch, i, (float) signal.channels[ch][(size_t) (block * blockSize + i)]);
                b.makeCopyOf (a);
                moved->processBlock (a, midi);
                still->processBlock (b, midi);
                if (block >= blocks * 3 / 4) // 0.5 s after the move
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < blockSize; ++i)
                            difference = std::max (difference, (double) std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
            }
            EXPECT_LT (difference, 1e-3 * level) << m.stage << " to " << m.frequency << " Hz at " << m.rate << " Hz" << (tone ? ", tone" : ", noise");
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
    first.clear(); // a new buffer holds whatever its memory held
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
