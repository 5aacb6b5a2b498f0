/*
 * Reads the view flags from the processor once and derives from them which main-window children
 * show and which meters-only warning lamps light. Settings count as on above 0.5; MainVisibility
 * depends on the flags alone, while IndicatorState also reads live parameter values.
 */
#include "gui/editor/MainViewState.h"

#include "gui/editor/DisplayState.h"
#include "processor/Processor.h"

MainViewFlags MainViewFlags::read (const Processor& p) noexcept
{
    const auto on = [&p] (Setting::Id id) { return p.settings[(size_t) id]->getRealValue() > 0.5f; };

    MainViewFlags f;
    f.metersOnly = on (Setting::ShowMetersOnly);
    f.hideAll = on (Setting::HideAll);
    f.dualSetting = on (Setting::ShowDualMeters);
    f.channelTools = on (Setting::ShowChannelTools);
    f.monoInput = p.isMono.load (std::memory_order_relaxed);
    f.forceMono = on (Setting::ForceMono);
    // Mid/side is on when the dual display field reads 1.
    f.midSide = DisplayFields::read (p, DisplayFields::displayDuo) == 1;
    f.panel = on (Setting::ShowPanel);
    f.instanceLabel = on (Setting::ShowInstanceLabel);
    f.disableHidden = p.globalSettings->disableParamsIfHiddenOnGUI.load (std::memory_order_relaxed);
    return f;
}

MainVisibility MainVisibility::of (const MainViewFlags& f) noexcept
{
    const bool mo = f.metersOnly, ha = f.hideAll, d = f.dualSetting, ct = f.channelTools, mm = f.monoMode();
    // With meters-only and hide-all together, the preset bar, settings, toggles and dual-view
    // switch all hide.
    const bool controlsHidden = mo && ha;

    MainVisibility v;
    v.selectorCaptions = d;
    v.presetBrowser = ! controlsHidden;
    v.presetCaptionAndArrows = ! mo;
    v.topControls1 = f.dual();   // a mono channel never shows a second meter
    v.hideAllButton = mo;
    v.panel = f.panel && ! mo;
    v.settingsAndToggles = ! controlsHidden;
    v.instanceLabel = f.instanceLabel;
    v.dualViewSwitch = ! mm && ! controlsHidden;
    v.typeSkinSizeSelectors = ! mo;
    v.metersOnlyControls = mo && ! ha;
    v.monitorSelector = ! mo && ! mm && ! d && ct;
    v.dualDisplaySelector = ! mo && ! mm && d;
    v.singleDisplaySelector = ! mo && ! mm && ! d;

    // In the dual mid/side view the mid and side trims replace the right one, and the left trim
    // shows only in the mono mode.
    if (f.midSide && d && ! mo)
    {
        v.trimMid = v.trimSide = true;
        v.trimRight = false;
        v.trimLeft = mm;
    }
    else
    {
        v.trimRight = d && ! mo && ! mm;   // no right-channel control on a mono channel
        v.trimLeft = ! mo;
    }

    v.link = ! mo && d && ! mm && ! f.midSide;
    v.polarityLeftAndMuteLeft = ! mo && ct;
    v.polarityRight = ! mo && ! mm && ct;
    v.muteRight = ! mo && d && ! mm && ct;
    v.monitorSection = ! mo && ! mm && d && ct;
    return v;
}

IndicatorState IndicatorState::of (const MainViewFlags& f, const Processor& p) noexcept
{
    IndicatorState s;
    // Outside meters-only, or with everything hidden, the state is returned untouched.
    if (! f.metersOnly || f.hideAll)
        return s;

    const auto on = [&p] (BoolParam::Index i) { return p.boolParams[(size_t) i]->get(); };
    const auto used = [&p] (FloatParam::Index i) { return p.floatParams[(size_t) i]->get() != 0.0f; };
    // A lamp lights only while hidden parameters stay active; armed is false when they are
    // disabled.
    const bool armed = ! f.disableHidden;
    const bool dualView = f.dual();

    s.fx = armed && (on (BoolParam::FilterOn) || on (BoolParam::DynEqOn) || on (BoolParam::MonoMakerOn));

    if (! f.monoMode())
    {
        // This case lights the channel lamp without regard to armed.
        if (! f.monoInput && ! f.channelTools && f.disableHidden)
            s.ch = true;   // hidden, and so bypassed
        else
            s.ch = armed
                   && (on (BoolParam::MuteL) || on (BoolParam::PolarityL) || on (BoolParam::PolarityR)
                       || (dualView && on (BoolParam::MuteR)) || p.choiceParams[ChoiceParam::Monitor]->getIndex() != 0);
    }

    // Only the trims the view uses count, and any non-zero value counts: a single or mono view
    // checks TrimL alone, and a linked dual view skips TrimR, which follows TrimL.
    if (f.monoMode() || ! dualView)
        s.trim = armed && used (FloatParam::TrimL);
    else if (on (BoolParam::Link))
        s.trim = armed && (used (FloatParam::TrimL) || used (FloatParam::TrimMid) || used (FloatParam::TrimSide));
    else
        s.trim = armed
                 && (used (FloatParam::TrimL) || used (FloatParam::TrimR) || used (FloatParam::TrimMid)
                     || used (FloatParam::TrimSide));
    return s;
}
