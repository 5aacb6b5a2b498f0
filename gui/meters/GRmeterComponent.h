#pragma once

#include "gui/widgets/Labels.h"

#include <array>
#include <optional>

/** Gain-reduction meter of the dynamic EQ: a column of five round lamps,
    captioned 1.5, 3, 6, 12 and 24 dB from the top, that light up one after
    the other as the reduction grows. Each lamp fades in across its own band
    (0..1.5, 1.5..3, 3..6, 6..12, 12..24 dB) and stays lit above it.

    The editor gives it the dynamic EQ's gain from its meter snapshot; its own
    83 ms timer sets the lamps. Disabled (itself or a parent), it goes dark. */
class GRmeterComponent : public juce::Component,
                         public juce::Timer
{
public:
    static constexpr int numLamps = 5;
    using Opacities = std::array<float, numLamps>;

    GRmeterComponent();

    /** The dynamic EQ's linear gain (1 = no reduction; 0 = it has not run
        yet), shown at the next tick. */
    void setGain (double gain) noexcept { gainSource = gain; }

    /** Lamp pictures of a skin: the small round glass pictures for skins
        0..3, flat lamps in the look-and-feel's button colours above. */
    void setSkin (int skin);

    /** Lit-lamp opacities for a gain, top lamp first. A gain of 0 (the
        dynamic EQ has not run) or above 1 lights nothing; NaN gives nothing
        (the lamps keep their state). */
    static std::optional<Opacities> lampOpacities (double gain) noexcept;

    const juce::ImageComponent& litLamp (int index) const noexcept { return *lampsOn[(size_t) index]; }
    const juce::Label& caption (int index) const noexcept { return *captions[(size_t) index]; }

    void resized() override;

    /** One 83 ms step. */
    void timerCallback() override;

    static constexpr int intervalMs = 83;

private:
    void setLampImages (const juce::Image& lit, const juce::Image& unlit);

    double gainSource = 1.0;
    std::array<std::unique_ptr<Label_Brimvolde>, numLamps> captions;
    std::array<std::unique_ptr<juce::ImageComponent>, numLamps> lampsOff;
    std::array<std::unique_ptr<juce::ImageComponent>, numLamps> lampsOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRmeterComponent)
};
