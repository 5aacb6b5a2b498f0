/*
 * Runs a hosted plug-in over a generated test signal and prints what came out. makeSignal builds a
 * reproducible tone or noise buffer, prepare sets the bus layout, precision, rate and block size,
 * and process feeds the signal through in blocks while gathering peak, sum of squares and largest
 * difference per channel. runAudio reports these and, if a MeterProbe is found, one meter reading;
 * runMeters needs a probe and steps through six meter types, setting each through the plug-in's
 * state, reprocessing the same signal and checking that the reading reports that type. prepare
 * must succeed before any processing.
 */
#include "AudioRun.h"
#include "MeterProbe.h"

#include <random>

namespace
{
    juce::AudioBuffer<double> makeSignal (const RunSettings& s)
    {
        // Length is rounded to whole samples and never below one: 1.5 s at 48000 Hz gives 72000
        // samples, and a zero duration still gives 1.
        const auto numSamples = juce::jmax (1, (int) std::lround (s.seconds * s.sampleRate));
        // Converts the peak level from dBFS to a linear amplitude: -6 dBFS gives about 0.501, 0
        // dBFS gives 1.
        const auto peak = std::pow (10.0, s.levelDbfs / 20.0);
        juce::AudioBuffer<double> signal (s.channels, numSamples);

        for (int c = 0; c < s.channels; ++c)
        {
            // Seeding with 1234 plus the channel index makes the noise the same on every run while
            // keeping the channels different from each other.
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
        // Squares are summed here and turned into an RMS only when printing, by dividing by the
        // total sample count.
        double inPeak = 0, outPeak = 0, inSquares = 0, outSquares = 0, maxDifference = 0;
    };

    juce::String dbfs (double linear)
    {
        // A zero level prints as -inf instead of taking log10 of zero.
        return linear > 0.0 ? juce::String (20.0 * std::log10 (linear), 2) + " dBFS" : juce::String ("-inf dBFS");
    }

    template <typename Sample>
    std::vector<ChannelFigures> process (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<double>& signal, int blockSize)
    {
        const auto channels = signal.getNumChannels();
        std::vector<ChannelFigures> figures ((size_t) channels);
        // The buffer is allocated once at full block size and reused for every block.
        juce::AudioBuffer<Sample> buffer (channels, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            // The last block may be short: 1000 samples in blocks of 512 gives blocks of 512 and
            // 488.
            const auto n = juce::jmin (blockSize, signal.getNumSamples() - start);
            // Shrinks the buffer to the short block without reallocating; old contents need not be
            // kept because every sample is overwritten next.
            buffer.setSize (channels, n, false, false, true);

            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (c, i, (Sample) signal.getSample (c, start + i));

            plugin.processBlock (buffer, midi);
            // Cleared after every block so MIDI the plug-in leaves in the buffer is not fed back
            // in with the next block.
            midi.clear();

            for (int c = 0; c < channels; ++c)
            {
                auto& f = figures[(size_t) c];

                for (int i = 0; i < n; ++i)
                {
                    // The input goes through the same Sample rounding the plug-in saw, so a float
                    // pass-through that leaves the buffer alone shows a difference of exactly 0,
                    // not the rounding error.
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

namespace
{
    bool prepare (juce::AudioPluginInstance& plugin, const RunSettings& s, juce::String& error)
    {
        // The same channel set is asked for on the input and the output bus.
        const auto set = s.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

        // Counts other than 1 or 2 are refused before the layout is tried, since only mono and
        // stereo sets are built.
        if ((s.channels != 1 && s.channels != 2) || ! plugin.setBusesLayout ({ { set }, { set } }))
        {
            error = "the plug-in does not take " + juce::String (s.channels) + " channels in and out";
            return false;
        }

        // A double-precision run is refused outright rather than quietly falling back to float.
        if (s.doublePrecision && ! plugin.supportsDoublePrecisionProcessing())
        {
            error = "the plug-in does not process double precision";
            return false;
        }

        plugin.setProcessingPrecision (s.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                         : juce::AudioProcessor::singlePrecision);
        // Rate and block size are set before prepareToPlay so the plug-in prepares with the values
        // it will be driven at.
        plugin.setRateAndBufferSizeDetails (s.sampleRate, s.blockSize);
        plugin.prepareToPlay (s.sampleRate, s.blockSize);
        return true;
    }

    std::vector<ChannelFigures> processSignal (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<double>& signal,
                                               const RunSettings& s)
    {
        return s.doublePrecision ? process<double> (plugin, signal, s.blockSize) : process<float> (plugin, signal, s.blockSize);
    }

    void printSignal (const RunSettings& s, int numSamples)
    {
        std::cout << "signal       " << (s.noise ? "noise" : juce::String (s.toneHz) + " Hz tone") << " at "
                  << s.levelDbfs << " dBFS peak, " << s.channels << " channel(s), " << numSamples
                  << " samples at " << s.sampleRate << " Hz in blocks of " << s.blockSize << ", "
                  << (s.doublePrecision ? "double" : "float") << "\n";
    }

    juce::String decibels (double linear)
    {
        return linear > 0.0 ? juce::String (20.0 * std::log10 (linear), 2) : juce::String ("-inf");
    }

    /** One line of meter results: "<label> needles a b  hold a b  level a b dB  peak a b dB  clip x y". */
    void printMeters (const juce::String& label, const MeterProbe::Reading& r)
    {
        // Formats two channel values side by side with the given number of decimals.
        const auto pair = [] (double a, double b, int decimals) { return juce::String (a, decimals) + " " + juce::String (b, decimals); };
        const auto& m = r.meters;
        std::cout << label.paddedRight (' ', 12) << " needles " << pair (m.needlePosition[0], m.needlePosition[1], 4)
                  << "  hold " << pair (m.holdNeedlePosition[0], m.holdNeedlePosition[1], 4)
                  << "  level " << decibels (m.readoutLevel[0]) << " " << decibels (m.readoutLevel[1]) << " dB"
                  << "  peak " << decibels (m.readoutPeak[0]) << " " << decibels (m.readoutPeak[1]) << " dB"
                  << "  clip " << (m.clipLed[0] ? "on" : "off") << " " << (m.clipLed[1] ? "on" : "off")
                  << (m.kScaleId != 0 ? "  K-" + juce::String (m.kScaleId + 2) : juce::String()) << "\n";
    }
}

bool runAudio (HostedPlugin& hosted, const RunSettings& s, juce::String& error)
{
    auto& plugin = hosted.instance();

    if (! prepare (plugin, s, error))
        return false;

    const auto signal = makeSignal (s);
    // The signal is processed before the summary is printed, so that summary follows any output
    // the plug-in writes while processing.
    const auto figures = processSignal (plugin, signal, s);
    printSignal (s, signal.getNumSamples());

    bool exact = true;
    const auto numSamples = (double) signal.getNumSamples();

    for (size_t c = 0; c < figures.size(); ++c)
    {
        const auto& f = figures[c];
        std::cout << "channel " << (c + 1) << "    input peak " << dbfs (f.inPeak) << ", rms " << dbfs (std::sqrt (f.inSquares / numSamples))
                  << "; output peak " << dbfs (f.outPeak) << ", rms " << dbfs (std::sqrt (f.outSquares / numSamples))
                  << "; max difference " << juce::String (f.maxDifference, 9) << "\n";
        // Pass-through counts as exact only if no sample in any channel changed at all.
        exact = exact && f.maxDifference == 0.0;
    }

    std::cout << "pass-through " << (exact ? "exact" : "changed") << "\n";

    // In this run a missing probe is not a failure; its reason is printed in place of the meter
    // line.
    juce::String noProbe;
    if (auto probe = MeterProbe::find (hosted, noProbe))
        printMeters ("meters", probe->read());
    else
        std::cout << "meters       " << noProbe << "\n";

    plugin.releaseResources();
    return true;
}

bool runMeters (HostedPlugin& hosted, const RunSettings& s, juce::String& error)
{
    auto& plugin = hosted.instance();
    // Unlike runAudio, this run cannot go on without a probe, and find fills in the error when
    // none is found.
    auto probe = MeterProbe::find (hosted, error);

    if (probe == nullptr || ! prepare (plugin, s, error))
        return false;

    const auto signal = makeSignal (s);
    printSignal (s, signal.getNumSamples());
    // Indexed by meter type, in the order the loop sets them, 0 to 5.
    const char* names[] = { "VU", "PPM DIN", "PPM BBC", "PPM EBU", "PPM Nordic", "RMS" };

    for (int type = 0; type < 6; ++type)
    {
        // The meter type is part of the plug-in's state, as a host restores it.
        if (! hosted.setStateAttribute ("MeterType", juce::String (type), error))
            return false;

        // The same signal is run again for each type, and the reading is taken only after the
        // whole signal has gone through.
        processSignal (plugin, signal, s);
        const auto reading = probe->read();

        // Confirms that the type set in the state reached the processor; otherwise the printed
        // line would belong to another type.
        if (reading.meterType != type)
        {
            error = "the plug-in did not take meter type " + juce::String (type) + " from its state";
            return false;
        }

        printMeters (names[type], reading);
    }

    plugin.releaseResources();
    return true;
}
