// The block processing: the channel tools change the audio, the meters measure it.
// Per block: snapshot of the parameters and settings, meter and filter set-up, the
// block-wise tools (mid/side trims, filters, dynamic EQ, mono maker); then the per-sample
// steps (SampleLoop.cpp) for trims, mute, polarity, routing and metering; then the
// end-of-block mutes.

#include "processor/Decibels.h"
#include "processor/Processor.h"
#include "processor/SampleLoop.h"

#include "processor/dsp/ChannelFilters.h"
#include "processor/dsp/NeedleMapping.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

template <typename Sample>
Sample* const* writePointers (juce::AudioBuffer<Sample>& buffer) noexcept
{
    return buffer.getArrayOfWritePointers();
}

// Fades all channels out over the first half of the block and in over the second half
// around a stage whose type changed.
template <typename Sample, typename Stage>
void withFadeOnChange (juce::AudioBuffer<Sample>& buffer, int& lastType, int type, Stage stage)
{
    const int n = buffer.getNumSamples();
    const bool changed = type != lastType;
    if (changed)
        buffer.applyGainRamp (0, n / 2, Sample (1), Sample (0));
    stage();
    if (changed)
    {
        buffer.applyGainRamp (n / 2, n / 2, Sample (0), Sample (1));
        lastType = type;
    }
}

} // namespace

void Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer);
}

void Processor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer);
}

