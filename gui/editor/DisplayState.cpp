/*
 * Snapshots the processor's display settings for the window: boolean settings count as on when
 * their real value is above 0.5, and numeric ones are rounded to the nearest integer. The six
 * display indices go through DisplayFields::read, so they come out already limited by the
 * processor's accessors.
 */
#include "gui/editor/DisplayState.h"

#include "processor/Processor.h"

namespace
{
    // Each helper reads a setting's real value, using its Id as an index into the settings array.
    // settingOn is strict, so exactly 0.5 counts as off; settingRounded turns 2.6 into 3.
    float settingValue (const Processor& p, Setting::Id id) noexcept { return p.settings[(size_t) id]->getRealValue(); }
    bool settingOn (const Processor& p, Setting::Id id) noexcept { return settingValue (p, id) > 0.5f; }
    int settingRounded (const Processor& p, Setting::Id id) noexcept { return juce::roundToInt (settingValue (p, id)); }
}

namespace DisplayFields
{
    int read (const Processor& p, Field field) noexcept
    {
        // Each field goes to its own accessor; a Field value outside the enum falls through and
        // reads as 0.
        switch (field)
        {
            case skin:        return p.skinIndex();
            case guiSize:     return p.guiSizeIndex();
            case displaySolo: return p.displaySoloIndex();
            case displayDuo:  return p.displayDuoIndex();
            case weighting:   return p.weightingIndex();
            case meterType:   return p.meterTypeIndex();
        }
        return 0;
    }

    std::function<int()> reader (const Processor& p, Field field)
    {
        return [&p, field] { return read (p, field); };
    }

    BoundValue<int> bound (Processor& p, Field field)
    {
        // The atomics are listed in the enum's order, so indexing by the field picks the matching
        // one; a new Field needs its entry at the same position.
        std::atomic<int>* const fields[] = { &p.skin, &p.guiSize, &p.displaySolo, &p.displayDuo, &p.weighting, &p.meterType };
        auto value = Binding::toInt (*fields[field]);
        // Replacing the read makes a selector show the limited value the processor uses, while
        // writes still land on the raw atomic.
        value.read = reader (p, field);
        return value;
    }
}

DisplayState DisplayState::read (const Processor& p) noexcept
{
    DisplayState s;
    s.refreshRateIndex = p.globalSettings->needleRefreshRateIndex();
    s.redThreshold = settingRounded (p, Setting::RmsRedThreshold);
    s.comfortZone = settingRounded (p, Setting::RmsComfortZone);
    s.rmsOffset = settingRounded (p, Setting::RmsOffset);
    s.skin = DisplayFields::read (p, DisplayFields::skin);
    s.contrast = settingOn (p, Setting::VUcontrast);
    s.guiSize = DisplayFields::read (p, DisplayFields::guiSize);
    s.holdNeedle = settingOn (p, Setting::ShowHoldNeedle);
    s.tooltips = p.globalSettings->showTooltips;
    s.meterType = DisplayFields::read (p, DisplayFields::meterType);
    s.mono = p.isMono.load (std::memory_order_relaxed);
    s.forceMono = settingOn (p, Setting::ForceMono);
    s.metersOnly = settingOn (p, Setting::ShowMetersOnly);
    s.panel = settingOn (p, Setting::ShowPanel);
    s.channelTools = settingOn (p, Setting::ShowChannelTools);
    s.instanceLabel = settingOn (p, Setting::ShowInstanceLabel);
    s.dualSetting = settingOn (p, Setting::ShowDualMeters);
    s.displayDuo = DisplayFields::read (p, DisplayFields::displayDuo);
    s.displaySolo = DisplayFields::read (p, DisplayFields::displaySolo);
    s.hideAll = settingOn (p, Setting::HideAll);
    return s;
}
