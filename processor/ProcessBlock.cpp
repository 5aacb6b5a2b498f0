// The block processing: the channel tools change the audio, the meters measure it.
// processAudio is the road of one block; each step below it is one stop on that road.

#include "processor/Decibels.h"
#include "processor/ProcessBlock.h"
#include "processor/RmsOffsets.h"
#include "processor/SampleLoop.h"

#include "processor/dsp/ChannelFilters.h"
#include "processor/dsp/NeedleMapping.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// Where each PPM scale's calibration level lies against the level its needle model
// reads as 1.0, in dB, added to the user's calibration setting.
namespace CalibrationOffsetDb
{
    constexpr float ppmDin = 9.1f;
    constexpr float ppmBbc = -5.26f;
    constexpr float ppmEbu = 0.06f;
    constexpr float ppmNordic = 0.05f;
}

// Before any audio ran through a stage, its type is the one set: a fresh instance, or one
// given its state or parameters before its first block, runs that block as set, with no fade.
// An empty block runs no audio through.
void takeTypeOnFirstRun (int& lastType, int type, int numSamples) noexcept
{
    if (lastType == Processor::noTypeRunYet && numSamples > 0)
        lastType = type;
}

// Fades all channels out over the first half of the block and in over the second half
// around a stage whose type changed since it last ran audio.
template <typename Sample, typename Stage>
void withFadeOnChange (juce::AudioBuffer<Sample>& buffer, int& lastType, int type, Stage stage)
{
    const int n = buffer.getNumSamples();
    takeTypeOnFirstRun (lastType, type, n);
    const bool changed = type != lastType && lastType != Processor::noTypeRunYet;
    if (changed)
        buffer.applyGainRamp (0, n / 2, Sample (1), Sample (0));
    stage();
    if (changed)
    {
        buffer.applyGainRamp (n / 2, n / 2, Sample (0), Sample (1));
        lastType = type;
    }
}

// Runs run (channels, count) over the block in pieces of pieceLength samples: once over the
// whole block when that is its length, also when the block is empty. A stage whose frequency
// glides is designed anew before each piece (FrequencyGlide); a still one runs the block at
// once with the design it has.
template <typename Sample, typename Run>
void inPieces (Sample* const* channels, int numChannels, int numSamples, int pieceLength, Run run)
{
    int start = 0;
    do
    {
        const int length = std::min (pieceLength, numSamples - start);
        Sample* piece[2] = { channels[0] + start, numChannels > 1 ? channels[1] + start : nullptr };
        run (piece, length);
        start += length;
    } while (start < numSamples);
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
    // Flush-to-zero for this block only: the host's thread gets its own mode back, which
    // the host and every plug-in after us compute with.
    const juce::ScopedNoDenormals noDenormals;

    const bool monoBus = getTotalNumInputChannels() == 1;
    isMono.store (monoBus, relaxed);
    meters.results.isMono = monoBus;

    const int solo = displaySoloIndex();
    const int duo = displayDuoIndex();
    restartMetersOnDisplayChange (solo, duo);

    if (monoBus)
        settings[Setting::ShowDualMeters]->setValue (0.0f);

    auto block = readBlock (buffer.getNumSamples(), buffer.getNumChannels(), monoBus, solo, duo);
    setUpMeters (block);

    if (block.numChannels >= 1)
    {
        Sample* const* channels = buffer.getArrayOfWritePointers();
        block.implausibleChannels = implausibleChannels (channels, block.numChannels, block.numSamples);
        const auto tools = runChannelTools (buffer, channels, block);
        const bool passedThrough = runMeteringLoop (channels, block);
        lastMeterType = block.type;
        applyMutes (buffer, block);
        meters.results.dynEqGain = dynamicEq.gain;
        recoverIfBad (channels, block, tools, passedThrough);
    }

    publishedMeters.publish (meters.results);
}

// A change of display mode: both meters restart from rest.
void Processor::restartMetersOnDisplayChange (int solo, int duo)
{
    if (duo == lastDisplayDuo && solo == lastDisplaySolo)
        return;

    resetHoldNeedleRequest.store (true, relaxed);
    for (int k = 0; k < 2; ++k)
    {
        meters.results.holdNeedlePosition[k] = 0.0;
        meters.holdNeedleRaw[k] = 0.0;
        meters.results.needlePosition[k] = 0.0;
        meters.needleModels[k].reset();
    }
    meters.holdNeedleLevels = {};
    lastDisplaySolo = solo;
    lastDisplayDuo = duo;
}

