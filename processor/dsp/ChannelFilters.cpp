/*
 * Runs a channel's high-pass and low-pass cascades over a block in a single loop per sample,
 * either on channel 0 alone as double or on channels 0 and 1 side by side as DoublePair; other
 * channels are not touched. Each stage copies its record's states into a runner, steps through the
 * block, and writes the states back only after the whole block. The file also designs the sections
 * a slope needs and clears the states of sections that a change of slope brings in.
 */
#include "processor/dsp/ChannelFilters.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include <emmintrin.h>

namespace
{
// The stages of the loop: load from the records, step, store back.
template <typename Value>
struct BiquadStage
{
    // Lane 0 takes states[0] (left) and lane 1 takes states[1] (right); with Value double only
    // lane 0 is used.
    explicit BiquadStage (Biquad& q) noexcept : record (q), runner (q, q.states[0], q.states[1]) {}
    Value process (Value x) noexcept { return runner.process (x); }
    void store() const noexcept
    {
        // In mono only states[0] is written back, so the right channel's state stays as it was.
        runner.storeLane (record.states[0], 0);
        if constexpr (std::is_same_v<Value, DoublePair>)
            runner.storeLane (record.states[1], 1);
    }

    Biquad& record;
    BiquadRunner<Value> runner;
};

// highPass is a template argument, so the choice of formula is fixed when the stage is compiled.
template <typename Value, bool highPass>
struct OnePoleStage
{
    explicit OnePoleStage (OnePoleFilter& f) noexcept : record (f), runner (f, f.state[0], f.state[1]) {}
    Value process (Value x) noexcept { return highPass ? runner.highPass (x) : runner.lowPass (x); }
    void store() const noexcept
    {
        record.state[0] = runner.lane (0);
        if constexpr (std::is_same_v<Value, DoublePair>)
            record.state[1] = runner.lane (1);
    }

