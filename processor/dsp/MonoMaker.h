#pragma once

#include "processor/dsp/DesignInputs.h"
#include "processor/dsp/Filters.h"

/** Narrows the stereo image below a crossover: each channel's low band (the complement
    of a high-pass) is pulled towards the mono low band by amount; the high bands stay. */
struct MonoMaker
{
    Biquad crossover;   // high-pass; state 0 for the left, 1 for the right channel
    double amount = 1.0; // 0 (identity) to 1 (low band fully mono)
    DesignInputs<double, double, double, double> designedFor; // the inputs of the last setup

    /** Called every block: crossover in Hz, sample rate in Hz, amount in %, bandwidth in
        octaves. Returns at once when the inputs are those of the previous call. A new
        crossover carries its states over (carryStateOver). */
    void setup (double frequencyHz, double sampleRate, double amountPercent, double bandwidthOctaves) noexcept;

    /** In place over the left (channels[0]) and right (channels[1]) channel, in double
        precision. */
    void processBlock (float* const* channels, int numSamples) noexcept;
    void processBlock (double* const* channels, int numSamples) noexcept;
};

/** Left/right to mid/side in place: channel 0 becomes (l + r) / 2, channel 1 (l - r) / 2. */
void encodeMidSide (float* const* channels, int numSamples) noexcept;
void encodeMidSide (double* const* channels, int numSamples) noexcept;

/** Mid/side back to left/right in place with a gain on each: l = gM m + gS s, r = gM m - gS s. */
void decodeMidSide (float* const* channels, int numSamples, float midGain, float sideGain) noexcept;
void decodeMidSide (double* const* channels, int numSamples, double midGain, double sideGain) noexcept;