Processor::Block Processor::readBlock (int numSamples, int bufferChannels, bool monoBus, int solo, int duo)
{
    const auto on = [this] (Setting::Id id) { return settings[(size_t) id]->getRealValue() > 0.5f; };
    const auto boolParam = [this] (BoolParam::Index i) { return boolParams[(size_t) i]->get(); };
    const auto floatParam = [this] (FloatParam::Index i) { return floatParams[(size_t) i]->get(); };

    Block b;
    b.numSamples = numSamples;
    b.numChannels = std::min (bufferChannels, monoBus ? 1 : 2);
    // A stereo bus whose buffer brought one channel is treated as mono.
    b.mono = monoBus || b.numChannels < 2;
    b.solo = solo;
    b.duo = duo;

    b.dual = on (Setting::ShowDualMeters);
    b.metersOnly = on (Setting::ShowMetersOnly);
    b.channelTools = on (Setting::ShowChannelTools);
    b.showPanel = on (Setting::ShowPanel);
    b.forceMono = on (Setting::ForceMono);
    b.rmsAnalog = on (Setting::RMSanalog);
    b.type = meterTypeIndex();
    b.rms = b.type == MeterType::rms;

    b.link = boolParam (BoolParam::Link);
    b.muteL = boolParam (BoolParam::MuteL);
    b.muteR = b.dual ? boolParam (BoolParam::MuteR) : b.muteL;
    b.polarityL = boolParam (BoolParam::PolarityL);
    b.polarityR = boolParam (BoolParam::PolarityR);

    const auto gain = [] (float db) { return decibelsToGain (db); };
    b.trimL = floatParam (FloatParam::TrimL);
    b.gainL = blockDesigns.gainL.get (gain, b.trimL);
    b.trimR = b.trimL;
    b.gainR = b.gainL;
    if (b.link)
        linkedTrim->follow (b.trimL); // the host is told from the message thread
    else
    {
        b.trimR = floatParam (FloatParam::TrimR);
        b.gainR = blockDesigns.gainR.get (gain, b.trimR);
    }
    b.gainM = blockDesigns.gainM.get (gain, floatParam (FloatParam::TrimMid));
    b.gainS = blockDesigns.gainS.get (gain, floatParam (FloatParam::TrimSide));

    b.disableHidden = globalSettings->disableParamsIfHiddenOnGUI.load (relaxed);
    b.toolsHidden = ! b.channelTools || b.metersOnly;
    b.metersOnlyBypass = b.disableHidden && b.metersOnly;
    if (b.disableHidden && b.toolsHidden)
        b.muteL = b.muteR = b.polarityL = b.polarityR = false;
    return b;
}

// RMS windows, restart requests on a meter-type change, ballistics and calibration.
void Processor::setUpMeters (Block& b)
{
    const auto setting = [this] (Setting::Id id) { return settings[(size_t) id]->getRealValue(); };

    rmsWindows.setup (currentSampleRate(), setting (Setting::RmsWindow), settings[Setting::RmsWindow]->getValue(), b.rmsAnalog);

    if (b.type != lastMeterType)
    {
        resetHoldNeedleRequest.store (true, relaxed);
        resetReadoutRequest.store (true, relaxed);
    }

    updateBallistics();

    // The calibration gain brings the calibration level to 1.0 at the needle models.
    float calibrationDb = 0.0f;
    float kGain = 1.0f;
    int scaleId = 0;
    switch (b.type)
    {
        case MeterType::vu: calibrationDb = setting (Setting::CalVU); break;
        case MeterType::ppmDin: calibrationDb = setting (Setting::CalDIN) + CalibrationOffsetDb::ppmDin; break;
        case MeterType::ppmBbc: calibrationDb = setting (Setting::CalBBC) + CalibrationOffsetDb::ppmBbc; break;
        case MeterType::ppmEbu: calibrationDb = setting (Setting::CalEBU) + CalibrationOffsetDb::ppmEbu; break;
        case MeterType::ppmNordic: calibrationDb = setting (Setting::CalNordic) + CalibrationOffsetDb::ppmNordic; break;
        default:
        {
            const auto& row = RmsOffsets::limited (juce::roundToInt (setting (Setting::RmsOffset)));
            calibrationDb = row.calibrationDb;
            scaleId = row.scaleId;
            kGain = row.kGain;
            meters.needleModels[0].scaleOffset = meters.needleModels[1].scaleOffset = row.scaleOffset;
            break;
        }
    }
    meters.results.kScaleId = scaleId;
    b.kGain = kGain;
    b.calibrationGain = blockDesigns.calibrationGain.get ([] (float db) { return decibelsToGain (db); }, -calibrationDb);
}

