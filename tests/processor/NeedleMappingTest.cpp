/*
 * Checks NeedleMapping, which turns a linear level into a needle position for each meter type.
 * forType dispatches by type with an offset argument (7 here). The per-scale functions vu, bbc,
 * ebu, rms and nordic map levels directly, and interpolate reads the BBC and EBU tables at
 * fractional indexes. The tests pin rest positions, a monotonic rise to each scale's top, the
 * table entries, and the RMS scale's low-end cut-off.
 */
#include "processor/dsp/Ballistics.h"
#include "processor/dsp/NeedleMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Converts decibels to linear amplitude as 10^(dB/20), so -12 dB is about 0.251.
double fromDb (double db) { return std::pow (10.0, db / 20.0); }
} // namespace

TEST (NeedleMapping, SilenceAndNaNRestOnEachScalesRestPosition)
{
    // Both arrays are indexed by the type value, so their order follows MeterType from vu to rms.
    // NaN must rest exactly where silence does.
    const double rest[] = { 0.101, 0.106, 0.1012859, 0.07010786, 0.072, 0.0 };
    for (int type = MeterType::vu; type <= MeterType::rms; ++type)
    {
        EXPECT_NEAR (NeedleMapping::forType (type, 0.0, 7), rest[type], 1e-6) << "type " << type;
        EXPECT_NEAR (NeedleMapping::forType (type, std::numeric_limits<double>::quiet_NaN(), 7), rest[type], 1e-6)
            << "type " << type;
    }
}

TEST (NeedleMapping, EveryScaleRisesMonotonicallyAndStaysWithinItsTop)
{
    const double top[] = { 1.0, 1.0, 0.92995459, 0.94930366, 0.995, 1.0 };
    for (int type = MeterType::vu; type <= MeterType::rms; ++type)
    {
        double previous = -1.0;
        for (double db = -90.0; db <= 30.0; db += 0.05)
        {
            const double p = NeedleMapping::forType (type, fromDb (db), 7);
            // Steps of 0.05 dB from -90 to +30 dB; a fall of more than 1e-12 between two steps
            // fails the test.
            ASSERT_GE (p, previous - 1e-12) << "type " << type << " at " << db << " dB";
            previous = p;
        }
        EXPECT_NEAR (previous, top[type], 1e-12) << "type " << type;
        // A level of 1e30 stays pinned at the same top as +30 dB.
        EXPECT_NEAR (NeedleMapping::forType (type, 1e30, 7), top[type], 1e-12) << "type " << type;
    }
}

TEST (NeedleMapping, VuReachesFullScaleAtTheCalibrationLevel)
{
    EXPECT_DOUBLE_EQ (NeedleMapping::vu (1.0), 1.0);
    EXPECT_DOUBLE_EQ (NeedleMapping::vu (1.5), 1.0);
    EXPECT_DOUBLE_EQ (NeedleMapping::vu (0.5), 0.5);
    EXPECT_LT (NeedleMapping::vu (0.999), 1.0);
    // Level 1.0 and anything above it give full deflection, and 0.5 gives 0.5. At 0.2 the position
    // follows the formula written here.
    EXPECT_NEAR (NeedleMapping::vu (0.2), 0.75 * (0.88 * 0.2 + 0.0342) + 0.05275, 1e-15);
}

TEST (NeedleMapping, TableInterpolationAtAndBetweenEntries)
{
    using NeedleMapping::bbcTable;
    using NeedleMapping::ebuTable;
    EXPECT_EQ (NeedleMapping::interpolate (bbcTable, 18, 11.0), bbcTable[11]);
    // A fractional index interpolates linearly: 11.25 lies a quarter of the way from entry 11 to
    // entry 12. Indexes below 0, past the end, or NaN clamp to an end entry.
    EXPECT_DOUBLE_EQ (NeedleMapping::interpolate (bbcTable, 18, 11.25), bbcTable[11] + 0.25 * (bbcTable[12] - bbcTable[11]));
    EXPECT_EQ (NeedleMapping::interpolate (bbcTable, 18, 17.0), bbcTable[17]);
    EXPECT_EQ (NeedleMapping::interpolate (ebuTable, 37, 36.0), ebuTable[36]);
    EXPECT_EQ (NeedleMapping::interpolate (ebuTable, 37, -3.0), ebuTable[0]);
    EXPECT_EQ (NeedleMapping::interpolate (ebuTable, 37, 40.0), ebuTable[36]);
    EXPECT_EQ (NeedleMapping::interpolate (ebuTable, 37, std::numeric_limits<double>::quiet_NaN()), ebuTable[0]);
}

TEST (NeedleMapping, BbcAndEbuLevelsOfEachTableEntryLandOnThatEntry)
{
    // Entry k sits at -46.75 + 4.0138·k dB for BBC and at -52.05 + 2.007·k dB for EBU; for
    // example, BBC entry 0 is at -46.75 dB.
    for (int k = 0; k < NeedleMapping::bbcTableSize; ++k)
        EXPECT_NEAR (NeedleMapping::bbc (fromDb (-46.75 + 4.0138 * k)), NeedleMapping::bbcTable[k], 1e-4) << "BBC entry " << k;
    for (int k = 0; k < NeedleMapping::ebuTableSize; ++k)
        EXPECT_NEAR (NeedleMapping::ebu (fromDb (-52.05 + 2.007 * k)), NeedleMapping::ebuTable[k], 1e-4) << "EBU entry " << k;
}

TEST (NeedleMapping, RmsScaleWithOffsetSevenAndItsLowEndCompression)
{
    // e = 0 where the level is 6.16 dB above the reference (0.84 dB below the offset of 7)
    const double fullScale = std::exp ((7.0 - 0.84) / 8.685889638065037);
    EXPECT_NEAR (NeedleMapping::rms (fullScale, 7), 1.0, 1e-12);
    // One part in a thousand below full scale is about 0.0087 dB, which moves the needle down by
    // 0.0087/36.2 of the scale.
    EXPECT_NEAR (NeedleMapping::rms (fullScale * 0.999, 7), 1.0 - 0.001 * 8.685889638065037 / 36.2, 1e-5);

    const auto levelForE = [] (double e) { return std::exp ((e - 0.84 + 7.0) / 8.685889638065037); };
    EXPECT_NEAR (NeedleMapping::rms (levelForE (-36.2), 7), 0.151, 5e-4);
    EXPECT_GT (NeedleMapping::rms (levelForE (-52.5), 7), 0.0);
    // Between e = -52.5 and e = -52.7 the position reaches 0 and stays there down to -121.
    EXPECT_EQ (NeedleMapping::rms (levelForE (-52.7), 7), 0.0);
    EXPECT_EQ (NeedleMapping::rms (levelForE (-121.0), 7), 0.0);
}

TEST (NeedleMapping, NordicIsLinearInDecibelsOverFiftyNineDecibels)
{
    EXPECT_NEAR (NeedleMapping::nordic (1.0), 47.2 / 59.0, 1e-6);
    // Going down 12 dB lowers the position by 12/59 from its 0 dB point.
    EXPECT_NEAR (NeedleMapping::nordic (fromDb (-12.0)), (47.2 - 12.0) / 59.0, 1e-6);
}
