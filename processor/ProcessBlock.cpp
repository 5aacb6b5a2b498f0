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

// Runs a stage whose type (a slope, or the dynamic EQ's type and listen) may change while
// audio runs: run (start, length) runs what is in place over the block in stretches that end
// where a fade's half ends. A change fades the output of what is in place out, so that the
// states of its sections leave with it; then takeNew puts what is set in place, its sections
// brought in from rest, and that fades in. Each half lasts half the block that brought the
// change and at least `shortest` samples, across blocks.
template <typename Sample, typename Differs, typename Run, typename TakeNew>
void withSwitchFade (juce::AudioBuffer<Sample>& buffer, Processor::SwitchFade& fade, int shortest, Differs differs, Run run,
                     TakeNew takeNew)
{
    const int n = buffer.getNumSamples();
    int start = 0;
    do
    {
        if (! fade.underWay() && start < n && differs())
        {
            fade.fadeLength = std::max (n / 2, shortest);
            fade.fadeOut = fade.fadeLength;
        }
        const int fadeLeft = fade.fadeOut > 0 ? fade.fadeOut : fade.fadeIn;
        const int length = fadeLeft > 0 ? std::min (fadeLeft, n - start) : n - start;
        run (start, length);

        const auto gain = [&fade] (int samples) { return Sample (samples) / Sample (fade.fadeLength); };
        if (fade.fadeOut > 0)
        {
            buffer.applyGainRamp (start, length, gain (fade.fadeOut), gain (fade.fadeOut - length));
            fade.fadeOut -= length;
            if (fade.fadeOut == 0)
            {
                takeNew();
                fade.fadeIn = fade.fadeLength;
            }
        }
        else if (fade.fadeIn > 0)
        {
            const int done = fade.fadeLength - fade.fadeIn;
            buffer.applyGainRamp (start, length, gain (done), gain (done + length));
            fade.fadeIn -= length;
        }
        start += length;
    } while (start < n);
}

// What a stage does in a block: whether it runs, over how many of the block's samples (all of
// them while it is on; while it is off, what is left of its fade to the dry signal), and whether
// it starts again from rest.
struct StageStep
{
    bool runs = false;
    bool on = false;
    bool fromRest = false;
    int samples = 0;
};

// A stage switched on after it came to rest starts from rest, if it ran before, and its output
// takes over from the dry signal; the first audio through a stage that never ran runs as set at
// once. A stage switched off goes on running while its output fades to the dry signal, and then
// rests. Switched on again during that fade, it goes on as it is and takes back over from the
// mix the fade has reached. An empty block carries no audio and changes nothing.
StageStep stepStage (Processor::StageRun& stage, bool on, int numSamples, int crossfadeLength) noexcept
{
    StageStep step;
    step.on = on;
    if (numSamples <= 0)
    {
        step.runs = on;
        return step;
    }
    if (on)
    {
        if (! stage.running)
        {
            step.fromRest = stage.ran;
            stage.crossfadeLength = crossfadeLength;
            stage.wet = stage.ran ? 0 : crossfadeLength;
            stage.ran = stage.running = true;
        }
        step.runs = true;
        step.samples = numSamples;
        return step;
    }
    if (! stage.running)
        return step;
    if (stage.wet >= stage.crossfadeLength) // the fade to the dry signal starts from the stage's output
        stage.crossfadeLength = stage.wet = crossfadeLength;
    step.samples = std::min (numSamples, stage.wet);
    step.runs = step.samples > 0;
    if (! step.runs)
        stage.running = false;
    return step;
}

// Runs a stage over the samples of its step; while its crossfade lasts, its output is mixed with
// the dry signal (the samples as they came to the stage), the stage's share moving in a straight
// line towards all of it (switched on) or none (switched off), so that where the two are alike
// the level neither jumps nor gaps. At the end of a fade to the dry signal the stage rests.
template <typename Sample, typename Stage>
void mixWithDry (Sample* const* channels, int numChannels, const StageStep& step, Processor::StageRun& stage, std::vector<double>& dry,
                 Stage runStage)
{
    const size_t capacity = dry.size() / 2;
    const int toGo = step.on ? stage.crossfadeLength - stage.wet : stage.wet;
    const int length = std::min ({ toGo, step.samples, (int) capacity });
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < length; ++i)
            dry[(size_t) c * capacity + (size_t) i] = static_cast<double> (channels[c][i]);
    runStage();
    if (length <= 0)
        return;
    const int direction = step.on ? 1 : -1;
    const double share = 1.0 / static_cast<double> (stage.crossfadeLength);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < length; ++i)
        {
            const double d = dry[(size_t) c * capacity + (size_t) i];
            const double wet = static_cast<double> (channels[c][i]);
            const int mixed = stage.wet + direction * (i + 1);
            channels[c][i] = static_cast<Sample> (d + (wet - d) * (static_cast<double> (mixed) * share));
        }
    stage.wet += direction * length;
    if (stage.wet <= 0)
        stage.running = false;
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

