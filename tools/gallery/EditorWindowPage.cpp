// The whole plug-in window, in-process: every skin at every GUI size in the
// single, dual and meters-only views, and with contrast on at GUI size 3,
// the needles at mid scale.

#include "Gallery.h"

#include "gui/editor/Editor.h"
#include "gui/editor/EditorTables.h"
#include "gui/widgets/SkinColours.h"
#include "processor/Processor.h"

namespace
{
    struct View
    {
        const char* name;
        bool dual, metersOnly;
    };

    const View views[] = { { "single", false, false }, { "dual", true, false }, { "meters only", true, true } };

    juce::Image window (Processor& p, int skin, int guiSize, const View& view, bool contrast)
    {
        const auto set = [&p] (Setting::Id id, bool on) { p.settings[(size_t) id]->setValue (on ? 1.0f : 0.0f); };
        p.skin = skin;
        p.guiSize = guiSize;
        p.displaySolo = 1;   // the single view shows the second channel's red needle too
        set (Setting::ShowDualMeters, view.dual);
        set (Setting::ShowMetersOnly, view.metersOnly);
        set (Setting::HideAll, false);
        set (Setting::ShowPanel, true);
        set (Setting::ShowHoldNeedle, true);
        set (Setting::ShowInstanceLabel, false);
        set (Setting::VUcontrast, contrast);
        p.meterType = 5;     // RMS, so the bar meters show as well

        auto results = p.readMeters();
        for (int c = 0; c < 2; ++c)
        {
            results.needlePosition[c] = c == 0 ? 0.5 : 0.42;
            results.holdNeedlePosition[c] = 0.62;
            results.rmsPeakLevel[c] = 0.3;
            results.peakHold[c] = 0.45;
            results.readoutLevel[c] = 0.5;
            results.readoutPeak[c] = c == 0 ? 0.7 : 1.2;   // the second channel's peak read-out in the red
        }
        p.publishMeterResults (results);

        Editor editor (p);
        GalleryContext::settle (editor);
        return GalleryContext::snapshot (editor);
    }

    void sheetsFor (GalleryContext& context, Processor& p, int guiSize, bool contrast)
    {
        // Four skins a sheet keeps the big sizes readable.
        for (int first = 0; first < 8; first += 4)
        {
            const auto title = juce::String ("Window at GUI size ") + juce::String (guiSize) + " ("
                               + EditorTables::guiSizeLabel (guiSize) + ")" + (contrast ? ", contrast on" : "")
                               + ", skins " + juce::String (first) + "-" + juce::String (first + 3);
            GallerySheet sheet (title, 3);

            for (int skin = first; skin < first + 4; ++skin)
            {
                for (auto& view : views)
                    sheet.add (window (p, skin, guiSize, view, contrast),
                               juce::String (skin) + " " + Skin::names()[skin] + ", " + view.name);
                sheet.newRow();
            }

            context.write ("editor/window-size" + juce::String (guiSize) + (contrast ? "-contrast" : "") + "-skins"
                               + juce::String (first) + "-" + juce::String (first + 3),
                           sheet);
        }
    }
}

OXLO_GALLERY_PAGE ("editor/window")
{
    Processor processor;

    for (int guiSize = 0; guiSize < EditorTables::numGuiSizes; ++guiSize)
        sheetsFor (context, processor, guiSize, false);

    sheetsFor (context, processor, 3, true);

    // Pixel for pixel at the default size, small enough to be looked at whole:
    // the single view with contrast off and on, two skins a sheet.
    for (int first = 0; first < 8; first += 2)
    {
        GallerySheet sheet ("Window at GUI size 3, single view, pixel for pixel", 2);
        for (int skin = first; skin < first + 2; ++skin)
            for (auto contrast : { false, true })
                sheet.add (window (processor, skin, 3, views[0], contrast),
                           juce::String (skin) + " " + Skin::names()[skin] + (contrast ? ", contrast on" : ""));
        context.write ("editor/window-detail-skins" + juce::String (first) + "-" + juce::String (first + 1), sheet);
    }
}
