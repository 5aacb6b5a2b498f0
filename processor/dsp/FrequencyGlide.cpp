#include "processor/dsp/FrequencyGlide.h"

#include <algorithm>
#include <cmath>

namespace
{
bool positive (double x) noexcept
{
    return x > 0.0 && std::isfinite (x);
}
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
    const double multiples = positive (rateHz) ? std::min (rateHz / 44100.0, 64.0) : 1.0;
    return 32 * std::max (1, static_cast<int> (multiples));
}
