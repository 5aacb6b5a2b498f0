#include "gui/editor/DisplayState.h"

#include "processor/Processor.h"

namespace
{
    float settingValue (const Processor& p, Setting::Id id) noexcept { return p.settings[(size_t) id]->getRealValue(); }
    bool settingOn (const Processor& p, Setting::Id id) noexcept { return settingValue (p, id) > 0.5f; }
    int settingRounded (const Processor& p, Setting::Id id) noexcept { return juce::roundToInt (settingValue (p, id)); }
}

DisplayState DisplayState::read (const Processor& p) noexcept
{
    DisplayState s;
    s.refreshRateIndex = p.globalSettings->needleRefreshRateIndex();
    s.redThreshold = settingRounded (p, Setting::RmsRedThreshold);
    s.comfortZone = settingRounded (p, Setting::RmsComfortZone);
    s.rmsOffset = settingRounded (p, Setting::RmsOffset);
    s.skin = p.skinIndex();
    s.contrast = settingOn (p, Setting::VUcontrast);
    s.guiSize = p.guiSizeIndex();
    s.holdNeedle = settingOn (p, Setting::ShowHoldNeedle);
    s.tooltips = p.globalSettings->showTooltips;
    s.meterType = p.meterTypeIndex();
    s.mono = p.isMono.load (std::memory_order_relaxed);
    s.forceMono = settingOn (p, Setting::ForceMono);
    s.metersOnly = settingOn (p, Setting::ShowMetersOnly);
    s.panel = settingOn (p, Setting::ShowPanel);
    s.channelTools = settingOn (p, Setting::ShowChannelTools);
    s.instanceLabel = settingOn (p, Setting::ShowInstanceLabel);
    s.dualSetting = settingOn (p, Setting::ShowDualMeters);
    s.displayDuo = p.displayDuoIndex();
    s.displaySolo = p.displaySoloIndex();
    s.hideAll = settingOn (p, Setting::HideAll);
    return s;
}
