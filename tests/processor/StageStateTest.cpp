// A stage's state holds no more than its settings and its input give. The dynamic EQ's bell,
// while another type or listen runs, carries nothing from design to design, and resumes from
// rest; a design at or next to half the rate lets go of what it holds. A switch of type or
// listen fades what ran out with its states and what is set in from rest, at every block size.
// After any automation, silence in gives silence out as soon as it does for a fresh instance.
// A fresh instance's trims act from its first sample.

#include "ProcessorFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double level = 0.5; // peak of the input

struct Band
{
    int type;
    bool listen;
    float frequency;
    float depth;
};

void onlyTheDynamicEq (Processor& p)
{
    *p.boolParams[BoolParam::FilterOn] = false;
    *p.boolParams[BoolParam::DynEqOn] = true;
    *p.boolParams[BoolParam::MonoMakerOn] = false;
}

void set (Processor& p, const Band& band)
{
    *p.choiceParams[ChoiceParam::DynEqType] = band.type;
    *p.boolParams[BoolParam::DynEqListen] = band.listen;
    *p.floatParams[FloatParam::DynEqFreq] = band.frequency;
    *p.floatParams[FloatParam::DynEqDepth] = band.depth;
}

/** Runs a processor over stereo input in blocks: each call takes the next stretch of the
    input (a function of the sample index and channel) and returns the output's peak. */
class Runner
{
public:
    Runner (Processor& processor, int blockSize, std::function<double (long, int)> input)
        : p (processor), n (blockSize), signal (std::move (input)), buffer (2, blockSize) {}

    double run (double seconds, bool silent = false) { return run (std::lround (seconds * p.getSampleRate()), silent, nullptr); }

    /** Runs `seconds` and returns the output, left and right sample by sample. */
    std::vector<std::array<float, 2>> record (double seconds, bool silent = false) { return recordSamples (std::lround (seconds * p.getSampleRate()), silent); }

    std::vector<std::array<float, 2>> recordSamples (long samples, bool silent = false)
    {
        std::vector<std::array<float, 2>> output;
        run (samples, silent, &output);
        return output;
    }

    /** Runs one block, or what is left of `samples`. */
    double run (long samples, bool silent, std::vector<std::array<float, 2>>* output)
    {
        double peak = 0.0;
        for (long done = 0; done < samples;)
        {
            const int length = (int) std::min<long> (n, samples - done);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, length);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    block.setSample (ch, i, silent ? 0.0f : (float) signal (position + i, ch));
            p.processBlock (block, midi);
            for (int ch = 0; ch < 2; ++ch)
                peak = std::max (peak, (double) block.getMagnitude (ch, 0, length));
            if (output != nullptr)
                for (int i = 0; i < length; ++i)
                    output->push_back ({ block.getSample (0, i), block.getSample (1, i) });
            position += length;
            done += length;
        }
        return peak;
    }

    int blockSize() const { return n; }

private:
    Processor& p;
    int n;
    std::function<double (long, int)> signal;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    long position = 0;
};

/** Independent white noise in each channel, of peak `level`, the same for every call. */
std::function<double (long, int)> noise()
{
    auto samples = std::make_shared<std::vector<float>> (1 << 20);
    std::mt19937 rng (42);
    std::uniform_real_distribution<float> uniform ((float) -level, (float) level);
    for (auto& s : *samples)
        s = uniform (rng);
    return [samples] (long i, int ch) { return (*samples)[(size_t) ((2 * i + ch) & ((1 << 20) - 1))]; };
}

std::function<double (long, int)> tone (double frequency, double rate)
{
    return [=] (long i, int ch) { return level * std::sin (2.0 * 3.141592653589793 * frequency * (double) i / rate + ch); };
}

std::string describe (double rate, int blockSize)
{
    std::ostringstream s;
    s << rate << " Hz, blocks of " << blockSize;
    return s.str();
}
} // namespace

