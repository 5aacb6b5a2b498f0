// The editor's controls outside the meters: the channel-tools panel in every
// skin and arrangement (one section switched off to show its disabled look),
// and the controls' parts as the main layout places them.

#include "Gallery.h"

#include "gui/editor/Panel.h"
#include "processor/Processor.h"

namespace
{
constexpr float galleryScale = 0.54f;   // the GUI scale of the 125% window

struct ViewCase
{
    const char* name;
    bool mono, dual;
    int width, height;   // base pixels
};

constexpr ViewCase panelViews[] = {
    { "dual", false, true, 1312, 279 },
    { "single", false, false, 682, 232 },
    { "mono", true, false, 682, 232 },
};
}

OXLO_GALLERY_PAGE ("editor/panel")
{
    Processor processor;
    float scale = galleryScale;
    processor.boolParams[BoolParam::FilterOn]->setValueNotifyingHost (1.0f);
    processor.boolParams[BoolParam::DynEqOn]->setValueNotifyingHost (0.0f);
    processor.boolParams[BoolParam::MonoMakerOn]->setValueNotifyingHost (1.0f);

    for (const auto& view : panelViews)
    {
        processor.isMono = view.mono;
        processor.settings[Setting::ShowDualMeters]->setRealValue (view.dual ? 1.0f : 0.0f);

        GallerySheet sheet (juce::String ("Channel-tools panel, ") + view.name
                                + " arrangement; filters and mono maker on, dynamic EQ off", view.dual ? 1 : 2);
        for (int skin = 0; skin < 8; ++skin)
        {
            Panel panel (processor, &scale);
            panel.setSkin (skin);
            panel.setBounds (0, 0, juce::roundToInt (view.width * scale), juce::roundToInt (view.height * scale));
            panel.timerCallback();
            PolledBinding::pollAll();
            panel.resized();
            sheet.add (panel, "skin " + juce::String (skin));
        }
        context.write (juce::String ("editor/panel-") + view.name, sheet);
    }
}
