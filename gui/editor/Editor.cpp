/*
 * Builds the plug-in window's meter layers and drives them from a timer. The constructor makes
 * every face, bar meter, needle and overlay before calling setSkin, setting guiScale and calling
 * setSize, because each of these touches all the parts. Each tick copies a meter snapshot into the
 * parts through MeterFrame. Every third tick, checkDisplayState compares a fresh DisplayState with
 * the cached one and calls setSkin, updateVisibilityAndTimer or resized for whatever changed.
 * resized re-reads the mono-related fields, and both it and currentView go by dualShown, the dual
 * setting with mono applied.
 */
#include "gui/editor/Editor.h"

#include "gui/editor/EditorTables.h"
#include "gui/meters/NeedleStyle.h"
#include "gui/widgets/PixelScale.h"
#include "gui/widgets/Resources.h"
#include "gui/widgets/SkinColours.h"
#include "processor/Processor.h"

Editor::Editor (Processor& p) : juce::AudioProcessorEditor (p), processor (p)
{
    // Opaque from the start, so the host and JUCE never paint behind it.
    setOpaque (true);
    setBufferedToImage (true);

    cached = DisplayState::read (processor);
    // dualShown starts from the stored setting with mono applied; resized clears it again if
    // ForceMono is set.
    dualShown = cached.dual();
    // No tooltip window yet: seen as off, tooltips saved as on make it at the first state check.
    cached.tooltips = false;

    setLookAndFeel (&ownLook);

    VuFaceSources sources;
    sources.skin = DisplayFields::reader (processor, DisplayFields::skin);
    sources.meterType = DisplayFields::reader (processor, DisplayFields::meterType);
    const auto setting = [this] (Setting::Id id) { return processor.settings[(size_t) id].get(); };
    sources.contrast = setting (Setting::VUcontrast);
    sources.showMetersOnly = setting (Setting::ShowMetersOnly);
    sources.hideAll = setting (Setting::HideAll);
    sources.rmsRedThreshold = setting (Setting::RmsRedThreshold);
    sources.rmsComfortZone = setting (Setting::RmsComfortZone);
    sources.rmsOffset = setting (Setting::RmsOffset);

    // Bottom to top: each face with its bar meters, the needles, the overlays.
    for (size_t c = 0; c < 2; ++c)
    {
        faces[c] = std::make_unique<VuComponent> ((int) c);
        faces[c]->bindTo (sources);
        addAndMakeVisible (*faces[c]);

        for (int kind = 0; kind < 2; ++kind)
        {
            // Kind 1 makes the peak-marker meter and kind 0 the bar.
            barMeters[c][(size_t) kind] = std::make_unique<KPeakMeter> (kind == 1);
            addAndMakeVisible (*barMeters[c][(size_t) kind]);
        }
    }
    updateBarMeterSettings();

    secondChannelNeedle = makeNeedle (NeedleColours::secondChannel);

    for (size_t c = 0; c < 2; ++c)
    {
        holdNeedles[c] = makeNeedle (NeedleColours::hold);
        mainNeedles[c] = makeNeedle (meterColourRow (cached.skin, cached.contrast).first);

        overlays[c] = std::make_unique<juce::ImageComponent>();
        overlays[c]->setImage (loadImageGrid8 (0, 0));
        // Drawn over the needles on every tick: keep the stretched picture.
        overlays[c]->setBufferedToImage (true);
        overlays[c]->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*overlays[c]);
    }

    mainComponent = std::make_unique<MainComponent> (processor, &guiScale);
    addAndMakeVisible (*mainComponent);

    // setSkin needs every face, needle, overlay and bar meter, and ends in
    // updateVisibilityAndTimer, which starts the timer; so it comes after all the parts are made.
    setSkin (cached.skin);

    // Must be set before setSize, whose first layout multiplies base pixels by it.
    guiScale = EditorTables::guiScaleFor (cached.guiSize);

    // User presets added since the last opening show up in the browser.
    processor.rebuildPresetList();

    // The regular view's size; the first layout refines it for the view.
    WindowView firstView;
    firstView.dual = dualShown;
    firstView.panel = cached.panel;
    const auto size = WindowLayout::windowSize (firstView, guiScale);
    // A size change here runs resized, which reads the state again and places every part.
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
    // Stopped before the parts go, so no tick reaches a destroyed needle or meter.
    stopTimer();
    mainComponent.reset();
    for (size_t c = 0; c < 2; ++c)
    {
        barMeters[c] = {};
        faces[c].reset();
        overlays[c].reset();
        holdNeedles[c].reset();
        mainNeedles[c].reset();
    }
    secondChannelNeedle.reset();
    tooltipWindow.reset();
    // Cleared before the ownLook member itself is destroyed after this body.
    setLookAndFeel (nullptr);
}

void Editor::paint (juce::Graphics& g)
{
    // An opaque component must paint all of its area; the black fill covers wherever no child
    // does.
    g.fillAll (juce::Colour (0xff000000));
}

int Editor::scaled (int baseValue) const noexcept
{
    return PixelScale::scaled (baseValue, guiScale);
}

