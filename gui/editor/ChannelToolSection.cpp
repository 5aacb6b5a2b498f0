/*
 * Builds the parts every channel-tool section shares and keeps its dependent controls in step with
 * the on switch. A subclass constructs this base, makes its two knobs with makeKnob, and calls
 * finishConstruction last; that call gates the dependents' edits, sets their enabled state and
 * starts the 100 ms timer. Its layout then calls layoutCommon. A click on the title or power
 * button and the timer both end in setDependentsEnabled, which also repaints, because paint's dot
 * alpha reads the switch. The plate's dots and the knob places come from per-layout tables indexed
 * by the panel view's layout.
 */
#include "gui/editor/ChannelToolSection.h"

#include "processor/Processor.h"

namespace
{
    /** The six dots of a section plate, in base pixels, per layout (dual, mono, single). */
    struct DotPattern
    {
        float diameter, cx, ty, dy, dx, ox;
    };

    // The dots form a triangle at (cx, ty), (cx − dx, ty + dy) and (cx + dx, ty + dy), repeated ox
    // to the right; the dual row gives (102, 82), (50, 172), (154, 172), then 310, 258 and 362
    // across.
    constexpr DotPattern dotPatterns[3] = {
        { 8.0f, 102.0f, 82.0f, 90.0f, 52.0f, 208.0f },
        { 5.0f, 88.0f, 70.0f, 66.0f, 44.0f, 146.0f },
        { 5.0f, 54.0f, 86.0f, 58.0f, 34.0f, 104.0f },
    };

    struct KnobPlace
    {
        int x, y, shrink;   // base pixels; the knob is (175, 198) less shrink on both sides
    };

    // Indexed by the layout like dotPatterns; in the mono layout at scale 1 a knob is 175 − 32 =
    // 143 by 198 − 32 = 166.
    constexpr KnobPlace leftKnobPlaces[3] = { { 18, 46, 0 }, { 18, 32, 32 }, { 0, 56, 59 } };
    constexpr KnobPlace rightKnobPlaces[3] = { { 226, 46, 0 }, { 165, 32, 32 }, { 104, 56, 59 } };

    /** Every bound widget under c takes its edits only while allowed() holds. */
    void gateEdits (juce::Component& c, const std::function<bool()>& allowed)
    {
        // Recurses through all children, so a dependent that is a container gates each bound
        // widget inside it.
        if (auto* binding = dynamic_cast<PolledBinding*> (&c))
            binding->setEditGate (allowed);
        for (auto* child : c.getChildren())
            gateEdits (*child, allowed);
    }

    constexpr int textureSkin = 4;    // the skin with the textured plate and bevels
    constexpr int noDotsSkin = 6;
}

ChannelToolSection::ChannelToolSection (Processor& p, const float* scale, juce::AudioParameterBool& on,
                                        const juce::String& title, const juce::String& tooltip)
    : processor (p), guiScale (scale), onSwitch (on), titleButton (on), powerButton (on)
{
    // The painting is cached in an image, so a change to the plate or the dots shows only after
    // repaint, which setSkin and setDependentsEnabled call.
    setBufferedToImage (true);

    titleButton.setButtonText (title);
    titleButton.setTooltip (tooltip);
    powerButton.setTextLines ({}, {});
    powerButton.shape = GlassButton::smallRoundShape;
    powerButton.iconKind = GlassButton::powerIcon;
    powerButton.setTooltip (tooltip);

    addAndMakeVisible (titleButton);
    addAndMakeVisible (powerButton);
    titleButton.addListener (this);
    powerButton.addListener (this);
}

ChannelToolSection::~ChannelToolSection()
{
    titleButton.removeListener (this);
    powerButton.removeListener (this);
}

std::unique_ptr<SuperKnobComposed_Param> ChannelToolSection::makeKnob (int floatSlot, const juce::String& tooltip)
{
    // floatSlot indexes both floatParams and knobResetValues, so the two must line up slot for
    // slot.
    auto knob = std::make_unique<SuperKnobComposed_Param> (*processor.floatParams[(size_t) floatSlot],
                                                           processor.knobResetValues[(size_t) floatSlot]);
    knob->setCaption ({});
    knob->getKnob().setTooltip (tooltip);
    // The empty caption strip lies over the slope and type selectors: let clicks through.
    knob->setInterceptsMouseClicks (false, true);
    addAndMakeVisible (*knob);
    return knob;
}

void ChannelToolSection::finishConstruction (juce::Array<juce::Component*> dependentControls)
{
    dependents = std::move (dependentControls);

    // The poll greys the controls out up to 100 ms after the host switched
    // the section off; their edits stop at once.
    for (auto* dependent : dependents)
        gateEdits (*dependent, [this] { return isSectionOn(); });
    // The first state comes from the switch itself, since no button has been clicked yet.
    setDependentsEnabled (isSectionOn());
    startTimer (100);
}

bool ChannelToolSection::isSectionOn() const noexcept
{
    // The cast reaches getValue through the parameter's public base interface; the threshold is
    // 0.5.
    return static_cast<const juce::AudioProcessorParameter&> (onSwitch).getValue() >= 0.5f;
}

