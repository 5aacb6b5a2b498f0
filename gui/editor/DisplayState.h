#pragma once

#include "gui/widgets/WidgetBinding.h"

#include <functional>

class Processor;

/** The processor's display integers as every part of the window reads them.
    A state or preset may have stored any number in one; the processor works
    with each limited to its table (its ...Index() accessors), and the window
    draws exactly that value: it reads them nowhere else. A user's choice is
    stored as chosen (always within the table). */
namespace DisplayFields
{
    enum Field { skin, guiSize, displaySolo, displayDuo, weighting, meterType };

    /** The value the processor uses. */
    int read (const Processor&, Field) noexcept;

    /** read() for a part that polls the field itself; the processor must outlive it. */
    std::function<int()> reader (const Processor&, Field);

    /** A selector's binding: reads read(), writes the raw field. */
    BoundValue<int> bound (Processor&, Field);
}

/** The display choices the editor follows, read from one processor in one
    go: the editor caches one of these and compares a fresh one with it on
    every third refresh tick. Indices are already limited to their tables. */
struct DisplayState
{
    int refreshRateIndex = 0;   // GlobalSettings::needleRefreshRate, 0..3
    int redThreshold = 0;       // RmsRedThreshold, rounded
    int comfortZone = 0;        // RmsComfortZone, rounded
    int rmsOffset = 0;          // RmsOffset, rounded (not limited: 0..4 are known)
    int skin = 0;               // 0..7
    bool contrast = false;      // VUcontrast
    int guiSize = 3;            // 0..5
    bool holdNeedle = false;    // ShowHoldNeedle
    bool tooltips = false;      // GlobalSettings::showTooltips
    int meterType = 0;          // 0..5
    bool mono = false;          // the host gave one input channel
    bool forceMono = false;
    bool metersOnly = false;
    bool panel = false;
    bool channelTools = false;
    bool instanceLabel = false;
    bool dualSetting = false;   // ShowDualMeters as set, before mono overrides it
    int displayDuo = 0;         // 0..1
    int displaySolo = 0;        // 0..2
    bool hideAll = false;

    /** Two meters are shown: asked for, and the input is not mono. */
    bool dual() const noexcept { return dualSetting && ! mono; }

    /** One meter is forced: a mono input, or ForceMono. */
    bool monoMode() const noexcept { return mono || forceMono; }

    /** The single view shows channel 1 as a red needle over channel 0's. */
    bool secondNeedleWanted() const noexcept { return ! dualSetting && displaySolo != 0; }

    static DisplayState read (const Processor& processor) noexcept;
};