// The narrow band's bell keeps no state while another type or listen runs: it used to carry
// the one it had to every design of a glide, growing it below 44.1 kHz, and to release it when
// the band ran again, for good where the bell then sat at or next to half the rate (a multiple
// of it, within the range at low rates). Noise in, 64-sample blocks: the band at rest, then
// moved to the bottom of its range and to the end while another type (or listen) runs, with
// the narrow band running for a moment between. When the narrow band resumes at the end, its
// first 5 ms stay within what it gives at rest there, and 1 s of silence after it is silent.
TEST_F (ProcessorTest, TheNarrowBandResumesFromRestAndLetsGoOfItAtHalfTheRate)
{
    constexpr int blockSize = 64;
    constexpr double allowance = 1.12; // 1 dB
    constexpr double silence = 1e-6;   // -120 dBFS
    const auto input = noise();
    for (const double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0 })
    {
        // At and next to the highest multiple of half the rate in the range, else its top.
        const double multiple = std::floor (12000.0 / (rate / 2.0)) * rate / 2.0;
        const double end = multiple > 0.0 ? multiple : 12000.0;
        for (const double frequency : { end, end * 0.995, rate / 2.0 })
            for (const bool viaListen : { false, true })
            {
                if (frequency > 12000.0)
                    continue;
                const auto f = (float) frequency;
                const Band narrow { 0, false, 2400.0f, 0.0f };
                const auto other = [viaListen] (float hz, float depth) { return viaListen ? Band { 0, true, hz, depth } : Band { 1, false, hz, depth }; };

                auto p = makePreparedProcessor (rate, 2);
                onlyTheDynamicEq (*p);
                Runner runner (*p, blockSize, input);
                set (*p, narrow);
                runner.run (2.0);
                set (*p, { 0, false, 2400.0f, 100.0f });
                runner.run (0.02);
                set (*p, other (31.0f, 0.0f));
                runner.run (0.3);
                set (*p, { 0, false, 31.0f, 0.0f });
                runner.run (0.002);
                set (*p, other (f, 100.0f));
                runner.run (0.2);
                set (*p, { 0, false, f, 100.0f });
                const double resumed = runner.run (0.005);
                runner.run (0.1);
                runner.run (1.0, true);
                const double after = runner.run (0.1, true);

                auto fresh = makePreparedProcessor (rate, 2);
                onlyTheDynamicEq (*fresh);
                set (*fresh, { 0, false, f, 100.0f });
                Runner atRest (*fresh, blockSize, input);
                atRest.run (2.0);
                const double restLevel = atRest.run (0.5);

                const std::string what = std::string (viaListen ? "listen" : "wide type") + " to the narrow band at " + std::to_string (frequency)
                                         + " Hz, " + describe (rate, blockSize);
                EXPECT_LE (resumed, restLevel * allowance) << what << ": " << resumed << " against " << restLevel << " at rest";
                EXPECT_LT (after, silence) << what << ": " << after << " after 1 s of silence";
            }
    }
}

// A switch of type or listen fades what ran out and what is set in, each from its own states:
// leaving the narrow band used to release the detector's state, which a narrow band keeps far
// above the others', at full level at the block's start. A tone at the band's frequency,
// depth 100 %, the band at rest before the switch: its first 50 ms stay within the larger of
// what the two set-ups give at rest, at every block size.
TEST_F (ProcessorTest, ASwitchOfTypeOrListenPutsOutNoMoreThanEitherSetUpAtRest)
{
    constexpr double allowance = 1.12; // 1 dB
    constexpr float bandHz = 1000.0f;
    const Band narrow { 0, false, bandHz, 100.0f };
    const Band others[] = { { 1, false, bandHz, 100.0f }, { 2, false, bandHz, 100.0f }, { 3, false, bandHz, 100.0f }, { 0, true, bandHz, 100.0f } };
    const char* const names[] = { "narrow", "wide", "HPF", "LPF" };
    const auto name = [&] (const Band& b) { return std::string (names[b.type]) + (b.listen ? ", listen" : ""); };
    for (const double rate : { 8000.0, 48000.0, 192000.0 })
        for (const int blockSize : { 1, 16, 2048 })
        {
            const auto input = tone (bandHz, rate);
            const auto atRest = [&] (const Band& b) {
                auto p = makePreparedProcessor (rate, 2);
                onlyTheDynamicEq (*p);
                set (*p, b);
                Runner runner (*p, blockSize, input);
                runner.run (1.0);
                return runner.run (0.05);
            };
            for (const auto& other : others)
                for (const bool leaving : { true, false })
                {
                    const Band& from = leaving ? narrow : other;
                    const Band& to = leaving ? other : narrow;
                    auto p = makePreparedProcessor (rate, 2);
                    onlyTheDynamicEq (*p);
                    set (*p, from);
                    Runner runner (*p, blockSize, input);
                    runner.run (1.0);
                    set (*p, to);
                    const double peak = runner.run (0.05);
                    const double bound = std::max (atRest (from), atRest (to));
                    EXPECT_LE (peak, bound * allowance) << name (from) << " to " << name (to) << ", " << describe (rate, blockSize) << ": " << peak
                                                        << " against " << bound << " at rest";
                }
        }
}

