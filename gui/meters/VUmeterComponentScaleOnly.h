#pragma once

#include "MeterScales.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The scale area of a meter face: the red layer under the ink layer, each
    with its own drop shadow, so that the neon skin can give both a glow of
    their own colour. Held in a cached image: the layers are drawn again only
    when the type, an RMS setting, the size or the colours change.
*/
class VUmeterComponentScaleOnly : public juce::Component
{
public:
    explicit VUmeterComponentScaleOnly (int meterType = 0);
    ~VUmeterComponentScaleOnly() override;

    /** 0 VU .. 5 RMS; repaints both layers on change. */
    void setMeterType (int type);
    int getMeterType() const noexcept { return inkLayer->getMeterType(); }

    /** Rounded RMS settings: red threshold and comfort zone in dB, offset choice 0..4. */
    void setRedThreshold (int dB);
    void setComfortZone (int dB);
    void setRmsOffset (int offset);

    /** The face's width / 594; sets the layers' text scale and the shadows'
        radius and offset (the glow keeps its colours and opacity). */
    void setFaceScale (float scale);
    float getFaceScale() const noexcept { return faceScale; }

    /** A glow of the ink and zone colours at the given opacity when on,
        invisible shadows when off; radius 5 and offset -2 times the face
        scale. The caller repaints. */
    void setContrastMode (bool on, float opacity);

    void resized() override;

    MeterScales& getRedLayer() noexcept { return *redLayer; }
    MeterScales& getInkLayer() noexcept { return *inkLayer; }
    const juce::DropShadow& getInkShadow() const noexcept { return inkShadowProperties; }
    const juce::DropShadow& getRedShadow() const noexcept { return redShadowProperties; }

private:
    std::unique_ptr<MeterScales> redLayer, inkLayer;
    juce::DropShadowEffect redShadow, inkShadow;
    juce::DropShadow redShadowProperties, inkShadowProperties;
    float faceScale = 1.0f;
    bool contrastOn = false;       // as last set, for the glow to follow the face scale
    float contrastOpacity = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUmeterComponentScaleOnly)
};
