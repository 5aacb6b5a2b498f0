#pragma once

/** The meter results of one block as plain values: what the editor's meters
    and the tools show. Pairs are indexed 0 (left or first meter) and 1 (right
    or second); levels are linear, 1.0 = digital full scale, unless said
    otherwise. Every value a block publishes is finite: a NaN or an infinite
    sample shows in the peak hold, the peak read-out and the clip LED as an
    over of the largest float sample (3.4e38). */
struct MeterSnapshot
{
    double needlePosition[2] {};     // 0..1, needle model output of the block's last sample
    double holdNeedlePosition[2] {}; // 0..1, the hold needle
    double peakHold[2] {};           // highest |metered sample| since the hold restart (uncalibrated)
    double peakLedLevel[2] {};       // |metered sample| with instant rise and a 1 s fall
    double rmsPeakLevel[2] {};       // as peakLedLevel, updated only while the meter type is RMS
    double readoutLevel[2] {};       // highest needle-model level (calibrated) since the read-out restart
    double readoutPeak[2] {};        // highest |metered sample| x K gain since the read-out restart
    bool clipLed[2] {};              // the clip hold is above the clip level
    int kScaleId = 0;                // 0 none, 10 K-12, 12 K-14, 18 K-20
    bool isMono = false;             // the host configured one input channel
    double dynEqGain = 0.0;          // dynamic-EQ gain after the last block; 0 until it ran
};
