#include "processor/dsp/MonoMaker.h"

#include <cstdint>

namespace
{
// Left and right in the lanes of a DoublePair, each lane computing
//   high = crossover (x), low = x - high, lowMono = (lowL + lowR) * 0.5,
//   out = x + (lowMono - low) * amount.
// x stands for high + low: written this way an amount of 0 returns the input bit for bit,
// which the two-band sum would not. The sum of the lows is formed in both lanes from the
// lanes swapped, and a sum does not depend on the order of its two terms.
template <typename Sample>
void monoMakerPass (MonoMaker& mm, Sample* const* channels, int numSamples) noexcept
{
    Sample* left = channels[0];
    Sample* right = channels[1];
    const DoublePair amount (mm.amount), half (0.5);
    BiquadRunner<DoublePair> crossover (mm.crossover, mm.crossover.states[0], mm.crossover.states[1]);
    for (int i = 0; i < numSamples; ++i)
    {
        const DoublePair x { static_cast<double> (left[i]), static_cast<double> (right[i]) };
        const DoublePair low = x - crossover.process (x);
        const DoublePair lowMono = (low + DoublePair (_mm_shuffle_pd (low.v, low.v, 1))) * half;
        const DoublePair out = x + (lowMono - low) * amount;
        left[i] = static_cast<Sample> (out.first());
        right[i] = static_cast<Sample> (out.second());
    }
    crossover.storeLane (mm.crossover.states[0], 0);
    crossover.storeLane (mm.crossover.states[1], 1);
}

// The restrict-qualified loops let the compiler vectorise; JUCE's channel buffers never
// overlap, but a caller handing the same pointer twice still gets the scalar result.
template <typename Sample>
void encodeLoop (Sample* __restrict l, Sample* __restrict r, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const Sample a = l[i];
        const Sample b = r[i];
        l[i] = (a + b) * Sample (0.5);
        r[i] = (a - b) * Sample (0.5);
    }
}

template <typename Sample>
void decodeLoop (Sample* __restrict m, Sample* __restrict s, int n, Sample gm, Sample gs) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const Sample a = gm * m[i];
        const Sample b = gs * s[i];
        m[i] = a + b;
        s[i] = a - b;
    }
}

template <typename Sample>
bool overlap (const Sample* a, const Sample* b, int n) noexcept
{
    const auto first = reinterpret_cast<std::uintptr_t> (a);
    const auto second = reinterpret_cast<std::uintptr_t> (b);
    const auto bytes = static_cast<std::uintptr_t> (n) * sizeof (Sample);
    return first < second + bytes && second < first + bytes;
}

template <typename Sample>
void encode (Sample* const* channels, int n) noexcept
{
    if (! overlap (channels[0], channels[1], n))
        return encodeLoop (channels[0], channels[1], n);
    for (int i = 0; i < n; ++i)
    {
        const Sample a = channels[0][i];
        const Sample b = channels[1][i];
        channels[0][i] = (a + b) * Sample (0.5);
        channels[1][i] = (a - b) * Sample (0.5);
    }
}

template <typename Sample>
void decode (Sample* const* channels, int n, Sample gm, Sample gs) noexcept
{
    if (! overlap (channels[0], channels[1], n))
        return decodeLoop (channels[0], channels[1], n, gm, gs);
    for (int i = 0; i < n; ++i)
    {
        const Sample a = gm * channels[0][i];
        const Sample b = gs * channels[1][i];
        channels[0][i] = a + b;
        channels[1][i] = a - b;
    }
}
} // namespace

void MonoMaker::setup (double frequencyHz, double sampleRate, double amountPercent, double bandwidthOctaves) noexcept
{
    if (! designedFor.changed (frequencyHz, sampleRate, amountPercent, bandwidthOctaves))
        return;
    crossover.redesign ([&] { designCookbookBiquad (crossover, cookbookHighPass, frequencyHz, sampleRate, bandwidthOctaves, 0.0, true); });
    amount = amountPercent * 0.01f;
}

void MonoMaker::processBlock (float* const* channels, int numSamples) noexcept
{
    monoMakerPass (*this, channels, numSamples);
}

void MonoMaker::processBlock (double* const* channels, int numSamples) noexcept
{
    monoMakerPass (*this, channels, numSamples);
}

void encodeMidSide (float* const* channels, int numSamples) noexcept { encode (channels, numSamples); }
void encodeMidSide (double* const* channels, int numSamples) noexcept { encode (channels, numSamples); }

void decodeMidSide (float* const* channels, int numSamples, float midGain, float sideGain) noexcept
{
    decode (channels, numSamples, midGain, sideGain);
}

void decodeMidSide (double* const* channels, int numSamples, double midGain, double sideGain) noexcept
{
    decode (channels, numSamples, midGain, sideGain);
}
