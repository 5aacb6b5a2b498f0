#pragma once

#include "processor/dsp/Filters.h"

/** The high-pass and low-pass of the channel tools. The slope (0 "OFF", 1 "6dB", 2 "12dB",
    3 "18dB", 4 "24dB") chooses which of three stages run; the stages are redesigned at
    frequencyHz on every call and then run over the whole block in place, channel 0 only
    when numChannels is 1. States persist between calls; a section that a new slope brings in
    starts from rest (restSectionsBroughtIn). */
namespace ChannelFilter
{
enum Slope
{
    off = 0,
    slope6dB = 1,
    slope12dB = 2,
    slope18dB = 3,
    slope24dB = 4
};

/** The high-pass's bandwidth in octaves (q about 0.733) and the low-pass's q. */
constexpr double highPassBandwidth = 1.84;
constexpr double lowPassQ = 0.75;

/** Designs the stages that the slope uses; the others are left as they are. A biquad whose
    coefficients change carries its states over to them (carryStateOver); the one-pole's
    state is the low-passed signal itself and means the same at any corner. */
void designHighPass (int slope, float frequencyHz, double sampleRateHz,
                     OnePoleFilter& onePole, Biquad& biquad1, Biquad& biquad2) noexcept;
void designLowPass (int slope, float frequencyHz, double sampleRateHz,
                    OnePoleFilter& onePole, Biquad& biquad1, Biquad& biquad2) noexcept;

/** Puts the sections that the slope `to` runs and the slope `from` did not back to rest:
    what they hold is from before they last stopped, not the signal's now. The one-pole counts
    as another section at 6 dB (alone, at the corner) than at 18 dB (after the biquad, an
    octave and a half lower). From off, every section of `to` rests. */
void restSectionsBroughtIn (int from, int to, OnePoleFilter& onePole, Biquad& biquad1, Biquad& biquad2) noexcept;

/** Runs the stages of the slope in order: the 6 dB one-pole alone, or the first biquad
    followed by the one-pole (18 dB) or the second biquad (24 dB). */
template <typename Sample>
void process (int slope, OnePoleFilter& onePole, Biquad& biquad1, Biquad& biquad2,
              Sample* const* channels, int numChannels, int numSamples) noexcept
{
    switch (slope)
    {
        case slope6dB:
            onePole.processBlock (channels, numChannels, numSamples);
            break;
        case slope12dB:
            biquad1.processBlock (channels, numChannels, numSamples);
            break;
        case slope18dB:
            biquad1.processBlock (channels, numChannels, numSamples);
            onePole.processBlock (channels, numChannels, numSamples);
            break;
        case slope24dB:
            biquad1.processBlock (channels, numChannels, numSamples);
            biquad2.processBlock (channels, numChannels, numSamples);
            break;
        default:
            break;
    }
}

/** The stages of the high-pass and then those of the low-pass, in one loop over the
    samples instead of one pass per stage, so that the stages' recursions overlap; stereo
    in the lanes of a DoublePair. Each stage rounds its output to Sample as a pass of its
    own stores it, so the samples and states equal those of process for the high-pass
    followed by process for the low-pass. Returns false, and does nothing, when a one-pole
    stage is not in the mode its slope designs (only after a foreign set-up). */
bool processTogether (int highPassSlope, OnePoleFilter& highPassOnePole, Biquad& highPass1, Biquad& highPass2,
                      int lowPassSlope, OnePoleFilter& lowPassOnePole, Biquad& lowPass1, Biquad& lowPass2,
                      float* const* channels, int numChannels, int numSamples) noexcept;
bool processTogether (int highPassSlope, OnePoleFilter& highPassOnePole, Biquad& highPass1, Biquad& highPass2,
                      int lowPassSlope, OnePoleFilter& lowPassOnePole, Biquad& lowPass1, Biquad& lowPass2,
                      double* const* channels, int numChannels, int numSamples) noexcept;
} // namespace ChannelFilter
