/*
 * Computes the geometry of the RMS scale: where its red and comfort bands start, which ticks go to
 * the red layer, and which numbers are printed where. kReferenceFor gives K from the offset
 * choice. The angle and split functions turn dB distances from K into positions. numbers builds
 * the labelled values, each flagged for the ink or the red layer.
 */
#include "RmsScale.h"

#include "processor/RmsOffsets.h"

namespace RmsScale
{
    namespace
    {
        struct Slot
        {
            int offset;
            float x, y;
        };

        // Each slot holds a number's offset from K and the top-left of its box in scale units. The
        // slots are ordered left to right, and numbers keeps that order.
        constexpr Slot slots[] = {
            { -42, -15, 195 }, { -30, 52, 128 }, { -22, 148, 70 }, { -18, 250, 38 }, { -14, 366, 24 },
            { -12, 424, 28 },  { -10, 478, 38 }, { -8, 533, 50 },  { -6, 582, 70 },  { -2, 676, 128 },
            { 2, 746, 195 },
        };
    }

    int kReferenceFor (int rmsOffset, int previous) noexcept
    {
        const auto* row = RmsOffsets::find (rmsOffset);
        return row != nullptr ? row->kReferenceDb : previous;
    }

    juce::String legendFor (int rmsOffset)
    {
        switch (rmsOffset)
        {
            case 1: return "+3dB (AES-17)";
            case 2: return "K-12";
            case 3: return "K-14";
            case 4: return "K-20";
            default: return {};
        }
    }

    float zoneAngle (float decibelsFromReference) noexcept
    {
        // This is a linear map in which 33 dB span 1.97 radians. For example, 0 dB from the
        // reference gives (30.53 / 33) x 1.97 - 0.985 ≈ 0.838, and -33 dB gives about -1.133
        // before the squeeze.
        auto a = (decibelsFromReference + 33.0f - 2.47f) / 33.0f * 1.97f - 0.985f;

        // The lower end of the scale is squeezed so that very low thresholds
        // still leave room for the numbers: halfway back below -0.5, then a
        // third of the way back below -0.75.
        if (a < -0.5f)
            a += (-0.5f - a) * 0.5f;
        if (a < -0.75f)
            a += (-0.75f - a) * 0.333f;
        return a;
    }

    float redThresholdAngle (int R, int K) noexcept
    {
        return zoneAngle ((float) (R - K));
    }

    float comfortStartAngle (int R, int K, int Z) noexcept
    {
        return std::max (zoneAngle ((float) (R - K - Z)), scaleStart);
    }

    float majorSplit (int R, int K) noexcept
    {
        // With R = K, n = 36 x 0.25 - 0.8 = 7.45, so ticks 0..7 are ink and tick 8 is red. With R
        // - K = -30, n = -0.05, which the two squeezes lift to about 0.983, leaving only tick 0
        // ink.
        auto n = (float) (R - K + 33) * 0.25f - 0.8f;
        if (n < 2.0f)
            n += (2.0f - n) * 0.5f;
        return n < 1.0f ? n + (1.0f - n) * 0.333f : n;
    }

    float minorSplit (int R, int K) noexcept
    {
        // With R = K, p = 29, so minor ticks 29..31 are red. The squeezes keep a few low ticks ink
        // when the threshold is very low.
        auto p = (float) (R - K + 29);
        if (p < 7.0f)
            p += (7.0f - p) * 0.5f;
        return p < 3.0f ? p + (3.0f - p) * 0.333f : p;
    }

    float majorTickAngle (int k) noexcept
    {
        return ((float) k * 0.125f) * 1.7584074f - 2.45f;
    }

    float minorTickAngle (int l) noexcept
    {
        return ((float) (l + 1) * 0.03125f) * 1.7584074f - 2.45f;
    }

    std::vector<Number> numbers (int R, int K, int rmsOffset)
    {
        std::vector<Number> result;
        for (const auto& slot : slots)
        {
            // The -12 and -8 numbers are printed only for choice 3 (K-14).
            const auto onlyK14 = slot.offset == -12 || slot.offset == -8;
            if (onlyK14 && rmsOffset != 3)
                continue;

            const auto v = K + slot.offset;
            // Only positive values get an explicit plus sign. Zero and negative values use
            // String's own form.
            const auto text = v > 0 ? "+" + juce::String (v) : juce::String (v);
            const auto red = v >= R;
            // A value at or above R goes to the red layer only. The -8 slot is never ink, so it
            // shows only when it is red. A slot that is neither is dropped.
            const auto ink = ! red && slot.offset != -8;
            if (ink || red)
                result.push_back ({ v, text, slot.x, slot.y, ink, red });
        }
        return result;
    }
}