// The block-wise tools: mid/side trims, filters, dynamic EQ and mono maker.
template <typename Sample>
Processor::ChannelToolsRun Processor::runChannelTools (juce::AudioBuffer<Sample>& buffer, Sample* const* channels, const Block& b)
{
    const int n = b.numSamples;
    const auto boolParam = [this] (BoolParam::Index i) { return boolParams[(size_t) i]->get(); };
    const auto choiceParam = [this] (ChoiceParam::Index i) { return choiceParams[(size_t) i]->getIndex(); };
    const auto floatParam = [this] (FloatParam::Index i) { return floatParams[(size_t) i]->get(); };
    const double rate = currentSampleRate();

    ChannelToolsRun ran;
    if (! b.metersOnlyBypass && ! b.mono && (b.gainM != 1.0f || b.gainS != 1.0f))
    {
        encodeMidSide (channels, n);
        decodeMidSide (channels, n, b.gainM, b.gainS);
        ran.changedAudio = ran.midSide = true;
    }

    if (b.disableHidden && ! b.showPanel)
        return ran;

    // A frequency that moved glides to its new value, redesigned piece by piece; the
    // designs are made only when their inputs change.
    if (boolParam (BoolParam::FilterOn))
    {
        ran.changedAudio = true;
        const int hpfType = choiceParam (ChoiceParam::FilterHPFtype);
        const int lpfType = choiceParam (ChoiceParam::FilterLPFtype);
        const float hpf = floatParam (FloatParam::FilterHPF);
        const float lpf = floatParam (FloatParam::FilterLPF);
        const bool highPassStill = hpfGlide.arrived (hpf, sampleRateF);
        const bool lowPassStill = lpfGlide.arrived (lpf, sampleRateF);
        const int pieceLength = highPassStill && lowPassStill ? n : FrequencyGlide::pieceLength (sampleRateF);
        const auto designHighPass = [&] (int length) {
            const auto f = static_cast<float> (hpfGlide.advance (hpf, sampleRateF, length));
            if (hpfDesignedFor.changed (hpfType, f, sampleRateF))
                ChannelFilter::designHighPass (hpfType, f, sampleRateF, hpfOnePole, hpfBiquad1, hpfBiquad2);
        };
        const auto designLowPass = [&] (int length) {
            const auto f = static_cast<float> (lpfGlide.advance (lpf, sampleRateF, length));
            if (lpfDesignedFor.changed (lpfType, f, sampleRateF))
                ChannelFilter::designLowPass (lpfType, f, sampleRateF, lpfOnePole, lpfBiquad1, lpfBiquad2);
        };
        const auto processHighPass = [&] (Sample* const* piece, int length) {
            ChannelFilter::process (hpfType, hpfOnePole, hpfBiquad1, hpfBiquad2, piece, b.numChannels, length);
        };
        const auto processLowPass = [&] (Sample* const* piece, int length) {
            ChannelFilter::process (lpfType, lpfOnePole, lpfBiquad1, lpfBiquad2, piece, b.numChannels, length);
        };

        takeTypeOnFirstRun (lastFilterTypes[0], hpfType, n);
        takeTypeOnFirstRun (lastFilterTypes[1], lpfType, n);
        if (hpfType == lastFilterTypes[0] && lpfType == lastFilterTypes[1])
        {
            // No fade between them: both filters in one loop.
            inPieces (channels, b.numChannels, n, pieceLength, [&] (Sample* const* piece, int length) {
                designHighPass (length);
                designLowPass (length);
                if (! ChannelFilter::processTogether (hpfType, hpfOnePole, hpfBiquad1, hpfBiquad2, lpfType, lpfOnePole, lpfBiquad1,
                                                      lpfBiquad2, piece, b.numChannels, length))
                {
                    processHighPass (piece, length);
                    processLowPass (piece, length);
                }
            });
        }
        else
        {
            withFadeOnChange (buffer, lastFilterTypes[0], hpfType, [&] {
                inPieces (channels, b.numChannels, n, pieceLength, [&] (Sample* const* piece, int length) {
                    designHighPass (length);
                    processHighPass (piece, length);
                });
            });
            withFadeOnChange (buffer, lastFilterTypes[1], lpfType, [&] {
                inPieces (channels, b.numChannels, n, pieceLength, [&] (Sample* const* piece, int length) {
                    designLowPass (length);
                    processLowPass (piece, length);
                });
            });
        }
    }

    if (boolParam (BoolParam::DynEqOn))
    {
        ran.changedAudio = true;
        const int eqType = choiceParam (ChoiceParam::DynEqType);
        // One frequency designs both the detector and the bell.
        const double frequency = floatParam (FloatParam::DynEqFreq);
        const float depth = floatParam (FloatParam::DynEqDepth);
        const bool listen = boolParam (BoolParam::DynEqListen);
        const auto eqRate = static_cast<float> (rate);
        const int pieceLength = dynEqGlide.arrived (frequency, eqRate) ? n : FrequencyGlide::pieceLength (eqRate);
        int& typeInPlace = lastFilterTypes[2];
        auto& inPlace = dynEqSwitch;
        if (typeInPlace == noTypeRunYet && n > 0)
        {
            typeInPlace = eqType; // the first audio through the band runs as set
            inPlace.listen = listen;
        }
        const auto run = [&] (int start, int length) {
            Sample* const stretch[2] = { channels[0] + start, b.numChannels > 1 ? channels[1] + start : nullptr };
            inPieces (stretch, b.numChannels, length, pieceLength, [&] (Sample* const* piece, int count) {
                dynamicEq.setup (dynEqGlide.advance (frequency, eqRate, count), eqRate, depth, inPlace.listen, typeInPlace);
                dynamicEq.processBlock (piece, b.numChannels, count);
            });
        };
        // The set-up in place runs in stretches that end where a fade's half ends. A change
        // fades the output of what ran out, so that its filters' states leave with it, and the
        // new set-up in from rest.
        int start = 0;
        do
        {
            const bool fading = inPlace.fadeOut > 0 || inPlace.fadeIn > 0;
            if (! fading && start < n && (eqType != typeInPlace || listen != inPlace.listen))
            {
                inPlace.fadeLength = std::max (n / 2, juce::roundToInt (shortestDynEqFadeSeconds * rate));
                inPlace.fadeOut = inPlace.fadeLength;
            }
            const int fadeLeft = inPlace.fadeOut > 0 ? inPlace.fadeOut : inPlace.fadeIn;
            const int length = fadeLeft > 0 ? std::min (fadeLeft, n - start) : n - start;
            run (start, length);

            const auto gain = [&inPlace] (int samples) { return Sample (samples) / Sample (inPlace.fadeLength); };
            if (inPlace.fadeOut > 0)
            {
                buffer.applyGainRamp (start, length, gain (inPlace.fadeOut), gain (inPlace.fadeOut - length));
                inPlace.fadeOut -= length;
                if (inPlace.fadeOut == 0)
                {
                    dynamicEq.restFilters();
                    typeInPlace = eqType;
                    inPlace.listen = listen;
                    inPlace.fadeIn = inPlace.fadeLength;
                }
            }
            else if (inPlace.fadeIn > 0)
            {
                const int done = inPlace.fadeLength - inPlace.fadeIn;
                buffer.applyGainRamp (start, length, gain (done), gain (done + length));
                inPlace.fadeIn -= length;
            }
            start += length;
        } while (start < n);
    }

    if (boolParam (BoolParam::MonoMakerOn) && ! b.mono && ! b.forceMono)
    {
        const double frequency = floatParam (FloatParam::MonoMakerFreq);
        const float amount = floatParam (FloatParam::MonoMakerAmountPct);
        const int pieceLength = monoMakerGlide.arrived (frequency, rate) ? n : FrequencyGlide::pieceLength (rate);
        inPieces (channels, b.numChannels, n, pieceLength, [&] (Sample* const* piece, int length) {
            monoMaker.setup (monoMakerGlide.advance (frequency, rate, length), rate, amount, 1.0);
            monoMaker.processBlock (piece, length);
        });
        ran.changedAudio = ran.monoMaker = true;
    }
    return ran;
}