// Runs run (part, count) over the first count samples of the buffer: the buffer itself when
// that is all of it, else a buffer that refers to them (no allocation).
template <typename Sample, typename Run>
void overFirst (juce::AudioBuffer<Sample>& buffer, int count, Run run)
{
    if (count == buffer.getNumSamples())
        return run (buffer, count);
    juce::AudioBuffer<Sample> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), count);
    run (part, count);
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

    // A stage switched on again (or back from being skipped) starts from rest with what is
    // set, and takes over from the dry signal; one switched off (or skipped) fades to it.
    const int crossfade = std::max (1, std::min (juce::roundToInt (stageCrossfadeSeconds * rate), (int) crossfadeDry.size() / 2));
    const int shortestFade = juce::roundToInt (shortestSwitchFadeSeconds * rate);
    const bool toolsRun = ! (b.disableHidden && ! b.showPanel);

    // A frequency that moved glides to its new value, redesigned piece by piece; the
    // designs are made only when their inputs change.
    const bool filtersOn = toolsRun && boolParam (BoolParam::FilterOn);
    const int hpfType = choiceParam (ChoiceParam::FilterHPFtype);
    const int lpfType = choiceParam (ChoiceParam::FilterLPFtype);
    const auto filtersStep = stepStage (filtersRun, filtersOn, n, crossfade);
    if (filtersStep.fromRest)
    {
        ChannelFilter::restSectionsBroughtIn (ChannelFilter::off, hpfType, hpfOnePole, hpfBiquad1, hpfBiquad2);
        ChannelFilter::restSectionsBroughtIn (ChannelFilter::off, lpfType, lpfOnePole, lpfBiquad1, lpfBiquad2);
        lastFilterTypes[0] = hpfType;
        lastFilterTypes[1] = lpfType;
        hpfSwitch = lpfSwitch = {};
        hpfGlide = lpfGlide = {};
    }
    if (filtersStep.runs)
        overFirst (buffer, filtersStep.samples, [&] (juce::AudioBuffer<Sample>& part, int count) {
            ran.changedAudio = true;
            const float hpf = floatParam (FloatParam::FilterHPF);
            const float lpf = floatParam (FloatParam::FilterLPF);
            const bool highPassStill = hpfGlide.arrived (hpf, sampleRateF);
            const bool lowPassStill = lpfGlide.arrived (lpf, sampleRateF);
            const int pieceLength = highPassStill && lowPassStill ? count : FrequencyGlide::pieceLength (sampleRateF);
            // Each runs the slope in place, which during a slope fade is not yet (or no longer) the one set.
            const auto designHighPass = [&] (int length) {
                const int slope = lastFilterTypes[0];
                const auto f = static_cast<float> (hpfGlide.advance (hpf, sampleRateF, length));
                if (hpfDesignedFor.changed (slope, f, sampleRateF))
                    ChannelFilter::designHighPass (slope, f, sampleRateF, hpfOnePole, hpfBiquad1, hpfBiquad2);
            };
            const auto designLowPass = [&] (int length) {
                const int slope = lastFilterTypes[1];
                const auto f = static_cast<float> (lpfGlide.advance (lpf, sampleRateF, length));
                if (lpfDesignedFor.changed (slope, f, sampleRateF))
                    ChannelFilter::designLowPass (slope, f, sampleRateF, lpfOnePole, lpfBiquad1, lpfBiquad2);
            };
            const auto processHighPass = [&] (Sample* const* piece, int length) {
                ChannelFilter::process (lastFilterTypes[0], hpfOnePole, hpfBiquad1, hpfBiquad2, piece, b.numChannels, length);
            };
            const auto processLowPass = [&] (Sample* const* piece, int length) {
                ChannelFilter::process (lastFilterTypes[1], lpfOnePole, lpfBiquad1, lpfBiquad2, piece, b.numChannels, length);
            };
            takeTypeOnFirstRun (lastFilterTypes[0], hpfType, count);
            takeTypeOnFirstRun (lastFilterTypes[1], lpfType, count);
            mixWithDry (channels, b.numChannels, filtersStep, filtersRun, crossfadeDry, [&] {
                if (hpfType == lastFilterTypes[0] && lpfType == lastFilterTypes[1] && ! hpfSwitch.underWay() && ! lpfSwitch.underWay())
                {
                    // No fade between them: both filters in one loop.
                    inPieces (channels, b.numChannels, count, pieceLength, [&] (Sample* const* piece, int length) {
                        designHighPass (length);
                        designLowPass (length);
                        if (! ChannelFilter::processTogether (hpfType, hpfOnePole, hpfBiquad1, hpfBiquad2, lpfType, lpfOnePole, lpfBiquad1,
                                                              lpfBiquad2, piece, b.numChannels, length))
                        {
                            processHighPass (piece, length);
                            processLowPass (piece, length);
                        }
                    });
                    return;
                }
                const auto inStretch = [&] (int start, int length, auto design, auto process) {
                    Sample* const from[2] = { channels[0] + start, b.numChannels > 1 ? channels[1] + start : nullptr };
                    inPieces (from, b.numChannels, length, pieceLength, [&] (Sample* const* piece, int pieceSamples) {
                        design (pieceSamples);
                        process (piece, pieceSamples);
                    });
                };
                const auto withSlopeFade = [&] (SwitchFade& fade, int& slopeInPlace, int slope, auto design, auto process,
                                                OnePoleFilter& onePole, Biquad& biquad1, Biquad& biquad2) {
                    withSwitchFade (
                        part, fade, shortestFade, [&] { return slope != slopeInPlace; },
                        [&] (int start, int length) { inStretch (start, length, design, process); },
                        [&] {
                            ChannelFilter::restSectionsBroughtIn (slopeInPlace, slope, onePole, biquad1, biquad2);
                            slopeInPlace = slope;
                        });
                };
                withSlopeFade (hpfSwitch, lastFilterTypes[0], hpfType, designHighPass, processHighPass, hpfOnePole, hpfBiquad1, hpfBiquad2);
                withSlopeFade (lpfSwitch, lastFilterTypes[1], lpfType, designLowPass, processLowPass, lpfOnePole, lpfBiquad1, lpfBiquad2);
            });
        });

    const bool eqOn = toolsRun && boolParam (BoolParam::DynEqOn);
    const int eqType = choiceParam (ChoiceParam::DynEqType);
    const bool listen = boolParam (BoolParam::DynEqListen);
    int& typeInPlace = lastFilterTypes[2];
    auto& inPlace = dynEqSwitch;
    const auto eqStep = stepStage (dynEqRun, eqOn, n, crossfade);
    if (eqStep.fromRest)
    {
        dynamicEq.rest();
        inPlace = {};
        typeInPlace = eqType;
        inPlace.listen = listen;
        dynEqGlide = {};
    }
    if (eqStep.runs)
        overFirst (buffer, eqStep.samples, [&] (juce::AudioBuffer<Sample>& part, int count) {
            ran.changedAudio = true;
            // One frequency designs both the detector and the bell.
            const double frequency = floatParam (FloatParam::DynEqFreq);
            const float depth = floatParam (FloatParam::DynEqDepth);
            const auto eqRate = static_cast<float> (rate);
            const int pieceLength = dynEqGlide.arrived (frequency, eqRate) ? count : FrequencyGlide::pieceLength (eqRate);
            if (typeInPlace == noTypeRunYet && count > 0)
            {
                typeInPlace = eqType; // the first audio through the band runs as set
                inPlace.listen = listen;
            }
            const auto run = [&] (int start, int length) {
                Sample* const stretch[2] = { channels[0] + start, b.numChannels > 1 ? channels[1] + start : nullptr };
                inPieces (stretch, b.numChannels, length, pieceLength, [&] (Sample* const* piece, int pieceSamples) {
                    dynamicEq.setup (dynEqGlide.advance (frequency, eqRate, pieceSamples), eqRate, depth, inPlace.listen, typeInPlace);
                    dynamicEq.processBlock (piece, b.numChannels, pieceSamples);
                });
            };
            // A change of type or listen rests the detectors and bells (the envelopes and gains go on).
            mixWithDry (channels, b.numChannels, eqStep, dynEqRun, crossfadeDry, [&] {
                withSwitchFade (
                    part, inPlace, shortestFade,
                    [&] { return eqType != typeInPlace || listen != inPlace.listen; }, run,
                    [&] {
                        dynamicEq.restFilters();
                        typeInPlace = eqType;
                        inPlace.listen = listen;
                    });
            });
        });

    // The mono maker needs both channels: on a mono bus it stops at once.
    const bool monoMakerOn = toolsRun && boolParam (BoolParam::MonoMakerOn) && ! b.forceMono;
    if (b.mono && n > 0)
        monoMakerRun.running = false;
    const auto monoMakerStep = stepStage (monoMakerRun, monoMakerOn && ! b.mono, n, crossfade);
    if (monoMakerStep.fromRest)
    {
        monoMaker.crossover.states[0] = monoMaker.crossover.states[1] = {};
        monoMakerGlide = {};
    }
    if (monoMakerStep.runs)
    {
        const int count = monoMakerStep.samples;
        const double frequency = floatParam (FloatParam::MonoMakerFreq);
        const float amount = floatParam (FloatParam::MonoMakerAmountPct);
        const int pieceLength = monoMakerGlide.arrived (frequency, rate) ? count : FrequencyGlide::pieceLength (rate);
        mixWithDry (channels, b.numChannels, monoMakerStep, monoMakerRun, crossfadeDry, [&] {
            inPieces (channels, b.numChannels, count, pieceLength, [&] (Sample* const* piece, int length) {
                monoMaker.setup (monoMakerGlide.advance (frequency, rate, length), rate, amount, 1.0);
                monoMaker.processBlock (piece, length);
            });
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