WindowView Editor::currentView() const noexcept
{
    // Uses dualShown rather than the stored dual setting, so a mono input gets the single view's
    // size and places.
    WindowView v;
    v.dual = dualShown;
    v.metersOnly = cached.metersOnly;
    v.hideAll = cached.hideAll;
    v.panel = cached.panel;
    v.instanceLabel = cached.instanceLabel;
    return v;
}

std::unique_ptr<VUneedleComponent> Editor::makeNeedle (juce::uint32 colour)
{
    auto needle = std::make_unique<VUneedleComponent>();
    needle->setNeedleColour (colour);
    needle->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*needle);
    return needle;
}

void Editor::updateBarMeterSettings()
{
    for (auto& channel : barMeters)
        for (auto& meter : channel)
        {
            meter->setZones ((float) cached.redThreshold, (float) cached.comfortZone);
            meter->setRmsOffset (cached.rmsOffset);
        }
}

void Editor::resized()
{
    // Keeps the window at its parent's origin, whatever position it was given.
    setTopLeftPosition (0, 0);

    const auto now = DisplayState::read (processor);
    // These four are refreshed from the processor because the size and places depend on them, and
    // a layout can come before the next state check.
    cached.mono = now.mono;
    cached.forceMono = now.forceMono;
    cached.hideAll = now.hideAll;
    cached.instanceLabel = now.instanceLabel;

    // A layout between two state checks must not swallow a new skin.
    if (now.skin != cached.skin)
    {
        cached.skin = now.skin;
        setSkin (cached.skin);
    }

    // A mono channel always shows one meter.
    if (cached.monoMode())
    {
        dualShown = false;
        cached.dualSetting = false;
        // Writing 0 back keeps the stored setting in step, so the next state check sees no dual
        // request to restore.
        processor.settings[(size_t) Setting::ShowDualMeters]->setValue (0.0f);
    }

    updateVisibilityAndTimer();

    const auto view = currentView();
    const auto size = WindowLayout::windowSize (view, guiScale);
    // If this changes the size, JUCE calls resized again; that nested call computes the same view
    // and size, so setSize then leaves the bounds alone.
    setSize (size.x, size.y);

    const auto places = WindowLayout::meterPlaces (view, guiScale);
    for (size_t c = 0; c < 2; ++c)
    {
        faces[c]->setBounds (places.faces[c]);
        for (auto& meter : barMeters[c])
        {
            meter->setScale (WindowLayout::barMeterScale (guiScale));
            meter->setBounds (places.barMeters[c]);
        }
        // A channel's hold and main needles share one place and are rebuilt at its size.
        for (auto* needle : { holdNeedles[c].get(), mainNeedles[c].get() })
            needle->setBoundsAndRebuild (places.needles[c].getX(), places.needles[c].getY(),
                                         places.needles[c].getWidth(), places.needles[c].getHeight());
        overlays[c]->setBounds (places.overlays[c]);
    }
    // The second-channel needle takes channel 0's needle place, so it draws over that needle.
    secondChannelNeedle->setBoundsAndRebuild (places.needles[0].getX(), places.needles[0].getY(),
                                              places.needles[0].getWidth(), places.needles[0].getHeight());

    mainComponent->setBounds (getLocalBounds());
}

void Editor::updateVisibilityAndTimer()
{
    // Bar meters show only for the RMS meter type, and channel 1's parts only in the dual view.
    const auto rms = cached.meterType == MeterType::rms;
    for (size_t c = 0; c < 2; ++c)
    {
        // The second meter's parts stay in place in the single view; hidden, they cost nothing.
        const auto meterShown = c == 0 || dualShown;
        faces[c]->setVisible (meterShown);
        mainNeedles[c]->setVisible (meterShown);
        overlays[c]->setVisible (meterShown);
        holdNeedles[c]->setVisible (cached.holdNeedle && meterShown);
        for (auto& meter : barMeters[c])
            meter->setVisible (rms && meterShown);
    }

    secondChannelNeedle->setVisible (cached.displaySolo != 0 && ! dualShown);

    stopTimer();
    // Stopping and restarting applies a refresh-rate change; index 0 (26 fps) gives 1000 / 26 = 38
    // ms.
    if (const auto period = EditorTables::refreshPeriodMs (cached.refreshRateIndex); period > 0)
        startTimer (period);
}

