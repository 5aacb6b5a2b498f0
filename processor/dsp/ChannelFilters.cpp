#include "processor/dsp/ChannelFilters.h"

#include <algorithm>

namespace ChannelFilter
{
void designHighPass (int slope, float frequencyHz, double sampleRateHz,
                     OnePoleFilter& onePole, Biquad& biquad1, Biquad& biquad2) noexcept
{
    if (slope == slope6dB)
    {
        onePole.setup (OnePoleFilter::highPass, frequencyHz, sampleRateHz);
        return;
    }
    if (slope < slope12dB || slope > slope24dB)
        return;

    designCookbookBiquad (biquad1, cookbookHighPass, frequencyHz, sampleRateHz, highPassBandwidth, 0.0, true);
    if (slope == slope18dB)
        onePole.setup (OnePoleFilter::highPass, frequencyHz * 0.33f, sampleRateHz);
    else if (slope == slope24dB)
        designCookbookBiquad (biquad2, cookbookHighPass, frequencyHz * 0.5f, sampleRateHz, highPassBandwidth, 0.0, true);
}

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

    designMatchedLowPass (biquad1, frequencyHz, sampleRateHz, lowPassQ);
    if (slope == slope18dB)
        onePole.setup (OnePoleFilter::lowPass, std::min (frequencyHz * 1.667f, 26000.0f), sampleRateHz);
    else if (slope == slope24dB)
        designMatchedLowPass (biquad2, frequencyHz * 1.5f, sampleRateHz, lowPassQ);
}
} // namespace ChannelFilter