// A host re-opening a project makes the instance, gives it its state or its parameters and
// prepares it: the trims act from its first sample as set, on both channels, where they used
// to glide up from silence over 50 ms. A trim changed while the audio runs keeps its glide.
TEST_F (ProcessorTest, AFreshInstanceAppliesItsTrimsFromTheFirstSample)
{
    constexpr float trimL = 6.0f, trimR = -12.0f;
    const auto setTrims = [] (Processor& p) {
        p.settings[Setting::ShowDualMeters]->setRealValue (1.0f); // the right trim acts
        *p.boolParams[BoolParam::Link] = false;
        *p.floatParams[FloatParam::TrimL] = trimL;
        *p.floatParams[FloatParam::TrimR] = trimR;
    };
    Processor source;
    setTrims (source);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    juce::MidiBuffer midi;
    for (const bool byState : { true, false })
        for (const double rate : { 8000.0, 48000.0, 192000.0 })
            for (const int blockSize : { 1, 512 })
            {
                Processor p;
                if (byState)
                    p.setStateInformation (state.getData(), (int) state.getSize());
                else
                    setTrims (p);
                p.setRateAndBufferSizeDetails (rate, blockSize);
                p.prepareToPlay (rate, blockSize);
                const auto input = tone (1000.0, rate);
                juce::AudioBuffer<float> buffer (2, blockSize);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, (float) input (i, ch));
                p.processBlock (buffer, midi);
                const std::string what = std::string (byState ? "by state, " : "by parameters, ") + describe (rate, blockSize);
                const float trims[] = { trimL, trimR };
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        ASSERT_NEAR (buffer.getSample (ch, i), input (i, ch) * std::pow (10.0, trims[ch] / 20.0), 1e-6)
                            << what << ", channel " << ch << ", sample " << i;

                if (blockSize == 1)
                    continue;
                // Changed while running: the first 5 ms still near the old gain, 99 % of the way after 50 ms.
                *p.floatParams[FloatParam::TrimL] = 0.5f;
                Runner runner (p, blockSize, [] (long, int) { return level; });
                const double first = runner.run (0.005);
                runner.run (0.045);
                const double settled = runner.run (0.01);
                EXPECT_LT (first, level * std::pow (10.0, trimL / 20.0)) << what;
                EXPECT_GT (first, level * std::pow (10.0, 1.0 / 20.0)) << what;
                EXPECT_NEAR (settled, level * std::pow (10.0, 0.5 / 20.0), 0.02 * level) << what;
            }
}

namespace
{
using Random = std::mt19937;

bool chance (Random& rng, double probability)
{
    return std::uniform_real_distribution<double> (0.0, 1.0) (rng) < probability;
}

float within (Random& rng, float low, float high, bool logarithmic)
{
    if (! logarithmic)
        return std::uniform_real_distribution<float> (low, high) (rng);
    return std::exp (std::uniform_real_distribution<float> (std::log (low), std::log (high)) (rng));
}

/** A frequency in [low, high]: at random, or at or next to a multiple of half the rate when
    the range holds one and `nearHalfTheRate`. */
float frequencyIn (Random& rng, float low, float high, double rate, bool nearHalfTheRate)
{
    const double multiple = std::floor (high / (rate / 2.0)) * rate / 2.0;
    if (nearHalfTheRate && multiple >= low)
        return (float) (multiple * (chance (rng, 0.5) ? 1.0 : 0.995));
    return within (rng, low, high, true);
}

/** Every parameter of the channel tools at random, the switches mostly on. */
void randomise (Processor& p, Random& rng, double rate, bool nearHalfTheRate)
{
    *p.boolParams[BoolParam::FilterOn] = chance (rng, 0.7);
    *p.choiceParams[ChoiceParam::FilterHPFtype] = std::uniform_int_distribution<int> (0, 4) (rng);
    *p.choiceParams[ChoiceParam::FilterLPFtype] = std::uniform_int_distribution<int> (0, 4) (rng);
    *p.floatParams[FloatParam::FilterHPF] = frequencyIn (rng, 5.0f, 3600.0f, rate, nearHalfTheRate);
    *p.floatParams[FloatParam::FilterLPF] = frequencyIn (rng, 600.0f, 24000.0f, rate, nearHalfTheRate);
    *p.boolParams[BoolParam::DynEqOn] = chance (rng, 0.8);
    // The narrow band, with listen off, as often as the others together where it ends next to half the rate.
    *p.boolParams[BoolParam::DynEqListen] = chance (rng, nearHalfTheRate ? 0.2 : 0.4);
    *p.choiceParams[ChoiceParam::DynEqType] = nearHalfTheRate && chance (rng, 0.5) ? 0 : std::uniform_int_distribution<int> (0, 3) (rng);
    *p.floatParams[FloatParam::DynEqFreq] = frequencyIn (rng, 20.0f, 12000.0f, rate, nearHalfTheRate);
    *p.floatParams[FloatParam::DynEqDepth] = within (rng, 0.0f, 100.0f, false);
    *p.boolParams[BoolParam::MonoMakerOn] = chance (rng, 0.7);
    *p.floatParams[FloatParam::MonoMakerFreq] = frequencyIn (rng, 20.0f, 20000.0f, rate, nearHalfTheRate);
    *p.floatParams[FloatParam::MonoMakerAmountPct] = within (rng, 0.0f, 100.0f, false);
}

/** Samples from the start of the silence until the output stays below `silence`. */
long samplesToSilence (Processor& p, int blockSize, double seconds, float silence)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    long last = 0;
    const long total = std::lround (seconds * p.getSampleRate());
    for (long done = 0; done < total; done += blockSize)
    {
        buffer.clear();
        p.processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
            if (std::abs (buffer.getSample (0, i)) >= silence || std::abs (buffer.getSample (1, i)) >= silence)
                last = done + i + 1;
    }
    return last;
}
} // namespace

