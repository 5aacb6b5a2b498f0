#include "processor/dsp/Weighting.h"

#include "processor/Decibels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace
{
constexpr double pi = 3.141592653589793;

void setupSection (OnePoleFilter& section, std::uint8_t mode, double frequencyHz, double sampleRate) noexcept
{
    const double rc = 1.0 / (2.0 * pi * frequencyHz);
    section.mode = mode;
    section.sampleRate = sampleRate;
    section.coefficient = std::tan (1.0 / (sampleRate * rc + 1.0));
    section.gain = 0.0;
}

} // namespace

namespace
{
struct SectionRow
{
    int index; // into onePoles
    std::uint8_t mode;
    double frequencyHz;
};

struct CurveRow
{
    float normGainDb;
    int numSections;
    SectionRow sections[6];
};

constexpr auto lp = OnePoleFilter::lowPass;
constexpr auto hp = OnePoleFilter::highPass;

// The one-pole sections and output gain of each curve, indexed by type; D and K add
// biquads of their own. The 737.9, 107.7 and 20.6 Hz corners are single precision.
constexpr CurveRow curveRows[] = {
    /* Z */ { 0.01f, 0, {} },
    /* A */ { 2.3f, 6, { { 0, lp, 12200.0 }, { 1, lp, 12200.0 }, { 4, hp, 737.9f }, { 5, hp, 107.7f }, { 6, hp, 20.6f }, { 7, hp, 20.6f } } },
    /* B */ { 0.28f, 5, { { 0, lp, 12200.0 }, { 1, lp, 12200.0 }, { 4, hp, 158.5 }, { 5, hp, 20.6f }, { 6, hp, 20.6f } } },
    /* C */ { 0.079f, 4, { { 0, lp, 12200.0 }, { 1, lp, 12200.0 }, { 4, hp, 20.6f }, { 5, hp, 20.6f } } },
    /* D */ { -1.88f, 1, { { 4, hp, 110.0 } } },
    /* K */ { -0.6f, 0, {} },
};
} // namespace

void WeightingFilter::setup (double sampleRate, int type) noexcept
{
    if (! designedFor.changed (sampleRate, type))
        return;
    weightingType = type;
    if (type < z || type > k)
    {
        normGain = 1.0;
        return;
    }

    const auto& row = curveRows[type];
    for (int i = 0; i < row.numSections; ++i)
        setupSection (onePoles[row.sections[i].index], row.sections[i].mode, row.sections[i].frequencyHz, sampleRate);

    if (type == d)
    {
        designCookbookBiquad (dPeaks[0], cookbookPeaking, 3150.0, sampleRate, 3.16, 7.05, true);
        designCookbookBiquad (dPeaks[1], cookbookPeaking, 900.0, sampleRate, 1.0, -2.0, true);
        designCookbookBiquad (dPeaks[2], cookbookPeaking, 1600.0, sampleRate, 0.88, -1.38, true);
    }
    else if (type == k)
    {
        designCookbookBiquad (kHighPass, cookbookHighPass, 38.0, sampleRate, 2.54, 0.0, true);
        designCookbookBiquad (kShelf, cookbookHighShelf, 1500.0, sampleRate, 0.71, 2.0, true);
    }
    normGain = decibelsToGain (row.normGainDb);
}

void RmsWindows::prepare (double sampleRate, float windowMs) noexcept
{
    // Both histories side by side: the reservation holds 2 * length doubles, and the length
    // must leave that count and its bytes representable (a rate past 2^61 would wrap them).
    constexpr double mostEntries = double (std::numeric_limits<std::size_t>::max() / (2 * sizeof (double)));
    const double entries = std::floor (4.0 * sampleRate);
    const auto length = entries >= 0.0 && entries <= mostEntries ? static_cast<std::size_t> (entries) : std::size_t (0);
    if (length != reservedLength)
    {
        ZeroPages reserved;
        try
        {
            reserved = ZeroPages (2 * length);
        }
        catch (const std::bad_alloc&)
        {
            // No room: the windows stay off, as for a rate of almost 0, instead of ending
            // the host that prepares us.
            history = {};
            reservedLength = historyLength = 0;
            windowLength = 0; // differs from any window: a later set-up starts afresh
            position[0] = position[1] = 0;
            return;
        }
        if (historyLength <= length) // the ring, positions, sums and fill counts carry on unchanged
            std::copy (history.data(), history.data() + 2 * historyLength, reserved.data());
        else
        {
            historyLength = 0;
            windowLength = 0; // differs from any window: the next set-up starts afresh
            position[0] = position[1] = 0;
        }
        history = std::move (reserved);
        reservedLength = length;
    }

    // Zeros written beyond the ring in use change nothing it holds.
    if (windowMs > 0.0f && reservedLength >= 2)
    {
        const auto needed = static_cast<std::size_t> (windowSamples (sampleRate, windowMs)) + 1;
        if (needed > historyLength)
            std::fill (history.data() + 2 * historyLength, history.data() + 2 * needed, 0.0);
    }
}

std::uint64_t RmsWindows::windowSamples (double sampleRate, float windowMs) const noexcept
{
    const double samples = std::floor (windowMs * 0.001 * sampleRate);
    // Not a number, or beyond any reservation: the cast below would be undefined.
    if (! (samples < 18446744073709551616.0))
        return reservedLength >= 2 ? reservedLength - 1 : 0;
    auto n = static_cast<std::uint64_t> (std::max (0.0, samples));
    // The window must leave the entry just before it in the history.
    if (reservedLength >= 2)
        n = std::clamp<std::uint64_t> (n, 1, reservedLength - 1);
    return n;
}

float RmsWindows::analogFallMs (float windowMs, float windowNormalised) noexcept
{
    const float twice = 2.0f * windowNormalised;
    return windowMs / (3.0f * twice * twice * twice + 2.0f);
}

void RmsWindows::setup (double sampleRate, float windowMs, float windowNormalised, bool analog) noexcept
{
    const auto n = windowSamples (sampleRate, windowMs);

    if (smoothingFor.changed (sampleRate, windowMs, windowNormalised, analog))
    {
        smoothingRise = analog ? timeConstantCoefficient (0.005, sampleRate) : 0.0;
        smoothingFall = analog ? timeConstantCoefficient (analogFallMs (windowMs, windowNormalised) * 0.001, sampleRate) : 0.0;
    }
    for (auto& f : followers)
    {
        f.rise = smoothingRise;
        f.fall = smoothingFall;
    }

    if (n != windowLength || analog != lastAnalog)
    {
        historyLength = reservedLength >= 2 ? static_cast<std::size_t> (n) + 1 : 0;
        position[0] = position[1] = 0;
        windowLength = n;
        reciprocalWindowLength = n > 0 ? 1.0 / static_cast<double> (n) : 0.0;
        lastAnalog = analog;
        sums[0] = sums[1] = 0.0;
        unfilled[0] = unfilled[1] = n;
    }
}

void RmsWindows::restart (int channel) noexcept
{
    sums[channel] = 0.0;
    unfilled[channel] = windowLength;
    followers[channel].value = 0.0;
}
