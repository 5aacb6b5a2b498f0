// Whatever the processor publishes (a broken sample upstream, a glitch), every
// meter part of the window draws it within its range and the refresh goes on.

#include "EditorFixture.h"

#include "gui/editor/DynEqComponent.h"
#include "gui/editor/MainComponent.h"
#include "gui/editor/VuTopControlsComponent.h"
#include "processor/dsp/Ballistics.h"

#include <cmath>
#include <limits>

namespace
{
    /** "-inf" (the read-out's silence) or a finite number; never "inf" or "nan". */
    bool isHonestReading (const juce::String& text)
    {
        // The read-out's silence text is accepted as it stands; any other text must be a plain
        // decimal number.
        if (text == "-inf")
            return true;
        // containsOnly turns away "inf", "nan" and exponent forms such as "1e+300", and
        // containsAnyOf turns away a lone "-" or ".", which getDoubleValue would read as 0.
        return text.containsOnly ("-.0123456789") && text.containsAnyOf ("0123456789")
               && std::isfinite (text.getDoubleValue());
    }

    // The range is inclusive, and NaN fails both comparisons, so a NaN alpha or needle value
    // counts as a failure.
    bool isOpacity (float alpha) { return alpha >= 0.0f && alpha <= 1.0f; }
}

TEST_F (EditorTest, EveryMeterPartDrawsAnyPublishedValueAndTheWindowKeepsTicking)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    // These are both infinities, NaN, 3e38 just under the largest float, 1e-45 at the smallest
    // float subnormal, and 1e300, which overflows when narrowed to float.
    const double values[] = { inf, -inf, std::nan (""), 3e38, -3e38, 1e-45, 1e300 };

    struct View
    {
        int meterType;
        float rmsOffset;
    };
    // RMS shows the bar meters: K-20 has the largest K gain (3e38 turns
    // infinite in its product), +3 dB a gain below 1. BBC reads in marks.
    const View views[] = { { MeterType::rms, 4.0f }, { MeterType::rms, 1.0f }, { MeterType::ppmBbc, 1.0f },
                           { MeterType::vu, 1.0f } };

    // Every meter part is switched on before the editor opens, so each part exists and is drawn
    // while the values are swept.
    set (Setting::ShowDualMeters, true);
    set (Setting::ShowHoldNeedle, true);
    set (Setting::ShowMeterValues, true);
    set (Setting::ShowPanel, true);
    set (Setting::ShowChannelTools, true);
    *processor.boolParams[BoolParam::DynEqOn] = true;   // the gain-reduction meter lit, not dark
    const auto editor = open();
    auto& main = editor->getMainComponent();
    auto& grMeter = main.getPanel().getDynEq().getGainReductionMeter();

    // Starts from the processor's own snapshot, so fields left alone keep their values, then
    // writes v into every level field of both channels and into the gain-reduction gain.
    const auto publish = [this] (double v)
    {
        auto s = processor.readMeters();
        for (int c = 0; c < 2; ++c)
        {
            s.needlePosition[c] = s.holdNeedlePosition[c] = v;
            s.peakHold[c] = s.peakLedLevel[c] = s.rmsPeakLevel[c] = v;
            s.readoutLevel[c] = s.readoutPeak[c] = v;
            // The clip LEDs are forced on so that the glow layer is driven by the same bad values.
            s.clipLed[c] = true;
        }
        s.dynEqGain = v;
        processor.publishMeterResults (s);
    };

    for (const auto& view : views)
    {
        processor.meterType = view.meterType;
        processor.settings[(size_t) Setting::RmsOffset]->setRealValue (view.rmsOffset);
        // Three ticks let the new view settle before its layout is checked; the bar meters are
        // visible only for RMS.
        tick (*editor, 3);
        ASSERT_EQ (editor->barMeter (0, 0).isVisible(), view.meterType == MeterType::rms);

        for (auto v : values)
        {
            SCOPED_TRACE ("meter type " + juce::String (view.meterType) + ", RMS offset "
                          + juce::String (view.rmsOffset) + ", value " + juce::String (v));
            publish (v);
            tick (*editor, 3);
            for (int c = 0; c < 2; ++c)
            {
                auto& top = main.getTopControls (c);
                // Each read-out, the LED and the gain-reduction meter refresh once by hand here,
                // so the state checked below comes from v.
                top.getLed().timerCallback();
                top.getReadout (0).timerCallback();
                top.getReadout (1).timerCallback();
            }
            grMeter.timerCallback();

            // Rendering the whole window proves that painting finishes with v; a snapshot that is
            // not valid means it failed.
            EXPECT_TRUE (editor->createComponentSnapshot (editor->getLocalBounds()).isValid());

            for (int c = 0; c < 2; ++c)
            {
                EXPECT_TRUE (isOpacity (editor->mainNeedle (c).getValue()));
                EXPECT_TRUE (isOpacity (editor->holdNeedle (c).getValue()));
                // Bar levels need only be finite, not within 0..1.
                EXPECT_TRUE (std::isfinite (editor->barMeter (c, 0).getLevel()));
                EXPECT_TRUE (std::isfinite (editor->barMeter (c, 1).getLevel()));

                auto& top = main.getTopControls (c);
                EXPECT_TRUE (isOpacity (top.getLed().layer (ClipPeakLED::glowLayer).getAlpha()));
                for (int r = 0; r < 2; ++r)
                    EXPECT_TRUE (isHonestReading (top.getReadout (r).getLabel().getText()))
                        << top.getReadout (r).getLabel().getText();
            }
            for (int i = 0; i < GRmeterComponent::numLamps; ++i)
                EXPECT_TRUE (isOpacity (grMeter.litLamp (i).getAlpha()));
        }
    }

    // The next sane values show as usual.
    EXPECT_TRUE (editor->isTimerRunning());
    // After the sweep, a sane value must come through unchanged, so no clamped state is left
    // behind.
    publish (0.5);
    tick (*editor);
    EXPECT_EQ (editor->mainNeedle (0).getValue(), 0.5f);
    EXPECT_EQ (editor->mainNeedle (1).getValue(), 0.5f);
    // The read-out refreshes only through its callback, and 0.5 gives 20·log10(0.5) ≈ -6.02 dB,
    // shown as "-6.0".
    main.getTopControls (0).getReadout (1).timerCallback();
    EXPECT_EQ (main.getTopControls (0).getReadout (1).getLabel().getText(), "-6.0");
}