void ChannelToolSection::setDependentsEnabled (bool on)
{
    for (auto* c : dependents)
        c->setEnabled (on);
    repaint();   // the dots follow the switch
}

void ChannelToolSection::buttonClicked (juce::Button* button)
{
    // A click applies the clicked button's new toggle state at once, without waiting for the poll.
    if (button == &titleButton || button == &powerButton)
        setDependentsEnabled (button->getToggleState());
}

void ChannelToolSection::timerCallback()
{
    // Before finishConstruction the list is empty and there is nothing to compare.
    if (dependents.isEmpty())
        return;

    const bool on = isSectionOn();
    // Only the first dependent is checked; acting only on a mismatch keeps the buffered plate from
    // repainting on every tick.
    if (dependents.getFirst()->isEnabled() != on)
        setDependentsEnabled (on);
}

void ChannelToolSection::setSkin (int newSkin)
{
    skin = newSkin;
    // Either knob may still be null here; a null knob is skipped.
    for (auto* knob : { leftKnob.get(), rightKnob.get() })
        if (knob != nullptr)
            knob->applySkin (newSkin);

    powerButton.applySkin (newSkin);
    repaint();
}

void ChannelToolSection::applyKnobSettings (int knobMode, float knobSensitivity)
{
    for (auto* knob : { leftKnob.get(), rightKnob.get() })
        if (knob != nullptr)
            knob->applyKnobSettings (knobMode, knobSensitivity);
}

PanelView ChannelToolSection::layoutCommon (const PowerPlace& power)
{
    const auto view = PanelView::read (processor);
    const int k = (int) view.layout;
    const int w = getWidth();
    const bool dual = view.layout == PanelView::dual;

    // The title is 150 base pixels wide and centred; it is 50 high in the dual layout and 40
    // otherwise.
    titleButton.setBounds ((w - R (150)) / 2, 0, R (150), R (dual ? 50 : 40));

    const int g = R (dual ? 50 : 40);
    // g is the side of the square power button; for example, width 400 at scale 1 in the dual
    // layout with dx = −10 gives x = 400 − 50 − 10 = 340.
    int x = w - g + R (power.dx[k]);
    if (dual && view.monoView)
        x -= R (power.dualMonoViewShift);
    powerButton.setBounds (x, R (power.dy[k]), g, g);

    const auto placeKnob = [this] (SuperKnobComposed_Param* knob, const KnobPlace& place)
    {
        if (knob != nullptr)
            knob->setBounds (R (place.x), R (place.y), R (175) - R (place.shrink), R (198) - R (place.shrink));
    };
    placeKnob (leftKnob.get(), leftKnobPlaces[k]);
    placeKnob (rightKnob.get(), rightKnobPlaces[k]);
    return view;
}

void ChannelToolSection::paint (juce::Graphics& g)
{
    const float s = scale();
    const auto bounds = getLocalBounds().toFloat();
    float radius = 7.5f * s;
    // For example, s = 1.25 gives 9.375, truncated to 9.
    if (wholePixelCorners)
        radius = (float) (int) radius;

    if (skin == textureSkin)
        g.setColour (juce::Colours::black.withAlpha (0.3f));
    else
        g.setColour (findColour (juce::ProgressBar::foregroundColourId));
    g.fillRoundedRectangle (bounds, radius);

    // Two strokes of the inner outline. Black fading to 0.2 alpha over the top 20 scaled pixels
    // darkens the upper rim, and the end colour holds below that. White fading upward from the
    // bottom lights the lower rim.
    if (skin == textureSkin)
    {
        const auto inner = bounds.reduced (s);
        const float h = bounds.getHeight();
        g.setGradientFill (juce::ColourGradient (juce::Colours::black, 0.0f, 0.0f,
                                                 juce::Colours::black.withAlpha (0.2f), 0.0f, 20.0f * s, false));
        g.drawRoundedRectangle (inner, radius, 2.0f * s);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.25f), 0.0f, h,
                                                 juce::Colours::white.withAlpha (0.0f), 0.0f, h - 20.0f * s, false));
        g.drawRoundedRectangle (inner, radius, 2.0f * s);
    }

    if (skin == noDotsSkin)
        return;

    const auto& dots = dotPatterns[(int) PanelView::read (processor).layout];
    // The dots dim to half alpha while the section is off.
    g.setColour (findColour (juce::Label::textColourId).withAlpha (isSectionOn() ? 1.0f : 0.5f));
    const float d = dots.diameter * s;
    const juce::Point<float> corners[] = {
        { dots.cx, dots.ty },
        { dots.cx - dots.dx, dots.ty + dots.dy },
        { dots.cx + dots.dx, dots.ty + dots.dy },
        { dots.cx + dots.ox, dots.ty },
        { dots.cx + dots.ox - dots.dx, dots.ty + dots.dy },
        { dots.cx + dots.ox + dots.dx, dots.ty + dots.dy },
    };
    // Each point is a dot's top-left corner in base pixels, scaled along with the diameter.
    for (auto c : corners)
        g.fillEllipse (c.x * s, c.y * s, d, d);
}
