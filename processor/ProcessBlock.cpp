// The block processing: the channel tools change the audio, the meters measure it.
// processAudio is the road of one block; each step below it is one stop on that road.

#include "processor/Decibels.h"
#include "processor/Processor.h"
#include "processor/RmsOffsets.h"
#include "processor/SampleLoop.h"

#include "processor/dsp/ChannelFilters.h"
#include "processor/dsp/NeedleMapping.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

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

// No meter shows a level this far above full scale (+96 dBFS), and the square of a larger
// sample would leave a residue in the RMS windows' running sums that outlasts it. A block
// holding such a sample, or a NaN or an infinity, is a bad block (see recoverFromBadBlock).
constexpr double largestPlausibleSample = 65536.0;

// One pass over the block's input, a small fraction of the block's cost: for single
// precision sixteen samples a step, each compare marking a magnitude that is not <= the
// limit (NaN included).
template <typename Sample>
bool inputPlausible (const Sample* const* channels, int numChannels, int n) noexcept
{
    int implausible = 0;
    for (int c = 0; c < numChannels; ++c)
    {
        const Sample* x = channels[c];
        int i = 0;
        if constexpr (std::is_same_v<Sample, float>)
        {
            const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
            const __m128 limit = _mm_set1_ps (float (largestPlausibleSample));
            const auto above = [&] (int at) { return _mm_cmpnle_ps (_mm_and_ps (_mm_loadu_ps (x + at), magnitude), limit); };
            __m128 a = _mm_setzero_ps(), b = a, d = a, e = a;
            for (; i + 16 <= n; i += 16)
            {
                a = _mm_or_ps (a, above (i));
                b = _mm_or_ps (b, above (i + 4));
                d = _mm_or_ps (d, above (i + 8));
                e = _mm_or_ps (e, above (i + 12));
            }
            implausible |= _mm_movemask_ps (_mm_or_ps (_mm_or_ps (a, b), _mm_or_ps (d, e)));
        }
        for (; i < n; ++i)
            implausible |= ! (std::abs (x[i]) <= Sample (largestPlausibleSample)) ? 1 : 0;
    }
    return implausible == 0;
}