    OnePoleFilter& record;
    OnePoleRunner<Value> runner;
};

// A value as a pass would store it in a Sample and read it back.
template <typename Sample>
double stored (double x) noexcept
{
    // Rounds through Sample between stages, so that with float buffers each stage sees the value
    // that storing it in the buffer would give.
    return static_cast<double> (static_cast<Sample> (x));
}

template <typename Sample>
DoublePair stored (DoublePair x) noexcept
{
    // Rounds both lanes to float and widens them back, which is what the scalar form does lane by
    // lane; double samples pass unchanged.
    if constexpr (std::is_same_v<Sample, float>)
        return DoublePair (_mm_cvtps_pd (_mm_cvtpd_ps (x.v)));
    else
        return x;
}

// Stereo (Value DoublePair) or channel 0 alone (Value double).
template <typename Value, typename Sample, typename... Stages>
void runStages (Sample* const* channels, int numSamples, Stages&... stages) noexcept
{
    // With no stages (both slopes off or unknown), the buffer is left untouched.
    if constexpr (sizeof... (Stages) == 0)
        return;
    Sample* left = channels[0];
    if constexpr (std::is_same_v<Value, DoublePair>)
    {
        Sample* right = channels[1];
        for (int i = 0; i < numSamples; ++i)
        {
            // The fold applies the stages left to right: the high-pass stages first, then the
            // low-pass ones, each result rounded as stored.
            DoublePair x { static_cast<double> (left[i]), static_cast<double> (right[i]) };
            ((x = stored<Sample> (stages.process (x))), ...);
            left[i] = static_cast<Sample> (x.first());
            right[i] = static_cast<Sample> (x.second());
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            double x = left[i];
            ((x = stored<Sample> (stages.process (x))), ...);
            left[i] = static_cast<Sample> (x);
        }
    }
}

// Calls then with the stages of a slope (none for off and unknown slopes), then stores them.
template <typename Value, bool highPass, typename Then>
void withStages (int slope, OnePoleFilter& onePole, Biquad& biquad1, Biquad& biquad2, Then then) noexcept
{
    using ChannelFilter::Slope;
    // The stores come only after then returns, so every record receives the states reached at the
    // end of the block.
    const auto run = [&then] (auto&... stages) {
        then (stages...);
        (stages.store(), ...);
    };
    // A 6 dB slope uses the one-pole alone; 12 dB uses one biquad; 18 dB uses a biquad and then
    // the one-pole; 24 dB uses two biquads. Any other value yields no stages.
    switch (slope)
    {
        case Slope::slope6dB:
        {
            OnePoleStage<Value, highPass> a (onePole);
            return run (a);
        }
        case Slope::slope12dB:
        {
            BiquadStage<Value> a (biquad1);
            return run (a);
        }
        case Slope::slope18dB:
        {
            BiquadStage<Value> a (biquad1);
            OnePoleStage<Value, highPass> b (onePole);
            return run (a, b);
        }
        case Slope::slope24dB:
        {
            BiquadStage<Value> a (biquad1), b (biquad2);
            return run (a, b);
        }
        default:
            return run();
    }
}

// This is true when the slope does not use the one-pole. Otherwise it is true only if the one-pole
// was last set up for this direction, because its runner would apply the formula of the direction
// asked for.
bool onePoleInMode (int slope, const OnePoleFilter& f, std::uint8_t mode) noexcept
{
    return (slope != ChannelFilter::slope6dB && slope != ChannelFilter::slope18dB) || f.mode == mode;
}

template <typename Value, typename Sample>
void together (int hpSlope, OnePoleFilter& hpOnePole, Biquad& hp1, Biquad& hp2, int lpSlope, OnePoleFilter& lpOnePole,
               Biquad& lp1, Biquad& lp2, Sample* const* channels, int numSamples) noexcept
{
    // The high-pass lambda is outer and the low-pass lambda inner, so a single runStages holds all
    // the stages. The low-pass states are stored before the high-pass ones.
    withStages<Value, true> (hpSlope, hpOnePole, hp1, hp2, [&] (auto&... highPassStages) {
        withStages<Value, false> (lpSlope, lpOnePole, lp1, lp2, [&] (auto&... lowPassStages) {
            runStages<Value> (channels, numSamples, highPassStages..., lowPassStages...);
        });
    });
}

template <typename Sample>
bool processBoth (int hpSlope, OnePoleFilter& hpOnePole, Biquad& hp1, Biquad& hp2, int lpSlope, OnePoleFilter& lpOnePole,
                  Biquad& lp1, Biquad& lp2, Sample* const* channels, int numChannels, int numSamples) noexcept
{
    if (! onePoleInMode (hpSlope, hpOnePole, OnePoleFilter::highPass) || ! onePoleInMode (lpSlope, lpOnePole, OnePoleFilter::lowPass))
        return false;
    // When the check above fails, processBoth returns false before touching any buffer or state.
    // An empty block or no channels returns true with nothing done.
    if (numSamples <= 0 || numChannels <= 0)
        return true;
    // One channel runs as a scalar; two or more run as a pair on channels 0 and 1.
    if (numChannels == 1)
        together<double> (hpSlope, hpOnePole, hp1, hp2, lpSlope, lpOnePole, lp1, lp2, channels, numSamples);
    else
        together<DoublePair> (hpSlope, hpOnePole, hp1, hp2, lpSlope, lpOnePole, lp1, lp2, channels, numSamples);
    return true;
}
} // namespace

