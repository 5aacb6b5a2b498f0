#include "RepaintProbe.h"

#include "gui/meters/CalibrationBarSliderComponent.h"
#include "support/PendingMessages.h"

#include <gtest/gtest.h>

namespace
{
enum MeterType
{
    vu,
    din,
    bbc,
    ebu,
    nordic,
    rms
};

struct CalibrationFixture : ::testing::Test
{
    CalibrationFixture()
    {
        const char* names[] = { "CalVU", "CalDIN", "CalBBC", "CalEBU", "CalNordic" };
        const float values[] = { -18.0f, -9.0f, -12.0f, -15.0f, -20.0f };
        for (size_t i = 0; i < settings.size(); ++i)
        {
            settings[i].initFloat (values[i], names[i], -24.0f, 0.0f, 1, "dB", 1.0f);
            pointers[i] = &settings[i];
        }
    }

    std::vector<float> values() const
    {
        std::vector<float> v;
        for (auto& s : settings)
            v.push_back (s.getRealValue());
        return v;
    }

    std::atomic<int> meterType { vu };
    std::array<cParam, 5> settings;
    CalibrationBarSliderComponent::Settings pointers {};
};
}

TEST_F (CalibrationFixture, BarFollowsTheMeterTypeAndNeverWritesWhileFollowing)
{
    CalibrationBarSliderComponent bar (meterType, pointers);
    const auto before = values();

    bar.getSlider().syncFromBound();
    EXPECT_DOUBLE_EQ (bar.getSlider().getValue(), -18.0);

    // A type change right after a tick, before any message is delivered: the
    // bar's sync must not carry CalVU's value over into CalBBC.
    meterType = bbc;
    runPendingMessages();
    bar.getSlider().syncFromBound();
    EXPECT_DOUBLE_EQ (bar.getSlider().getValue(), -12.0);
    meterType = din;
    runPendingMessages();
    bar.getSlider().syncFromBound();
    runPendingMessages();
    EXPECT_DOUBLE_EQ (bar.getSlider().getValue(), -9.0);

    meterType = rms;
    bar.getSlider().syncFromBound();
    runPendingMessages();
    EXPECT_DOUBLE_EQ (bar.getSlider().getValue(), -9.0) << "RMS keeps the last value";

    EXPECT_EQ (values(), before);
}

TEST_F (CalibrationFixture, AUserEditWritesOnlyTheCurrentTypesCalibration)
{
    CalibrationBarSliderComponent bar (meterType, pointers);
    meterType = bbc;
    bar.getSlider().syncFromBound();

    // What a drag or click does: a value change with a synchronous notification.
    bar.getSlider().setValue (-6.5, juce::sendNotificationSync);
    auto expected = values();
    expected[bbc] = -6.5f;
    EXPECT_NEAR (settings[bbc].getRealValue(), -6.5f, 1e-4f);
    EXPECT_EQ (values(), expected);

    meterType = rms;
    bar.getSlider().setValue (-3.0, juce::sendNotificationSync);
    EXPECT_EQ (values(), expected) << "RMS has no calibration to write";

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
    RepaintProbe probe (bar);

    bar.getSlider().syncFromBound();
    meterType = rms;
    bar.getSlider().syncFromBound();
    EXPECT_EQ (probe.repaints, 0);

    meterType = ebu;
    bar.getSlider().syncFromBound();
    EXPECT_GT (probe.repaints, 0);
}