template <typename Sample>
void Processor::processAudio (juce::AudioBuffer<Sample>& buffer)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport();

    const bool monoBus = getTotalNumInputChannels() == 1;
    isMono.store (monoBus, relaxed);

    // Display change: both meters restart from rest.
    const int solo = displaySoloIndex();
    const int duo = displayDuoIndex();
    if (duo != lastDisplayDuo || solo != lastDisplaySolo)
    {
        resetHoldNeedleRequest.store (true, relaxed);
        for (int k = 0; k < 2; ++k)
        {
            holdNeedlePosition[k].store (0.0, relaxed);
            holdNeedleRaw[k] = 0.0;
            needlePosition[k].store (0.0, relaxed);
            needleModels[k].reset();
        }
        holdNeedleLevels = {};
        lastDisplaySolo = solo;
        lastDisplayDuo = duo;
    }

    if (monoBus)
        settings[Setting::ShowDualMeters]->setValue (0.0f);

    //==============================================================================
    // Snapshot
    const auto on = [this] (Setting::Id id) { return settings[(size_t) id]->getRealValue() > 0.5f; };
    const auto setting = [this] (Setting::Id id) { return settings[(size_t) id]->getRealValue(); };
    const auto boolParam = [this] (BoolParam::Index i) { return boolParams[(size_t) i]->get(); };
    const auto choiceParam = [this] (ChoiceParam::Index i) { return choiceParams[(size_t) i]->getIndex(); };
    const auto floatParam = [this] (FloatParam::Index i) { return floatParams[(size_t) i]->get(); };

    const bool dual = on (Setting::ShowDualMeters);
    const bool metersOnly = on (Setting::ShowMetersOnly);
    const bool channelTools = on (Setting::ShowChannelTools);
    const bool showPanel = on (Setting::ShowPanel);
    const bool forceMono = on (Setting::ForceMono);
    const bool rmsAnalog = on (Setting::RMSanalog);
    const int type = meterTypeIndex();
    const bool rms = type == MeterType::rms;

    const float clipThreshold = blockDesigns.clipThreshold.get ([] (float db) { return std::pow (10.0f, 0.05f * db); }, setting (Setting::LEDclipLevel));
    const int holdSamples = static_cast<int> (sampleRateF * setting (Setting::VUholdTime));
    const int readoutSamples = static_cast<int> (sampleRateF * setting (Setting::ReadoutHoldTime));
    const int clipSamples = static_cast<int> (sampleRateF * setting (Setting::LEDclipHoldTime));

    const bool link = boolParam (BoolParam::Link);
    bool muteL = boolParam (BoolParam::MuteL);
    bool muteR = dual ? boolParam (BoolParam::MuteR) : muteL;
    bool polarityL = boolParam (BoolParam::PolarityL);
    bool polarityR = boolParam (BoolParam::PolarityR);

    const auto gain = [] (float db) { return decibelsToGain (db); };
    const float trimL = floatParam (FloatParam::TrimL);
    const float gainL = blockDesigns.gainL.get (gain, trimL);
    float trimR = trimL, gainR = gainL;
    if (link)
        linkedTrim->follow (trimL); // the host is told from the message thread
    else
    {
        trimR = floatParam (FloatParam::TrimR);
        gainR = blockDesigns.gainR.get (gain, trimR);
    }
    const float gainM = blockDesigns.gainM.get (gain, floatParam (FloatParam::TrimMid));
    const float gainS = blockDesigns.gainS.get (gain, floatParam (FloatParam::TrimSide));

    //==============================================================================
    // Meter set-up
    const double rate = currentSampleRate();
    rmsWindows.setup (rate, setting (Setting::RmsWindow), settings[Setting::RmsWindow]->getValue(), rmsAnalog);

    if (type != lastMeterType)
    {
        resetHoldNeedleRequest.store (true, relaxed);
        resetReadoutRequest.store (true, relaxed);
    }

    updateBallistics();

    // Calibration: c brings the calibration level to 1.0 at the needle models.
    float calibrationDb = 0.0f;
    float kGain = 1.0f;
    int scaleId = 0;
    switch (type)
    {
        case MeterType::vu: calibrationDb = setting (Setting::CalVU); break;
        case MeterType::ppmDin: calibrationDb = setting (Setting::CalDIN) + 9.1f; break;
        case MeterType::ppmBbc: calibrationDb = setting (Setting::CalBBC) - 5.26f; break;
        case MeterType::ppmEbu: calibrationDb = setting (Setting::CalEBU) + 0.06f; break;
        case MeterType::ppmNordic: calibrationDb = setting (Setting::CalNordic) + 0.05f; break;
        default:
        {
            struct RmsRow
            {
                float calibrationDb;
                int scaleId;
                float kGain;
                int scaleOffset;
            };
            static constexpr RmsRow rows[] = {
                { 0.0f, 0, 1.0f, 7 },           // plain
                { -3.0f, 0, 1.0f, 7 },          // +3 dB (AES-17)
                { -15.0f, 10, 3.9810717f, 15 }, // K-12
                { -17.0f, 12, 5.0118723f, 17 }, // K-14
                { -23.0f, 18, 10.0f, 23 },      // K-20
            };
            const auto& row = rows[juce::jlimit (0, 4, juce::roundToInt (setting (Setting::RmsOffset)))];
            calibrationDb = row.calibrationDb;
            scaleId = row.scaleId;
            kGain = row.kGain;
            needleModels[0].scaleOffset = needleModels[1].scaleOffset = row.scaleOffset;
            break;
        }
    }
    kScaleId.store (scaleId, relaxed);
    const double calGain = blockDesigns.calibrationGain.get (gain, -calibrationDb);

    const int n = buffer.getNumSamples();
    const int numChannels = std::min (buffer.getNumChannels(), monoBus ? 1 : 2);
    if (numChannels < 1)
        return;
    Sample* const* channels = writePointers (buffer);
    // A stereo bus whose buffer brought one channel is treated as mono.
    const bool mono = monoBus || numChannels < 2;

    weightingFilters[0].setup (rate, weightingIndex());
    weightingFilters[1].setup (rate, weightingIndex());

    // Sections hidden in the editor may be bypassed.
    const bool disableHidden = globalSettings->disableParamsIfHiddenOnGUI.load (relaxed);
    const bool toolsHidden = ! channelTools || metersOnly;
    if (disableHidden && toolsHidden)
        muteL = muteR = polarityL = polarityR = false;

    //==============================================================================
    // Block-wise tools
    const bool metersOnlyBypass = disableHidden && metersOnly;
    if (! metersOnlyBypass && ! mono && (gainM != 1.0f || gainS != 1.0f))
    {
        encodeMidSide (channels, n);
        decodeMidSide (channels, n, gainM, gainS);
    }

    if (! (disableHidden && ! showPanel))
    {
        if (boolParam (BoolParam::FilterOn))
        {
            const int hpfType = choiceParam (ChoiceParam::FilterHPFtype);
            withFadeOnChange (buffer, lastFilterTypes[0], hpfType, [&] {
                const float hpf = floatParam (FloatParam::FilterHPF);
                if (hpfDesignedFor.changed (hpfType, hpf, sampleRateF))
                    ChannelFilter::designHighPass (hpfType, hpf, sampleRateF, hpfOnePole, hpfBiquad1, hpfBiquad2);
                ChannelFilter::process (hpfType, hpfOnePole, hpfBiquad1, hpfBiquad2, channels, numChannels, n);
            });
            const int lpfType = choiceParam (ChoiceParam::FilterLPFtype);
            withFadeOnChange (buffer, lastFilterTypes[1], lpfType, [&] {
                const float lpf = floatParam (FloatParam::FilterLPF);
                if (lpfDesignedFor.changed (lpfType, lpf, sampleRateF))
                    ChannelFilter::designLowPass (lpfType, lpf, sampleRateF, lpfOnePole, lpfBiquad1, lpfBiquad2);
                ChannelFilter::process (lpfType, lpfOnePole, lpfBiquad1, lpfBiquad2, channels, numChannels, n);
            });
        }

        if (boolParam (BoolParam::DynEqOn))
        {
            const int eqType = choiceParam (ChoiceParam::DynEqType);
            withFadeOnChange (buffer, lastFilterTypes[2], eqType, [&] {
                dynamicEq.setup (floatParam (FloatParam::DynEqFreq), static_cast<float> (rate), floatParam (FloatParam::DynEqDepth),
                                 boolParam (BoolParam::DynEqListen), eqType);
                dynamicEq.processBlock (channels, numChannels, n);
            });
        }

        if (boolParam (BoolParam::MonoMakerOn) && ! mono && ! forceMono)
        {
            monoMaker.setup (floatParam (FloatParam::MonoMakerFreq), rate, floatParam (FloatParam::MonoMakerAmountPct), 1.0);
            monoMaker.processBlock (channels, n);
        }
    }

    //==============================================================================
    // The sample loop
    SampleLoopSettings b;
    b.mono = mono;
    b.dual = dual && ! mono;
    b.applyTrims = ! metersOnlyBypass;
    b.bypassRouting = disableHidden && toolsHidden;
    b.forceMono = forceMono;
    b.rms = rms;
    b.holdInfinite = on (Setting::VUholdTimeInf);
    b.clipInfinite = on (Setting::LEDclipHoldInf);
    b.readoutInfinite = on (Setting::ReadoutHoldTimeInf);
    b.muteL = muteL;
    b.muteR = muteR;
    b.polarityL = polarityL;
    b.polarityR = (mono || forceMono) ? polarityL : polarityR;
    b.link = link;
    b.trimL = trimL != 0.0f;
    b.trimR = trimR != 0.0f;
    b.maxOfBothLevels = solo != 0 && ! mono;
    b.monitor = choiceParam (ChoiceParam::Monitor);
    const bool trimsAct = b.applyTrims && (b.trimL || (b.dual && b.trimR) || b.muteL || b.muteR || b.polarityL || b.polarityR);
    b.passThrough = ! trimsAct && (mono || (! forceMono && (b.bypassRouting || b.monitor == 0)));
    if (b.dual)
        b.pair = duo == 1 ? MeteredPair::midSide : MeteredPair::leftRight;
    else
        b.pair = (forceMono || solo == 0) ? MeteredPair::midMid : (solo == 1 ? MeteredPair::leftRight : MeteredPair::midSide);
    b.gainL = gainL;
    b.gainR = gainR;
    b.calGain = calGain;
    b.kGain = kGain;
    b.clipThreshold = clipThreshold;
    b.holdSamples = holdSamples;
    b.readoutSamples = readoutSamples;
    b.clipSamples = clipSamples;

    if (n > 0)
        runSampleLoop (*this, b, channels, n);

    lastMeterType = type;
    if (muteL)
        buffer.applyGain (0, 0, n, Sample (0));
    if (muteR && ! mono)
        buffer.applyGain (1, 0, n, Sample (0));
    dynEqGain.store (dynamicEq.gain, relaxed);
}