// Random automation of every parameter of the channel tools, ending on settings at or next to
// half the rate as often as not, then those settings held for 3 s with noise, then silence:
// the output falls below -100 dBFS no later than that of a fresh instance run with the final
// settings over the same input falls below -120 dBFS, which it does within 2 s: no design holds
// a state for good, where the bell at a multiple of half the rate used to, in a fresh instance
// too. (The dynamic EQ's gains of the two near their rest by then, but not to the bit, and its
// band's tail in silence follows the gain.)
// Then, in silence, every parameter of the channel tools switched at random again and again:
// the output stays below -80 dBFS. What a stage, a section or a type held when it last ran
// (noise at -6 dBFS) is not released when it comes back, as it used to be, up to full level.
TEST_F (ProcessorTest, AfterAnyAutomationSilenceInGivesSilenceOutAsForAFreshInstance)
{
    constexpr double automationSeconds = 1.0, holdSeconds = 3.0, silenceSeconds = 2.0;
    const auto input = noise();
    for (const double rate : { 8000.0, 11025.0, 22050.0, 48000.0, 192000.0 })
        for (unsigned seed = 0; seed < 12; ++seed)
        {
            Random rng (seed);
            const int blockSize = std::uniform_int_distribution<int> (1, 512) (rng);
            auto p = makePreparedProcessor (rate, 2);
            Runner automated (*p, blockSize, input);
            for (double t = 0.0; t < automationSeconds; t += 0.02)
            {
                randomise (*p, rng, rate, false);
                automated.run (0.02);
            }
            const auto finalSeed = rng();
            Random finalRng (finalSeed);
            randomise (*p, finalRng, rate, seed % 2 == 0);
            automated.run (holdSeconds);

            auto fresh = makePreparedProcessor (rate, 2);
            Random sameRng (finalSeed);
            randomise (*fresh, sameRng, rate, seed % 2 == 0);
            Runner reference (*fresh, blockSize, input);
            reference.run (automationSeconds + holdSeconds);

            const long afterAutomation = samplesToSilence (*p, blockSize, silenceSeconds, 1e-5f);
            const long afterFresh = samplesToSilence (*fresh, blockSize, silenceSeconds, 1e-6f);
            EXPECT_LT (afterFresh, std::lround (silenceSeconds * rate) - blockSize) << describe (rate, blockSize) << ", seed " << seed << ": a fresh instance holds on";
            EXPECT_LE (afterAutomation, afterFresh)
                << describe (rate, blockSize) << ", seed " << seed << ": silent after " << afterAutomation / rate << " s, a fresh instance after "
                << afterFresh / rate << " s";

            // Now silent, the instance is switched at random, every 50 ms: a stage switched on,
            // a slope or a type brings in only what starts from rest, and the silence stays.
            Random switchRng (finalSeed + 1);
            Runner switched (*p, blockSize, input);
            double peak = 0.0;
            for (int change = 0; change < 20; ++change)
            {
                randomise (*p, switchRng, rate, change % 2 == 0);
                peak = std::max (peak, switched.run (0.05, true));
            }
            EXPECT_LT (peak, 1e-4) << describe (rate, blockSize) << ", seed " << seed << ": switched in silence";
        }
}

namespace
{
/** A tone of peak `level`, the left channel a sine, the right its cosine: the two together
    carry the same power at every sample, so that a level over any stretch is the tone's. */
std::function<double (long, int)> quadrature (double frequency, double rate, double peak = level)
{
    return [=] (long i, int ch) {
        const double phase = 2.0 * 3.141592653589793 * frequency * (double) i / rate;
        return peak * (ch == 0 ? std::sin (phase) : std::cos (phase));
    };
}

/** One signal until sample `at`, another from there on. */
std::function<double (long, int)> then (std::function<double (long, int)> first, long at, std::function<double (long, int)> second)
{
    return [=] (long i, int ch) { return i < at ? first (i, ch) : second (i, ch); };
}

/** The RMS of both channels over each millisecond, against that of the quadrature tone. */
std::vector<double> levelsPerMillisecond (const std::vector<std::array<float, 2>>& output, double rate)
{
    const auto window = (size_t) std::max (1L, std::lround (rate * 0.001));
    std::vector<double> levels;
    for (size_t start = 0; start + window <= output.size(); start += window)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += (double) output[i][0] * output[i][0] + (double) output[i][1] * output[i][1];
        levels.push_back (std::sqrt (sum / (2.0 * (double) window)) / (level / std::sqrt (2.0)));
    }
    return levels;
}

double peakOf (const std::vector<std::array<float, 2>>& output, size_t from = 0, size_t to = SIZE_MAX)
{
    double peak = 0.0;
    for (size_t i = from; i < std::min (to, output.size()); ++i)
        peak = std::max ({ peak, (double) std::abs (output[i][0]), (double) std::abs (output[i][1]) });
    return peak;
}

void onlyStage (Processor& p, BoolParam::Index stage)
{
    for (const auto other : { BoolParam::FilterOn, BoolParam::DynEqOn, BoolParam::MonoMakerOn })
        *p.boolParams[other] = other == stage;
}

struct SwitchOnCase
{
    const char* name;
    BoolParam::Index switchedOn;
    std::function<void (Processor&)> setUp;
    double loadingHz; // a tone that fills the stage's states (and engages the dynamic EQ's reduction)
    double passedHz;  // a tone that the stage passes nearly unchanged at rest, 0 for none
    double changedHz; // a tone that the stage changes clearly, so that a cut to the dry signal shows; 0 for none
};

