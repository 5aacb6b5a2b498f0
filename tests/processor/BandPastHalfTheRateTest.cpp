// A band at or past half the rate, which the dynamic EQ, the mono maker and the filters reach
// at the lowest host rates, lets go of what it was given as a band inside the rate does: once
// the input stops, the output falls silent within a second. Its poles close in on z = 1 and
// z = -1 there, and one left next to the unit circle would ring on for seconds.
#include "processor/dsp/ChannelFilters.h"
#include "processor/dsp/DynamicEq.h"
#include "processor/dsp/FrequencyGlide.h"
#include "processor/dsp/MonoMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
/** A fresh stage's records at a rate: runs a block of two channels in place, set up for the
    block at a frequency as the processor does. */
using Run = std::function<void (float* const*, int, float frequency)>;

struct Stage
{
    const char* name;
    float low, high;      // the knob's range in Hz
    double sectionFactor; // the frequency of its section, relative to the knob's
    std::function<Run (double rate)> make;
};

Run dynamicEq (int type, bool listen, double rate)
{
    auto eq = std::make_shared<DynamicEq>();
    return [eq, type, listen, rate] (float* const* channels, int n, float frequency) {
        eq->setup (frequency, rate, 100.0, listen, type);
        eq->processBlock (channels, 2, n);
    };
}

Run channelFilter (bool highPass, int slope, double rate)
{
    struct Records
    {
        OnePoleFilter onePole;
        Biquad first, second;
    };
    auto r = std::make_shared<Records>();
    return [r, highPass, slope, rate] (float* const* channels, int n, float frequency) {
        if (highPass)
            ChannelFilter::designHighPass (slope, frequency, rate, r->onePole, r->first, r->second);
        else
            ChannelFilter::designLowPass (slope, frequency, rate, r->onePole, r->first, r->second);
        ChannelFilter::process (slope, r->onePole, r->first, r->second, channels, 2, n);
    };
}

const Stage stages[] = {
    { "dynamic EQ LPF", 20.0f, 12000.0f, 0.6, [] (double fs) { return dynamicEq (DynamicEq::lowPass, false, fs); } },
    { "dynamic EQ LPF, listen", 20.0f, 12000.0f, 1.0, [] (double fs) { return dynamicEq (DynamicEq::lowPass, true, fs); } },
    { "dynamic EQ HPF, listen", 20.0f, 12000.0f, 0.5, [] (double fs) { return dynamicEq (DynamicEq::highPass, true, fs); } },
    { "dynamic EQ BPF narrow", 20.0f, 12000.0f, 1.0, [] (double fs) { return dynamicEq (DynamicEq::bandPassNarrow, false, fs); } },
    { "dynamic EQ BPF wide, listen", 20.0f, 12000.0f, 1.0, [] (double fs) { return dynamicEq (DynamicEq::bandPassWide, true, fs); } },
    { "mono maker 100 %", 20.0f, 20000.0f, 1.0,
      [] (double fs) {
          auto m = std::make_shared<MonoMaker>();
          return Run ([m, fs] (float* const* channels, int n, float f) {
              m->setup (f, fs, 100.0, 1.0);
              m->processBlock (channels, n);
          });
      } },
    { "high-pass 12 dB", 5.0f, 3600.0f, 1.0, [] (double fs) { return channelFilter (true, ChannelFilter::slope12dB, fs); } },
    { "high-pass 24 dB", 5.0f, 3600.0f, 1.0, [] (double fs) { return channelFilter (true, ChannelFilter::slope24dB, fs); } },
    { "low-pass 12 dB", 600.0f, 24000.0f, 1.0, [] (double fs) { return channelFilter (false, ChannelFilter::slope12dB, fs); } },
    { "low-pass 24 dB", 600.0f, 24000.0f, 1.5, [] (double fs) { return channelFilter (false, ChannelFilter::slope24dB, fs); } },
};

/** A second of DC and half the rate (opposite in the two channels, so that the mono maker
    hears a side) or of white noise, peak 0.5, then silence: the seconds from the end of the
    input to the end of the last 10 ms in which the output's RMS was 1e-6 or more, looked for
    over the first `horizon` seconds of silence. The stage runs at `from` Hz for the first
    half of the input and then glides to `to` as the processor's knobs do, in pieces. */
