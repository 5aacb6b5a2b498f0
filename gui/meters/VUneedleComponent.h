#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  One meter needle: a filled shape, optionally over a needle picture, turned
    about a pivot just below the component's lower edge by an angle taken from
    a position 0..1. It knows nothing of levels or meter types; its owner
    copies the processor's needle position in on each refresh tick.

    Needle coordinates: the pivot end at y = 0, the tip at y = height, roughly
    centred on x = 0. The shape is built once per style or size change
    (rebuildNeedlePath); paint only applies one transform.

    A move repaints only the rectangle the needle covers at the old and the new
    position, and only when the drawn position changes, so the face below is
    never redrawn for it.
*/
class VUneedleComponent : public juce::Component
{
public:
    VUneedleComponent();
    ~VUneedleComponent() override;

    /** The needle position, 0..1. NaN and negative values become 0, values
        above 1 become 1. Repaints the needle's area when the drawn position
        changes. */
    void setValue (float newValue);

    /** The position as last set, always within 0..1. */
    float getValue() const noexcept { return value; }

    /** Fill colour of the shape, ARGB. The caller repaints. */
    void setNeedleColour (juce::uint32 argb) noexcept { colour = argb; }
    juce::uint32 getNeedleColour() const noexcept { return colour; }

    /** Restyles the needle; the caller repaints.
        @param shape          0..7 (see rebuildNeedlePath); any other leaves the shape empty
        @param twoToneMode    0, 1 or 2, kept with the style; no skin draws it
        @param imageIndex     0 no picture, 1..3 the embedded needle pictures; any other keeps the current one
        @param twoToneFlag    kept with the style
        @param widthPercent   width of shapes 0 and 2: widthPercent x 1 % of the component width
        @param twoToneFactor  kept with the style */
    void setStyle (juce::int64 shape, juce::int64 twoToneMode, juce::int64 imageIndex, bool twoToneFlag,
                   float widthPercent, float twoToneFactor);

    /** Rebuilds the shape for the current size; needed after every size change. */
    void rebuildNeedlePath();

    /** setBounds, then rebuildNeedlePath. */
    void setBoundsAndRebuild (int x, int y, int width, int height);

    void paint (juce::Graphics&) override;

    //==============================================================================
    /** The position the needle is drawn at: the value kept inside the arc's
        printed ends, 0.056..0.958. */
    static float drawnValue (float value) noexcept;

    /** Angle in radians clockwise from straight up for a position 0..1. */
    static float angleFor (float value) noexcept;

    /** The pivot for a position, in component pixels, for a needle box of the
        given width: it slides sideways with the value and lies half the width
        below the top. */
    static juce::Point<float> pivotFor (float value, float width) noexcept;

    /** Needle coordinates to component pixels at a position. */
    juce::AffineTransform transformFor (float value) const noexcept;

    /** The pixels the needle (shape and picture) covers at a position,
        including the anti-aliased fringe, limited to the component. */
    juce::Rectangle<int> areaFor (float value) const;

    const juce::Path& getNeedlePath() const noexcept { return needlePath; }
    const juce::Image& getNeedleImage() const noexcept { return needleImage; }
    juce::int64 getShape() const noexcept { return shape; }
    float getWidthFactor() const noexcept { return widthFactor; }

private:
    float value = 0.0f;
    juce::uint32 colour = 0xff000000;
    juce::Image needleImage;
    juce::Path needlePath;
    juce::int64 shape = 0;
    juce::int64 twoToneMode = 0;
    bool twoToneFlag = false;
    float widthFactor = 0.02f;
    float twoToneFactor = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUneedleComponent)
};