const SwitchOnCase switchOnCases[] = {
    { "high-pass 6 dB at 200 Hz", BoolParam::FilterOn,
      [] (Processor& p) {
          *p.choiceParams[ChoiceParam::FilterHPFtype] = 1;
          *p.choiceParams[ChoiceParam::FilterLPFtype] = 0;
          *p.floatParams[FloatParam::FilterHPF] = 200.0f;
      },
      200.0, 2000.0, 200.0 },
    { "high-pass 24 dB and low-pass 18 dB at 200 Hz and 5 kHz", BoolParam::FilterOn,
      [] (Processor& p) {
          *p.choiceParams[ChoiceParam::FilterHPFtype] = 4;
          *p.choiceParams[ChoiceParam::FilterLPFtype] = 3;
          *p.floatParams[FloatParam::FilterHPF] = 200.0f;
          *p.floatParams[FloatParam::FilterLPF] = 5000.0f;
      },
      200.0, 1000.0, 200.0 },
    { "high-pass 18 dB and low-pass 24 dB at 200 Hz and 5 kHz", BoolParam::FilterOn,
      [] (Processor& p) {
          *p.choiceParams[ChoiceParam::FilterHPFtype] = 3;
          *p.choiceParams[ChoiceParam::FilterLPFtype] = 4;
          *p.floatParams[FloatParam::FilterHPF] = 200.0f;
          *p.floatParams[FloatParam::FilterLPF] = 5000.0f;
      },
      3000.0, 1000.0, 200.0 },
    { "dynamic EQ, wide band with listen at 32 Hz", BoolParam::DynEqOn, [] (Processor& p) { set (p, { 1, true, 32.0f, 50.0f }); }, 32.0, 0.0,
      100.0 },
    // At depth 0 the band reduces nothing below 0 dBFS: it passes every tone here as it comes.
    { "dynamic EQ, narrow band at 1 kHz, depth 0", BoolParam::DynEqOn, [] (Processor& p) { set (p, { 0, false, 1000.0f, 0.0f }); }, 1000.0,
      250.0, 0.0 },
    { "dynamic EQ, wide band at 1 kHz, depth 50 %", BoolParam::DynEqOn, [] (Processor& p) { set (p, { 1, false, 1000.0f, 50.0f }); }, 1000.0,
      150.0, 1000.0 },
    { "dynamic EQ, high-pass type at 1 kHz, depth 100 %", BoolParam::DynEqOn, [] (Processor& p) { set (p, { 2, false, 1000.0f, 100.0f }); },
      300.0, 0.0, 1000.0 },
    { "mono maker at 80 Hz, 100 %", BoolParam::MonoMakerOn,
      [] (Processor& p) {
          *p.floatParams[FloatParam::MonoMakerFreq] = 80.0f;
          *p.floatParams[FloatParam::MonoMakerAmountPct] = 100.0f;
      },
      80.0, 1000.0, 80.0 },
};

/** The largest second difference of the output, either channel, from sample `from` on: a
    steady tone's is small beside its level at the rates here, a cut from one signal to
    another is as large as the two differ there. */
double largestSecondDifference (const std::vector<std::array<float, 2>>& output, size_t from = 0)
{
    double largest = 0.0;
    for (size_t i = std::max<size_t> (from, 2); i < output.size(); ++i)
        for (size_t ch = 0; ch < 2; ++ch)
            largest = std::max (largest, std::abs ((double) output[i][ch] - 2.0 * output[i - 1][ch] + (double) output[i - 2][ch]));
    return largest;
}
} // namespace

