/*
 * Holds the 40 rows of internal settings that SettingRecord::init turns into settings, indexed by
 * Setting::Id, together with the order in which they are filled. Each row gives name, kind,
 * default, range, decimals and unit label; skew is 1 for every row. fillOrder names every Id
 * exactly once, but not in Id order: the Cal rows follow the fall times, and VUmode comes before
 * the RMS rows, so the attribute order in the state element differs from the row order.
 */
#include "processor/SettingTable.h"

namespace Setting
{
namespace
{
    // Matches SettingRecord's kind 0; kind 1, a choice, is not written here and only arises when a
    // switch is finished as a choice of two.
    constexpr int sw = 0;     // switch
    // Matches SettingRecord's kind 2.
    constexpr int cont = 2;   // continuous

    // The smallest hold time is the float nearest 0.1.
    constexpr float tenth = 0.1f;
}

// Rows must stand in the order of Setting::Id, because settings and settingRecords are indexed by
// Id; a row out of place would give a setting another's name, range and default. Every default
// lies inside its range. RmsOffset and VUmode are continuous with 0 decimals, so their values show
// as integer text; the trailing comments give what each integer selects. The hold times start at
// tenth rather than 0.
const std::array<Description, count> table { {
    { "ForceMono",          sw,   0,     0,     1,    0, "" },
    { "ShowMeterValues",    sw,   1,     0,     1,    0, "" },
    { "ShowHoldNeedle",     sw,   0,     0,     1,    0, "" },
    { "ShowChannelTools",   sw,   1,     0,     1,    0, "" },
    { "ShowInstanceLabel",  sw,   1,     0,     1,    0, "" },
    { "ShowPanel",          sw,   1,     0,     1,    0, "" },
    { "VUcontrast",         sw,   0,     0,     1,    0, "" },
    { "HideAll",            sw,   0,     0,     1,    0, "" },
    { "ShowDualMeters",     sw,   1,     0,     1,    0, "" },
    { "ShowMetersOnly",     sw,   0,     0,     1,    0, "" },
    { "RiseVU",             cont, 300,   150,   1500, 0, "ms" },
    { "FallVU",             cont, 300,   150,   1500, 0, "ms" },
    { "RiseDIN",            cont, 5,     0,     300,  0, "ms" },
    { "FallDIN",            cont, 1800,  200,   3600, 0, "ms" },
    { "RiseBBC",            cont, 10,    0,     300,  0, "ms" },
    { "FallBBC",            cont, 2800,  200,   3600, 0, "ms" },
    { "RiseEBU",            cont, 10,    0,     300,  0, "ms" },
    { "FallEBU",            cont, 2800,  200,   3600, 0, "ms" },
    { "RiseNordic",         cont, 5,     0,     300,  0, "ms" },
    { "FallNordic",         cont, 2400,  200,   3600, 0, "ms" },
    { "RMSanalog",          sw,   1,     0,     1,    0, "" },
    { "RmsWindow",          cont, 600,   150,   3000, 0, "ms" },
    { "RmsRedThreshold",    cont, 0,     -21,   4,    0, "dBFS" },
    { "RmsComfortZone",     cont, 12,    0,     21,   0, "dBFS" },
    { "RmsOffset",          cont, 1,     0,     4,    0, "" },      // 0 none, 1 +3dB (AES-17), 2 K-12, 3 K-14, 4 K-20
    { "VUmode",             cont, 1,     0,     2,    0, "" },      // 0 "Oxlo 1", 1 "Oxlo 2", 2 "ideal"
    { "Overshoot",          cont, 1,     1,     10,   1, "%" },
    { "LEDpeakLevel",       cont, -6,    -24,   0,    1, "dB" },
    { "LEDclipLevel",       cont, 0,     -12,   0,    2, "dB" },
    { "LEDclipHoldTime",    cont, 5,     tenth, 10,   1, "sec" },
    { "LEDclipHoldInf",     sw,   0,     0,     1,    0, "" },
    { "VUholdTime",         cont, 5,     tenth, 10,   1, "sec" },
    { "VUholdTimeInf",      sw,   0,     0,     1,    0, "" },
    { "ReadoutHoldTime",    cont, 5,     tenth, 10,   1, "sec" },
    { "ReadoutHoldTimeInf", sw,   0,     0,     1,    0, "" },
    { "CalVU",              cont, -18,   -24,   0,    1, "dB" },
    { "CalDIN",             cont, -18,   -24,   0,    1, "dB" },
    { "CalBBC",             cont, -18,   -24,   0,    1, "dB" },
    { "CalEBU",             cont, -18,   -24,   0,    1, "dB" },
    { "CalNordic",          cont, -18,   -24,   0,    1, "dB" },
} };

// Moving an entry reorders both the filling of the settings and the attributes written to the
// state element.
const std::array<int, count> fillOrder {
    ForceMono, ShowMeterValues, ShowHoldNeedle, ShowChannelTools, ShowInstanceLabel,
    ShowPanel, VUcontrast, HideAll, ShowDualMeters, ShowMetersOnly,
    RiseVU, FallVU, RiseDIN, FallDIN, RiseBBC, FallBBC, RiseEBU, FallEBU, RiseNordic, FallNordic,
    CalVU, CalDIN, CalBBC, CalEBU, CalNordic,
    VUmode,
    RMSanalog, RmsWindow, RmsRedThreshold, RmsComfortZone, RmsOffset,
    Overshoot, LEDpeakLevel, LEDclipLevel, LEDclipHoldTime, LEDclipHoldInf,
    VUholdTime, VUholdTimeInf, ReadoutHoldTime, ReadoutHoldTimeInf,
};
}
