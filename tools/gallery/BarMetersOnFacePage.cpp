// The bar meters where the window puts them: over the RMS face (bar and
// marker offset by 33, 30 base pixels from the face), under the skin's
// overlay picture, so that the ring can be checked against the printed arc
// and its zones against the printed red zone, in every skin and contrast.

#include "Gallery.h"

#include "gui/meters/KPeakMeter.h"
#include "gui/meters/VuComponent.h"
#include "gui/widgets/PixelScale.h"
#include "gui/widgets/Resources.h"

#include <cmath>

namespace
{
constexpr int rmsType = 5;

struct BarsOnFace : juce::Component
{
    BarsOnFace (float guiScale, int skin, bool contrast, int rmsOffset, float rmsDb, float peakDb)
    {
        const auto sc = [guiScale] (int v) { return PixelScale::scaled (v, guiScale); };
        const auto colours = meterColourRow (skin, contrast);

        face.setContrast (contrast);
        face.applySkinColours (skin);
        face.setMeterType (rmsType);
        face.setRmsSettings (0, 12, rmsOffset);
        face.setBounds (0, 0, sc (594), sc (296));
        addAndMakeVisible (face);

        for (auto* meter : { &bar, &marker })
        {
            meter->setBounds (sc (33), sc (30), sc (594), sc (296));
            meter->setScale (guiScale * 0.985f * 0.661f);
            meter->setZones (0.0f, 12.0f);
            meter->setRmsOffset (rmsOffset);
            meter->setColours (juce::Colour (colours.first), juce::Colour (colours.second));
            addAndMakeVisible (*meter);
        }
        bar.setLevel (std::pow (10.0f, rmsDb / 20.0f));
        marker.setLevel (std::pow (10.0f, peakDb / 20.0f));

        const auto picture = loadImageGrid8 (contrast ? 1 : 0, skin);
        if (picture.isValid())
        {
            overlay.setImage (picture, juce::RectanglePlacement::stretchToFit);
            overlay.setBounds (sc (52) - sc (50), sc (128) - sc (118), sc (578), sc (287));
            addAndMakeVisible (overlay);
        }
        setSize (face.getWidth(), face.getHeight());
    }

    VuComponent face { 0 };
    KPeakMeter bar { false }, marker { true };
    juce::ImageComponent overlay;
};
}

OXLO_GALLERY_PAGE ("meters/bars-on-face")
{
    struct Case
    {
        int rmsOffset;
        float rmsDb, peakDb;
        const char* name;
    };
    // Full scale (0 dBFS) ends the arc on the K scales; without K the bar
    // reads 2 dB down from the reference.
    const Case cases[] = { { 1, -14.0f, -8.0f, "RMS, -14 / -8 dBFS" },
                           { 1, -2.0f, 0.0f, "RMS, -2 / 0 dBFS" },
                           { 3, -14.0f, -6.0f, "K-14, -14 / -6 dBFS" },
                           { 4, -20.0f, 0.0f, "K-20, -20 / 0 dBFS" } };

    GallerySheet sheet ("Bar meters over the RMS face at GUI size 3 (rms / peak)", 4);
    for (int skin = 0; skin < 8; ++skin)
        for (auto contrast : { false, true })
        {
            for (const auto& c : cases)
            {
                BarsOnFace preview (0.54f, skin, contrast, c.rmsOffset, c.rmsDb, c.peakDb);
                sheet.add (preview, "skin " + juce::String (skin) + (contrast ? " contrast, " : ", ") + c.name);
            }
            sheet.newRow();
        }
    context.write ("meters/bars-on-face", sheet);

    GallerySheet detail ("Bar meters over the RMS face up close (GUI size 5, x2)", 2);
    for (auto skin : { 0, 3 })
        for (const auto& c : { cases[0], cases[2] })
        {
            BarsOnFace preview (0.70f, skin, false, c.rmsOffset, c.rmsDb, c.peakDb);
            detail.add (preview, "skin " + juce::String (skin) + ", " + c.name, 2.0f);
        }
    context.write ("meters/bars-on-face-detail", detail);
}
