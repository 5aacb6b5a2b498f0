// The window after a broken sample upstream: every meter value the processor
// publishes is +inf (or NaN), as a glitch could leave them. An infinite over
// should look like a full-scale over, and NaN like silence.

#include "Gallery.h"

#include "gui/editor/Editor.h"
#include "processor/Processor.h"
#include "processor/dsp/Ballistics.h"

#include <cmath>
#include <limits>

namespace
{
    // One window to draw: its caption, the meter type and RMS offset to select, and the value
    // written into every published meter field.
    struct Case
    {
        const char* name;
        int meterType;
        float rmsOffset;
        double value;
    };

    // Sets up the shared processor, overwrites its published meter results with the case's value,
    // then builds an Editor, settles it and snapshots it. Since the same Processor serves every
    // call, each setting the picture depends on is set every time rather than left over from the
    // previous case.
    juce::Image window (Processor& p, int skin, const Case& c)
    {
        const auto set = [&p] (Setting::Id id, bool on) { p.settings[(size_t) id]->setValue (on ? 1.0f : 0.0f); };
        p.skin = skin;
        p.guiSize = 3;
        set (Setting::ShowDualMeters, true);
        set (Setting::ShowMetersOnly, false);
        set (Setting::HideAll, false);
        set (Setting::ShowPanel, true);
        set (Setting::ShowChannelTools, true);
        set (Setting::ShowHoldNeedle, true);
        set (Setting::ShowMeterValues, true);
        set (Setting::ShowInstanceLabel, false);
        set (Setting::VUcontrast, false);
        *p.boolParams[BoolParam::DynEqOn] = true;
        p.meterType = c.meterType;
        p.settings[(size_t) Setting::RmsOffset]->setRealValue (c.rmsOffset);

        // Starts from the processor's current results, so any field not overwritten below keeps
        // the value it already has.
        auto results = p.readMeters();
        for (int ch = 0; ch < 2; ++ch)
        {
            results.needlePosition[ch] = results.holdNeedlePosition[ch] = c.value;
            results.peakHold[ch] = results.peakLedLevel[ch] = results.rmsPeakLevel[ch] = c.value;
            results.readoutLevel[ch] = results.readoutPeak[ch] = c.value;
            // The clip LEDs light for +inf and stay off for NaN, because std::isnan is false for
            // infinity.
            results.clipLed[ch] = ! std::isnan (c.value);
        }
        results.dynEqGain = c.value;
        // Published before the Editor is built and settled, so the snapshot is taken with these
        // values in place.
        p.publishMeterResults (results);

        Editor editor (p);
        GalleryContext::settle (editor);
        return GalleryContext::snapshot (editor);
    }
}

OXLO_GALLERY_PAGE ("editor/over")
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    // The first case selects an RMS offset of 4, as its K-20 caption goes with; the other three
    // select 1.
    const Case cases[] = { { "RMS K-20, +inf", MeterType::rms, 4.0f, inf },
                           { "VU, +inf", MeterType::vu, 1.0f, inf },
                           { "PPM BBC, +inf", MeterType::ppmBbc, 1.0f, inf },
                           { "RMS, NaN", MeterType::rms, 1.0f, std::nan ("") } };

    // One processor serves all twelve windows: three skins by four cases.
    Processor processor;
    for (int skin : { 0, 3, 5 })
    {
        // Two windows per row, one sheet per skin.
        GallerySheet sheet ("Every published meter value +inf or NaN, skin " + juce::String (skin) + ", GUI size 3", 2);
        for (const auto& c : cases)
            sheet.add (window (processor, skin, c), c.name);
        context.write ("editor/over-skin" + juce::String (skin), sheet);
    }
}
