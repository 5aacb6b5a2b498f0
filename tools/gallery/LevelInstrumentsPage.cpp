// The small instruments around the needles in every skin and contrast: bar
// meters over the face colour at several levels per RMS compensation, the
// clip/peak LED in each state, read-outs below, at and above their colour
// limit, the reference-level bars and the gain-reduction meter.

#include "Gallery.h"

#include "gui/meters/CalibrationBarSliderComponentBig.h"
#include "gui/meters/ClipPeakLED.h"
#include "gui/meters/GRmeterComponent.h"
#include "gui/meters/KPeakMeter.h"
#include "gui/meters/MeterReadoutLabelComponent.h"
#include "gui/widgets/LookAndFeelSkins.h"
#include "gui/widgets/PixelScale.h"
#include "gui/widgets/Resources.h"
#include "gui/widgets/SkinColours.h"

#include <cmath>

namespace
{
// Every cell that calls scaled() with one argument is sized at this scale. The bar meters also
// fold it into their own setScale factor.
constexpr float guiScale = 0.54f;   // GUI size 3, the default

// Rounds a base-pixel length through PixelScale at the default GUI scale. The LED, read-out and
// CAL cells pass their own scale instead.
int scaled (int v, float scale = guiScale) { return PixelScale::scaled (v, scale); }
// Turns decibels into linear amplitude: -6 dB gives about 0.501 and 0 dB gives 1.0. For the GR
// cells, a reduction of 12 dB becomes a gain of about 0.251.
double gainOf (double db) { return std::pow (10.0, db / 20.0); }

/** A patch of meter face with one instrument on it, the way it sits in the window. */
struct Backdrop : juce::Component
{
    Backdrop (juce::Component& instrument, juce::Colour faceColour) : face (faceColour)
    {
        // The backdrop copies the instrument's size at construction, so the instrument must
        // already be sized. Where it is sized later, as in the GR loop, the backdrop is resized by
        // hand.
        setSize (instrument.getWidth(), instrument.getHeight());
        addAndMakeVisible (instrument);
    }
    void paint (juce::Graphics& g) override { g.fillAll (face); }
    juce::Colour face;
};

// Everything one sheet needs for a skin and contrast pair. The meter colour row is reused by every
// cell: first and second for the meters and text, third for the meter face.
struct Row
{
    Row (int skinIndex, bool contrastOn)
        : skin (skinIndex), contrast (contrastOn), colours (meterColourRow (skin, contrast)),
          skinLook (makeSkinLook (skin)), panelLook (makePanelLook (skin))
    {
    }

    juce::String name() const { return "skin " + juce::String (skin) + (contrast ? " contrast" : ""); }