// A stage switched on again starts from rest, whatever it held when it went off, and its output
// takes over from the dry signal: the filters, the dynamic EQ and the mono maker used to resume
// their states, so that a stage switched off with its input and on again a second later put out
// what it held then into silence (up to 0.9), and under a steady tone jumped by its stale state.
// Each stage alone, a tone in both channels (peak 0.5, the right a cosine) for 1 s:
// - switched off with the input, on again after 1 s of silence: silent;
// - switched off as the input changes to a tone that the stage passes nearly unchanged at rest, on
//   again 0.5 s later, then off, on again during its fade to the dry signal and off: each
//   millisecond of the output within 0.8 to 1.25 of the tone's level;
// - switched off in silence: silent;
// - switched off under a tone that it changes (and on again during the fade): no cut. Switching
//   off used to go to the dry signal at once, a step as large as the two differ (up to 0.75).
TEST_F (ProcessorTest, AStageSwitchedOnAgainStartsFromRestAndEverySwitchCrossfadesWithTheDrySignal)
{
    constexpr double silence = 1e-6;
    for (const auto& stage : switchOnCases)
        for (const double rate : { 8000.0, 48000.0, 192000.0 })
            for (const int blockSize : { 16, 2048 })
            {
                const std::string what = std::string (stage.name) + ", " + describe (rate, blockSize);
                {
                    auto p = makePreparedProcessor (rate, 2);
                    onlyStage (*p, stage.switchedOn);
                    stage.setUp (*p);
                    Runner runner (*p, blockSize, quadrature (stage.loadingHz, rate));
                    runner.run (1.0);
                    *p->boolParams[stage.switchedOn] = false;
                    runner.run (1.0, true);
                    *p->boolParams[stage.switchedOn] = true;
                    const double peak = runner.run (0.5, true);
                    EXPECT_LT (peak, silence) << what << ", switched on in silence";
                    *p->boolParams[stage.switchedOn] = false;
                    EXPECT_LT (runner.run (0.1, true), silence) << what << ", switched off in silence";
                }
                if (stage.changedHz > 0.0)
                    for (const bool onAgain : { false, true })
                    {
                        // A tone that the stage changes: its output and the dry signal differ by up to
                        // `apart`. Switched off (and on again 2 ms later, during the fade), the output
                        // goes from one to the other without a cut: no second difference beyond twice
                        // the larger steady one, and what a straight crossfade adds at its corners.
                        auto p = makePreparedProcessor (rate, 2);
                        onlyStage (*p, stage.switchedOn);
                        stage.setUp (*p);
                        const auto input = quadrature (stage.changedHz, rate);
                        Runner runner (*p, blockSize, input);
                        const long start = std::lround (0.45 * rate);
                        runner.run (0.45);
                        auto output = runner.record (0.05);
                        double apart = 0.0;
                        for (size_t i = 0; i < output.size(); ++i)
                            for (int ch = 0; ch < 2; ++ch)
                                apart = std::max (apart, std::abs (output[i][(size_t) ch] - input (start + (long) i, ch)));
                        const double omega = 2.0 * 3.141592653589793 * stage.changedHz / rate;
                        const double steady = std::max (largestSecondDifference (output), level * 4.0 * std::pow (std::sin (omega / 2.0), 2.0));
                        const size_t switchedAt = output.size();
                        *p->boolParams[stage.switchedOn] = false;
                        if (onAgain)
                        {
                            const auto during = runner.recordSamples (std::lround (0.002 * rate));
                            output.insert (output.end(), during.begin(), during.end());
                            *p->boolParams[stage.switchedOn] = true;
                        }
                        const auto after = runner.record (0.05);
                        output.insert (output.end(), after.begin(), after.end());
                        const double bound = 2.0 * steady + 6.0 * apart / (0.005 * rate);
                        EXPECT_LE (largestSecondDifference (output, switchedAt), bound)
                            << what << (onAgain ? ", switched off and on again 2 ms later" : ", switched off") << " under a tone it changes (by up to "
                            << apart << ")";
                    }
                if (stage.passedHz <= 0.0)
                    continue;
                auto p = makePreparedProcessor (rate, 2);
                onlyStage (*p, stage.switchedOn);
                stage.setUp (*p);
                Runner runner (*p, blockSize, then (quadrature (stage.loadingHz, rate), std::lround (0.5 * rate), quadrature (stage.passedHz, rate)));
                runner.run (0.5);
                *p->boolParams[stage.switchedOn] = false;
                runner.run (0.5);
                *p->boolParams[stage.switchedOn] = true;
                // Then off, on again 2 ms later (during its fade to the dry signal) and off again.
                auto output = runner.record (0.05);
                *p->boolParams[stage.switchedOn] = false;
                auto back = runner.recordSamples (std::lround (0.002 * rate));
                output.insert (output.end(), back.begin(), back.end());
                *p->boolParams[stage.switchedOn] = true;
                back = runner.record (0.05);
                output.insert (output.end(), back.begin(), back.end());
                *p->boolParams[stage.switchedOn] = false;
                back = runner.record (0.05);
                output.insert (output.end(), back.begin(), back.end());
                const auto levels = levelsPerMillisecond (output, rate);
                const auto [lowest, highest] = std::minmax_element (levels.begin(), levels.end());
                EXPECT_GE (*lowest, 0.8) << what << ", switched on and off under a tone: lowest at " << lowest - levels.begin() << " ms";
                EXPECT_LE (*highest, 1.25) << what << ", switched on and off under a tone: highest " << *highest << " at " << highest - levels.begin()
                                           << " ms";
            }
}

namespace
{
void highPassOnly (Processor& p, int slope)
{
    onlyStage (p, BoolParam::FilterOn);
    *p.choiceParams[ChoiceParam::FilterHPFtype] = slope;
    *p.choiceParams[ChoiceParam::FilterLPFtype] = 0;
    *p.floatParams[FloatParam::FilterHPF] = 200.0f;
}
} // namespace

