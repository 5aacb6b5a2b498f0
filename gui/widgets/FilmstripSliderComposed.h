#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's rotary knob: a slider that paints itself from a filmstrip
    (144 pre-rendered positions stacked top to bottom, with an optional still
    overlay and a second strip drawn over it with the same frame) or, when the
    skin gives it no filmstrip, with one of three vector looks.

    Alt-click and the second press of a double click return the knob to its
    reset target without starting a drag; the mouse wheel moves it, in fine
    steps while Shift is held. A disabled knob (or one in a disabled parent)
    does none of this. Buffered to an image: a value change re-renders
    the knob alone. */
class FilmstripSliderComposed : public juce::Slider
{
public:
    static constexpr int framesPerStrip = 144;

    /** Vector looks, for knobStyle. Any other value draws nothing. */
    enum Look : int { ring = 0, arc = 1, chickenhead = 3 };

    explicit FilmstripSliderComposed (const juce::String& name = {});

    /** Replaces the three pictures; each may be null. A valid filmstrip is cut
        into 144 frames of its width by height / 144 (integer division); a null
        one switches the knob to its vector look. Repaints. */
    void setImages (const juce::Image& newFilmstrip, const juce::Image& newOverlay, const juce::Image& newTopStrip);

    /** Sets the vector look (knobStyle, pointerKind 0 line / 1 dot, pointerBar)
        and repaints. */
    void setLook (int newKnobStyle, int newPointerKind, bool newPointerBar);

    /** Applies the global knob settings: mode 0 drags vertically, 1
        horizontally, 2 both ways; any other mode leaves the drag style as it
        is. Only mode 0 sets the drag distance, from the sensitivity. */
    void applyKnobSettings (int knobMode, float knobSensitivity);

    /** Pixels of vertical drag for the whole range: 500 x the sensitivity
        limited to 0.3 .. 1.8, truncated (150 to 900). A sensitivity that is
        not a number counts as 1. */
    static int dragDistanceFor (float knobSensitivity) noexcept;

    /** The value's position in the range, 0..1, with the range's skew. */
    double valueProportion();

    /** The filmstrip frame shown for the current value (0 .. 143); 0 when
        the knob has no filmstrip. */
    int currentFrame();

    int getFrameCount() const noexcept { return frameCount; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** Reset target of the plain knob; the bound knob resets to its own. */
    double defaultValue = 0.0;

    /** Vector looks: 0 a line pointer, 1 a dot pointer. */
    int pointerKind = 0;

    /** Vector look, see Look. */
    int knobStyle = ring;

    /** Ring look: also a rounded bar along the pointer. */
    bool pointerBar = false;

protected:
    /** The value a reset click returns to. */
    virtual double resetTarget() const { return defaultValue; }

private:
    void paintFilmstrip (juce::Graphics& g, int frame);

    juce::Image filmstrip, topStrip, overlay;
    int frameCount = 0;
    int frameWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripSliderComposed)
};
