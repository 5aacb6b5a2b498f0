#include "processor/dsp/FrequencyGlide.h"

#include <algorithm>
#include <cmath>

namespace
{
bool positive (double x) noexcept
{
    return x > 0.0 && std::isfinite (x);
}

constexpr int samplesAtReferenceRate = 32;
constexpr double referenceRate = 44100.0;
constexpr double highestRate = 768000.0; // the highest the processor takes
} // namespace

bool FrequencyGlide::arrived (double target, double rateHz) noexcept
{
    if (! positive (frequency) || ! positive (sampleRate) || ! positive (target) || ! positive (rateHz))
    {
        frequency = target;
        sampleRate = rateHz;
        return true;
    }
    if (rateHz != sampleRate)
    {
        frequency *= rateHz / sampleRate;
        sampleRate = rateHz;
    }
    return frequency == target;
}

double FrequencyGlide::advance (double target, double rateHz, int numSamples) noexcept
{
    if (arrived (target, rateHz))
        return frequency;
    const double reach = octavesPerSecond * std::max (numSamples, 0) / rateHz;
    const double distance = std::log2 (target / frequency);
    if (std::abs (distance) <= reach)
        frequency = target;
    else
        frequency *= std::exp2 (distance > 0.0 ? reach : -reach);
    return frequency;
}

int FrequencyGlide::pieceLength (double rateHz) noexcept
{
    // In proportion to the rate, so that a piece lasts as long, and steps as far, at every
    // rate; rounded down, to the promise's side. Past the highest rate the length holds.
    const double rate = positive (rateHz) ? std::min (rateHz, highestRate) : referenceRate;
    return std::max (1, static_cast<int> (samplesAtReferenceRate * rate / referenceRate));
}
