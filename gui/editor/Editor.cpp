#include "gui/editor/Editor.h"

#include "gui/editor/EditorTables.h"
#include "processor/Processor.h"

namespace
{
    MeterReadings readMeterResults (const Processor& p) noexcept
    {
        MeterReadings r;
        for (int c = 0; c < 2; ++c)
        {
            r.needle[c] = p.needlePosition[c].load (std::memory_order_relaxed);
            r.holdNeedle[c] = p.holdNeedlePosition[c].load (std::memory_order_relaxed);
            r.rmsPeakLevel[c] = p.rmsPeakLevel[c].load (std::memory_order_relaxed);
            r.peakHold[c] = p.peakHold[c].load (std::memory_order_relaxed);
        }
        return r;
    }
}

Editor::Editor (Processor& p) : juce::AudioProcessorEditor (p), processor (p)
{
    // Opaque from the start, so the host and JUCE never paint behind it.
    setOpaque (true);
    setBufferedToImage (true);

    cached = DisplayState::read (processor);
    dualShown = cached.dual();

    mainComponent = std::make_unique<MainComponent> (processor, &guiScale);
    addAndMakeVisible (*mainComponent);

    setSkin (cached.skin);

    guiScale = EditorTables::guiScaleFor (cached.guiSize);

    // User presets added since the last opening show up in the browser.
    processor.rebuildPresetList();

    // The regular view's size; the first layout refines it for the view.
    WindowView firstView;
    firstView.dual = dualShown;
    firstView.panel = cached.panel;
    const auto size = WindowLayout::windowSize (firstView, guiScale);
    setSize (size.x, size.y);

    // Read only here: a change takes effect when the window opens again.
    if (processor.globalSettings->useOpenGL)
        openGLContext.attachTo (*getTopLevelComponent());

    startTimer (EditorTables::refreshPeriodMs (cached.refreshRateIndex));
}

Editor::~Editor()
{
    // The render thread paints the children: stop it before any of them goes.
    openGLContext.detach();
    stopTimer();
    mainComponent.reset();
    tooltipWindow.reset();
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

int Editor::scaled (int baseValue) const noexcept
{
    return EditorTables::scaled (baseValue, guiScale);
}

WindowView Editor::currentView() const noexcept
{
    WindowView v;
    v.dual = dualShown;
    v.metersOnly = cached.metersOnly;
    v.hideAll = cached.hideAll;
    v.panel = cached.panel;
    v.instanceLabel = cached.instanceLabel;
    return v;
}

void Editor::resized()
{
    setTopLeftPosition (0, 0);

    const auto now = DisplayState::read (processor);
    cached.mono = now.mono;
    cached.forceMono = now.forceMono;
    cached.hideAll = now.hideAll;
    cached.skin = now.skin;
    cached.instanceLabel = now.instanceLabel;

    // A mono channel always shows one meter.
    if (cached.monoMode())
    {
        dualShown = false;
        cached.dualSetting = false;
        processor.settings[(size_t) Setting::ShowDualMeters]->setValue (0.0f);
    }

    updateVisibilityAndTimer();

    const auto view = currentView();
    const auto size = WindowLayout::windowSize (view, guiScale);
    setSize (size.x, size.y);

    mainComponent->setBounds (getLocalBounds());
}

void Editor::updateVisibilityAndTimer()
{
    secondNeedleShown = cached.displaySolo != 0 && ! dualShown;

    stopTimer();
    if (const auto period = EditorTables::refreshPeriodMs (cached.refreshRateIndex); period > 0)
        startTimer (period);
}

void Editor::setSkin (int skin)
{
    juce::ignoreUnused (skin);
    updateVisibilityAndTimer();
}

void Editor::setTooltipsEnabled (bool on)
{
    if (on && tooltipWindow == nullptr)
    {
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr);
        tooltipWindow->setMillisecondsBeforeTipAppears (200);
    }
    else if (! on)
    {
        tooltipWindow.reset();
    }
}

void Editor::timerCallback()
{
    if (tickCounter < 2)
    {
        ++tickCounter;
    }
    else
    {
        tickCounter = 0;
        checkDisplayState();
    }

    copyMeters();
}

void Editor::checkDisplayState()
{
    const auto now = DisplayState::read (processor);
    auto relayout = false;

    // Caches a changed value and says whether it changed.
    const auto changed = [] (auto& cachedValue, auto newValue)
    {
        if (cachedValue == newValue)
            return false;
        cachedValue = newValue;
        return true;
    };

    if (changed (cached.refreshRateIndex, now.refreshRateIndex))
        relayout = true;   // the layout restarts the timer at the new rate

    changed (cached.redThreshold, now.redThreshold);
    changed (cached.comfortZone, now.comfortZone);

    if (changed (cached.rmsOffset, now.rmsOffset))
    {
        // A new K scale makes the held values meaningless.
        processor.resetReadoutRequest = true;
        processor.resetPeakRequest = true;
        processor.resetHoldNeedleRequest = true;
    }

    if (changed (cached.skin, now.skin))
        setSkin (cached.skin);

    if (changed (cached.contrast, now.contrast))
        setSkin (cached.skin);

    if (changed (cached.guiSize, now.guiSize))
    {
        guiScale = EditorTables::guiScaleFor (cached.guiSize);
        relayout = true;
    }

    if (const auto wanted = now.secondNeedleWanted(); wanted != secondNeedleShown)
        secondNeedleShown = wanted;

    if (changed (cached.holdNeedle, now.holdNeedle))
        updateVisibilityAndTimer();

    if (changed (cached.tooltips, now.tooltips))
        setTooltipsEnabled (cached.tooltips);

    relayout = changed (cached.meterType, now.meterType) || relayout;
    relayout = changed (cached.mono, now.mono) || relayout;
    relayout = changed (cached.forceMono, now.forceMono) || relayout;
    relayout = changed (cached.metersOnly, now.metersOnly) || relayout;
    relayout = changed (cached.panel, now.panel) || relayout;
    relayout = changed (cached.channelTools, now.channelTools) || relayout;
    relayout = changed (cached.instanceLabel, now.instanceLabel) || relayout;

    if (! now.mono && now.dualSetting != dualShown)
    {
        dualShown = cached.dualSetting = now.dualSetting;
        updateVisibilityAndTimer();
        relayout = true;
    }

    if (changed (cached.displayDuo, now.displayDuo))
    {
        relayout = true;
        updateVisibilityAndTimer();
    }

    if (changed (cached.displaySolo, now.displaySolo))
    {
        relayout = true;
        updateVisibilityAndTimer();
    }

    if (changed (cached.hideAll, now.hideAll) || relayout)
        resized();
}

void Editor::copyMeters()
{
    const auto frame = MeterFrame::from (readMeterResults (processor), dualShown, cached.mono);

    shown.mainNeedle[0] = frame.mainNeedle[0];
    if (cached.holdNeedle)
        shown.holdNeedle[0] = frame.holdNeedle[0];
    shown.bar[0] = frame.bar[0];
    shown.barMarker[0] = frame.barMarker[0];

    if (dualShown)
    {
        shown.mainNeedle[1] = frame.mainNeedle[1];
        shown.bar[1] = frame.bar[1];
        shown.barMarker[1] = frame.barMarker[1];
        if (cached.holdNeedle)
            shown.holdNeedle[1] = frame.holdNeedle[1];
    }
    else if (secondNeedleShown)
    {
        shown.secondNeedle = frame.secondNeedle;
    }
}