// The per-sample steps (SampleLoop.cpp): trims, mute, polarity, routing and every meter.
// True when the outputs are the inputs.
template <typename Sample>
bool Processor::runMeteringLoop (Sample* const* channels, const Block& block)
{
    const auto on = [this] (Setting::Id id) { return settings[(size_t) id]->getRealValue() > 0.5f; };
    const auto setting = [this] (Setting::Id id) { return settings[(size_t) id]->getRealValue(); };

    weightingFilters[0].setup (currentSampleRate(), weightingIndex());
    weightingFilters[1].setup (currentSampleRate(), weightingIndex());

    SampleLoopSettings b;
    b.mono = block.mono;
    b.dual = block.dual && ! block.mono;
    b.applyTrims = ! block.metersOnlyBypass;
    b.bypassRouting = block.disableHidden && block.toolsHidden;
    b.forceMono = block.forceMono;
    b.rms = block.rms;
    b.holdInfinite = on (Setting::VUholdTimeInf);
    b.clipInfinite = on (Setting::LEDclipHoldInf);
    b.readoutInfinite = on (Setting::ReadoutHoldTimeInf);
    b.muteL = block.muteL;
    b.muteR = block.muteR;
    b.polarityL = block.polarityL;
    b.polarityR = (block.mono || block.forceMono) ? block.polarityL : block.polarityR;
    b.link = block.link;
    b.trimL = block.trimL != 0.0f;
    b.trimR = block.trimR != 0.0f;
    b.maxOfBothLevels = block.solo != 0 && ! block.mono;
    b.monitor = choiceParams[ChoiceParam::Monitor]->getIndex();
    const bool trimsAct = b.applyTrims && (b.trimL || (b.dual && b.trimR) || b.muteL || b.muteR || b.polarityL || b.polarityR);
    b.passThrough = ! trimsAct && (block.mono || (! block.forceMono && (b.bypassRouting || b.monitor == 0)));
    if (b.dual)
        b.pair = block.duo == 1 ? MeteredPair::midSide : MeteredPair::leftRight;
    else
        b.pair = (block.forceMono || block.solo == 0) ? MeteredPair::midMid : (block.solo == 1 ? MeteredPair::leftRight : MeteredPair::midSide);
    b.gainL = block.gainL;
    b.gainR = block.gainR;
    b.calGain = block.calibrationGain;
    b.kGain = block.kGain;
    b.clipThreshold = blockDesigns.clipThreshold.get ([] (float db) { return std::pow (10.0f, 0.05f * db); }, setting (Setting::LEDclipLevel));
    b.holdSamples = static_cast<int> (sampleRateF * setting (Setting::VUholdTime));
    b.readoutSamples = static_cast<int> (sampleRateF * setting (Setting::ReadoutHoldTime));
    b.clipSamples = static_cast<int> (sampleRateF * setting (Setting::LEDclipHoldTime));
    b.limitMetered = block.implausibleChannels != 0;

    // A fresh instance runs its first samples with the trims as set; from then on a trim
    // glides from one setting to the next.
    if (block.numSamples > 0 && ! leftTrimSmoother.started)
    {
        leftTrimSmoother = { leftTrimSmoother.coefficient, block.gainL, true };
        rightTrimSmoother = { rightTrimSmoother.coefficient, block.gainR, true };
    }
    if (block.numSamples > 0)
        runSampleLoop (*this, b, channels, block.numSamples);
    return b.passThrough;
}

// Muted channels leave the block silent, after the meters have seen them.
template <typename Sample>
void Processor::applyMutes (juce::AudioBuffer<Sample>& buffer, const Block& b)
{
    if (b.muteL)
        buffer.applyGain (0, 0, b.numSamples, Sample (0));
    if (b.muteR && ! b.mono)
        buffer.applyGain (1, 0, b.numSamples, Sample (0));
}
