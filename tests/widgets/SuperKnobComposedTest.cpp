/*
 * Tests the composed parameter knob against a real Processor. It checks how drags, wheel steps,
 * resets and typed text reach the host as values and change gestures, and that polling follows the
 * host without sending anything back. It also covers how the value label shows and reads numbers,
 * the layout at base size, which child repaints on a value change, and how the skin chooses
 * filmstrip or vector drawing. HostView counts what one parameter reports, and KnobFixture gives
 * each test a fresh Processor whose float parameters and reset slots the widgets are built from.
 */
#include "gui/widgets/SuperKnobComposed_Param.h"

#include "processor/Processor.h"

#include "KnobTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** What the host would see of one parameter. */
    struct HostView : juce::AudioProcessorParameter::Listener
    {
        // Registers in the constructor and unregisters in the destructor, so a HostView must not
        // outlive the parameter it watches.
        explicit HostView (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~HostView() override { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override { ++values; }
        // Counts begins and ends, and after each one checks that at most one gesture is open, so a
        // nested begin or an end without a begin fails at once.
        void parameterGestureChanged (int, bool starting) override
        {
            (starting ? begins : ends)++;
            EXPECT_EQ (begins - ends, starting ? 1 : 0) << "gestures must not nest or end unopened";
        }

        juce::AudioProcessorParameter& parameter;
        int values = 0, begins = 0, ends = 0;
    };

    struct KnobFixture : ::testing::Test
    {
        Processor processor;

        // Indexes the processor's tables by FloatParam index; resetValue returns a writable
        // reference, so a test can choose the value a reset lands on.
        juce::AudioParameterFloat& param (FloatParam::Index i) { return *processor.floatParams[(size_t) i]; }
        float& resetValue (FloatParam::Index i) { return processor.knobResetValues[(size_t) i]; }
    };
}

TEST_F (KnobFixture, DragAndEachWheelStepAreOneGestureEachResetAndTypingNone)
{
    auto& trim = param (FloatParam::TrimL);
    // The alt click and the double click below must both land on this value.
    resetValue (FloatParam::TrimL) = -6.0f;
    SuperKnobComposed_Param composed (trim, resetValue (FloatParam::TrimL));
    auto& knob = composed.getKnob();
    knob.applyKnobSettings (0, 1.0f);   // 500 pixels for the range
    HostView host (trim);

    // Press at y 60, then move up 10, 10 and 5 pixels: three values inside one begin and end pair;
    // 25 / 500 × 48 dB gives 2.4.
    knobtest::drag (knob, { 60, 60 }, { { 60, 50 }, { 60, 40 }, { 60, 35 } });
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_EQ (host.values, 3);
    EXPECT_FLOAT_EQ (trim.get(), 2.4f);   // 25 pixels of 500 over 48 dB

    // Three wheel steps of 0.1, the middle one with shift. Each step is its own gesture, so begins
    // goes from 1 to 4.
    for (int step = 0; step < 3; ++step)
        knobtest::wheel (knob, 0.1f, step == 1 ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys());
    EXPECT_EQ (host.begins, 4);
    EXPECT_EQ (host.ends, 4);
    EXPECT_NEAR (trim.get(), 3.9f, 1e-4f);   // 3.12 -> 3.1, one step 3.2, 3.92 -> 3.9

    // Remembered so the checks below can count only the gestures that resets and typing add.
    const int gesturesBefore = host.begins;
    // The alt-click reset goes through the message loop, so pending messages must run before the
    // value is read.
    knobtest::click (knob, juce::ModifierKeys::altModifier);
    runPendingMessages();
    EXPECT_FLOAT_EQ (trim.get(), -6.0f);

    // Moves the value away from the reset target and lets the knob pick it up, so the double-click
    // reset below is visible.
    trim = 5.0f;
    knob.syncFromBound();
    knobtest::click (knob, {}, 1);        // a plain press: a gesture without a value
    knobtest::click (knob, {}, 2);        // the double click's second press resets
    runPendingMessages();
    EXPECT_FLOAT_EQ (trim.get(), -6.0f);
    // Of the alt click, the plain press and the double click, only one adds a begin.
    EXPECT_EQ (host.begins, gesturesBefore + 1);

    // A comma is read as the decimal point; typing sets the value without opening a gesture, and
    // every gesture opened so far has been closed.
    composed.getValueLabel().setText ("1,5", juce::sendNotification);
    EXPECT_FLOAT_EQ (trim.get(), 1.5f);
    EXPECT_EQ (host.begins, gesturesBefore + 1);
    EXPECT_EQ (host.ends, host.begins);
}

TEST_F (KnobFixture, PollFollowsTheHostWithoutSendingAnythingBack)
{
    auto& freq = param (FloatParam::DynEqFreq);
    SuperKnobComposed_Param composed (freq, resetValue (FloatParam::DynEqFreq));
    HostView host (freq);

    // The host changes the value; syncFromBound on the knob and on the composed widget must copy
    // it in without notifying back.
    freq.setValueNotifyingHost (freq.convertTo0to1 (2400.0f));
    const int valuesBefore = host.values;
    composed.getKnob().syncFromBound();
    composed.syncFromBound();
    runPendingMessages();

    EXPECT_DOUBLE_EQ (composed.getKnob().getValue(), 2400.0);
    EXPECT_EQ (composed.getValueLabel().getText(), "2400");
    // Polling adds no value notifications and opens no gesture.
    EXPECT_EQ (host.values, valuesBefore);
    EXPECT_EQ (host.begins, 0);
}

TEST_F (KnobFixture, ValueLabelShowsTheBareNumber)
{
    // The label shows only the number: one decimal for the trims, even at zero, and whole numbers
    // for the filter frequency and the depth.
    const struct { FloatParam::Index index; float value; const char* shown; } cases[] = {
        { FloatParam::TrimL, -3.5f, "-3.5" },
        { FloatParam::TrimR, 0.0f, "0.0" },
        { FloatParam::FilterLPF, 2400.0f, "2400" },
        { FloatParam::DynEqDepth, 50.0f, "50" },
    };
    for (auto& c : cases)
    {
        SuperKnobComposed_Param composed (param (c.index), resetValue (c.index));
        param (c.index) = c.value;
        composed.syncFromBound();
        EXPECT_EQ (composed.getValueLabel().getText(), juce::String (c.shown)) << c.value;
    }

    // A number followed by a unit loses the unit and a bare unit becomes empty, while letters
    // alone are returned unchanged.
    EXPECT_EQ (SuperKnobComposed_Param::withoutUnit ("12 ms"), "12");
    EXPECT_EQ (SuperKnobComposed_Param::withoutUnit ("dB"), "");
    EXPECT_EQ (SuperKnobComposed_Param::withoutUnit ("abc"), "abc");
}

// The value field reads as the host's own field does (one reader for both); a text
// that holds no number leaves the value, and the field shows it again.
TEST_F (KnobFixture, TypedTextGivesANumberInTheRangeOrChangesNothing)
{
    // A marker outside every tested range, meaning the typed text must leave the value where it
    // was.
    constexpr float stays = -1000.0f;
    // Units and a comma decimal are accepted, values snap to the 0.1 step and clamp to the range
    // (99 gives 24, -1e999 gives -24), and empty, non-numeric, NaN and infinite text change
    // nothing.
    const struct { FloatParam::Index index; const char* typed; float expected; } cases[] = {
        { FloatParam::TrimL, "3,5", 3.5f },
        { FloatParam::TrimL, " -2.26 dB", -2.3f },        // snapped to the 0.1 step
        { FloatParam::DynEqFreq, "2400 Hz", 2400.0f },
        { FloatParam::DynEqFreq, "2,4 kHz", 2400.0f },
        { FloatParam::TrimL, "99", 24.0f },
        { FloatParam::TrimL, "-1e999", -24.0f },
        { FloatParam::TrimL, "letters", stays },
        { FloatParam::FilterHPF, "letters", stays },
        { FloatParam::TrimL, "", stays },
        { FloatParam::TrimL, "nan", stays },
        { FloatParam::FilterHPF, "NaN", stays },
        { FloatParam::TrimL, "inf", stays },
        { FloatParam::TrimL, "-inf", stays },
    };
    for (auto& c : cases)
    {
        auto& p = param (c.index);
        SuperKnobComposed_Param composed (p, resetValue (c.index));
        // Moves the parameter to 0.37 of its range first, so text that changes nothing can be told
        // apart from text that lands on the default.
        p = p.range.convertFrom0to1 (0.37f);   // somewhere else first
        const auto before = p.get();
        composed.syncFromBound();
        const auto shownBefore = composed.getValueLabel().getText();

        composed.getValueLabel().setText (c.typed, juce::sendNotification);
        EXPECT_NEAR (p.get(), c.expected == stays ? before : c.expected, 1e-4f) << c.typed;
        // Also reads the normalised value through the base class, which must never become NaN
        // whatever was typed.
        EXPECT_FALSE (std::isnan (static_cast<juce::AudioProcessorParameter&> (p).getValue())) << c.typed;

        // When the value stays, the label must go back to the text it showed before the typing.
        if (c.expected == stays)
        {
            EXPECT_EQ (composed.getValueLabel().getText(), shownBefore) << c.typed;
        }
    }
}

TEST_F (KnobFixture, LaysOutAtBaseWidth)
{
    SuperKnobComposed_Param composed (param (FloatParam::TrimL), resetValue (FloatParam::TrimL));
    // 175 × 198 is the base size at which the expected rectangles below are measured.
    composed.setSize (175, 198);

    EXPECT_EQ (composed.getCaption().getBounds(), juce::Rectangle<int> (0, 0, 175, 37));
    EXPECT_EQ (composed.getCapImage().getBounds(), juce::Rectangle<int> (0, 46, 175, 175));
    // The knob is 123 pixels square and centred (26 + 123 + 26 = 175), with its top at the
    // caption's bottom edge; the dome covers exactly the knob, and the 93-wide value label fills
    // the bottom 32 pixels.
    EXPECT_EQ (composed.getKnob().getBounds(), juce::Rectangle<int> (26, 37, 123, 123));
    EXPECT_EQ (composed.getDome().getBounds(), composed.getKnob().getBounds());
    EXPECT_EQ (composed.getValueLabel().getBounds(), juce::Rectangle<int> (41, 198 - 32, 93, 32));
}

namespace
{
    // Paint counters on the dome and the knob, showing which of them really redraws.
    struct CountingDome : ChickenheadDome
    {
        void paint (juce::Graphics& g) override { ++paints; ChickenheadDome::paint (g); }
        int paints = 0;
    };

    struct CountingKnob : FilmstripSliderComposed
    {
        CountingKnob() : FilmstripSliderComposed ("knob") {}
        void paint (juce::Graphics& g) override { ++paints; FilmstripSliderComposed::paint (g); }
        int paints = 0;
    };
}

TEST (KnobRepaint, ValueChangeRendersOnlyTheKnob)
{
    juce::Component holder;
    // The holder and the dome are buffered to images, so a repaint that leaves the dome alone is
    // served from its buffer.
    holder.setBufferedToImage (true);
    CountingDome dome;
    dome.setBufferedToImage (true);
    CountingKnob knob;
    knob.setRange (0.0, 1.0, 0.0);
    for (auto* c : std::initializer_list<juce::Component*> { &dome, &knob })
    {
        holder.addAndMakeVisible (*c);
        c->setBounds (10, 10, 80, 80);
    }
    holder.setSize (100, 100);

    juce::Image screen (juce::Image::ARGB, 100, 100, true);
    auto paintScreen = [&] { juce::Graphics g (screen); holder.paintEntireComponent (g, true); };

    paintScreen();
    ASSERT_EQ (dome.paints, 1);
    ASSERT_EQ (knob.paints, 1);

    // A value change repaints only the knob: its count rises to 2 while the dome's stays at 1.
    knob.setValue (0.7);
    paintScreen();
    EXPECT_EQ (knob.paints, 2);
    EXPECT_EQ (dome.paints, 1);

    paintScreen();   // nothing changed: both come from their buffers
    EXPECT_EQ (knob.paints, 2);
}

TEST_F (KnobFixture, SkinChoosesPicturesOrVectorLookCapAndDome)
{
    SuperKnobComposed_Param composed (param (FloatParam::TrimL), resetValue (FloatParam::TrimL));
    auto& knob = composed.getKnob();

    // Skins 0 and 3 use the 144-frame filmstrip with the cap picture, and skin 4 the chickenhead
    // style with its dome. Skins 5 to 7 use ring or arc with their own pointer kind and bar, and
    // -3 and 12 behave as 0 and 7.
    const struct { int skin; bool filmstrip, dome; int style, pointer; bool bar; } cases[] = {
        { 0, true, false, 0, 0, false },
        { 3, true, false, 0, 0, false },
        { 4, false, true, FilmstripSliderComposed::chickenhead, 0, false },
        { 5, false, false, FilmstripSliderComposed::ring, 1, false },
        { 6, false, false, FilmstripSliderComposed::arc, 0, true },
        { 7, false, false, FilmstripSliderComposed::ring, 1, true },
        { -3, true, false, 0, 0, false },                                  // a damaged skin index: the nearest end
        { 12, false, false, FilmstripSliderComposed::ring, 1, true },
    };
    for (auto& c : cases)
    {
        composed.applySkin (c.skin);
        EXPECT_EQ (knob.getFrameCount(), c.filmstrip ? 144 : 0) << c.skin;
        EXPECT_EQ (composed.getCapImage().isVisible(), c.filmstrip) << c.skin;
        EXPECT_EQ (composed.getDome().isVisible(), c.dome) << c.skin;
        // Style, pointer kind and bar are checked only for the vector skins.
        if (! c.filmstrip)
        {
            EXPECT_EQ (knob.knobStyle, c.style) << c.skin;
            EXPECT_EQ (knob.pointerKind, c.pointer) << c.skin;
            EXPECT_EQ (knob.pointerBar, c.bar) << c.skin;
        }
    }
}