    int skin;
    bool contrast;
    MeterColourRow colours;
    // Owned by the Row and shared by its cells. Each cell attaches one only for its snapshot and
    // detaches it before its backdrop is destroyed.
    std::unique_ptr<LookAndFeelSkin> skinLook, panelLook;   // the window's and the channel-tools panel's
};

// Puts two KPeakMeters with identical bounds into one container, the bar and the marker
// (constructor flag true), so one snapshot shows both over the face colour.
void addBarMeterCell (GallerySheet& sheet, const Row& row, int compensation, float db, const juce::String& caption,
                      float zoom = 1.0f)
{
    KPeakMeter bar (false), marker (true);
    juce::Component both;
    both.setSize (scaled (594), scaled (296));
    for (auto* meter : { &bar, &marker })
    {
        meter->setBounds (both.getLocalBounds());
        // A product of three factors: 0.54 × 0.985 × 0.661 ≈ 0.352.
        meter->setScale (guiScale * 0.985f * 0.661f);
        // The zones are the same in every cell, so only the compensation and the level vary across
        // the sheet.
        meter->setZones (0.0f, 12.0f);
        meter->setRmsOffset (compensation);
        meter->setColours (juce::Colour (row.colours.first), juce::Colour (row.colours.second));
        both.addAndMakeVisible (*meter);
    }
    // The marker rides on the peak, here 6 dB above the RMS level.
    bar.setLevel ((float) gainOf (db));
    // For -10 dB RMS the bar gets about 0.316 and the marker 10^(-4/20) ≈ 0.631.
    marker.setLevel ((float) gainOf (db + 6.0f));

    Backdrop backdrop (both, juce::Colour (row.colours.third));
    sheet.add (backdrop, caption, zoom);
}

void addBarMeters (GallerySheet& sheet, const Row& row)
{
    struct Compensation
    {
        int index;
        const char* name;
    };
    // Four compensations times six levels: each compensation fills six of the sheet's 12 columns,
    // and newRow ends the row there.
    const Compensation compensations[] = { { 1, "none/+3 dB" }, { 2, "K-12" }, { 3, "K-14" }, { 4, "K-20" } };
    const float levelsDb[] = { -40.0f, -24.0f, -16.0f, -10.0f, -4.0f, 0.0f };

    for (const auto& compensation : compensations)
    {
        for (auto db : levelsDb)
            addBarMeterCell (sheet, row, compensation.index, db,
                             juce::String (compensation.name) + ", rms " + juce::String (db, 0) + " dBFS");
        sheet.newRow();
    }
}

void addLeds (GallerySheet& sheet, const Row& row)
{
    cParam peak, clip;
    // The LED takes its thresholds from these two parameters: peak at -6 dB within -24..0, and
    // clip at 0 dB within -12..0.
    peak.initFloat (-6.0f, "LEDpeakLevel", -24.0f, 0.0f, 1, "dB", 1.0f);
    clip.initFloat (0.0f, "LEDclipLevel", -12.0f, 0.0f, 2, "dB", 1.0f);

    struct State
    {
        double level;
        bool clip;
        const char* name;
    };
    // Levels are linear. 0.3 lies below the -6 dB peak threshold (≈0.501) and 0.75 lies above it.
    // Only the last state sets clip.
    const State states[] = { { 0.0, false, "idle" },         { 0.3, false, "below peak" },
                             { 0.75, false, "peak, glow .58" }, { 0.99, false, "full glow" },
                             { 1.2, true, "clip" } };

    // Five states at zoom 1, then the same five at zoom 3: ten cells in one 12-column row.
    for (auto zoom : { 1.0f, 3.0f })
        for (const auto& state : states)
        {
            ClipPeakLED led (peak, clip);
            led.setSkin (row.skin);
            // Sized at a fixed scale of 321/560 ≈ 0.573, not at guiScale.
            led.setSize (scaled (60, 321.0f / 560.0f), scaled (60, 321.0f / 560.0f));
            led.setLevel (state.level);
            led.setClip (state.clip);
            // One tick is run by hand because no message loop runs between setting the state and
            // taking the snapshot.
            led.timerCallback();
            Backdrop backdrop (led, juce::Colour (row.colours.third));
            sheet.add (backdrop, juce::String (state.name) + (zoom > 1.0f ? " x3" : ""), zoom);
        }
    sheet.newRow();
}

void addReadouts (GallerySheet& sheet, const Row& row)
{
    struct Case
    {
        int type;
        bool plainDb;
        double value;
        const char* name;
    };
    const Case cases[] = {
        { 0, false, 0.0, "VU silence" },      { 0, false, 0.5, "VU below" },
        { 0, false, gainOf (-3.9), "VU at 0" }, { 0, false, 1.0, "VU above" },
        { 2, false, 0.1, "BBC low" },         { 2, false, gainOf (5.3 - 3.9225), "BBC at 4" },
        { 2, false, 2.0, "BBC above" },       { 5, false, 0.5, "RMS below -3" },
        { 5, false, gainOf (-3.0), "RMS at -3" }, { 5, false, 1.0, "RMS above" },
        { 2, true, 0.5, "peak below" },       { 2, true, 1.2, "peak above" },
    };

    const auto normal = juce::Colour (row.colours.first);
    // Skin 3 with contrast uses a fixed over colour; every other row uses its second meter colour.
    const auto over = row.skin == 3 && row.contrast ? juce::Colour (0xffc03424) : juce::Colour (row.colours.second);
    const auto k = 321.0f / 560.0f;

    for (const auto& c : cases)
    {
        // Declared before the read-out, so it is destroyed after the read-out that was built from
        // it.
        std::atomic<int> meterType { c.type };
        MeterReadoutLabelComponent readout (meterType, c.plainDb);
        readout.setSize (scaled (106, k), scaled (52, k));
        readout.setTextColours (normal, over);
        // With the threshold at -3 dB, "RMS at -3" sits exactly on it, "RMS below -3" (0.5 ≈ -6
        // dB) falls under it, and 1.0 lies above it.
        readout.setColourThreshold (-3.0);
        readout.setValue (c.value);
        readout.timerCallback();
        Backdrop backdrop (readout, juce::Colour (row.colours.third));
        backdrop.setLookAndFeel (row.skinLook.get());
        sheet.add (backdrop, c.name, 2.0f);
        // Detached before the backdrop goes out of scope at the end of the iteration, while the
        // Row's look still exists.
        backdrop.setLookAndFeel (nullptr);
    }
    sheet.newRow();
}

void addCalibrationAndReduction (GallerySheet& sheet, const Row& row)
{
    std::array<cParam, 5> settings;
    CalibrationBarSliderComponent::Settings pointers {};
    for (size_t i = 0; i < settings.size(); ++i)
    {
        // The five settings run -18, -15, -12, -9 and -6 dB. The widget gets their addresses, so
        // the array must outlive it.
        settings[i].initFloat (-18.0f + 3.0f * (float) i, "Cal", -24.0f, 0.0f, 1, "dB", 1.0f);
        pointers[i] = &settings[i];
    }
    std::atomic<int> meterType { 1 };

    // Both sit on the panels; the vector skins' panel colour stands in for
    // the picture skins' backgrounds.
    const auto panel = juce::Colour (Skin::colours (row.skin).slot1);
    // The default scale and 0.70, so the slider is checked at two sizes.
    for (auto scale : { guiScale, 0.70f })
    {
        CalibrationBarSliderComponentBig big (meterType, pointers);
        big.setSize (scaled (112, scale), scaled (94, scale));
        big.getBar().getSlider().syncFromBound();
        Backdrop backdrop (big, panel);
        backdrop.setLookAndFeel (row.skinLook.get());
        sheet.add (backdrop, "CAL (DIN -15) at " + juce::String (scale), 2.0f);
        backdrop.setLookAndFeel (nullptr);
    }

    for (auto reduction : { 0.0, 3.0, 4.5, 12.0 })
    {
        GRmeterComponent meter;
        Backdrop backdrop (meter, panel);
        backdrop.setLookAndFeel (row.panelLook.get());
        meter.setSkin (row.skin);
        meter.setSize (scaled (100), scaled (145));
        backdrop.setSize (meter.getWidth(), meter.getHeight());
        // Reductions of 0, 3, 4.5 and 12 dB become gains of 1.0, ≈0.708, ≈0.596 and ≈0.251.
        meter.setGain (gainOf (-reduction));
        meter.timerCallback();
        sheet.add (backdrop, "GR " + juce::String (reduction, 1) + " dB", 2.0f);
        backdrop.setLookAndFeel (nullptr);
    }
    sheet.newRow();
}
}

