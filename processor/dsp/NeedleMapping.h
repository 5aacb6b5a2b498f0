#pragma once

/** Needle positions (0..1) from a ballistic level (linear, 1.0 = calibration level), one
    mapping per meter type. Silence maps to each scale's rest position. The dB mappings
    of the PPMs work in single precision, as their scale constants do. */
namespace NeedleMapping
{
/** Needle positions of the BBC scale marks: entry k belongs to -46.75 + 4.0138 k dB
    relative to the calibration level. */
constexpr int bbcTableSize = 18;
extern const double bbcTable[bbcTableSize];

/** Needle positions of the EBU scale marks: entry k belongs to -52.05 + 2.007 k dB. */
constexpr int ebuTableSize = 37;
extern const double ebuTable[ebuTableSize];

double vu (double level) noexcept;
double din (double level) noexcept;
double bbc (double level) noexcept;
double ebu (double level) noexcept;
double nordic (double level) noexcept;
/** scaleOffset in dB moves the scale: 7 puts position 1 at 6.16 dB above the reference. */
double rms (double level, int scaleOffset) noexcept;

/** The mapping of a meter type; an unknown type shows the level itself, limited to 0..1. */
double forType (int meterType, double level, int scaleOffset) noexcept;

/** Linear interpolation at fractional index h, h limited to the table's index range. */
double interpolate (const double* table, int size, double h) noexcept;
} // namespace NeedleMapping
