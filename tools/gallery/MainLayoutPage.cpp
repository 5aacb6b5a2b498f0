// The whole window as the main layout lays it out, one sheet per skin: the
// dual view with the panel open and closed, the mid/side view with every
// trim in use, the single view, a mono channel with and without channel
// tools, and the meters-only views (dual and single) with their controls
// shown and hidden.

#include "Gallery.h"

#include "gui/editor/Editor.h"
#include "gui/widgets/SkinColours.h"
#include "processor/Processor.h"

namespace
{
struct LayoutView
{
    const char* name;
    bool dual, metersOnly, hideAll, panel, channelTools, mono, midSide, label;
};

const LayoutView layoutViews[] = {
    { "dual, panel open", true, false, false, true, true, false, false, false },
    { "dual, panel closed, label", true, false, false, false, true, false, false, true },
    { "dual mid/side, no channel tools", true, false, false, false, false, false, true, false },
    { "single, panel open", false, false, false, true, true, false, false, false },
    { "single, no channel tools, panel closed", false, false, false, false, false, false, false, false },
    { "mono channel, panel open", false, false, false, true, true, true, false, false },
    { "mono channel, no channel tools", false, false, false, false, false, true, false, true },
    { "meters only", true, true, false, false, true, false, false, false },
    { "meters only, all hidden", true, true, true, false, true, false, false, false },
    { "meters only single", false, true, false, false, true, false, false, false },
    { "meters only single, all hidden, label", false, true, true, false, true, false, false, true },
};

juce::Image windowPicture (Processor& p, int skin, const LayoutView& v)
{
    const auto set = [&p] (Setting::Id id, bool on) { p.settings[(size_t) id]->setValue (on ? 1.0f : 0.0f); };
    p.skin = skin;
    p.guiSize = 3;
    p.isMono = v.mono;
    p.displayDuo = v.midSide ? 1 : 0;
    p.displaySolo = 1;
    set (Setting::ShowDualMeters, v.dual);
    set (Setting::ShowMetersOnly, v.metersOnly);
    set (Setting::HideAll, v.hideAll);
    set (Setting::ShowPanel, v.panel);
    set (Setting::ShowChannelTools, v.channelTools);
    set (Setting::ShowInstanceLabel, v.label);
    set (Setting::ShowMeterValues, true);
    set (Setting::ShowHoldNeedle, true);
    p.meterType = v.midSide ? MeterType::rms : MeterType::vu;
    p.setInstanceLabel ("Lead vocal");

    // Trims in use, so the rings around the knobs show in the dual views.
    *p.floatParams[FloatParam::TrimL] = 1.5f;
    *p.floatParams[FloatParam::TrimMid] = v.midSide ? -2.0f : 2.0f;
    *p.floatParams[FloatParam::TrimSide] = v.midSide ? 0.0f : -3.0f;
    *p.boolParams[BoolParam::MuteR] = true;
    *p.boolParams[BoolParam::FilterOn] = true;

    Editor editor (p);
    for (int i = 0; i < 3; ++i)
        editor.timerCallback();
    GalleryContext::settle (editor);
    return GalleryContext::snapshot (editor);
}
}

OXLO_GALLERY_PAGE ("editor/layout")
{
    Processor processor;

    for (int skin = 0; skin < 8; ++skin)
    {
        GallerySheet sheet ("Main layout at GUI size 3 (125%), skin " + juce::String (skin) + " " + Skin::names()[skin], 2);
        for (const auto& view : layoutViews)
            sheet.add (windowPicture (processor, skin, view), view.name);
        context.write ("editor/layout-skin" + juce::String (skin), sheet);

        // The busiest views at full size, for a close look: a picture skin, the
        // textured skin and a flat skin.
        if (skin != 0 && skin != 4 && skin != 7)
            continue;
        for (int i : { 0, 3, 7, 9 })
            context.write ("editor/layout-closeup-skin" + juce::String (skin) + "-" + juce::String (i),
                           windowPicture (processor, skin, layoutViews[i]));
    }
}
