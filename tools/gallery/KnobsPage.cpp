// Every knob look in every skin, at rest, mid and full travel, enabled and
// disabled, at the smallest and the largest GUI size.

#include "Gallery.h"

#include "gui/widgets/FilmstripSliderComposed.h"
#include "gui/widgets/KnobSkins.h"

namespace
{
    constexpr float guiScales[] = { 0.31f, 0.38f, 0.44f, 0.54f, 0.64f, 0.70f };

    int scaled (float base, float scale) { return juce::roundToInt (base * scale); }

    /** The knob square inside a composed knob of base width 175 at a GUI scale. */
    int knobSide (float guiScale)
    {
        const int w = scaled (175.0f, guiScale);
        const float scale = (float) w / 175.0f;
        return w - 2 * (int) (26.0f * scale);
    }
}

OXLO_GALLERY_PAGE ("widgets/knobs")
{
    for (int size : { 0, 5 })
    {
        GallerySheet sheet ("Knobs, GUI size " + juce::String (size) + ": rest / mid / full, enabled then disabled", 6);
        for (int skin = 0; skin < 8; ++skin)
        {
            for (bool enabled : { true, false })
                for (double value : { -24.0, 0.0, 24.0 })
                {
                    juce::Component holder;
                    FilmstripSliderComposed knob ("knob");
                    holder.addAndMakeVisible (knob);
                    const int side = knobSide (guiScales[size]);
                    holder.setSize (side, side);
                    knob.setBounds (holder.getLocalBounds());
                    knob.setRange (-24.0, 24.0, 0.1);
                    knob.setValue (value, juce::dontSendNotification);
                    KnobSkins::apply (knob, skin);
                    holder.setEnabled (enabled);
                    sheet.add (holder, "skin " + juce::String (skin) + (enabled ? "" : " off") + " " + juce::String (value));
                }
            sheet.newRow();
        }
        context.write ("widgets/knobs-size" + juce::String (size), sheet);
    }
}
