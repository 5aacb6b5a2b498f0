// A stage's state holds no more than its settings and its input give. The dynamic EQ's bell,
// while another type or listen runs, carries nothing from design to design, and resumes from
// rest; a design at or next to half the rate lets go of what it holds. A switch of type or
// listen fades what ran out with its states and what is set in from rest, at every block size.
// After any automation, silence in gives silence out as soon as it does for a fresh instance.
// A fresh instance's trims act from its first sample.

#include "ProcessorFixture.h"

#include <algorithm>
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

    double run (double seconds, bool silent = false)
    {
        const long samples = std::lround (seconds * p.getSampleRate());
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
            position += length;
            done += length;
        }
        return peak;
    }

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
        }
}