// A slope change fades the slope that ran out and the new one in, the sections it brings in from
// rest: they used to resume what they held when they last ran, long ago, and their ring outlasted
// the fade (half a block), up to 1.17 where the levels at rest are 0.5 and 0.36. The high-pass at
// 200 Hz with a tone at 200 Hz (11.025 kHz): the first 50 ms after a change, at every phase of
// the tone, and a storm of changes, one every block, stay below the larger level at rest; once a
// change's fade has ended, the level (1 ms windows) is within 0.8 to 1.25 of the new slope's.
TEST_F (ProcessorTest, ASlopeChangeBringsItsSectionsInFromRest)
{
    constexpr double rate = 11025.0, toneHz = 200.0;
    constexpr double allowance = 1.05;
    const auto input = quadrature (toneHz, rate);
    double atRest[5] {};
    for (int slope = 0; slope <= 4; ++slope)
    {
        auto p = makePreparedProcessor (rate, 2);
        highPassOnly (*p, slope);
        Runner runner (*p, 64, input);
        runner.run (1.0);
        atRest[slope] = runner.run (0.1);
    }
    const int changes[][2] = { { 0, 4 }, { 4, 0 }, { 1, 4 }, { 2, 3 }, { 3, 2 }, { 4, 1 }, { 1, 3 }, { 0, 2 } };
    for (const int blockSize : { 16, 64, 512 })
        for (const auto& change : changes)
            for (int phase = 0; phase < 8; ++phase)
            {
                auto p = makePreparedProcessor (rate, 2);
                highPassOnly (*p, change[1]); // the sections of the new slope ran before
                Runner runner (*p, blockSize, input);
                runner.run (0.5);
                highPassOnly (*p, change[0]);
                runner.run (0.5 + phase / (8.0 * toneHz));
                highPassOnly (*p, change[1]);
                const auto output = runner.record (0.15);
                const double bound = std::max (atRest[change[0]], atRest[change[1]]) * allowance;
                const double peak = peakOf (output, 0, (size_t) (0.05 * rate));
                const std::string what = "slope " + std::to_string (change[0]) + " to " + std::to_string (change[1]) + ", phase "
                                         + std::to_string (phase) + "/8, " + describe (rate, blockSize);
                EXPECT_LE (peak, bound) << what;
                // Each half of the fade lasts half a block and at least 5 ms.
                const int fadeEnd = 2 * std::max (blockSize / 2, (int) std::lround (0.005 * rate));
                std::vector<std::array<float, 2>> after (output.begin() + fadeEnd, output.end());
                const auto levels = levelsPerMillisecond (after, rate);
                const double settled = atRest[change[1]] / level;
                const auto [lowest, highest] = std::minmax_element (levels.begin(), levels.end());
                EXPECT_GE (*lowest / settled, 0.8) << what << ", after the fade";
                EXPECT_LE (*highest / settled, 1.25) << what << ", after the fade";
            }

    const double highestAtRest = *std::max_element (std::begin (atRest), std::end (atRest)) * allowance;
    for (const int blockSize : { 1, 16, 64, 512 })
        for (unsigned seed = 0; seed < 4; ++seed)
        {
            Random rng (seed);
            auto p = makePreparedProcessor (rate, 2);
            highPassOnly (*p, 4);
            Runner runner (*p, blockSize, input);
            runner.run (0.5);
            highPassOnly (*p, 0);
            runner.run (0.5);
            double peak = 0.0;
            for (long done = 0; done < (long) (0.2 * rate); done += blockSize)
            {
                highPassOnly (*p, std::uniform_int_distribution<int> (0, 4) (rng));
                peak = std::max (peak, runner.run ((long) blockSize, false, nullptr));
            }
            EXPECT_LE (peak, highestAtRest) << "a storm of slope changes, seed " << seed << ", " << describe (rate, blockSize);
        }
}

