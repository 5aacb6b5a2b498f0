/*
 * Checks how the meter read-out turns a level into text and an over flag, and how its label
 * follows that. The static format is tested on a table of levels, meter types, plain-dB flags and
 * thresholds, and then again under each host locale. A fixture drives the component by setting a
 * value and calling its timer callback directly, so no real timer runs. The meter type is held in
 * an atomic that the readout reads on each update, and tests change it between ticks to make the
 * readout reformat.
 */
#include "RepaintProbe.h"

#include "processor/dsp/Ballistics.h"

#include "gui/meters/MeterReadoutLabelComponent.h"
#include "support/GlobalLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Two distinct colours, so a test can tell which one the label was given.
const juce::Colour normal (0xff000000), over (0xffff0000);

struct ReadoutFixture : ::testing::Test
{
    ReadoutFixture()
    {
        readout.setSize (106, 52);
        readout.setTextColours (normal, over);
    }

    // Runs one display update: the readout shows the stored value only once its timer callback
    // runs, so both calls are needed.
    void tick (double value)
    {
        readout.setValue (value);
        readout.timerCallback();
    }

    juce::String text() const { return readout.getLabel().getText(); }
    juce::Colour colour() const { return readout.getLabel().findColour (juce::Label::textColourId); }

    // The readout holds this by reference, so writing it changes how the next tick formats without
    // any call on the readout.
    std::atomic<int> meterType { MeterType::vu };
    MeterReadoutLabelComponent readout { meterType, false };
};
}

TEST (MeterReadoutLabelComponent, TextAndColourPerMeterType)
{
    struct Case
    {
        double value;
        int type;
        bool plainDb;
        double threshold;
        const char* text;
        bool over;
    };
    constexpr auto inf = std::numeric_limits<double>::infinity();
    // Traced through the VU offset: 0.5 is -6.02 dB, plus 3.92 gives -2.1, below 0, so not over.
    // RMS adds no offset, so 0.5 reads -6.0 and only 1.0 (0 dB) lies above the -3 threshold.
    // 10^-0.9 is -18 dB and reads "0.80" in BBC marks.
    const Case cases[] = {
        { 1.0, MeterType::vu, false, 0.0, "3.9", true },               // 0 dB + 3.9225
        { 0.5, MeterType::vu, false, 0.0, "-2.1", false },
        { 0.0, MeterType::vu, false, 0.0, "-inf", false },
        { -1.0, MeterType::ppmNordic, false, 0.0, "-inf", false },
        { 1.0, MeterType::ppmBbc, false, 0.0, "3.66", false },            // marks: over only above 4
        { std::pow (10.0, -0.9), MeterType::ppmBbc, false, 0.0, "0.80", false },
        { 0.0001, MeterType::ppmBbc, false, 0.0, "0.00", false },
        { 0.0, MeterType::ppmBbc, false, 0.0, "0.00", false },            // marks never read "-inf"
        { 2.0, MeterType::ppmBbc, false, 0.0, "5.16", true },
        { 1.0, MeterType::ppmBbc, true, 0.0, "0.0", false },              // the peak read-out stays in dB
        { 1.1, MeterType::ppmBbc, true, 0.0, "0.8", true },
        { 1.0, MeterType::rms, false, -3.0, "0.0", true },             // RMS: no offset, limit = red threshold
        { 0.5, MeterType::rms, false, -3.0, "-6.0", false },
        { 0.0, MeterType::rms, false, -3.0, "-inf", false },
        // Values from outside the finite, sane range: never "inf" or "nan".
        { inf, MeterType::vu, false, 0.0, "999.9", true },                // the most the read-out shows
        { inf, MeterType::rms, true, 4.0, "999.9", true },
        { inf, MeterType::ppmBbc, false, 0.0, "999.90", true },
        { 3e38, MeterType::ppmBbc, false, 0.0, "196.04", true },
        { 1e300, MeterType::ppmDin, true, 0.0, "999.9", true },
        { 3e38, MeterType::ppmEbu, true, 0.0, "769.5", true },            // a huge finite level reads as it is
        { -inf, MeterType::vu, false, 0.0, "-inf", false },
        { std::nan (""), MeterType::vu, false, 0.0, "-inf", false },
        { std::nan (""), MeterType::ppmBbc, false, 0.0, "0.00", false },
        { 1e-45, MeterType::rms, false, -3.0, "-inf", false },
    };

    for (const auto& c : cases)
    {
        const auto reading = MeterReadoutLabelComponent::format (c.value, c.type, c.plainDb, c.threshold);
        EXPECT_EQ (reading.text, c.text) << "value " << c.value << " type " << c.type << " plain " << c.plainDb;
        EXPECT_EQ (reading.over, c.over) << "value " << c.value << " type " << c.type << " plain " << c.plainDb;
    }

    // The same texts while a host has set a locale for its whole process ("-6,0" before).
    for (const auto& localeCase : GlobalLocale::hostLocales())
    {
        // The scoped guard sets each host locale for the whole process, and every text must still
        // match the table exactly, decimal point included.
        OXLO_REQUIRE_LOCALE (localeCase);
        const GlobalLocale::Scoped scoped (*localeCase.locale);

        for (const auto& c : cases)
            EXPECT_EQ (MeterReadoutLabelComponent::format (c.value, c.type, c.plainDb, c.threshold).text, c.text)
                << localeCase.name << ": value " << c.value << " type " << c.type << " plain " << c.plainDb;
    }
}