// A finite stand-in for an output sample: NaN becomes silence, an infinity the largest
// finite sample of its sign.
template <typename Sample>
Sample finiteSample (Sample x) noexcept
{
    constexpr Sample largest = std::numeric_limits<Sample>::max();
    return std::isnan (x) ? Sample (0) : std::clamp (x, -largest, largest);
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

/** What one block reads from the parameters, the settings and the display, taken once
    at its start, and what follows from it. */
struct Processor::Block
{
    int numSamples = 0;
    int numChannels = 0;       // channels processed: at most 2, 1 on a mono bus
    bool mono = false;         // one channel processed (a mono bus, or a buffer of one)
    int solo = 0, duo = 0;     // display modes of the single and the dual meter

    bool dual = false, metersOnly = false, channelTools = false, showPanel = false, forceMono = false;
    bool rmsAnalog = false;
    int type = 0;              // meter type
    bool rms = false;

    bool link = false;
    bool muteL = false, muteR = false, polarityL = false, polarityR = false;
    float trimL = 0.0f, trimR = 0.0f;          // dB
    float gainL = 1.0f, gainR = 1.0f, gainM = 1.0f, gainS = 1.0f;

    // Sections hidden in the editor may be bypassed.
    bool disableHidden = false;
    bool toolsHidden = false;
    bool metersOnlyBypass = false;

    bool implausibleInput = false; // a NaN, an infinity or a sample beyond any meter's reach

    // Set by setUpMeters
    double calibrationGain = 1.0;   // brings the calibration level to 1.0 at the needle models
    double kGain = 1.0;             // K-system gain of the peak read-out
};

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
        block.implausibleInput = ! inputPlausible (channels, block.numChannels, block.numSamples);
        const bool toolsRan = runChannelTools (buffer, channels, block);
        const bool passedThrough = runMeteringLoop (channels, block);
        lastMeterType = block.type;
        applyMutes (buffer, block);
        meters.results.dynEqGain = dynamicEq.gain;
        if (block.implausibleInput || ! audioPathFinite (channels, block))
            recoverFromBadBlock (channels, block, toolsRan || ! passedThrough);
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
// True when a tool ran and so changed the audio.
template <typename Sample>
bool Processor::runChannelTools (juce::AudioBuffer<Sample>& buffer, Sample* const* channels, const Block& b)
{
    const int n = b.numSamples;
    const auto boolParam = [this] (BoolParam::Index i) { return boolParams[(size_t) i]->get(); };
    const auto choiceParam = [this] (ChoiceParam::Index i) { return choiceParams[(size_t) i]->getIndex(); };
    const auto floatParam = [this] (FloatParam::Index i) { return floatParams[(size_t) i]->get(); };
    const double rate = currentSampleRate();

    bool ran = false;
    if (! b.metersOnlyBypass && ! b.mono && (b.gainM != 1.0f || b.gainS != 1.0f))
    {
        encodeMidSide (channels, n);
        decodeMidSide (channels, n, b.gainM, b.gainS);
        ran = true;
    }

    if (b.disableHidden && ! b.showPanel)
        return ran;

    if (boolParam (BoolParam::FilterOn))
    {
        ran = true;
        const int hpfType = choiceParam (ChoiceParam::FilterHPFtype);
        const int lpfType = choiceParam (ChoiceParam::FilterLPFtype);
        const auto designHighPass = [&] {
            const float hpf = floatParam (FloatParam::FilterHPF);
            if (hpfDesignedFor.changed (hpfType, hpf, sampleRateF))
                ChannelFilter::designHighPass (hpfType, hpf, sampleRateF, hpfOnePole, hpfBiquad1, hpfBiquad2);
        };
        const auto designLowPass = [&] {
            const float lpf = floatParam (FloatParam::FilterLPF);
            if (lpfDesignedFor.changed (lpfType, lpf, sampleRateF))
                ChannelFilter::designLowPass (lpfType, lpf, sampleRateF, lpfOnePole, lpfBiquad1, lpfBiquad2);
        };
        const auto processHighPass = [&] { ChannelFilter::process (hpfType, hpfOnePole, hpfBiquad1, hpfBiquad2, channels, b.numChannels, n); };
        const auto processLowPass = [&] { ChannelFilter::process (lpfType, lpfOnePole, lpfBiquad1, lpfBiquad2, channels, b.numChannels, n); };

        if (hpfType == lastFilterTypes[0] && lpfType == lastFilterTypes[1])
        {
            // No fade between them: both filters in one loop.
            designHighPass();
            designLowPass();
            if (! ChannelFilter::processTogether (hpfType, hpfOnePole, hpfBiquad1, hpfBiquad2, lpfType, lpfOnePole, lpfBiquad1,
                                                  lpfBiquad2, channels, b.numChannels, n))
            {
                processHighPass();
                processLowPass();
            }
        }
        else
        {
            withFadeOnChange (buffer, lastFilterTypes[0], hpfType, [&] { designHighPass(); processHighPass(); });
            withFadeOnChange (buffer, lastFilterTypes[1], lpfType, [&] { designLowPass(); processLowPass(); });
        }
    }

    if (boolParam (BoolParam::DynEqOn))
    {
        ran = true;
        const int eqType = choiceParam (ChoiceParam::DynEqType);
        withFadeOnChange (buffer, lastFilterTypes[2], eqType, [&] {
            dynamicEq.setup (floatParam (FloatParam::DynEqFreq), static_cast<float> (rate), floatParam (FloatParam::DynEqDepth),
                             boolParam (BoolParam::DynEqListen), eqType);
            dynamicEq.processBlock (channels, b.numChannels, n);
        });
    }

    if (boolParam (BoolParam::MonoMakerOn) && ! b.mono && ! b.forceMono)
    {
        monoMaker.setup (floatParam (FloatParam::MonoMakerFreq), rate, floatParam (FloatParam::MonoMakerAmountPct), 1.0);
        monoMaker.processBlock (channels, n);
        ran = true;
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
    b.limitMetered = block.implausibleInput;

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

// Whether the recursions that outlive the block are finite. Each one holds NaN for good once
// it took one in, so this looks at the values every such state reaches: the last output of
// each channel (filters, dynamic EQ, mono maker), the needle models' levels, the RMS sums,
// the followers and the trim smoothers. A bad input is caught before this; what this catches
// is a value that turned bad inside.
template <typename Sample>
bool Processor::audioPathFinite (Sample* const* channels, const Block& b) const noexcept
{
    // Independent tests joined without branches: a chain of sums would wait on each addition.
    const auto finite = [] (double x) noexcept { return std::abs (x) <= std::numeric_limits<double>::max(); };
    bool ok = finite (leftTrimSmoother.value) & finite (rightTrimSmoother.value) & finite (dynamicEq.gain);
    for (int c = 0; c < b.numChannels && b.numSamples > 0; ++c)
        ok &= finite (channels[c][b.numSamples - 1]);
    for (int k = 0; k < 2; ++k)
        ok &= finite (meters.needleModels[k].level) & finite (rmsWindows.sums[k]) & finite (meters.peakLedFollowers[k].value)
              & finite (meters.rmsPeakFollowers[k].value) & finite (meters.holdNeedleFollowers[k].value);
    return ok;
}

// After a block with a bad sample, or one that left a state not finite: the recursions of the
// audio path and the meters start again from rest, so that from the next block on every state
// is finite and the needles rise as a fresh meter's would. The meters saw the bad samples as
// overs of the largest finite sample (SampleLoop's limitMetered), which the peak hold, the
// peak read-out and the clip LED show until their usual restart. The output of the bad block
// is left alone when the audio passed through untouched (a NaN in is the same NaN out);
// otherwise its samples are made finite.
template <typename Sample>
void Processor::recoverFromBadBlock (Sample* const* channels, const Block& b, bool audioChanged)
{
    if (audioChanged)
        for (int c = 0; c < b.numChannels; ++c)
            for (int i = 0; i < b.numSamples; ++i)
                channels[c][i] = finiteSample (channels[c][i]);

    resetChannelTools();
    if (! std::isfinite (leftTrimSmoother.value))
        leftTrimSmoother.value = b.gainL;
    if (! std::isfinite (rightTrimSmoother.value))
        rightTrimSmoother.value = b.gainR;
    restartMeterDynamics();

    // What the holds show, and the maxima behind them, stay finite whatever came in.
    const auto finite = [] (double& x) { x = finiteSample (x); };
    auto& r = meters.results;
    for (int k = 0; k < 2; ++k)
    {
        for (double* x : { &r.holdNeedlePosition[k], &r.peakHold[k], &r.readoutLevel[k], &r.readoutPeak[k],
                           &meters.holdNeedleRaw[k], &meters.readoutLevelMax[k], &meters.readoutPeakMax[k], &meters.clipPeakHold[k] })
            finite (*x);
        meters.holdNeedleFollowers[k].value = finiteSample (meters.holdNeedleFollowers[k].value);
    }
    r.dynEqGain = dynamicEq.gain;
}
