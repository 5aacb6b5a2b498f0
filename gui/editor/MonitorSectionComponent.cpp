/*
 * Nine radio-grouped glass buttons set the Monitor choice parameter. Two linked controls, a lamp
 * and a text button, set a shared in-place flag, and that flag picks which button of each
 * in-place/centred pair is visible. Clicks write the parameter and the flag at once. A 100 ms
 * timer reads both back, so changes made by the host or elsewhere reach the buttons. The mode
 * tables below are indexed by the parameter's choice index, so their order must match the
 * parameter's choices.
 */
#include "gui/editor/MonitorSectionComponent.h"

namespace
{
    // Button label for each choice index; L, R and S appear twice because the in-place and centred
    // forms of a mode share a label.
    const char* const modeTexts[MonitorSectionComponent::numModes] = { "LR", "RL", "L", "R", "L", "R", "M", "S", "S" };

    /** Each single-channel mode in its in-place and its centred form. */
    struct ModePair
    {
        int inPlace, centred;
    };
    // Pairs of choice indices; both members of a pair share one grid cell, and setInPlaceView
    // shows only one of them.
    constexpr ModePair pairs[] = { { 2, 4 }, { 3, 5 }, { 7, 8 } };

    /** Grid cell of each mode: column, row. */
    constexpr int modeColumn[MonitorSectionComponent::numModes] = { 0, 0, 1, 1, 1, 1, 2, 2, 2 };
    // Centred modes repeat the cell of their in-place partner; for example, modes 2 and 4 both sit
    // at column 1, row 0, and modes 7 and 8 both sit at column 2, row 1.
    constexpr int modeRow[MonitorSectionComponent::numModes] = { 0, 1, 0, 1, 0, 1, 0, 1, 1 };
}

MonitorSectionComponent::MonitorSectionComponent (juce::AudioParameterChoice& m, std::atomic<bool>& inPlace)
    : monitor (m), inPlaceState (inPlace)
{
    for (int mode = 0; mode < numModes; ++mode)
    {
        auto button = std::make_unique<GlassButton>();
        button->setTextLines (modeTexts[mode], {});
        // The shared radio group means that switching one button on turns the previously active
        // one off.
        button->setRadioGroupId (radioGroup, juce::dontSendNotification);
        button->setClickingTogglesState (true);
        button->textScale = 0.35f;
        button->addListener (this);
        addAndMakeVisible (*button);
        modeButtons[(size_t) mode] = std::move (button);
    }

    caption.setEditable (false, false, false);
    caption.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    caption.setJustificationType (juce::Justification (12));
    caption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (caption);

    // Both in-place controls start from the shared flag without notification, so construction
    // writes neither the flag nor the parameter.
    const bool on = inPlaceState.load (std::memory_order_relaxed);
    inPlaceLamp.setTextLines ({}, {});
    inPlaceLamp.shape = GlassButton::smallRoundShape;
    inPlaceLamp.setClickingTogglesState (true);
    inPlaceLamp.setToggleState (on, juce::dontSendNotification);
    inPlaceLamp.addListener (this);
    addAndMakeVisible (inPlaceLamp);

    inPlaceButton.setToggleState (on, juce::dontSendNotification);
    inPlaceButton.addListener (this);
    addAndMakeVisible (inPlaceButton);

    const int current = monitor.getIndex();
    // An index outside the nine choices leaves every mode button off.
    if (juce::isPositiveAndBelow (current, numModes))
        modeButtons[(size_t) current]->setToggleState (true, juce::dontSendNotification);
    setInPlaceView (on);

    setSize (250, 180);
    startTimer (100);
}

MonitorSectionComponent::~MonitorSectionComponent()
{
    for (auto& button : modeButtons)
        button->removeListener (this);
    inPlaceLamp.removeListener (this);
    inPlaceButton.removeListener (this);
}

void MonitorSectionComponent::setInPlaceView (bool inPlace)
{
    for (const auto& pair : pairs)
    {
        modeButtons[(size_t) pair.inPlace]->setVisible (inPlace);
        modeButtons[(size_t) pair.centred]->setVisible (! inPlace);
    }
}

void MonitorSectionComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // Every size scales with the height against a 200-pixel design; at the default 250 by 180, c
    // is 0.9.
    const float c = (float) h / 200.0f;
    scale = c;

    // At c = 0.9 the caption band is 34 pixels high.
    caption.setBounds (0, 0, w, (int) (c * 38.0f));

    const int d = (int) (34.0f * c), e = (int) (45.0f * c);
    inPlaceButton.setBounds (d, h - (int) (-7.0f * c) - e, w - d, e);

    const int g = (int) (35.0f * c);
    inPlaceLamp.setBounds ((int) (34.0f * c), h - g, g, g);

    const int o = (int) (3.0f * c);
    const int m = w / 3;
    const int size = m - 2 * o;
    // At 250 by 180: m = 83, o = 2, size = 79, and the rows sit at y 28 and 109. Buttons are
    // square, and the row pitch is one column width minus o.
    const int rowY[2] = { (int) (32.0f * c), (int) (32.0f * c) + m - o };
    for (int mode = 0; mode < numModes; ++mode)
        modeButtons[(size_t) mode]->setBounds (modeColumn[mode] * m + o, rowY[modeRow[mode]], size, size);
}

void MonitorSectionComponent::buttonClicked (juce::Button* button)
{
    if (button == &inPlaceLamp || button == &inPlaceButton)
    {
        // Either in-place control may be clicked; its new toggle state is the in-place choice.
        const bool inPlace = button->getToggleState();
        setInPlaceView (inPlace);
        inPlaceState.store (inPlace, std::memory_order_relaxed);

        // A single-channel mode moves to its partner in the new view; for example, L centred (4)
        // becomes L (2) when in place is switched on. All other modes stay as they are.
        int mode = monitor.getIndex();
        for (const auto& pair : pairs)
        {
            if (inPlace && mode == pair.centred)
                mode = pair.inPlace;
            else if (! inPlace && mode == pair.inPlace)
                mode = pair.centred;
        }
        // The parameter is assigned only when the mode changed, so a switch that leaves the mode
        // alone sends nothing to the host.
        if (mode != monitor.getIndex())
            monitor = mode;

        // The other in-place control shows the new state at once.
        inPlaceLamp.setToggleState (inPlace, juce::dontSendNotification);
        inPlaceButton.setToggleState (inPlace, juce::dontSendNotification);
        return;
    }

    for (int mode = 0; mode < numModes; ++mode)
    {
        if (button != modeButtons[(size_t) mode].get())
            continue;

        // JUCE's radio group reports the button it switches off as clicked too.
        if (! button->getToggleState())
            return;

        // A second click on the active mode returns to L-R.
        const int next = (mode != 0 && lastClickedMode == mode) ? 0 : mode;
        lastClickedMode = mode;
        monitor = next;
        // The radio group left the clicked button on, so L-R is switched on by hand, which turns
        // the clicked button off.
        if (next != mode)
            modeButtons[0]->setToggleState (true, juce::dontSendNotification);
        return;
    }
}

void MonitorSectionComponent::timerCallback()
{
    const int mode = monitor.getIndex();
    // Acts only when the parameter's button is not already on, for example after the host changed
    // Monitor. The visible half of each pair then follows the side of that mode.
    if (juce::isPositiveAndBelow (mode, numModes) && ! modeButtons[(size_t) mode]->getToggleState())
    {
        modeButtons[(size_t) mode]->setToggleState (true, juce::dontSendNotification);
        for (const auto& pair : pairs)
        {
            if (mode == pair.inPlace)
                setInPlaceView (true);
            else if (mode == pair.centred)
                setInPlaceView (false);
        }
    }

    // The shared flag may be changed outside this component; both controls are brought back in
    // line with it.
    const bool inPlace = inPlaceState.load (std::memory_order_relaxed);
    if (inPlaceButton.getToggleState() != inPlace)
        inPlaceButton.setToggleState (inPlace, juce::dontSendNotification);
    if (inPlaceLamp.getToggleState() != inPlace)
        inPlaceLamp.setToggleState (inPlace, juce::dontSendNotification);
}

void MonitorSectionComponent::setSkin (int skin)
{
    for (auto& button : modeButtons)
        button->applySkin (skin);

    inPlaceLamp.applySkin (skin);
    if (skin == 5)
        inPlaceLamp.look = GlassButton::gradientLook;
    repaint();
}