namespace ChannelFilter
{
bool processTogether (int hpSlope, OnePoleFilter& hpOnePole, Biquad& hp1, Biquad& hp2, int lpSlope, OnePoleFilter& lpOnePole,
                      Biquad& lp1, Biquad& lp2, float* const* channels, int numChannels, int numSamples) noexcept
{
    return processBoth (hpSlope, hpOnePole, hp1, hp2, lpSlope, lpOnePole, lp1, lp2, channels, numChannels, numSamples);
}

bool processTogether (int hpSlope, OnePoleFilter& hpOnePole, Biquad& hp1, Biquad& hp2, int lpSlope, OnePoleFilter& lpOnePole,
                      Biquad& lp1, Biquad& lp2, double* const* channels, int numChannels, int numSamples) noexcept
{
    return processBoth (hpSlope, hpOnePole, hp1, hp2, lpSlope, lpOnePole, lp1, lp2, channels, numChannels, numSamples);
}

// Clears only the sections that the new slope uses and the old one did not, so shared sections
// keep running smoothly. For example, 12 to 18 dB gives (2|4) & ~2 = 4, which clears the one-pole
// and keeps biquad1; 6 to 18 dB gives 6, which clears both; 24 to 12 dB gives 0, which clears
// nothing. The one-pole has two bits, one alone and one after a biquad, so moving it between those
// positions also restarts it.
void restSectionsBroughtIn (int from, int to, OnePoleFilter& onePole, Biquad& biquad1, Biquad& biquad2) noexcept
{
    enum Section : unsigned
    {
        onePoleAlone = 1,
        firstBiquad = 2,
        onePoleAfter = 4,
        secondBiquad = 8
    };
    const auto sections = [] (int slope) -> unsigned {
        switch (slope)
        {
            case slope6dB: return onePoleAlone;
            case slope12dB: return firstBiquad;
            case slope18dB: return firstBiquad | onePoleAfter;
            case slope24dB: return firstBiquad | secondBiquad;
            default: return 0;
        }
    };
    const unsigned broughtIn = sections (to) & ~sections (from);
    if ((broughtIn & (onePoleAlone | onePoleAfter)) != 0)
        onePole.state[0] = onePole.state[1] = 0.0;
    if ((broughtIn & firstBiquad) != 0)
        biquad1.states[0] = biquad1.states[1] = {};
    if ((broughtIn & secondBiquad) != 0)
        biquad2.states[0] = biquad2.states[1] = {};
}

void designHighPass (int slope, float frequencyHz, double sampleRateHz,
                     OnePoleFilter& onePole, Biquad& biquad1, Biquad& biquad2) noexcept
{
    // A 6 dB slope sets up only the one-pole; the biquads keep their design.
    if (slope == slope6dB)
    {
        onePole.setup (OnePoleFilter::highPass, frequencyHz, sampleRateHz);
        return;
    }
    // Off and unknown slopes design nothing.
    if (slope < slope12dB || slope > slope24dB)
        return;

    biquad1.redesign ([&] { designCookbookBiquad (biquad1, cookbookHighPass, frequencyHz, sampleRateHz, highPassBandwidth, 0.0, true); });
    // At 18 dB the one-pole sits at 0.33 of the corner, and at 24 dB the second biquad sits at
    // half of it; for example, a 1000 Hz corner at 24 dB puts the biquads at 1000 and 500 Hz.
    if (slope == slope18dB)
        onePole.setup (OnePoleFilter::highPass, frequencyHz * 0.33f, sampleRateHz);
    else if (slope == slope24dB)
        biquad2.redesign ([&] { designCookbookBiquad (biquad2, cookbookHighPass, frequencyHz * 0.5f, sampleRateHz, highPassBandwidth, 0.0, true); });
}

// This mirrors designHighPass, but uses a matched low-pass at lowPassQ for the biquad sections.
void designLowPass (int slope, float frequencyHz, double sampleRateHz,
                    OnePoleFilter& onePole, Biquad& biquad1, Biquad& biquad2) noexcept
{
    if (slope == slope6dB)
    {
        onePole.setup (OnePoleFilter::lowPass, frequencyHz, sampleRateHz);
        return;
    }
    if (slope < slope12dB || slope > slope24dB)
        return;

    biquad1.redesign ([&] { designMatchedLowPass (biquad1, frequencyHz, sampleRateHz, lowPassQ); });
    // At 18 dB the one-pole sits at 1.667 times the corner, capped at 26000 Hz; a 20000 Hz corner
    // would give 33340 Hz, so it becomes 26000. At 24 dB the second biquad sits at 1.5 times the
    // corner.
    if (slope == slope18dB)
        onePole.setup (OnePoleFilter::lowPass, std::min (frequencyHz * 1.667f, 26000.0f), sampleRateHz);
    else if (slope == slope24dB)
        biquad2.redesign ([&] { designMatchedLowPass (biquad2, frequencyHz * 1.5f, sampleRateHz, lowPassQ); });
}
} // namespace ChannelFilter