void Editor::setSkin (int skin)
{
    skin = Skin::clamp (skin);
    // Contrast is read from the processor rather than the cache, so every caller gets the current
    // value.
    const auto contrast = processor.settings[(size_t) Setting::VUcontrast]->getRealValue() > 0.5f;
    // The pair's first colour goes to the main needles, and both colours go to the bar meters.
    const auto colours = meterColourRow (skin, contrast);

    const auto style = NeedleStyle::forSkin (skin, contrast);
    const auto metersOnly = processor.settings[(size_t) Setting::ShowMetersOnly]->getRealValue() > 0.5f;
    const auto hideAll = processor.settings[(size_t) Setting::HideAll]->getRealValue() > 0.5f;

    for (size_t c = 0; c < 2; ++c)
    {
        faces[c]->setContrast (contrast);
        faces[c]->applySkinColours (skin);
        faces[c]->setMetersOnlyState (metersOnly, hideAll);

        overlays[c]->setImage (loadImageGrid8 (contrast ? 1 : 0, skin), juce::RectanglePlacement::stretchToFit);

        // Only the main needles follow the skin; the red and orange ones keep their plain bar.
        style.applyTo (*mainNeedles[c]);
        mainNeedles[c]->setNeedleColour (colours.first);
        mainNeedles[c]->repaint();

        for (auto& meter : barMeters[c])
            meter->setColours (juce::Colour (colours.first), juce::Colour (colours.second));
    }

    updateVisibilityAndTimer();
}

void Editor::setTooltipsEnabled (bool on)
{
    // Turning on keeps an existing window; turning off deletes it, and resetting a null one does
    // nothing.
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
    // The count runs 0, 1, 2: two ticks only copy meters, and the third resets the count and
    // checks the state. At 38 ms a tick, that is a check about every 114 ms.
    if (tickCounter < 2)
    {
        ++tickCounter;
    }
    else
    {
        tickCounter = 0;
        checkDisplayState();
    }

    // The copy runs after any check, so this tick's values go into parts already shown, hidden and
    // placed for the new state.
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

    // Computed apart from the next test: changed (a) || changed (b) would skip caching b whenever
    // a changed, and a later tick would see b as changed again.
    const auto zonesChanged = changed (cached.redThreshold, now.redThreshold);
    if (changed (cached.comfortZone, now.comfortZone) || zonesChanged)
        updateBarMeterSettings();

    if (changed (cached.rmsOffset, now.rmsOffset))
    {
        updateBarMeterSettings();
        // A new K scale makes the held values meaningless.
        processor.resetReadoutRequest = true;
        processor.resetPeakRequest = true;
        processor.resetHoldNeedleRequest = true;
    }

    if (changed (cached.skin, now.skin))
        setSkin (cached.skin);

    // Both a skin change and a contrast change go through setSkin, which reads contrast from the
    // processor itself.
    if (changed (cached.contrast, now.contrast))
        setSkin (cached.skin);

    if (changed (cached.guiSize, now.guiSize))
    {
        guiScale = EditorTables::guiScaleFor (cached.guiSize);
        relayout = true;
    }

    // Compared with the needle's actual visibility rather than a cached flag, so it also corrects
    // visibility set elsewhere.
    if (const auto wanted = now.secondNeedleWanted(); wanted != secondChannelNeedle->isVisible())
        secondChannelNeedle->setVisible (wanted);

    if (changed (cached.holdNeedle, now.holdNeedle))
        updateVisibilityAndTimer();

    if (changed (cached.tooltips, now.tooltips))
        setTooltipsEnabled (cached.tooltips);

    // changed comes first on each line so it always runs and caches; writing relayout || changed
    // would stop at the first change and leave the rest uncached.
    relayout = changed (cached.meterType, now.meterType) || relayout;
    relayout = changed (cached.mono, now.mono) || relayout;
    relayout = changed (cached.forceMono, now.forceMono) || relayout;
    relayout = changed (cached.metersOnly, now.metersOnly) || relayout;
    relayout = changed (cached.panel, now.panel) || relayout;
    relayout = changed (cached.channelTools, now.channelTools) || relayout;
    relayout = changed (cached.instanceLabel, now.instanceLabel) || relayout;

    // A mono input keeps the single view whatever the setting says; resized handles that case and
    // writes the setting back to 0.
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

    // hideAll's change is tested first so it is cached even when relayout is already set; one
    // resized call then applies every layout change above.
    if (changed (cached.hideAll, now.hideAll) || relayout)
        resized();
}

void Editor::copyMeters()
{
    // Each part repaints itself, and only when what it draws changes.
    const auto meters = processor.readMeters();
    // The frame maps the results to what each part shows for the current view and mono flag.
    const auto frame = MeterFrame::from (meters, dualShown, cached.mono);
    mainComponent->showMeters (meters);

    mainNeedles[0]->setValue (frame.mainNeedle[0]);
    if (holdNeedles[0]->isVisible())
        holdNeedles[0]->setValue (frame.holdNeedle[0]);
    barMeters[0][0]->setLevel (frame.bar[0]);
    barMeters[0][1]->setLevel (frame.barMarker[0]);

    // Channel 1's parts get values only in the dual view; otherwise the red needle carries channel
    // 1 over channel 0 when it is shown.
    if (dualShown)
    {
        mainNeedles[1]->setValue (frame.mainNeedle[1]);
        barMeters[1][0]->setLevel (frame.bar[1]);
        barMeters[1][1]->setLevel (frame.barMarker[1]);
        if (holdNeedles[1]->isVisible())
            holdNeedles[1]->setValue (frame.holdNeedle[1]);
    }
    else if (secondChannelNeedle->isVisible())
    {
        secondChannelNeedle->setValue (frame.secondNeedle);
    }
}
