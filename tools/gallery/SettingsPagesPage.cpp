// The meter settings page and the global settings page in their states. Both
// pages draw with looks of their own, not the window's skin: the skin sheet
// shows them under every skin to confirm that nothing of the skin leaks in.

#include "Gallery.h"

#include "gui/editor/EditorTables.h"
#include "gui/editor/GlobalSettingsComponent.h"
#include "gui/editor/MeterSettingsComponent.h"
#include "processor/Processor.h"

namespace
{
    // Indexes the settings with the Setting::Id directly and writes through setRealValue.
    void set (Processor& p, Setting::Id id, float realValue) { p.settings[id]->setRealValue (realValue); }

    // Builds a fresh meter page from the processor as it stands, settles it and adds it at the
    // given scale. The page is destroyed on return, so any setting must be changed before the
    // call.
    void addMeterPage (GallerySheet& sheet, Processor& p, const juce::String& caption, float scale = 1.0f)
    {
        MeterSettingsComponent page (p);
        GalleryContext::settle (page);
        sheet.add (page, caption, scale);
    }
}

OXLO_GALLERY_PAGE ("editor/settings-pages")
{
    // One processor is used throughout and its settings pile up: the inf hold switches turned on
    // for the RMS cell stay on for the skin and zoom sheets below, as the zoom caption says.
    Processor p;

    GallerySheet meter ("Meter settings page: each meter type, VU modes, hold times on inf", 3);
    for (int type = 0; type < Processor::numMeterTypes; ++type)
    {
        p.meterType = type;
        // Only type 0 carries the VU mode suffix in its caption.
        addMeterPage (meter, p, EditorTables::meterTypeNames()[type] + (type == 0 ? " (VU mode Oxlo 2)" : ""));
    }

    p.meterType = 0;
    // VU mode is set to 2 for the integration-only cell, then set back to 0 for the cell after it.
    set (p, Setting::VUmode, 2.0f);
    addMeterPage (meter, p, "VU, VU mode ideal: integration only");
    set (p, Setting::VUmode, 0.0f);
    set (p, Setting::Overshoot, 7.3f);
    set (p, Setting::RiseVU, 1500.0f);
    addMeterPage (meter, p, "VU mode Oxlo 1, rise 1500, overshoot 7.3");

    // Type 5, captioned RMS, with every inf switch on and the levels set to the values of the
    // caption's extremes.
    p.meterType = 5;
    for (auto id : { Setting::LEDclipHoldInf, Setting::VUholdTimeInf, Setting::ReadoutHoldTimeInf })
        set (p, id, 1.0f);
    set (p, Setting::RMSanalog, 0.0f);
    set (p, Setting::LEDclipLevel, -11.99f);
    set (p, Setting::LEDpeakLevel, -23.9f);
    set (p, Setting::RmsRedThreshold, -21.0f);
    addMeterPage (meter, p, "RMS, every inf on (times disabled), extremes");
    context.write ("editor/settings-pages/meter-settings", meter);

    GallerySheet global ("Global settings page: as opened without a file, and edited", 2);
    {
        // The first global page is shown exactly as built from the processor.
        GlobalSettingsComponent page (p);
        GalleryContext::settle (page);
        global.add (page, "no settings.xml: the defaults");
    }
    {
        GlobalSettingsComponent page (p);
        GalleryContext::settle (page);
        // Children are matched by component name; any other child that is a toggle button is
        // switched on with a notification, so it behaves as if clicked.
        for (auto* child : page.getChildren())
        {
            if (child->getName() == "comboboxKnobMode")
                static_cast<juce::ComboBox*> (child)->setSelectedItemIndex (2);
            else if (child->getName() == "comboboxNeedleRefreshRate")
                static_cast<juce::ComboBox*> (child)->setSelectedItemIndex (3);
            else if (child->getName() == "sliderSetKnobSensitivity")
                static_cast<juce::Slider*> (child)->setValue (1.8);
            else if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child))
                toggle->setToggleState (true, juce::sendNotification);
        }
        global.add (page, "vert. & hor., slow, least sensitive, every switch on");
    }
    context.write ("editor/settings-pages/global-settings", global);

    GallerySheet skins ("Both pages under each skin (they keep their own looks)", 4);
    for (int skin = 0; skin < Processor::numSkins; ++skin)
    {
        p.skin = skin;
        // Each skin shows a different meter type, cycling with the remainder, so the skin sheet
        // also covers several meter pages.
        p.meterType = skin % Processor::numMeterTypes;
        // Half size, with four cells per row: a meter page and a global page for two skins.
        addMeterPage (skins, p, "meter page, skin " + juce::String (skin), 0.5f);
        GlobalSettingsComponent page (p);
        GalleryContext::settle (page);
        skins.add (page, "global page, skin " + juce::String (skin), 0.5f);
    }
    context.write ("editor/settings-pages/every-skin", skins);

    GallerySheet zoom ("Meter settings page at twice its size", 1);
    p.skin = 0;
    p.meterType = 1;
    // Meter type 1, captioned DIN, with the inf switches still on from the RMS cell above.
    addMeterPage (zoom, p, "DIN, every inf on", 2.0f);
    context.write ("editor/settings-pages/zoom", zoom);
}
