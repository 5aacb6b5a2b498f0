// The editor's tick gets the results of one block, never a mix of two.

#include "processor/MeterPublisher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Fills every field from one block number, so a snapshot whose fields came from two publishes no
// longer equals the one rebuilt from its own kScaleId. Odd blocks set the booleans true and even
// blocks set them false.
MeterSnapshot snapshotOfBlock (int block)
{
    MeterSnapshot s;
    const double v = block;
    for (int k = 0; k < 2; ++k)
    {
        s.needlePosition[k] = s.holdNeedlePosition[k] = s.peakHold[k] = s.peakLedLevel[k] = v;
        s.rmsPeakLevel[k] = s.readoutLevel[k] = s.readoutPeak[k] = v;
        s.clipLed[k] = block % 2 == 1;
    }
    s.kScaleId = block;
    s.isMono = block % 2 == 1;
    s.dynEqGain = v;
    return s;
}

// Compares every field with exact equality: both channels of each per-channel array, then the
// three single fields.
bool sameResults (const MeterSnapshot& a, const MeterSnapshot& b)
{
    for (int k = 0; k < 2; ++k)
        if (a.needlePosition[k] != b.needlePosition[k] || a.holdNeedlePosition[k] != b.holdNeedlePosition[k]
            || a.peakHold[k] != b.peakHold[k] || a.peakLedLevel[k] != b.peakLedLevel[k] || a.rmsPeakLevel[k] != b.rmsPeakLevel[k]
            || a.readoutLevel[k] != b.readoutLevel[k] || a.readoutPeak[k] != b.readoutPeak[k] || a.clipLed[k] != b.clipLed[k])
            return false;
    return a.kScaleId == b.kScaleId && a.isMono == b.isMono && a.dynEqGain == b.dynEqGain;
}

// Takes the block number from kScaleId and rebuilds that block's snapshot to compare against. A
// read before any publish must therefore match block 0.
bool isOneBlock (const MeterSnapshot& s)
{
    const auto block = s.kScaleId;
    return sameResults (s, snapshotOfBlock (block));
}
} // namespace

TEST (MeterPublisher, AReaderAlwaysGetsTheResultsOfOneBlock)
{
    MeterPublisher publisher;
    EXPECT_TRUE (isOneBlock (publisher.read())) << "before the first block: all zero";

    std::atomic<bool> done { false };
    std::atomic<int> mixed { 0 }, reads { 0 };
    // The reader loops until done, counting every read and every read that mixes two blocks. Both
    // counters are atomic because the main thread reads them too.
    std::thread reader ([&] {
        while (! done.load())
        {
            if (! isOneBlock (publisher.read()))
                ++mixed;
            ++reads;
        }
    });

    // Waits for the first read, so the publishes overlap the reader instead of finishing before it
    // starts.
    while (reads.load() == 0)
        std::this_thread::yield();

    for (int block = 1; block <= 200000; ++block)
        publisher.publish (snapshotOfBlock (block));

    done = true;
    reader.join();
    EXPECT_EQ (mixed.load(), 0) << "of " << reads.load() << " reads";
    // Once the reader has stopped, a read returns the last block published, 200000.
    EXPECT_TRUE (sameResults (publisher.read(), snapshotOfBlock (200000)));
}
