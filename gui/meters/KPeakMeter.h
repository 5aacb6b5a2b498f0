#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The bar meter drawn over the meter face: a thin ring along the face's arc,
    either filled from the start of the arc up to the level (a bar) or as a
    short marker at the level. The ring is coloured by the RMS comfort zone and
    the red threshold.

    Angles are in radians, clockwise from twelve o'clock; the arc runs from
    -0.985 to 0.985. Levels are linear (1.0 = full scale).

    It takes plain values: the editor feeds the level on its refresh tick and
    sets the zones, the K gain, the drawing scale and the colours when they
    change. It repaints only when what it draws changes, and then only the
    part of the ring between the old and the new level. */
class KPeakMeter : public juce::Component
{
public:
    /** @param marker  false: a filled bar; true: a short peak marker */
    explicit KPeakMeter (bool marker);

    /** Sets the level before the K gain; NaN counts as 0, and a level past
        the end of the arc (±inf, huge) is kept at +20 dB over full scale,
        which draws as the end of the arc. */
    void setLevel (float level);

    /** The level after the K gain, as last set. */
    float getLevel() const noexcept { return level; }

    /** Drawing scale: the editor passes GUI scale x 0.985 x 0.661. */
    void setScale (float drawingScale);

    /** The red threshold and the comfort zone below it, in dB
        (RmsRedThreshold and RmsComfortZone). */
    void setZones (float redThresholdDb, float comfortZoneDb);

    /** Selects the K reference and level offset of an RMS offset index
        (0 none, 1 +3 dB, 2 K-12, 3 K-14, 4 K-20); any other index keeps the
        current pair. The level is multiplied by 10^((reference - offset) / 20)
        from the next setLevel on. */
    void setRmsOffset (int index);

    /** Ink (the face's first colour) and zone colour (its second). */
    void setColours (juce::Colour ink, juce::Colour zone);

    /** The linear gain applied to every level: 10^((reference - offset) / 20). */
    float getLevelGain() const noexcept;

    /** Arc angle of a level after the K gain, compressed towards the start of
        the arc below a quarter of the way; level 0 lies before the start. */
    static float levelAngle (float level, float kReferenceDb) noexcept;

    /** Arc angle of a zone edge at `thresholdDb` on the RMS scale of the
        given K reference, compressed like the scale and limited to the arc. */
    static float zoneAngle (float thresholdDb, float kReferenceDb) noexcept;

    static constexpr float arcStart = -0.985f;
    static constexpr float arcEnd = 0.985f;

    void paint (juce::Graphics&) override;

private:
    /** Everything the level contributes to the picture, reduced to one number:
        equal keys draw equal pictures. */
    float drawnLevelKey (float levelAngle) const noexcept;

    /** The ellipse of the face's arc at the current scale, in pixels. */
    struct Ellipse
    {
        juce::Point<float> centre;
        float radiusX, radiusY;

        juce::Point<float> at (float angle, float radius) const noexcept;   // radius 1 = on the ellipse
        juce::Path segment (float fromAngle, float toAngle) const;          // a piece of the ring; empty unless from < to
        juce::Path wedgeUpTo (float angle) const;                          // from before the arc up to an angle
    };
    Ellipse ellipse() const noexcept;

    /** The pixels of the ring between two angles (limited to the arc), with
        a margin for the anti-aliased edge. */
    juce::Rectangle<int> ringBounds (float fromAngle, float toAngle) const;

    /** Zone angles, the shown level and the bar's zone segments, after a
        change of scale, zones or K reference. */
    void updateGeometry();

    float level = 0.0f;
    float scale = 0.661f;
    float redThreshold = 0.0f;
    float comfortZone = 12.0f;
    float kReference = 6.0f;
    float levelOffset = 0.0f;
    const bool marker;
    juce::Colour inkColour { 0xff000000 };
    juce::Colour zoneColour { 0xffff0000 };

    float redAngle = 0.0f;        // derived from the zones and the K reference
    float comfortAngle = 0.0f;
    float shownKey = arcStart;    // drawnLevelKey of the picture last asked for
    float shownAngle = arcStart;  // its level angle, limited to the arc
    juce::Path zonePaths[3];      // the whole quiet, comfort and red segments of the ring

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KPeakMeter)
};
