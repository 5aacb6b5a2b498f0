#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

/** Test signals of the audio-path benchmarks, the same in every benchmark (and for every
    plug-in timed beside ours): long enough that blocks do not repeat one buffer, and a
    power of two long so that every block size divides it. */
namespace BenchSignals
{
constexpr int length = 1 << 16; // frames, about 1.4 s at 48 kHz

/** Two independent channels of Gaussian white noise, RMS rmsDbfs (peaks about 12 dB
    higher). A fixed generator (xorshift with Box-Muller), so every run feeds the same samples. */
struct StereoNoise
{
    std::vector<float> left, right;

    explicit StereoNoise (double rmsDbfs = -20.0) : left (length), right (length)
    {
        std::uint64_t x = 0x9e3779b97f4a7c15ull;
        const auto uniform = [&x] {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            return (static_cast<double> (x >> 11) + 0.5) / 9007199254740992.0; // (0, 1)
        };
        const double sigma = std::pow (10.0, rmsDbfs / 20.0);
        for (auto* channel : { &left, &right })
            for (auto& v : *channel)
                v = static_cast<float> (sigma * std::sqrt (-2.0 * std::log (uniform())) * std::cos (6.283185307179586 * uniform()));
    }
};
} // namespace BenchSignals
