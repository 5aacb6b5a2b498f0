#include "processor/dsp/MonoMaker.h"

#include <cstdint>

namespace
{
template <typename Sample>
void monoMakerPass (MonoMaker& mm, Sample* const* channels, int numSamples) noexcept
{
    Sample* left = channels[0];
    Sample* right = channels[1];
    const double amount = mm.amount;
    for (int i = 0; i < numSamples; ++i)
    {
        const double l = left[i];
        const double r = right[i];
        const double highL = mm.crossover.processSample (l, 0);
        const double highR = mm.crossover.processSample (r, 1);
        const double lowL = l - highL;
        const double lowR = r - highR;
        const double lowMono = (lowL + lowR) * 0.5;
        // l stands for highL + lowL: written this way an amount of 0 returns the input
        // bit for bit, which the two-band sum would not.
        left[i] = static_cast<Sample> (l + (lowMono - lowL) * amount);
        right[i] = static_cast<Sample> (r + (lowMono - lowR) * amount);
    }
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
    designCookbookBiquad (crossover, cookbookHighPass, frequencyHz, sampleRate, bandwidthOctaves, 0.0, true);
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
