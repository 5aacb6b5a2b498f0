/*
 * Tests a slider bar that shows and edits one of five calibration settings, picked by an atomic
 * meter type. The fixture gives each setting its own default and hands their addresses to the bar.
 * It also takes a snapshot of the stored values, so a test can check that syncing never writes and
 * that a user edit changes only the current type's entry. Tests change the meter type, call
 * syncFromBound and flush pending messages, then check the shown value, the stored values and the
 * repaint counts.
 */
#include "RepaintProbe.h"

#include "processor/dsp/Ballistics.h"

#include "gui/meters/CalibrationBarSliderComponent.h"
#include "support/PendingMessages.h"

#include <gtest/gtest.h>

namespace
{
struct CalibrationFixture : ::testing::Test
{
    CalibrationFixture()
    {
        // Index order follows the meter type numbers: the bar shows entry 2 (-12 dB) for ppmBbc
        // and entry 1 (-9 dB) for ppmDin, and tests index settings by MeterType.
        const char* names[] = { "CalVU", "CalDIN", "CalBBC", "CalEBU", "CalNordic" };
        const float values[] = { -18.0f, -9.0f, -12.0f, -15.0f, -20.0f };
        for (size_t i = 0; i < settings.size(); ++i)
        {
            // Every default lies inside the shared -24 to 0 dB range, so no value is clamped on
            // setup.
            settings[i].initFloat (values[i], names[i], -24.0f, 0.0f, 1, "dB", 1.0f);
            pointers[i] = &settings[i];
        }
    }

    // Reads all five real values in index order; a test compares the whole vector against an
    // earlier copy to show that nothing was written.
    std::vector<float> values() const
    {
        std::vector<float> v;
        for (auto& s : settings)
            v.push_back (s.getRealValue());
        return v;
    }

    std::atomic<int> meterType { MeterType::vu };
    std::array<cParam, 5> settings;
    CalibrationBarSliderComponent::Settings pointers {};
};
}

TEST_F (CalibrationFixture, BarFollowsTheMeterTypeAndNeverWritesWhileFollowing)
{
    CalibrationBarSliderComponent bar (meterType, pointers);
    const auto before = values();

    // The first sync pulls entry 0 (CalVU, -18 dB), which is also what the bar shows for any type
    // without an entry of its own.
    bar.getSlider().syncFromBound();
    EXPECT_DOUBLE_EQ (bar.getSlider().getValue(), -18.0);

    // A type change right after a tick, before any message is delivered: the
    // bar's sync must not carry CalVU's value over into CalBBC.
    meterType = MeterType::ppmBbc;
    runPendingMessages();
    bar.getSlider().syncFromBound();
    EXPECT_DOUBLE_EQ (bar.getSlider().getValue(), -12.0);
    meterType = MeterType::ppmDin;
    runPendingMessages();
    bar.getSlider().syncFromBound();
    runPendingMessages();
    EXPECT_DOUBLE_EQ (bar.getSlider().getValue(), -9.0);

    // RMS has no entry, so the sync leaves the last shown value (-9 dB) in place.
    meterType = MeterType::rms;
    bar.getSlider().syncFromBound();
    runPendingMessages();
    EXPECT_DOUBLE_EQ (bar.getSlider().getValue(), -9.0) << "RMS keeps the last value";

    EXPECT_EQ (values(), before);
}

TEST_F (CalibrationFixture, AUserEditWritesOnlyTheCurrentTypesCalibration)
{
    CalibrationBarSliderComponent bar (meterType, pointers);
    meterType = MeterType::ppmBbc;
    bar.getSlider().syncFromBound();

    // What a drag or click does: a value change with a synchronous notification.
    bar.getSlider().setValue (-6.5, juce::sendNotificationSync);
    auto expected = values();
    expected[MeterType::ppmBbc] = -6.5f;
    EXPECT_NEAR (settings[MeterType::ppmBbc].getRealValue(), -6.5f, 1e-4f);
    EXPECT_EQ (values(), expected);

    meterType = MeterType::rms;
    bar.getSlider().setValue (-3.0, juce::sendNotificationSync);
    EXPECT_EQ (values(), expected) << "RMS has no calibration to write";

    // 9 lies past the five entries, so the edit must be dropped rather than written anywhere.
    meterType = 9;
    bar.getSlider().setValue (-2.0, juce::sendNotificationSync);
    EXPECT_EQ (values(), expected) << "an unknown type writes nothing";

    bar.getSlider().syncFromBound();
    EXPECT_DOUBLE_EQ (bar.getSlider().getValue(), -18.0) << "an unknown type shows CalVU";
}

TEST_F (CalibrationFixture, RepaintsOnlyWhenTheShownCalibrationChanges)
{
    CalibrationBarSliderComponent bar (meterType, pointers);
    bar.setSize (60, 40);
    bar.getSlider().syncFromBound();
    // The probe is attached after the first sync, so the repaint from showing -18 dB is not
    // counted.
    RepaintProbe probe (bar);

    // A repeat sync at CalVU and a switch to RMS both keep -18 dB on screen, so neither may
    // repaint.
    bar.getSlider().syncFromBound();
    meterType = MeterType::rms;
    bar.getSlider().syncFromBound();
    EXPECT_EQ (probe.repaints, 0);

    // The EBU entry is -15 dB, which differs from the -18 dB shown, so this sync must repaint.
    meterType = MeterType::ppmEbu;
    bar.getSlider().syncFromBound();
    EXPECT_GT (probe.repaints, 0);
}
