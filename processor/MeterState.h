#pragma once

#include "processor/MeterSnapshot.h"
#include "processor/dsp/Ballistics.h"

#include <limits>

/** The needle-model levels behind holdNeedleRaw: the highest level of each meter since
    the hold needle restarted, and the mapping (meter type and RMS scale offset) it was
    taken with. The mapping never falls as the level rises, so a level at or below the
    highest cannot raise the hold needle and is not mapped. Cleared with the hold needle
    (and whenever holdNeedleRaw is lowered); a changed mapping makes it start anew. */
struct HoldNeedleLevels
{
    double highest[2] { -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    int meterType = -1;
    int scaleOffset = 0;
};

/** Everything the meters keep from one block to the next (audio thread only): the
    results the editor is shown, and the holds, counters, needle models and followers
    behind them. This is the one list of the meter fields: resetting the audio path
    replaces it with a fresh one, the sample loop works on it in place, and its
    results are what each block publishes. Pairs are indexed 0 (left or first meter)
    and 1 (right or second). */
struct MeterState
{
    MeterSnapshot results;           // published after every block (kScaleId, isMono, dynEqGain too)
    double holdNeedleRaw[2] {};      // highest needle position since the hold restart
    double readoutLevelMax[2] {};    // running maximum behind results.readoutLevel
    double readoutPeakMax[2] {};     // running maximum behind results.readoutPeak
    double clipPeakHold[2] {};       // highest |metered sample| since the clip hold restart
    int holdNeedleCounter = 0;       // samples since the hold needle and peak hold,
    int peakHoldCounter = 0;         // the clip hold and the read-outs were last restarted
    int clipHoldCounter = 0;
    int readoutHoldCounter = 0;
    NeedleModel needleModels[2];
    LevelFollower peakLedFollowers[2], rmsPeakFollowers[2], holdNeedleFollowers[2];
    HoldNeedleLevels holdNeedleLevels;
};
