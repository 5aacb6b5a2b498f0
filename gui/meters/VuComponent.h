#pragma once

#include "LookAndFeelVU.h"
#include "VUBackground.h"
#include "VUmeterComponentScaleOnly.h"
#include "gui/widgets/GlassButton.h"
#include "gui/widgets/Labels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

class cParam;

/** Where a face finds the display state it follows. The editor fills it from
    its processor; a source left null is not polled, and the matching setter
    of VuComponent drives the face instead. All are read on the message thread
    only, once per poll. */
struct VuFaceSources
{
    std::function<int()> skin;                     // 0..7; read when the contrast changes (skin
                                                   // changes come through applySkinColours)
    std::function<int()> meterType;                // 0 VU .. 5 RMS
    const cParam* contrast = nullptr;              // VUcontrast
    const cParam* showMetersOnly = nullptr;
    const cParam* hideAll = nullptr;
    const cParam* rmsRedThreshold = nullptr;       // dB
    const cParam* rmsComfortZone = nullptr;        // dB
    const cParam* rmsOffset = nullptr;             // choice 0..4
};

/*  The still part of one analogue meter: background, the printed scale of the
    selected meter type in its two colour layers, the maker's name and, on the
    first face, two small glass buttons (settings and contrast; their actions
    belong to the editor's top controls, the face only shows them). The
    needles and bar meters are siblings laid over it by the editor; the face
    never reads a meter result.

    Every child coordinate is a base value for a face 594 pixels wide times
    the face scale (width / 594). The face and its parts are cached images:
    they are drawn again only when type, skin, contrast, an RMS setting or the
    size changes. A 100 ms poll of the bound sources applies such changes.
*/
class VuComponent : public juce::Component, public juce::Timer
{
public:
    /** @param channel 0 for the first face, 1 for the second */
    explicit VuComponent (int channel);
    ~VuComponent() override;

    /** Follows these sources from now on; applies them at once. */
    void bindTo (const VuFaceSources& sources);

    /** Colours of the skin (0..7; another skin gets skin 0's) and the current
        contrast: the face's look-and-feel, label colour, the neon glow. */
    void applySkinColours (int skin);

    /** VUcontrast: re-colours the face with the last skin when it changes. */
    void setContrast (bool on);
    bool getContrast() const noexcept { return contrast; }

    /** 0 VU .. 5 RMS; any other prints no scale. */
    void setMeterType (int type);

    /** Rounded RMS settings: red threshold and comfort zone in dB, offset choice 0..4. */
    void setRmsSettings (int redThreshold, int comfortZone, int rmsOffset);

    /** ShowMetersOnly and HideAll: the name label shows only while both are on;
        in the meters-only view the glass buttons hide while HideAll is on. */
    void setMetersOnlyState (bool metersOnly, bool hideAll);

    /** Width / 594. */
    float getFaceScale() const noexcept { return faceScale; }
    int getChannel() const noexcept { return channel; }

    LookAndFeelVU& getFaceLookAndFeel() noexcept { return faceLookAndFeel; }
    VUBackground& getBackground() noexcept { return *background; }
    VUmeterComponentScaleOnly& getScaleHolder() noexcept { return *scaleHolder; }
    Label_Brimvolde& getNameLabel() noexcept { return *nameLabel; }
    /** The glass buttons; null on the second face. */
    GlassButton* getSettingsButton() noexcept { return settingsButton.get(); }
    GlassButton* getContrastButton() noexcept { return contrastButton.get(); }

    void resized() override;

    /** The 100 ms poll of the bound sources. */
    void timerCallback() override;

private:
    std::unique_ptr<GlassButton> makeGlassButton (int iconKind, const juce::String& tooltip);

    LookAndFeelVU faceLookAndFeel;
    juce::LookAndFeel_V3 labelLookAndFeel; // the name label ignores the skin's label drawing

    const int channel;
    VuFaceSources sources;
    int cachedRedThreshold = 0;
    int cachedComfortZone = 12;
    int cachedRmsOffset = 0;
    float faceScale = 1.0f;
    bool contrast = false;
    int skin = 0;
    bool metersOnly = false;
    bool hideAll = false;

    std::unique_ptr<VUBackground> background;
    std::unique_ptr<Label_Brimvolde> nameLabel;
    std::unique_ptr<GlassButton> settingsButton, contrastButton;
    std::unique_ptr<VUmeterComponentScaleOnly> scaleHolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuComponent)
};
