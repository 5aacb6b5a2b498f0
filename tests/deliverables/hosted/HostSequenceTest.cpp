// Both deliverables hosted in this process through JUCE's plug-in hosting, called as a
// host calls them: prepared for blocks of at most 512 samples, then handed blocks of
// other lengths, also longer ones (which VST3 forbids and hosts do anyway). With the
// tools off the output must equal the input, the meters must have seen every sample,
// nothing may be written outside a buffer (the sanitizer build's task) and no block may
// allocate.

#include "AllocationCount.h"
#include "HostedFormats.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/MeterProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <vector>

namespace
{
    constexpr int preparedMaximum = 512;
    constexpr double sampleRate = 48000.0;

    // The first block warms up; every block after it is held to the checks.
    constexpr int blockSizes[] = { preparedMaximum, 0, 1, 511, 512, 513, 1024, 8192 };
    constexpr int totalSamples = [] { int n = 0; for (auto s : blockSizes) n += s; return n; }();

    // Rates a host may prepare with by mistake (or a broken host on purpose), each followed
    // by the same blocks: a plug-in cannot refuse them and must neither end the host nor
    // change the audio. 2.3e18: four times it is just past 2^63.
    constexpr double absurdRates[] = { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity(), 1e9, 2.3e18 };

    /** A tone per channel whose level rises over the whole sequence, so the highest
        sample seen so far always lies in the latest block, most often near its end. */
    double signalAt (int channel, int index)
    {
        const auto hz = channel == 0 ? 997.0 : 1501.0;
        const auto level = 0.05 + 0.85 * index / totalSamples;
        return level * std::sin (juce::MathConstants<double>::twoPi * hz * index / sampleRate);
    }

    class HostSequence : public ::testing::TestWithParam<std::tuple<Format, bool>>
    {
    protected:
        template <typename Sample>
        void run (const Format& format, double preparedRate = sampleRate)
        {
            juce::String error;
            auto hosted = HostedPlugin::load (juce::File (format.path), sampleRate, preparedMaximum, error);
            ASSERT_NE (hosted, nullptr) << error;
            auto& plugin = hosted->instance();
            const auto stereo = juce::AudioChannelSet::stereo();
            ASSERT_TRUE (plugin.setBusesLayout ({ { stereo }, { stereo } }));
            plugin.setProcessingPrecision (sizeof (Sample) == sizeof (double) ? juce::AudioProcessor::doublePrecision
                                                                               : juce::AudioProcessor::singlePrecision);
            plugin.setRateAndBufferSizeDetails (preparedRate, preparedMaximum);
            plugin.prepareToPlay (preparedRate, preparedMaximum);
            auto probe = MeterProbe::find (*hosted, error);
            ASSERT_NE (probe, nullptr) << error;

            // Every buffer is made before the first block: the count below is the plug-in's alone.
            std::vector<juce::AudioBuffer<Sample>> blocks;
            int start = 0;

            for (const auto size : blockSizes)
            {
                blocks.emplace_back (2, size);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < size; ++i)
                        blocks.back().setSample (c, i, (Sample) signalAt (c, start + i));

                start += size;
            }

            const auto inputs = blocks;
            juce::MidiBuffer midi;
            double highest[2] {};

            for (size_t b = 0; b < blocks.size(); ++b)
            {
                auto& block = blocks[b];
                const auto size = block.getNumSamples();
                int allocations = 0;
                {
                    const AllocationCount count;
                    plugin.processBlock (block, midi);
                    allocations = count.allocations();
                }

                if (b > 0)
                {
                    EXPECT_EQ (allocations, 0) << size << " samples";
                }

                const auto reading = probe->read().meters;

                for (int c = 0; c < 2; ++c)
                {
                    int changed = 0;

                    for (int i = 0; i < size; ++i)
                    {
                        const auto in = inputs[b].getSample (c, i);
                        changed += block.getSample (c, i) != in ? 1 : 0;
                        highest[c] = std::max (highest[c], std::abs ((double) in));
                    }

                    EXPECT_EQ (changed, 0) << size << " samples, channel " << c;
                    EXPECT_NEAR (reading.readoutPeak[c], highest[c], 1e-6 * highest[c]) << size << " samples, channel " << c;
                }
            }

            plugin.releaseResources();
        }
    };
}

TEST_P (HostSequence, EveryBlockLengthPassesThroughMeteredWithoutAllocating)
{
    const auto& [format, doublePrecision] = GetParam();

    if (doublePrecision)
        run<double> (format);
    else
        run<float> (format);
}

TEST_P (HostSequence, AnAbsurdPreparedRatePassesTheBlocksThroughMetered)
{
    const auto& [format, doublePrecision] = GetParam();

    for (const auto rate : absurdRates)
    {
        SCOPED_TRACE ("prepared at " + std::to_string (rate) + " Hz");
        if (doublePrecision)
            run<double> (format, rate);
        else
            run<float> (format, rate);
    }
}

INSTANTIATE_TEST_SUITE_P (Deliverables, HostSequence, ::testing::Combine (::testing::ValuesIn (formats), ::testing::Bool()),
                          [] (const auto& test)
                          {
                              return std::string (std::get<0> (test.param).name) + (std::get<1> (test.param) ? "Double" : "Float");
                          });

TEST (AllocationCount, SeesOperatorNewAndMalloc)
{
    // The test above would pass on a count that counts nothing.
    // Kept past the count, so the compiler cannot drop the pairs of allocation and release.
    static int* volatile made;
    static void* volatile raw;
    {
        const AllocationCount count;
        made = new int (1);
        raw = std::malloc (16);
        EXPECT_EQ (count.allocations(), 2);
    }
    delete made;
    std::free (raw);
}
