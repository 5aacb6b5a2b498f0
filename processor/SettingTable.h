#pragma once

#include <array>

/** The 40 internal settings. The row number is the index into the
    processor's settings and settingRecords, e.g. settings[Setting::RiseVU]. */
namespace Setting
{
    enum Id : int
    {
        ForceMono, ShowMeterValues, ShowHoldNeedle, ShowChannelTools, ShowInstanceLabel,
        ShowPanel, VUcontrast, HideAll, ShowDualMeters, ShowMetersOnly,
        RiseVU, FallVU, RiseDIN, FallDIN, RiseBBC, FallBBC, RiseEBU, FallEBU, RiseNordic, FallNordic,
        RMSanalog, RmsWindow, RmsRedThreshold, RmsComfortZone, RmsOffset, VUmode, Overshoot,
        LEDpeakLevel, LEDclipLevel, LEDclipHoldTime, LEDclipHoldInf, VUholdTime, VUholdTimeInf,
        ReadoutHoldTime, ReadoutHoldTimeInf,
        CalVU, CalDIN, CalBBC, CalEBU, CalNordic,
        count
    };

    /** How a row is described: kind 0 switch (range 0..1), 2 continuous. */
    struct Description
    {
        const char* name;
        int kind;
        float defaultValue;
        float minValue, maxValue;
        int decimals;
        const char* label;
    };

    /** The table, in row order. Every skew is 1. */
    extern const std::array<Description, count> table;

    /** The order in which the processor fills the rows, which is also the
        order of the settings' attributes in its state element. */
    extern const std::array<int, count> fillOrder;
}
