/*
 * Implements the knob on top of juce::Slider. setImages and setLook choose what paint draws, and
 * the mouse overrides add reset clicks and fine wheel steps. Paint turns the value into a 0..1
 * proportion, which either picks a filmstrip frame or is handed to one of the KnobPainting looks.
 * applyKnobSettings maps the global mode and sensitivity onto the slider's drag style.
 */
#include "gui/widgets/FilmstripSliderComposed.h"

#include "gui/widgets/KnobPainting.h"

#include <cmath>

FilmstripSliderComposed::FilmstripSliderComposed (const juce::String& name)
    : juce::Slider (name)
{
    setBufferedToImage (true);
    setWantsKeyboardFocus (false);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setSliderSnapsToMousePosition (false);
}

void FilmstripSliderComposed::setImages (const juce::Image& newFilmstrip, const juce::Image& newOverlay,
                                         const juce::Image& newTopStrip)
{
    filmstrip = newFilmstrip;
    overlay = newOverlay;
    topStrip = newTopStrip;

    if (filmstrip.isValid())
    {
        // For example, a 125 x 18000 strip gives 125 x 125 frames. When the height is not a
        // multiple of 144, the leftover bottom rows are never shown.
        frameCount = framesPerStrip;
        frameWidth = filmstrip.getWidth();
        frameHeight = filmstrip.getHeight() / framesPerStrip;
    }
    else
    {
        // With zero frames, paint falls back to the vector look.
        frameCount = 0;
        frameWidth = frameHeight = 0;
    }
    repaint();
}

void FilmstripSliderComposed::setLook (int newKnobStyle, int newPointerKind, bool newPointerBar)
{
    knobStyle = newKnobStyle;
    pointerKind = newPointerKind;
    pointerBar = newPointerBar;
    repaint();
}

int FilmstripSliderComposed::dragDistanceFor (float knobSensitivity) noexcept
{
    // settings.xml is hand-editable: a missing or garbled number must still
    // give a positive distance (the slider divides by it).
    const float s = std::isnan (knobSensitivity) ? 1.0f : juce::jlimit (0.3f, 1.8f, knobSensitivity);
    // A sensitivity of 1.0 gives 500 pixels. 0.1 is raised to 0.3 and gives 150, and 2.0 is
    // lowered to 1.8 and gives 900.
    return (int) (s * 500.0f);
}

void FilmstripSliderComposed::applyKnobSettings (int knobMode, float knobSensitivity)
{
    static constexpr juce::Slider::SliderStyle styles[] = { juce::Slider::RotaryVerticalDrag,
                                                            juce::Slider::RotaryHorizontalDrag,
                                                            juce::Slider::RotaryHorizontalVerticalDrag };
    // An unknown mode returns before anything changes, including the drag distance.
    if (knobMode < 0 || knobMode >= (int) std::size (styles))
        return;

    setSliderStyle (styles[knobMode]);
    // Horizontal and two-way modes keep whatever drag distance the slider already had.
    if (knobMode == 0)
        setMouseDragSensitivity (dragDistanceFor (knobSensitivity));
}

double FilmstripSliderComposed::valueProportion()
{
    const double p = valueToProportionOfLength (getValue());
    // A value below the range counts as 0, and one above it as 1.
    return p >= 0.0 ? juce::jmin (p, 1.0) : 0.0;   // also NaN -> 0
}

int FilmstripSliderComposed::currentFrame()
{
    if (frameCount <= 1)
        return 0;
    // For example, a proportion of 0.25 over 144 frames gives round(35.75) = 36.
    return juce::roundToInt (valueProportion() * (frameCount - 1));
}

void FilmstripSliderComposed::mouseDown (const juce::MouseEvent& e)
{
    // JUCE delivers the press to a disabled knob too; the slider's own handling
    // below ignores it then, the reset must as well.
    if (isEnabled() && (e.mods.isAltDown() || e.getNumberOfClicks() >= 2))
    {
        // Returning without the base handler keeps this press from starting a drag. The
        // asynchronous notice reaches valueChanged outside any drag.
        setValue (resetTarget(), juce::sendNotificationAsync);
        return;
    }
    juce::Slider::mouseDown (e);
}

void FilmstripSliderComposed::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! e.mods.isShiftDown())
    {
        juce::Slider::mouseWheelMove (e, wheel);
        return;
    }

    // The smaller proportional step lets the slider's one-interval minimum
    // decide, so a Shift notch moves by one interval.
    auto fine = wheel;
    // For example, a notch worth 0.1 of the range becomes 0.001, usually less than one interval.
    fine.deltaX *= 0.01f;
    fine.deltaY *= 0.01f;
    juce::Slider::mouseWheelMove (e, fine);
}

void FilmstripSliderComposed::paint (juce::Graphics& g)
{
    // A strip shorter than 144 rows has frame height 0 and falls back to the vector look, as a
    // missing strip does.
    if (filmstrip.isValid() && frameCount > 1 && frameHeight > 0)
    {
        paintFilmstrip (g, currentFrame());
        return;
    }

    // Style 2 has no case and paints nothing.
    switch (knobStyle)
    {
        case ring:        KnobPainting::paintRing (g, *this, valueProportion(), pointerKind, pointerBar); break;
        case arc:         KnobPainting::paintArc (g, *this, valueProportion()); break;
        case chickenhead: KnobPainting::paintChickenhead (g, *this, valueProportion()); break;
        default:          break;
    }
}

void FilmstripSliderComposed::paintFilmstrip (juce::Graphics& g, int frame)
{
    // Every layer of a disabled knob, including the overlay and top strip, is drawn at a third of
    // full opacity.
    if (! isEnabled())
        g.setOpacity (0.333f);

    // High quality: a 125-pixel frame is shrunk to 38..86 pixels, where the
    // default filter leaves jagged edges.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const int w = getWidth(), h = getHeight();
    // Source row frame * frameHeight selects the frame. The overlay always takes the top
    // frame-sized area, and the top strip is cut with the filmstrip's frame size.
    g.drawImage (filmstrip, 0, 0, w, h, 0, frame * frameHeight, frameWidth, frameHeight);
    if (overlay.isValid())
        g.drawImage (overlay, 0, 0, w, h, 0, 0, frameWidth, frameHeight);
    if (topStrip.isValid())
        g.drawImage (topStrip, 0, 0, w, h, 0, frame * frameHeight, frameWidth, frameHeight);
}
