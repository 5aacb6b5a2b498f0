#include "AudioRun.h"

#include <random>

namespace
{
    juce::AudioBuffer<double> makeSignal (const RunSettings& s)
    {
        const auto numSamples = juce::jmax (1, (int) std::lround (s.seconds * s.sampleRate));
        const auto peak = std::pow (10.0, s.levelDbfs / 20.0);
        juce::AudioBuffer<double> signal (s.channels, numSamples);

        for (int c = 0; c < s.channels; ++c)
        {
            std::mt19937 rng ((unsigned) (1234 + c));
            std::uniform_real_distribution<double> uniform (-peak, peak);
            auto* data = signal.getWritePointer (c);

            for (int i = 0; i < numSamples; ++i)
                data[i] = s.noise ? uniform (rng)
                                  : peak * std::sin (juce::MathConstants<double>::twoPi * s.toneHz * i / s.sampleRate);
        }

        return signal;
    }

    struct ChannelFigures
    {
        double inPeak = 0, outPeak = 0, inSquares = 0, outSquares = 0, maxDifference = 0;
    };

    juce::String dbfs (double linear)
    {
        return linear > 0.0 ? juce::String (20.0 * std::log10 (linear), 2) + " dBFS" : juce::String ("-inf dBFS");
    }

    template <typename Sample>
    std::vector<ChannelFigures> process (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<double>& signal, int blockSize)
    {
        const auto channels = signal.getNumChannels();
        std::vector<ChannelFigures> figures ((size_t) channels);
        juce::AudioBuffer<Sample> buffer (channels, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, signal.getNumSamples() - start);
            buffer.setSize (channels, n, false, false, true);

            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (c, i, (Sample) signal.getSample (c, start + i));

            plugin.processBlock (buffer, midi);
            midi.clear();

            for (int c = 0; c < channels; ++c)
            {
                auto& f = figures[(size_t) c];

                for (int i = 0; i < n; ++i)
                {
                    const auto in = (double) (Sample) signal.getSample (c, start + i);
                    const auto out = (double) buffer.getSample (c, i);
                    f.inPeak = juce::jmax (f.inPeak, std::abs (in));
                    f.outPeak = juce::jmax (f.outPeak, std::abs (out));
                    f.inSquares += in * in;
                    f.outSquares += out * out;
                    f.maxDifference = juce::jmax (f.maxDifference, std::abs (out - in));
                }
            }
        }

        return figures;
    }
}

bool runAudio (HostedPlugin& hosted, const RunSettings& s, juce::String& error)
{
    auto& plugin = hosted.instance();
    const auto set = s.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

    if ((s.channels != 1 && s.channels != 2) || ! plugin.setBusesLayout ({ { set }, { set } }))
    {
        error = "the plug-in does not take " + juce::String (s.channels) + " channels in and out";
        return false;
    }

    if (s.doublePrecision && ! plugin.supportsDoublePrecisionProcessing())
    {
        error = "the plug-in does not process double precision";
        return false;
    }

    plugin.setProcessingPrecision (s.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                     : juce::AudioProcessor::singlePrecision);
    plugin.setRateAndBufferSizeDetails (s.sampleRate, s.blockSize);
    plugin.prepareToPlay (s.sampleRate, s.blockSize);

    const auto signal = makeSignal (s);
    const auto figures = s.doublePrecision ? process<double> (plugin, signal, s.blockSize)
                                           : process<float> (plugin, signal, s.blockSize);
    plugin.releaseResources();

    std::cout << "signal       " << (s.noise ? "noise" : juce::String (s.toneHz) + " Hz tone") << " at "
              << s.levelDbfs << " dBFS peak, " << s.channels << " channel(s), " << signal.getNumSamples()
              << " samples at " << s.sampleRate << " Hz in blocks of " << s.blockSize << ", "
              << (s.doublePrecision ? "double" : "float") << "\n";

    bool exact = true;
    const auto numSamples = (double) signal.getNumSamples();

    for (size_t c = 0; c < figures.size(); ++c)
    {
        const auto& f = figures[c];
        std::cout << "channel " << (c + 1) << "    input peak " << dbfs (f.inPeak) << ", rms " << dbfs (std::sqrt (f.inSquares / numSamples))
                  << "; output peak " << dbfs (f.outPeak) << ", rms " << dbfs (std::sqrt (f.outSquares / numSamples))
                  << "; max difference " << juce::String (f.maxDifference, 9) << "\n";
        exact = exact && f.maxDifference == 0.0;
    }

    std::cout << "pass-through " << (exact ? "exact" : "changed") << "\n";

    // The meter read-outs of the run belong here once the plug-in offers them
    // to a host.
    return true;
}
