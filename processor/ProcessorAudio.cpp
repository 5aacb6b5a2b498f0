// The processor's audio side outside the block processing: preparation, the
// audio-path steps of construction and the per-block ballistics set-up.

#include "processor/Processor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double trimSmoothingMs = 50.0;          // the trims glide to a new gain
constexpr double defaultRiseFallMs = 300.0;       // RMS averages before its needle model
constexpr double holdNeedleFallSeconds = 0.1;     // time constant of the hold needle's fall
constexpr double peakLedFallSeconds = 1.0;        // time constant of the peak LED's and RMS peak's fall

// The sample rates the design supports: every coefficient, hold length and the RMS windows'
// reservation (4 s of both channels, 49 MB at the top) is made for these. A plug-in cannot
// refuse a preparation, so a rate outside them (0, negative, infinite or beyond any host's)
// is taken as the nearest of them; a NaN, near none, leaves the rate of the last preparation.
constexpr double lowestSampleRate = 8000.0;
constexpr double highestSampleRate = 768000.0;

double supportedSampleRate (double requested, double previous) noexcept
{
    return std::isnan (requested) ? previous : std::clamp (requested, lowestSampleRate, highestSampleRate);
}
}

void Processor::resetAudioPath()
{
    leftTrimSmoother = {};
    rightTrimSmoother = {};
    meters = {};

    for (auto& filter : weightingFilters)
        filter = {};

    resetChannelTools();
    crossfadeDry.assign (2 * (size_t) std::lround (stageCrossfadeSeconds * highestSampleRate), 0.0);
    blockDesigns = {};

    // Sized here too, so that a block arriving before any preparation finds a window.
    rmsWindows = {};
    rmsWindows.prepare (currentSampleRate());

    const auto* input = getBus (true, 0);
    const auto* output = getBus (false, 0);
    isMono = (input != nullptr && input->getNumberOfChannels() == 1)
             || (output != nullptr && output->getNumberOfChannels() == 1);
    meters.results.isMono = isMono.load();
    publishedMeters.publish (meters.results);
}

void Processor::resetChannelTools() noexcept
{
    hpfOnePole = {};
    hpfBiquad1 = {};
    hpfBiquad2 = {};
    lpfOnePole = {};
    lpfBiquad1 = {};
    lpfBiquad2 = {};
    hpfDesignedFor.forget();
    lpfDesignedFor.forget();
    dynamicEq = {};
    monoMaker = {};
    hpfGlide = lpfGlide = dynEqGlide = monoMakerGlide = {};
    std::fill (std::begin (lastFilterTypes), std::end (lastFilterTypes), noTypeRunYet);
    dynEqSwitch = {};
    hpfSwitch = lpfSwitch = {};
    filtersRun = dynEqRun = monoMakerRun = {};
}

void Processor::updateBallistics()
{
    sampleRateF = static_cast<float> (currentSampleRate());

    const auto ms = [this] (Setting::Id id) { return static_cast<double> (juce::roundToInt (settings[(size_t) id]->getRealValue())); };
    double rise = defaultRiseFallMs, fall = defaultRiseFallMs;
    const int type = meterTypeIndex();
    switch (type)
    {
        case MeterType::vu: rise = ms (Setting::RiseVU); fall = ms (Setting::FallVU); break;
        case MeterType::ppmDin: rise = ms (Setting::RiseDIN); fall = ms (Setting::FallDIN); break;
        case MeterType::ppmBbc: rise = ms (Setting::RiseBBC); fall = ms (Setting::FallBBC); break;
        case MeterType::ppmEbu: rise = ms (Setting::RiseEBU); fall = ms (Setting::FallEBU); break;
        case MeterType::ppmNordic: rise = ms (Setting::RiseNordic); fall = ms (Setting::FallNordic); break;
        default: break; // RMS averages before the needle model
    }

    const double overshoot = settings[Setting::Overshoot]->getRealValue();
    const int vuMode = juce::roundToInt (settings[Setting::VUmode]->getRealValue());
    const double holdFall = blockDesigns.holdNeedleFall.get ([] (float fs) { return timeConstantCoefficient (holdNeedleFallSeconds, fs); }, sampleRateF);
    const double peakFall = blockDesigns.peakFall.get ([] (float fs) { return timeConstantCoefficient (peakLedFallSeconds, fs); }, sampleRateF);

    for (int k = 0; k < 2; ++k)
    {
        meters.needleModels[k].setup (type, rise, fall, sampleRateF, overshoot, vuMode);
        meters.holdNeedleFollowers[k].rise = 0.0;
        meters.holdNeedleFollowers[k].fall = holdFall;
        meters.peakLedFollowers[k].rise = 0.0;
        meters.peakLedFollowers[k].fall = peakFall;
        meters.rmsPeakFollowers[k].rise = 0.0;
        meters.rmsPeakFollowers[k].fall = peakFall;
    }
}

void Processor::prepareToPlay (double sampleRate, int)
{
    isMono = getTotalNumInputChannels() == 1;
    preparedSampleRate = supportedSampleRate (sampleRate, preparedSampleRate);
    sampleRateF = static_cast<float> (preparedSampleRate);

    // The VST3 wrapper may still negotiate the layout after preparing; there the
    // block processing alone switches a mono bus to the single meter.
    if (wrapperType != wrapperType_VST3 && (isMono || settings[Setting::ForceMono]->getRealValue() > 0.5f))
        settings[Setting::ShowDualMeters]->setValue (0.0f);

    msToCoefficient (leftTrimSmoother.coefficient, sampleRateF, trimSmoothingMs);
    msToCoefficient (rightTrimSmoother.coefficient, sampleRateF, trimSmoothingMs);

    updateBallistics();
    rmsWindows.prepare (preparedSampleRate, settings[Setting::RmsWindow]->getRealValue());
}

void Processor::releaseResources() {}

// Filter, meter and RMS states survive a host reset.
void Processor::reset() {}
