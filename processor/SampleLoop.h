#pragma once

class Processor;

/** Which pair of signals the two meters measure. */
enum class MeteredPair
{
    leftRight,
    midSide,
    midMid
};

/** What the per-sample steps of one block take from the block's snapshot. */
struct SampleLoopSettings
{
    bool mono = false;            // one channel: only channel 0 is read and written
    bool dual = false;            // two meters (never on a mono bus)
    bool applyTrims = true;       // trims, mute and polarity are not bypassed
    bool bypassRouting = false;   // hidden channel tools: the outputs are L and R
    bool forceMono = false;
    bool rms = false;
    bool holdInfinite = false, clipInfinite = false, readoutInfinite = false;
    bool muteL = false, muteR = false; // muteR is the effective right mute
    bool polarityL = false, polarityR = false; // polarityR as it applies (it follows the left on mono)
    bool link = false;
    bool trimL = false, trimR = false; // a trim of exactly 0 dB is not applied
    bool maxOfBothLevels = false; // the single meter's level read-out takes the higher of both models
    bool passThrough = false;     // no trim, mute or polarity applies and the routing is straight
    int monitor = 0;              // 0 "LR" .. 8 "Sc"
    MeteredPair pair = MeteredPair::leftRight;
    double gainL = 1.0, gainR = 1.0; // trim gain targets of the smoothers
    double calGain = 1.0;         // brings the calibration level to 1.0 at the needle models
    double kGain = 1.0;           // K-system gain of the peak read-out
    double clipThreshold = 1.0;
    int holdSamples = 0, readoutSamples = 0, clipSamples = 0;
    bool limitMetered = false;    // the block holds bad samples: the meters see them as overs
};

/** Trims, mute, polarity, routing and every meter for the numSamples (> 0) samples of a
    block, in place; leaves the meters, with the results of the block's last sample, in
    the processor's MeterState. Samples are
    handled in order, with exactly the per-sample results, in passes over short stretches
    so that each pass keeps its state in registers. */
template <typename Sample>
void runSampleLoop (Processor& processor, const SampleLoopSettings& settings, Sample* const* channels, int numSamples);
