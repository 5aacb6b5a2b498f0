/*
 * Turns a linear ballistic level into a needle position for each meter type. VU and DIN bend the
 * level with piecewise-linear segments. BBC and EBU convert the level to dB in single precision,
 * scale it to a fractional index and interpolate in their tables of scale-mark positions. Nordic
 * and RMS are linear in dB, and RMS also lifts its bottom end. Every result passes through limit,
 * so a NaN or silent input rests the needle.
 */
#include "processor/dsp/NeedleMapping.h"

#include "processor/Decibels.h"
#include "processor/dsp/Ballistics.h"

#include <algorithm>
#include <cmath>

namespace NeedleMapping
{
const double bbcTable[bbcTableSize] = {
    0.1012859, 0.1098646336, 0.1184433669, 0.1270221002, 0.1356008335, 0.1441795668,
    0.1527583001, 0.1613370334, 0.1699157667, 0.1784945, 0.27270584, 0.37639395,
    0.50600401, 0.6328269, 0.73567876, 0.83434974, 0.88786616, 0.92995459
};

const double ebuTable[ebuTableSize] = {
    0.07010786, 0.07510786, 0.08010786, 0.08510786, 0.09010786, 0.09510786, 0.10010786,
    0.10510786, 0.11010786, 0.11510786, 0.12010786, 0.12510786, 0.13010786, 0.13510786,
    0.14010786, 0.14510786, 0.15010786, 0.15510786, 0.16010786, 0.21027953, 0.25961499,
    0.31368889, 0.36887774, 0.43465829, 0.50322631, 0.57151544, 0.63701742, 0.69081259,
    0.7440503, 0.79505811, 0.84439356, 0.89930366, 0.90930366, 0.91930366, 0.92930366,
    0.93930366, 0.94930366
};

namespace
{
// The PPM scales work in single precision: 20 / ln 10 as a float.
float decibelsSingle (double level) noexcept
{
    // A level of 0 gives minus infinity here, which the limits in bbc, ebu and nordic turn into
    // their rest positions.
    return std::log (static_cast<float> (level)) * 8.685889f;
}

// Written so that a NaN lands on the low end instead of indexing a table with it.
double limit (double x, double low, double high) noexcept
{
    if (! (x >= low))
        return low;
    return x > high ? high : x;
}

// A NaN level (from a NaN in the audio) rests the needle rather than handing NaN to the
// drawing code.
double restOrTop (double p, double rest, double top) noexcept
{
    return limit (p, rest, top);
}
} // namespace

double interpolate (const double* table, int size, double h) noexcept
{
    h = limit (h, 0.0, static_cast<double> (size - 1));
    const int i = static_cast<int> (h);
    // Stops the read of table[size] when h sits at the last index; h = 2.5 in an 18-entry table
    // gives halfway between entries 2 and 3.
    if (i >= size - 1)
        return table[size - 1];
    return table[i] + (table[i + 1] - table[i]) * (h - i);
}

double vu (double level) noexcept
{
    double p = level;
    // Example: 0.2 becomes 0.2102, then 0.2104. A level of 0 ends at 0.0784, which is below 0.101,
    // so the needle rests.
    if (p < 0.285)
        p = 0.88 * p + 0.0342;
    if (p < 0.211)
        p = 0.75 * p + 0.05275;
    return restOrTop (p, 0.101, 1.0);
}

double din (double level) noexcept
{
    const float db = decibelsSingle (level);
    double f = decibelsToGain ((db - 4.9f) * 0.2857143f);
    if (f > 0.7461782)
        f = 0.854 * f + 0.10894202f;
    else if (f < 0.63265765)
        f = 1.193 * f - 0.12210292f;
    if (f < 0.20860161)
        f = 0.53185 * f + 0.097656846f;
    return restOrTop (f, 0.106, 1.0);
}

double bbc (double level) noexcept
{
    // These bounds put h exactly at 0 and 17, the table's index range; 0 dB gives f = 0.4667 and h
    // = 11.65.
    const double f = limit ((decibelsSingle (level) + 16.8) * 0.027777778f, -0.831904, 1.063467);
    const double h = (f - 0.060034) * 8.96922 + 8.0;
    return restOrTop (interpolate (bbcTable, bbcTableSize, h), bbcTable[0], bbcTable[bbcTableSize - 1]);
}

double ebu (double level) noexcept
{
    const float fs = (decibelsSingle (level) + 22.0f) * 0.027777778f;
    // These bounds put h at 0 and 36.
    const double f = limit (fs, -0.83468494, 1.17218178);
    const double h = (f - 0.16874845f) * 17.93845 + 18.0;
    return restOrTop (interpolate (ebuTable, ebuTableSize, h), ebuTable[0], ebuTable[ebuTableSize - 1]);
}

double nordic (double level) noexcept
{
    // Example: 0 dB gives 47.2 / 59, a position of 0.8.
    const float p = (decibelsSingle (level) + 47.2f) * 0.016949153f;
    return restOrTop (p, 0.072, 0.995);
}

double rms (double level, int scaleOffset) noexcept
{
    // Example: a level of 1 with offset 0 gives e = 0.84, f = 1.023, limited to 1. With offset 7
    // it gives e = -6.16 and f = 0.83.
    const double e = std::log (level) * 8.685889638065037 + 0.84 - scaleOffset;
    if (e < -120.0)
        return 0.0;
    double f = (e + 36.2) / 36.2;
    // Two lifts of the bottom end: e = -36.2 gives f = 0, then 0.1391, then 0.151.
    if (f < 0.2782)
        f += (0.2782 - f) * 0.5;
    if (f < 0.175)
        f += (0.175 - f) * 0.333;
    return limit (f, 0.0, 1.0);
}

double forType (int meterType, double level, int scaleOffset) noexcept
{
    switch (meterType)
    {
        case MeterType::vu: return vu (level);
        case MeterType::ppmDin: return din (level);
        case MeterType::ppmBbc: return bbc (level);
        case MeterType::ppmEbu: return ebu (level);
        case MeterType::ppmNordic: return nordic (level);
        case MeterType::rms: return rms (level, scaleOffset);
        default: return limit (level, 0.0, 1.0);
    }
}
} // namespace NeedleMapping
