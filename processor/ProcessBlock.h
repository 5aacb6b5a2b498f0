#pragma once

// What the steps of one block share (ProcessBlock.cpp, BadBlock.cpp).

#include "processor/Processor.h"

/** What one block reads from the parameters, the settings and the display, taken once
    at its start, and what follows from it. */
struct Processor::Block
{
    int numSamples = 0;
    int numChannels = 0;       // channels processed: at most 2, 1 on a mono bus
    bool mono = false;         // one channel processed (a mono bus, or a buffer of one)
    int solo = 0, duo = 0;     // display modes of the single and the dual meter

    bool dual = false, metersOnly = false, channelTools = false, showPanel = false, forceMono = false;
    bool rmsAnalog = false;
    int type = 0;              // meter type
    bool rms = false;

    bool link = false;
    bool muteL = false, muteR = false, polarityL = false, polarityR = false;
    float trimL = 0.0f, trimR = 0.0f;          // dB
    float gainL = 1.0f, gainR = 1.0f, gainM = 1.0f, gainS = 1.0f;

    // Sections hidden in the editor may be bypassed.
    bool disableHidden = false;
    bool toolsHidden = false;
    bool metersOnlyBypass = false;

    int implausibleChannels = 0;  // bit c: channel c brought a NaN, an infinity or a sample beyond any meter's reach

    // Set by setUpMeters
    double calibrationGain = 1.0;   // brings the calibration level to 1.0 at the needle models
    double kGain = 1.0;             // K-system gain of the peak read-out
};

/** Which tools of the block ran: the channel tools change the audio; mid/side joins the
    channels before the tools that keep states, the mono maker after them. */
struct Processor::ChannelToolsRun
{
    bool changedAudio = false;
    bool midSide = false;
    bool monoMaker = false;
};

/** What a bad sample, or a state gone bad, reached in a block: bit c of channels for the
    audio channel c, bit k of meters for meter k. */
struct Processor::Reach
{
    int channels = 0;
    int meters = 0;
};