double ringsFor (const Stage& stage, double rate, bool noise, float from, float to, double horizon)
{
    const Run run = stage.make (rate);
    FrequencyGlide glide;
    const int piece = FrequencyGlide::pieceLength (rate);
    std::vector<float> left ((size_t) piece), right ((size_t) piece);
    float* const channels[] = { left.data(), right.data() };
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    const long inputLength = (long) rate;
    for (long done = 0; done < inputLength; done += piece)
    {
        for (int i = 0; i < piece; ++i)
        {
            const float half = ((done + i) % 2 == 0 ? 0.25f : -0.25f);
            left[(size_t) i] = noise ? uniform (rng) : 0.25f + half;
            right[(size_t) i] = noise ? uniform (rng) : 0.25f - half;
        }
        run (channels, piece, (float) glide.advance (done < inputLength / 2 ? from : to, rate, piece));
    }
    const int window = (int) (rate / 100);
    std::vector<float> quietLeft ((size_t) window), quietRight ((size_t) window);
    float* const quiet[] = { quietLeft.data(), quietRight.data() };
    double lastLoud = 0.0;
    for (long done = 0; done < (long) (horizon * rate); done += window)
    {
        std::fill (quietLeft.begin(), quietLeft.end(), 0.0f);
        std::fill (quietRight.begin(), quietRight.end(), 0.0f);
        run (quiet, window, (float) glide.advance (to, rate, window));
        double sum = 0.0;
        for (int i = 0; i < window; ++i)
            sum += (double) quietLeft[(size_t) i] * quietLeft[(size_t) i] + (double) quietRight[(size_t) i] * quietRight[(size_t) i];
        if (std::sqrt (sum / (2.0 * window)) >= 1e-6)
            lastLoud = (double) (done + window) / rate;
    }
    return lastLoud;
}

const Stage& stageNamed (const std::string& name)
{
    return *std::find_if (std::begin (stages), std::end (stages), [&] (const Stage& s) { return name == s.name; });
}
} // namespace

// Every stage, at the rates below 44.1 kHz where its knob reaches past half the rate, at
// corners from just below half the rate to the top of its range (where its section sits at or
// past half the rate, or its multiples): after DC with half the rate and after noise held
// there, and after noise glided there from inside the band, carrying its state over.
TEST (BandPastHalfTheRate, FallsSilentWithinASecondOfTheInput)
{
    constexpr int corners = 16;
    constexpr double horizon = 1.5;
    for (const double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0 })
        for (const auto& stage : stages)
        {
            const double lowest = 0.45 * rate / stage.sectionFactor;
            if (lowest >= stage.high)
                continue;
            const auto inside = (float) (0.1 * rate / stage.sectionFactor);
            for (int k = 0; k <= corners; ++k)
            {
                const auto corner = (float) std::min ((double) stage.high, lowest * std::pow (stage.high / lowest, (double) k / corners));
                const struct
                {
                    bool noise;
                    float from;
                    const char* what;
                } inputs[] = { { false, corner, "DC and half the rate" }, { true, corner, "noise" }, { true, inside, "noise, glided there" } };
                for (const auto& input : inputs)
                    EXPECT_LE (ringsFor (stage, rate, input.noise, input.from, corner, horizon), 1.0)
                        << stage.name << " at " << corner << " Hz, " << rate << " Hz, after " << input.what;
            }
        }
}

// The designs that rang for seconds: at 8 kHz the dynamic EQ's low-pass type at 6,969 Hz, its
// listen low-pass at 8,182 Hz and listen high-pass at 7,637 Hz (for 6 to 15 s), the mono maker
// at 3,811 Hz and the 12 dB high-pass at 3.6 kHz, a band of 1.84 octaves; at 16 kHz the
// low-pass type at 12 kHz; and the low-pass glided to the last knob step below 1.5 times the
// rate, where the design fails and its pole, all but cancelled at rest, lies next to z = -1.
TEST (BandPastHalfTheRate, TheDesignsThatRangForSecondsFallSilent)
{
    const struct
    {
        const char* stage;
        float from, to;
        double rate;
    } cases[] = {
        { "dynamic EQ LPF", 6969.0f, 6969.0f, 8000.0 },   { "dynamic EQ LPF, listen", 8182.0f, 8182.0f, 8000.0 },
        { "dynamic EQ HPF, listen", 7637.0f, 7637.0f, 8000.0 }, { "mono maker 100 %", 3811.0f, 3811.0f, 8000.0 },
        { "high-pass 12 dB", 3600.0f, 3600.0f, 8000.0 },  { "dynamic EQ LPF", 12000.0f, 12000.0f, 16000.0 },
        { "low-pass 12 dB", 1000.0f, 11999.0f, 8000.0 },   { "low-pass 24 dB", 1000.0f, 7999.0f, 8000.0 },
        { "low-pass 12 dB", 1000.0f, 16537.0f, 11025.0 },  { "low-pass 24 dB", 1000.0f, 11024.0f, 11025.0 },
    };
    for (const auto& c : cases)
        for (const bool noise : { false, true })
            EXPECT_LE (ringsFor (stageNamed (c.stage), c.rate, noise, c.from, c.to, 3.0), 1.0)
                << c.stage << " at " << c.to << " Hz, " << c.rate << " Hz, after " << (noise ? "noise" : "DC and half the rate");
}