// A fresh dynamic EQ is at rest: it reduces nothing until its detector hears the threshold. Its
// gains used to start at 0, full reduction, and release over a second or two, so that a project
// opened, an instance made or a band switched on for the first time started cut. A fresh instance
// equals, sample for sample, one that ran 3 s of silence first, given its set-up by state or by
// parameters; and a band switched on for the first time at depth 0 passes a tone unchanged from
// its first sample.
TEST_F (ProcessorTest, AFreshDynamicEqActsAsOneThatRanInSilence)
{
    const auto input = noise();
    juce::MidiBuffer midi;
    for (const bool byState : { true, false })
        for (const double rate : { 44100.0, 96000.0 })
            for (unsigned seed = 0; seed < 8; ++seed)
            {
                Random rng (seed);
                const int blockSize = std::uniform_int_distribution<int> (1, 512) (rng);
                Processor source;
                randomise (source, rng, rate, false);
                *source.boolParams[BoolParam::DynEqOn] = true;
                juce::MemoryBlock state;
                source.getStateInformation (state);

                const auto make = [&] {
                    auto p = std::make_unique<Processor>();
                    if (byState)
                        p->setStateInformation (state.getData(), (int) state.getSize());
                    else
                        for (auto* parameter : source.getParameters())
                            p->getParameters()[parameter->getParameterIndex()]->setValue (parameter->getValue());
                    p->setRateAndBufferSizeDetails (rate, blockSize);
                    p->prepareToPlay (rate, blockSize);
                    return p;
                };
                auto fresh = make();
                auto rested = make();
                Runner (*rested, blockSize, input).run (3.0, true);
                const auto expected = Runner (*rested, blockSize, input).record (0.5);
                const auto actual = Runner (*fresh, blockSize, input).record (0.5);
                size_t differing = 0, first = actual.size();
                for (size_t i = 0; i < actual.size(); ++i)
                    if (actual[i] != expected[i])
                    {
                        ++differing;
                        first = std::min (first, i);
                    }
                EXPECT_EQ (differing, 0u) << (byState ? "by state, " : "by parameters, ") << describe (rate, blockSize) << ", seed " << seed
                                          << ": first at sample " << first;
            }

    for (const double rate : { 8000.0, 48000.0, 192000.0 })
    {
        auto p = makePreparedProcessor (rate, 2);
        onlyStage (*p, BoolParam::FilterOn);
        *p->choiceParams[ChoiceParam::FilterHPFtype] = 0;
        *p->choiceParams[ChoiceParam::FilterLPFtype] = 0;
        set (*p, { 0, false, 1000.0f, 0.0f });
        const auto tone = quadrature (1000.0, rate, 0.1); // detected below the threshold (0 dBFS)
        Runner runner (*p, 64, tone);
        runner.run (0.5);
        *p->boolParams[BoolParam::DynEqOn] = true;
        const long start = std::lround (0.5 * rate);
        const auto output = runner.record (0.05);
        double worst = 0.0;
        for (size_t i = 0; i < output.size(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                worst = std::max (worst, std::abs (output[i][(size_t) ch] - tone (start + (long) i, ch)));
        EXPECT_LT (worst, 1e-6) << "the narrow band at depth 0 switched on for the first time, " << rate << " Hz";
    }
}

// A switch's fade cut short by its stage going off is dropped: the stage, when it comes back,
// starts as a switch-on does. The dynamic EQ used to play the rest of the fade when the band came
// back (its first sample 0.37 of the tone's 0.5, then a dip to silence), and a type changed
// while the band was off dipped for its fade through the old type's filters. At depth 0 every
// type at 1 kHz passes a tone at 250 Hz unchanged, and the 6 and 12 dB high-passes at 20 Hz nearly
// so: 48 kHz, blocks of 64; each millisecond after the stage comes back is within 0.8 to 1.25 of
// the tone's level.
TEST_F (ProcessorTest, AFadeCutShortByTheStageGoingOffIsDropped)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 64;
    struct Case
    {
        const char* name;
        BoolParam::Index stage;
        std::function<void (Processor&)> before, after;
        bool changeWhileOff; // else one block before the stage goes off
        double toneHz;
        bool bySkipping = false; // the channel tools skipped (hidden, with hidden sections bypassed) rather than the stage off
    };
    const auto band = [] (int type) { return [type] (Processor& p) { set (p, { type, false, 1000.0f, 0.0f }); }; };
    const auto highPass = [] (int slope) {
        return [slope] (Processor& p) {
            *p.choiceParams[ChoiceParam::FilterHPFtype] = slope;
            *p.choiceParams[ChoiceParam::FilterLPFtype] = 0;
            *p.floatParams[FloatParam::FilterHPF] = 20.0f;
        };
    };
    const Case cases[] = {
        { "dynamic EQ, wide to narrow band, cut short", BoolParam::DynEqOn, band (1), band (0), false, 250.0 },
        { "dynamic EQ, narrow band to high-pass type, cut short", BoolParam::DynEqOn, band (0), band (2), false, 250.0 },
        { "dynamic EQ, low-pass type to wide band while off", BoolParam::DynEqOn, band (3), band (1), true, 250.0 },
        { "high-pass 6 to 12 dB, cut short", BoolParam::FilterOn, highPass (1), highPass (2), false, 1000.0 },
        { "high-pass 12 to 6 dB while off", BoolParam::FilterOn, highPass (2), highPass (1), true, 1000.0 },
        { "dynamic EQ, narrow band to low-pass type, cut short by skipping the channel tools", BoolParam::DynEqOn, band (0), band (3), false,
          250.0, true },
    };
    for (const auto& c : cases)
    {
        auto p = makePreparedProcessor (rate, 2);
        onlyStage (*p, c.stage);
        c.before (*p);
        Runner runner (*p, blockSize, quadrature (c.toneHz, rate));
        runner.run (1.0);
        if (! c.changeWhileOff)
        {
            c.after (*p);
            runner.run ((long) blockSize, false, nullptr);
        }
        const auto switchTo = [&] (bool on) {
            if (c.bySkipping)
            {
                p->globalSettings->disableParamsIfHiddenOnGUI = true;
                p->settings[Setting::ShowPanel]->setRealValue (on ? 1.0f : 0.0f);
            }
            else
                *p->boolParams[c.stage] = on;
        };
        switchTo (false);
        runner.run (100L * blockSize, false, nullptr);
        if (c.changeWhileOff)
            c.after (*p);
        switchTo (true);
        const auto output = runner.record (0.05);
        const auto levels = levelsPerMillisecond (output, rate);
        const auto [lowest, highest] = std::minmax_element (levels.begin(), levels.end());
        EXPECT_GE (*lowest, 0.8) << c.name << ": lowest at " << lowest - levels.begin() << " ms";
        EXPECT_LE (*highest, 1.25) << c.name << ": highest " << *highest << " at " << highest - levels.begin() << " ms";
        p->globalSettings->disableParamsIfHiddenOnGUI = false;
    }
}
