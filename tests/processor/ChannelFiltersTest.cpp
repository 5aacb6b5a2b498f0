/*
 * Checks that ChannelFilter::processTogether, which runs the high-pass and low-pass stages in one
 * loop, writes exactly the samples that two ChannelFilter::process calls (high-pass, then
 * low-pass) write into a copy of the same signal. Filters holds one set of designed records per
 * path, so both paths start from equal but separate states. The signal is processed in three
 * blocks of 100 samples in the same order on both paths, so state carried between blocks is
 * compared too. A second test puts the high-pass one-pole into a low-shelf mode and expects
 * processTogether to return false and leave the samples untouched.
 */
#include "processor/dsp/ChannelFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The filters' records, designed for one pair of slopes.
struct Filters
{
    OnePoleFilter hpOnePole, lpOnePole;
    Biquad hp1, hp2, lp1, lp2;

    // Designs the high-pass at 90 Hz and the low-pass at 7000 Hz, both at 44.1 kHz, from the given
    // slopes into the records above.
    Filters (int hpSlope, int lpSlope)
    {
        ChannelFilter::designHighPass (hpSlope, 90.0f, 44100.0, hpOnePole, hp1, hp2);
        ChannelFilter::designLowPass (lpSlope, 7000.0f, 44100.0, lpOnePole, lp1, lp2);
    }
};

template <typename Sample>
std::vector<std::vector<Sample>> signal (int numChannels, int n)
{
    std::vector<std::vector<Sample>> channels (size_t (numChannels), std::vector<Sample> (static_cast<size_t> (n)));
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < n; ++i)
            channels[size_t (c)][size_t (i)] = Sample (0.4 * std::sin (0.37 * i * (c + 1)) + 0.3 * std::sin (0.011 * i) + (i % 7 == 0 ? 0.2 : 0.0));
    return channels;
}

template <typename Sample>
void expectTogetherEqualsOneAfterTheOther (int numChannels)
{
    for (int hp = 0; hp <= 4; ++hp)
        for (int lp = 0; lp <= 4; ++lp)
        {
            Filters apart (hp, lp), together (hp, lp);
            auto a = signal<Sample> (numChannels, 300);
            auto b = a;
            // With one channel the second pointer is null, and the per-block offsets keep it null
            // instead of offsetting it.
            Sample* pa[] = { a[0].data(), numChannels > 1 ? a[1].data() : nullptr };
            Sample* pb[] = { b[0].data(), numChannels > 1 ? b[1].data() : nullptr };
            for (int block = 0; block < 3; ++block) // states carry over from block to block
            {
                const int offset = block * 100;
                Sample* ca[] = { pa[0] + offset, pa[1] != nullptr ? pa[1] + offset : nullptr };
                Sample* cb[] = { pb[0] + offset, pb[1] != nullptr ? pb[1] + offset : nullptr };
                ChannelFilter::process (hp, apart.hpOnePole, apart.hp1, apart.hp2, ca, numChannels, 100);
                ChannelFilter::process (lp, apart.lpOnePole, apart.lp1, apart.lp2, ca, numChannels, 100);
                ASSERT_TRUE (ChannelFilter::processTogether (hp, together.hpOnePole, together.hp1, together.hp2, lp, together.lpOnePole,
                                                             together.lp1, together.lp2, cb, numChannels, 100));
            }
            // ASSERT_EQ demands bit-identical samples, so any change in the order of arithmetic in
            // the joined loop fails here.
            for (int c = 0; c < numChannels; ++c)
                for (size_t i = 0; i < a[0].size(); ++i)
                    ASSERT_EQ (a[size_t (c)][i], b[size_t (c)][i]) << "slopes " << hp << "/" << lp << ", channel " << c << ", sample " << i;
        }
}
} // namespace

TEST (ChannelFilters, BothFiltersInOneLoopGiveTheSamplesOfOnePassPerStage)
{
    expectTogetherEqualsOneAfterTheOther<float> (2);
    expectTogetherEqualsOneAfterTheOther<float> (1);
    expectTogetherEqualsOneAfterTheOther<double> (2);
    expectTogetherEqualsOneAfterTheOther<double> (1);
}

TEST (ChannelFilters, AOnePoleInAForeignModeLeavesTheBlockToThePasses)
{
    Filters f (ChannelFilter::slope6dB, ChannelFilter::off);
    f.hpOnePole.mode = OnePoleFilter::lowShelf;
    auto a = signal<float> (2, 16);
    const auto before = a;
    float* p[] = { a[0].data(), a[1].data() };
    EXPECT_FALSE (ChannelFilter::processTogether (ChannelFilter::slope6dB, f.hpOnePole, f.hp1, f.hp2, ChannelFilter::off, f.lpOnePole,
                                                  f.lp1, f.lp2, p, 2, 16));
    // Comparing the whole vectors shows that processTogether wrote nothing before it declined.
    EXPECT_EQ (a, before);
}