OXLO_GALLERY_PAGE ("meters/instruments")
{
    // Eight skins times two contrast settings: sixteen sheets, each holding all four instrument
    // groups.
    for (int skin = 0; skin < 8; ++skin)
        for (auto contrast : { false, true })
        {
            const Row row (skin, contrast);
            GallerySheet sheet ("Bar meters, LED, read-outs, reference level, gain reduction: " + row.name(), 12);
            addBarMeters (sheet, row);
            addLeds (sheet, row);
            addReadouts (sheet, row);
            addCalibrationAndReduction (sheet, row);
            context.write ("meters/instruments/skin" + juce::String (skin) + (contrast ? "-contrast" : ""), sheet);
        }

    // Edges up close: anti-aliasing of the ring, the zone joins and the marker.
    GallerySheet detail ("Bar meter and marker up close (x3), K-14", 2);
    // Two skins times two levels gives four cells, laid out as two rows in the two-column sheet,
    // each drawn at 3x.
    for (auto skin : { 0, 3 })
        for (auto db : { -4.0f, -13.0f })
        {
            const Row row (skin, false);
            addBarMeterCell (detail, row, 3, db, row.name() + ", rms " + juce::String (db, 0) + " dBFS", 3.0f);
        }
    context.write ("meters/instruments/bar-detail", detail);
}
