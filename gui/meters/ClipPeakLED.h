#pragma once

#include "processor/SettingParam.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The clip/peak LED of one meter: four stacked pictures, from the bottom the
    unlit lamp, the peak lamp, the level glow and the clip lamp. Its own 62 ms
    timer switches them from the level and clip flag the editor last gave it
    and from the two LED settings it is bound to.

    The glow fades in as the level rises from the peak threshold to the clip
    threshold. */
class ClipPeakLED : public juce::Component,
                    public juce::Timer
{
public:
    enum Layer
    {
        baseLayer,
        peakLayer,
        glowLayer,
        clipLayer,
        numLayers
    };

    /** @param peakThreshold  the LEDpeakLevel setting (dB)
        @param clipThreshold  the LEDclipLevel setting (dB)
        Both must outlive the LED. */
    ClipPeakLED (const cParam& peakThreshold, const cParam& clipThreshold);

    /** The channel's LED level (linear, 1.0 = full scale), shown at the next tick. */
    void setLevel (double level) noexcept { ledLevel = level; }

    /** The channel's clip flag, shown at the next tick. */
    void setClip (bool clip) noexcept { clipFlag = clip; }

    /** The pictures of a skin: the picture set of skins 0..3 or of 4..7, and a
        slightly faded LED for the skins 2 and 3. */
    void setSkin (int skin);

    /** Glow opacity 0..1 of a level against the two thresholds (dB). With a
        clip threshold at or below the peak threshold there is no span to fade
        across: the glow is fully on above the peak threshold and off at or
        below it. */
    static float glowOpacity (double level, float peakThresholdDb, float clipThresholdDb) noexcept;

    const juce::ImageComponent& layer (Layer which) const noexcept { return *layers[(size_t) which]; }

    void resized() override;

    /** One 62 ms step: switches the pictures from the current values. */
    void timerCallback() override;

    static constexpr int intervalMs = 62;

private:
    const cParam& peakThreshold;
    const cParam& clipThreshold;
    double ledLevel = 0.0;
    bool clipFlag = false;
    std::array<std::unique_ptr<juce::ImageComponent>, numLayers> layers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipPeakLED)
};