TEST_F (ReadoutFixture, TimerShowsTheValueInTheOverColourAboveTheLimit)
{
    // Before any value arrives, the label already reads "-inf".
    EXPECT_EQ (text(), "-inf");
    tick (1.0);
    EXPECT_EQ (text(), "3.9");
    EXPECT_EQ (colour(), over);
    tick (0.5);
    EXPECT_EQ (text(), "-2.1");
    EXPECT_EQ (colour(), normal);

    // Changed colours reach the label without another tick.
    readout.setTextColours (juce::Colours::white, juce::Colours::orange);
    EXPECT_EQ (colour(), juce::Colours::white) << "new colours apply at once";
}

TEST_F (ReadoutFixture, AMeterTypeChangeReformatsAnUnchangedValue)
{
    tick (1.0);
    EXPECT_EQ (text(), "3.9");

    // The value stays 1.0 and only the type changes, yet the text must change, so the readout
    // cannot keep its old text just because the value is equal.
    meterType = MeterType::ppmBbc;
    tick (1.0);
    EXPECT_EQ (text(), "3.66");
    EXPECT_EQ (colour(), normal);

    meterType = MeterType::rms;
    readout.setColourThreshold (-3.0);
    tick (1.0);
    EXPECT_EQ (text(), "0.0");
    EXPECT_EQ (colour(), over);

    // With a threshold of 3.0, a reading of 0.0 dB lies under the limit.
    readout.setColourThreshold (3.0);
    tick (1.0);
    EXPECT_EQ (colour(), normal) << "a threshold change recolours";

    // Silence after the restart a type change makes: the value stays 0, the text follows the type.
    meterType = MeterType::ppmBbc;
    // Once a signal has been heard, BBC silence reads "0.00", as format gives it.
    tick (0.0);
    EXPECT_EQ (text(), "0.00");
    meterType = MeterType::vu;
    tick (0.0);
    EXPECT_EQ (text(), "-inf") << "no BBC marks left under the VU meter";
}

// Even under BBC, where format turns 0.0 into "0.00", the label shows "-inf" while only silence
// has arrived; the first real level ends that.
TEST (MeterReadoutLabelComponent, OpensOnMinusInfinityUntilTheFirstSignalInEveryType)
{
    for (int type : { MeterType::vu, MeterType::ppmBbc, MeterType::rms })
    {
        std::atomic<int> meterType { type };
        MeterReadoutLabelComponent readout (meterType, false);
        readout.setColourThreshold (-3.0);
        // One tick before any value is set, then one with silence.
        readout.timerCallback();
        readout.setValue (0.0);
        readout.timerCallback();
        EXPECT_EQ (readout.getLabel().getText(), "-inf") << type;

        readout.setValue (1.0);
        readout.timerCallback();
        EXPECT_NE (readout.getLabel().getText(), "-inf") << type;
    }
}

TEST_F (ReadoutFixture, RepaintsOnlyWhenTheTextOrColourChanges)
{
    tick (0.5);
    // The probe is attached after the first tick, so that change is not counted.
    RepaintProbe probe (readout);

    tick (0.5);
    // NaN and 0.0 both show "-inf", a change from "-2.1", so at least one repaint must follow.
    tick (std::nan (""));   // shown as silence
    tick (0.0);
    const auto afterSilence = probe.repaints;
    EXPECT_GT (afterSilence, 0);

    // From here every input reads "-inf" in the normal colour, so the count must not rise; 1e-12
    // is -240 dB.
    tick (0.0);
    tick (-1.0);            // also silence: "-inf" again
    tick (1e-12);           // below -120 dB: still "-inf"
    EXPECT_EQ (probe.repaints, afterSilence);
}
