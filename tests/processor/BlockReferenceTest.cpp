// The block processing runs its per-sample work in passes over stretches, takes maxima
// over runs and maps levels only on new maxima. This file holds a plain model of the same
// algorithm, written sample by sample for clarity and nothing else, and drives both with
// random settings, signals, block sizes, reset requests and setting changes.

#include "DspTestSupport.h"
#include "ProcessorFixture.h"

#include "processor/dsp/ChannelFilters.h"
#include "processor/dsp/NeedleMapping.h"

#include <cmath>
#include <deque>
#include <random>
#include <sstream>
#include <vector>

namespace
{
// A one-pole smoother with separate coefficients for rising and falling input. A coefficient of 0
// jumps to the input: with rise 0, value 0.2 and input 0.8, the result is 0.8. The comparison is
// against the value before the update, so an input equal to the value uses fall and changes
// nothing.
struct Follower
{
    double value = 0.0, rise = 0.0, fall = 0.0;
    double process (double x)
    {
        value = x + (value - x) * (x > value ? rise : fall);
        return value;
    }
};

// Coefficient that decays to 1/e over the given seconds: at 0.1 s and 44.1 kHz it is exp(-1 /
// 4410).
double timeConstant (double seconds, double rate) { return std::exp (-1.0 / (seconds * rate)); }

// The samples of a block in pieces: while a frequency glides to a new value, its stage is
// designed anew for each piece of FrequencyGlide::pieceLength samples at the frequency the
// glide has reached (the glide records are the processor's own: their steps are tested apart);
// still, the block is one piece. An empty block is one empty piece.
template <typename Piece>
void inGlidePieces (FrequencyGlide& glide, double target, double rate, int numSamples, Piece piece)
{
    // Once the glide has arrived, the whole block is one piece and the stage is designed once.
    // While gliding, each piece is pieceLength long and the last one is what remains.
    const int length = glide.arrived (target, rate) ? numSamples : FrequencyGlide::pieceLength (rate);
    int start = 0;
    do
    {
        // min keeps the last piece inside the block. If pieces were 256 long, a 1000-sample block
        // would run as 256, 256, 256 and 232.
        const int n = std::min (length, numSamples - start);
        piece (start, n, glide.advance (target, rate, n));
        start += n;
    } while (start < numSamples);
}

// One sample of a needle model: ballistics, mapping, and the rest position on the first
// sample after a type change.
double needleSample (NeedleModel& m, double x)
{
    // Every type works on the sample's magnitude. VU models then filter it, PPM models filter and
    // follow it, and any other type shows the magnitude itself.
    const double ax = std::abs (x);
    if (m.meterType == MeterType::vu)
    {
        // vuMode 0 runs two filters, each followed by its own rise/fall follower, and blends the
        // two by mixA and mixB.
        if (m.vuMode == 0)
        {
            const double y0 = m.mainFilter.processSample (ax);
            const double y1 = m.secondFilter.processSample (ax);
            m.followerA = y0 + (m.followerA - y0) * (y0 > m.followerA ? m.riseA : m.fallA);
            m.followerB = y1 + (m.followerB - y1) * (y1 > m.followerB ? m.riseB : m.fallB);
            m.level = m.mixA * m.followerA + m.mixB * m.followerB;
        }
        else if (m.vuMode == 1)
        {
            // vuMode 1 runs one filter followed by one follower.
            const double y0 = m.mainFilter.processSample (ax);
            m.followerA = y0 + (m.followerA - y0) * (y0 > m.followerA ? m.riseA : m.fallA);
            m.level = m.followerA;
        }
        else
        {
            // Any other vuMode uses the main filter's output directly as the level, with no
            // follower.
            m.level = m.mainFilter.processSample (ax);
        }
    }
    else if (MeterType::isPpm (m.meterType))
    {
        const double y = m.ppmFilter.processSample (ax);
        // PPM: the pre-filter's output drives a follower with the attack and release coefficients.
        // A zero attack takes the filtered value at once.
        m.level = y + (m.level - y) * (y > m.level ? m.attackCoefficient : m.releaseCoefficient);
    }
    else
    {
        m.level = ax;
    }
    // The mapping runs on every call, but on a type change its result is discarded. For that one
    // sample the needle returns 0, the level restarts from 0, and the new type is recorded so that
    // only one sample rests.
    const double p = NeedleMapping::forType (m.meterType, m.level, m.scaleOffset);
    if (m.meterType != m.lastMeterType)
    {
        m.lastMeterType = m.meterType;
        m.level = 0.0;
        return 0.0;
    }
    return p;
}

// A biquad whose coefficients are rebuilt from gain g, cosine c and alpha on every sample, so a
// gain that moves each sample takes effect at once. x1, x2, y1 and y2 are its input and output
// history.
struct Bell
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double lastGain = 0, lastC = 0, lastAlpha = 0; // what the last sample's coefficients came from
    bool lastFirstOrder = false;

    // The numerator uses 1 ± alpha * g and the denominator 1 ± alpha / g, all divided by a0, and
    // b1 equals a1. At g = 1 numerator and denominator match and the section passes its input
    // unchanged.
    static BiquadCoefficients coefficients (double g, double c, double alpha)
    {
        const double a0 = 1.0 + alpha / g;
        return { (1.0 + alpha * g) / a0, -2.0 * c / a0, (1.0 - alpha * g) / a0, -2.0 * c / a0, (1.0 - alpha / g) / a0 };
    }

    static BiquadCoefficients coefficients (double g, double c, double alpha, bool firstOrder)
    {
        return firstOrder ? withoutPoleAt (coefficients (g, c, alpha), c) : coefficients (g, c, alpha);
    }

    // A new shape carries the state over from the last coefficients to the shape's at the
    // same gain.
    void reshape (double c, double alpha, bool firstOrder)
    {
        // lastGain 0 marks a bell that rests or has not run since resting; then no state is
        // carried. Otherwise carryStateOver rewrites x1..y2 from the old coefficients to the new
        // ones at the last gain used, but only when the shape actually changed.
        if (lastGain != 0.0 && (c != lastC || alpha != lastAlpha || firstOrder != lastFirstOrder))
            carryStateOver (x1, x2, y1, y2, coefficients (lastGain, lastC, lastAlpha, lastFirstOrder), coefficients (lastGain, c, alpha, firstOrder));
        // The new shape is stored even while at rest, so the next reshape compares against it.
        lastC = c;
        lastAlpha = alpha;
        lastFirstOrder = firstOrder;
    }

    // Clearing lastGain as well as the history makes the next reshape skip the carry-over.
    void rest()
    {
        x1 = x2 = y1 = y2 = 0.0;
        lastGain = 0.0;
    }

    double process (double x, double g, double c, double alpha, bool firstOrder)
    {
        // Storing the gain lets a later reshape carry the state over at the gain actually in use.
        lastGain = g;
        const auto [b0, b1, b2, a1, a2] = coefficients (g, c, alpha, firstOrder);
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/** The block processing, step by step and sample by sample. Reads its inputs from a
    processor (before that processor's own processBlock) and keeps its own state. */
struct Reference
{
    // Meter outputs that are compared with the processor's meters. Index 0 is the left, the mid or
    // the single meter's value, and index 1 is the right or the side.
    double needlePosition[2] {}, readoutLevel[2] {}, readoutLevelMax[2] {}, holdNeedleRaw[2] {},
        holdNeedlePosition[2] {}, peakHold[2] {}, peakLedLevel[2] {}, rmsPeakLevel[2] {}, readoutPeak[2] {},
        readoutPeakMax[2] {}, clipPeakHold[2] {};
    bool clipLed[2] {};
    // The last block's display and type choices, so that a change between blocks can raise
    // restarts. kScaleId is only set for the RMS type.
    int lastDisplaySolo = 0, lastDisplayDuo = 0, kScaleId = 0, lastMeterType = 0;
    // Sample counters for the timed holds. Both channels share them, so both meters restart
    // together.
    int holdNeedleCounter = 0, peakHoldCounter = 0, clipHoldCounter = 0, readoutHoldCounter = 0;
    // Restart requests, raised from outside or by a change of display or type, and cleared by the
    // next processed sample. An empty block leaves them set.
    bool holdRequest = false, peakRequest = false, readoutRequest = false;
    double dynEqGain = 0.0;
    // The type in place per stage (high-pass slope, low-pass slope, dynamic EQ type), or
    // Processor::noTypeRunYet until audio first runs through it.
    int lastFilterTypes[3] {};
    bool listenInPlace = false; // beside the dynamic EQ's type in place
    struct Fade
    {
        int length = 0, out = 0, in = 0; // a switch's fade, across blocks
    };
    Fade fades[3]; // of the high-pass's slope, the low-pass's slope, the dynamic EQ's type and listen
    struct StageRun
    {
        bool ran = false, running = false;
        int length = 0, wet = 0; // the crossfade with the dry signal: its length, and the stage's share in samples of it
    };
    StageRun stageRuns[3]; // the filters, the dynamic EQ, the mono maker
    bool trimsStarted = false;

    // Some designs take the float rate (ballistics, filters, hold times) and others the double
    // (RMS, mono maker). Keeping both lets each design see the same rounding.
    double rate = 44100.0;
    float rateF = 44100.0f;
    // Trim smoothing state: one coefficient and one smoothed gain per side.
    double smoothCoefficient = 0.0, smoothL = 0.0, smoothR = 0.0;
    NeedleModel models[2];
    Follower peakFollowers[2], rmsPeakFollowers[2], holdFollowers[2];
    OnePoleFilter hpfOnePole, lpfOnePole;
    Biquad hpfBiquad1, hpfBiquad2, lpfBiquad1, lpfBiquad2;
    DynamicEq eq; // coefficients from its setup; the states below
    Biquad detectors[2];
    Follower envelopes[2], gainSmoothers[2] { { 1.0 }, { 1.0 } }; // a band at rest reduces nothing
    Bell bells[2];
    MonoMaker monoMaker;
    FrequencyGlide hpfGlide, lpfGlide, eqGlide, monoGlide;
    WeightingFilter weighting[2];
    // Squared weighted samples per channel, four seconds long. The running sum subtracts the entry
    // windowLength samples back, so the window must be shorter than this deque.
    std::deque<double> history[2];
    // Running sum of the last windowLength squares per channel. It is restarted with the history
    // when the window or the analog mode changes.
    double sums[2] {};
    Follower rmsFollowers[2];
    // Starts at 0, so the first block with any nonzero window restarts the history.
    std::uint64_t windowLength = 0;
    bool lastAnalog = false;

    // Copies the processor's switch state, stage runs and trim smoothers, so the model starts
    // where the processor stands after prepareToPlay. The history is sized to four seconds of
    // zeros.
    explicit Reference (const Processor& p, double sampleRate)
    {
        for (int k = 0; k < 3; ++k)
            lastFilterTypes[k] = p.lastFilterTypes[k];
        listenInPlace = p.dynEqSwitch.listen;
        const Processor::StageRun* stages[] = { &p.filtersRun, &p.dynEqRun, &p.monoMakerRun };
        for (int k = 0; k < 3; ++k)
            stageRuns[k] = { stages[k]->ran, stages[k]->running, stages[k]->crossfadeLength, stages[k]->wet };
        trimsStarted = p.leftTrimSmoother.started;
        smoothL = p.leftTrimSmoother.value;
        smoothR = p.rightTrimSmoother.value;
        rate = sampleRate;
        rateF = (float) sampleRate;
        // exp(ln 0.01 / samples) is the coefficient that reaches 1 % of a step in 50 ms. At 44.1
        // kHz that is 2205 samples.
        smoothCoefficient = std::exp (std::log (0.01) / (rateF * 50.0 * 0.001));
        for (auto& h : history)
            h.assign ((size_t) std::floor (4.0 * sampleRate), 0.0);
    }

    // settings give real values, and on() reads a switch as set above 0.5.
    static float setting (const Processor& p, Setting::Id id) { return p.settings[(size_t) id]->getRealValue(); }
    static bool on (const Processor& p, Setting::Id id) { return setting (p, id) > 0.5f; }

    void updateBallistics (const Processor& p)
    {
        // Rise and fall times are rounded to whole milliseconds before the design.
        const auto ms = [&p] (Setting::Id id) { return (double) juce::roundToInt (setting (p, id)); };
        double rise = 300, fall = 300;
        // Types 0 to 4 each read their own rise and fall settings. Any other type keeps 300 and
        // 300, which the RMS branch of needleSample never reads.
        switch (p.meterType.load())
        {
            case 0: rise = ms (Setting::RiseVU); fall = ms (Setting::FallVU); break;
            case 1: rise = ms (Setting::RiseDIN); fall = ms (Setting::FallDIN); break;
            case 2: rise = ms (Setting::RiseBBC); fall = ms (Setting::FallBBC); break;
            case 3: rise = ms (Setting::RiseEBU); fall = ms (Setting::FallEBU); break;
            case 4: rise = ms (Setting::RiseNordic); fall = ms (Setting::FallNordic); break;
            default: break;
        }
        for (int k = 0; k < 2; ++k)
        {
            models[k].setup (p.meterType.load(), rise, fall, rateF, setting (p, Setting::Overshoot),
                             juce::roundToInt (setting (p, Setting::VUmode)));
            // The hold, LED peak and RMS peak followers all jump up at once. The hold falls with a
            // 0.1 s time constant and the peaks with 1 s.
            holdFollowers[k].rise = peakFollowers[k].rise = rmsPeakFollowers[k].rise = 0.0;
            holdFollowers[k].fall = timeConstant (0.1, rateF);
            peakFollowers[k].fall = rmsPeakFollowers[k].fall = timeConstant (1.0, rateF);
        }
    }

    // Mirrors one block in order: restarts from display or type changes, a snapshot of settings,
    // RMS and ballistics setup, calibration and the mid/side trim. Then come the filter, dynamic
    // EQ and mono maker stages with their fades. Per sample it applies trims, mute and polarity,
    // monitoring and metering with holds, clip LED and readouts, and finally mutes whole channels.
    template <typename Sample>
    void process (const Processor& p, juce::AudioBuffer<Sample>& buffer)
    {
        juce::FloatVectorOperations::disableDenormalisedNumberSupport();
        const bool isMono = p.getTotalNumInputChannels() == 1;
        // A change of solo or duo display drops the needles and holds to rest, resets both models
        // and requests a hold restart.
        if (p.displayDuo.load() != lastDisplayDuo || p.displaySolo.load() != lastDisplaySolo)
        {
            holdRequest = true;
            for (int k = 0; k < 2; ++k)
            {
                holdNeedlePosition[k] = holdNeedleRaw[k] = needlePosition[k] = 0.0;
                models[k].reset();
            }
            lastDisplaySolo = p.displaySolo.load();
            lastDisplayDuo = p.displayDuo.load();
        }

        // Snapshot
        const bool dual = on (p, Setting::ShowDualMeters) && ! isMono;
        const bool metersOnly = on (p, Setting::ShowMetersOnly), channelTools = on (p, Setting::ShowChannelTools);
        const bool showPanel = on (p, Setting::ShowPanel), forceMono = on (p, Setting::ForceMono);
        const bool holdInf = on (p, Setting::VUholdTimeInf), clipInf = on (p, Setting::LEDclipHoldInf);
        const bool readoutInf = on (p, Setting::ReadoutHoldTimeInf), analog = on (p, Setting::RMSanalog);
        const bool rms = p.meterType.load() == 5;
        // The clip level in dB becomes a linear threshold: -1 dB gives about 0.891.
        const float clipThreshold = std::pow (10.0f, 0.05f * setting (p, Setting::LEDclipLevel));
        // Hold times in seconds become truncated sample counts: 0.2 s at 44.1 kHz is 8820 samples.
        const int holdSamples = (int) (rateF * setting (p, Setting::VUholdTime));
        const int readoutSamples = (int) (rateF * setting (p, Setting::ReadoutHoldTime));
        const int clipSamples = (int) (rateF * setting (p, Setting::LEDclipHoldTime));
        const auto boolParam = [&p] (BoolParam::Index i) { return p.boolParams[(size_t) i]->get(); };
        const auto choice = [&p] (ChoiceParam::Index i) { return p.choiceParams[(size_t) i]->getIndex(); };
        const auto floatParam = [&p] (FloatParam::Index i) { return p.floatParams[(size_t) i]->get(); };
        const bool link = boolParam (BoolParam::Link);
        bool muteL = boolParam (BoolParam::MuteL), polarityL = boolParam (BoolParam::PolarityL);
        bool muteR = dual ? boolParam (BoolParam::MuteR) : muteL, polarityR = boolParam (BoolParam::PolarityR);
        // 0.115129255 is ln(10) / 20, so exp(dB * it) = 10^(dB / 20). A +6 dB trim gives about
        // 1.995.
        const float dbL = floatParam (FloatParam::TrimL), gainL = std::exp (dbL * 0.115129255f);
        // With link on, the right trim takes the left's dB and gain.
        const float dbR = link ? dbL : floatParam (FloatParam::TrimR);
        const float gainR = link ? gainL : std::exp (dbR * 0.115129255f);
        const float gainM = std::exp (floatParam (FloatParam::TrimMid) * 0.115129255f);
        const float gainS = std::exp (floatParam (FloatParam::TrimSide) * 0.115129255f);

        // RMS set-up
        const float windowMs = setting (p, Setting::RmsWindow);
        // The RMS window in samples: 300 ms at 48 kHz is 14400.
        const auto n = (std::uint64_t) std::floor (windowMs * 0.001 * rate);
        const float u = p.settings[Setting::RmsWindow]->getValue();
        // In analog mode the follower falls over the window divided by 3 * (2u)^3 + 2, where u is
        // the window setting's normalised value. At u = 0.5 that divisor is 5.
        const float fallMs = windowMs / (3.0f * (2.0f * u) * (2.0f * u) * (2.0f * u) + 2.0f);
        for (auto& f : rmsFollowers)
        {
            // Outside analog mode both coefficients are 0, so the follower passes the windowed RMS
            // through unchanged.
            f.rise = analog ? timeConstant (0.005, rate) : 0.0;
            f.fall = analog ? timeConstant (fallMs * 0.001, rate) : 0.0;
        }
        // A new window length or mode restarts the running sums and history from silence.
        if (n != windowLength || analog != lastAnalog)
        {
            for (int k = 0; k < 2; ++k)
            {
                sums[k] = 0.0;
                std::fill (history[k].begin(), history[k].end(), 0.0);
            }
            windowLength = n;
            lastAnalog = analog;
        }

        // A type change requests hold and readout restarts. The models also drop to rest on their
        // own, on the first sample of the new type.
        if (p.meterType.load() != lastMeterType)
            holdRequest = readoutRequest = true;
        updateBallistics (p);

        // Calibration
        float c = 0.0f, kGain = 1.0f;
        // kScaleId is cleared every block; only the RMS branch below sets it.
        kScaleId = 0;
        switch (p.meterType.load())
        {
            // Each needle type shifts its own calibration setting. The RMS type instead takes its
            // calibration, peak gain, scale id and needle scale offset from one row chosen by the
            // rounded RMS offset setting, which must be 0 to 4.
            case 0: c = setting (p, Setting::CalVU); break;
            case 1: c = setting (p, Setting::CalDIN) + 9.1f; break;
            case 2: c = setting (p, Setting::CalBBC) - 5.26f; break;
            case 3: c = setting (p, Setting::CalEBU) + 0.06f; break;
            case 4: c = setting (p, Setting::CalNordic) + 0.05f; break;
            default:
            {
                const int offset = juce::roundToInt (setting (p, Setting::RmsOffset));
                const float cs[] = { 0, -3, -15, -17, -23 }, ks[] = { 1, 1, 3.9810717f, 5.0118723f, 10 };
                const int ids[] = { 0, 0, 10, 12, 18 }, scales[] = { 7, 7, 15, 17, 23 };
                c = cs[offset];
                kGain = ks[offset];
                kScaleId = ids[offset];
                models[0].scaleOffset = models[1].scaleOffset = scales[offset];
            }
        }
        // calGain = 10^(-c / 20), so a calibration of +6 dB roughly halves the signal fed to the
        // needles.
        const double calGain = std::exp (-c * 0.115129255f);

        const int numSamples = buffer.getNumSamples();
        const int numChannels = isMono ? 1 : 2;
        Sample* const* data = buffer.getArrayOfWritePointers();
        for (auto& w : weighting)
            w.setup (rate, p.weighting.load());

        // With disableParamsIfHiddenOnGUI set, hidden tools stop acting. Hidden channel tools
        // clear mute and polarity, and meters-only also skips the mid/side and left/right trims.
        const bool disableHidden = p.globalSettings->disableParamsIfHiddenOnGUI;
        const bool toolsHidden = ! channelTools || metersOnly;
        if (disableHidden && toolsHidden)
            muteL = muteR = polarityL = polarityR = false;

        // The mid/side trim acts on stereo only, and only when a gain is not unity. With m and s
        // the half-sum and half-difference, L = gM * m + gS * s and R = gM * m - gS * s.
        if (! (disableHidden && metersOnly) && ! isMono && (gainM != 1.0f || gainS != 1.0f))
            for (int i = 0; i < numSamples; ++i)
            {
                const Sample l = data[0][i], r = data[1][i];
                const Sample m = (l + r) * Sample (0.5), s = (l - r) * Sample (0.5);
                data[0][i] = Sample (gainM) * m + Sample (gainS) * s;
                data[1][i] = Sample (gainM) * m - Sample (gainS) * s;
            }

        // A switch of type: what is in place fades out, what is set comes in and fades in, each
        // over half the block that brought the change and at least 5 ms, across blocks.
        // A stage runs over the first stageSamples of the block: all of them, or while it fades
        // to the dry signal after it went off, what is left of that fade.
        int stageSamples = numSamples;
        // Runs stretch over [0, stageSamples) in stretches that end where a fade phase ends. When
        // nothing is fading and differs() reports a new setting, a fade-out starts, of
        // max(stageSamples / 2, 5 ms) samples. At its end, takeNew swaps the setting in and a
        // fade-in of the same length follows. At 48 kHz with 1000 samples the length is 500: 500
        // samples fade out and 500 fade in.
        const auto withFade = [&] (Fade& f, auto differs, auto stretch, auto takeNew) {
            juce::AudioBuffer<Sample> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), stageSamples);
            int start = 0;
            do
            {
                // start < stageSamples keeps an empty stretch from starting a fade, and a fade
                // already running is never restarted by a second change.
                if (f.out == 0 && f.in == 0 && start < stageSamples && differs())
                    f.out = f.length = std::max (stageSamples / 2, juce::roundToInt (0.005 * rate));
                const int left = f.out > 0 ? f.out : f.in;
                // With no fade, the rest of the part runs as one stretch. During a fade the
                // stretch ends with the phase, so takeNew falls on an exact sample.
                const int count = left > 0 ? std::min (left, stageSamples - start) : stageSamples - start;
                stretch (start, count);
                // The ramp gains are samples left over the fade length. Fading out runs from f.out
                // / length down to (f.out - count) / length, and fading in mirrors it.
                const auto gain = [&f] (int samples) { return Sample (samples) / Sample (f.length); };
                if (f.out > 0)
                {
                    part.applyGainRamp (start, count, gain (f.out), gain (f.out - count));
                    if ((f.out -= count) == 0)
                    {
                        // takeNew runs between stretches, so the next stretch runs under the new
                        // setting from its first sample.
                        takeNew();
                        f.in = f.length;
                    }
                }
                else if (f.in > 0)
                {
                    part.applyGainRamp (start, count, gain (f.length - f.in), gain (f.length - f.in + count));
                    f.in -= count;
                }
                start += count;
            } while (start < stageSamples);
        };
        // A stage that ran before and came to rest starts again from rest when switched on, and
        // its output takes over from the dry signal in a straight line over 5 ms; switched off,
        // it runs on while its output goes back to the dry signal over as long, then rests.
        // Switched on again meanwhile, it goes on from the mix reached. Returns whether it runs,
        // and sets stageSamples.
        const int crossfadeLength = std::max (1, juce::roundToInt (0.005 * rate));
        bool fromRest = false;
        // Updates a StageRun for this block and sets stageSamples; an empty block changes nothing.
        // Switched on from a stop, a stage that never ran starts fully wet, while one that ran
        // before starts dry and sets fromRest so the caller clears its state. Switched off, a
        // completed mix restarts as a full-length fade down. stageSamples then becomes the wet
        // samples left, capped at the block, and the stage stops when none remain.
        const auto step = [&] (StageRun& r, bool on) {
            fromRest = false;
            stageSamples = numSamples;
            if (numSamples == 0)
                return on;
            if (on)
            {
                if (! r.running)
                {
                    fromRest = r.ran;
                    r.length = crossfadeLength;
                    r.wet = r.ran ? 0 : crossfadeLength;
                    r.ran = r.running = true;
                }
                return true;
            }
            if (! r.running)
                return false;
            if (r.wet >= r.length)
                r.length = r.wet = crossfadeLength;
            stageSamples = std::min (numSamples, r.wet);
            r.running = stageSamples > 0;
            return r.running;
        };
        // Keeps the dry input of the samples still inside the crossfade, runs the stage, and moves
        // each sample i toward the stage by t = (wet ± (i + 1)) / length. Switched on with length
        // 240 and wet 0, sample 0 takes 1/240 of the stage and sample 239 all of it. The stage
        // stops once wet falls to 0.
        const auto mix = [&] (StageRun& r, bool on, auto stage) {
            const int count = std::min (on ? r.length - r.wet : r.wet, stageSamples);
            std::vector<double> dry[2];
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < count; ++i)
                    dry[ch].push_back ((double) data[ch][i]);
            stage();
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < count; ++i)
                {
                    const double t = (double) (r.wet + (on ? i + 1 : -(i + 1))) / (double) r.length;
                    data[ch][i] = (Sample) (dry[ch][(size_t) i] + ((double) data[ch][i] - dry[ch][(size_t) i]) * t);
                }
            r.wet += on ? count : -count;
            if (r.wet <= 0)
                r.running = false;
        };
        // run reads these two values, and each glide piece sets them before it calls filter.
        int pieceStart = 0, pieceLength = numSamples; // the piece of the block a stage runs over
        const auto run = [&] (auto&& perSample) {
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = pieceStart; i < pieceStart + pieceLength; ++i)
                    data[ch][i] = (Sample) perSample ((double) data[ch][i], ch);
        };
        // Slope 1 is the one-pole alone, 2 one biquad, 3 a biquad then the one-pole, and 4 two
        // biquads. The order of the run calls is the order of the sections, and any other slope
        // runs nothing.
        const auto filter = [&] (int slope, OnePoleFilter& onePole, Biquad& b1, Biquad& b2) {
            if (slope == 1)
                run ([&] (double x, int ch) { return onePole.processSample (x, ch); });
            if (slope >= 2 && slope <= 4)
                run ([&] (double x, int ch) { return b1.processSample (x, ch); });
            if (slope == 3)
                run ([&] (double x, int ch) { return onePole.processSample (x, ch); });
            if (slope == 4)
                run ([&] (double x, int ch) { return b2.processSample (x, ch); });
        };
        // Sections a new slope brings in start from rest; the one-pole alone (6 dB) and after
        // the biquad (18 dB) count as two.
        const auto restBroughtIn = [] (int from, int to, OnePoleFilter& onePole, Biquad& b1, Biquad& b2) {
            const auto uses = [] (int slope, int section) {
                switch (section)
                {
                    case 0: return slope == 1;
                    case 1: return slope >= 2 && slope <= 4;
                    case 2: return slope == 3;
                    default: return slope == 4;
                }
            };
            // A section is cleared only when the new slope uses it and the old one did not;
            // sections kept across the switch keep their state.
            const auto broughtIn = [&] (int section) { return uses (to, section) && ! uses (from, section); };
            // One one-pole serves sections 0 and 2, so bringing in either one clears it.
            if (broughtIn (0) || broughtIn (2))
                onePole.state[0] = onePole.state[1] = 0.0;
            if (broughtIn (1))
                b1.states[0] = b1.states[1] = {};
            if (broughtIn (3))
                b2.states[0] = b2.states[1] = {};
        };

        // With disableHidden set and the panel hidden, all three stages count as switched off and
        // fade out.
        const bool toolsRun = ! (disableHidden && ! showPanel);
        const int hp = choice (ChoiceParam::FilterHPFtype), lp = choice (ChoiceParam::FilterLPFtype);
        const bool filtersOn = toolsRun && boolParam (BoolParam::FilterOn);
        const bool filtersRun = step (stageRuns[0], filtersOn);
        // A filter stage restarting from rest clears the sections its types use, takes the current
        // types without a fade and resets both glides.
        if (fromRest)
        {
            restBroughtIn (0, hp, hpfOnePole, hpfBiquad1, hpfBiquad2);
            restBroughtIn (0, lp, lpfOnePole, lpfBiquad1, lpfBiquad2);
            lastFilterTypes[0] = hp;
            lastFilterTypes[1] = lp;
            fades[0] = fades[1] = {};
            hpfGlide = lpfGlide = {};
        }
        if (filtersRun)
            mix (stageRuns[0], filtersOn, [&] {
                for (int k = 0; k < 2; ++k)
                {
                    const int slope = k == 0 ? hp : lp;
                    // noTypeRunYet is replaced only when the block has samples, so an empty first
                    // block leaves the stage waiting for audio.
                    if (lastFilterTypes[k] == Processor::noTypeRunYet && stageSamples > 0)
                        lastFilterTypes[k] = slope; // the first audio through a stage runs as set
                }
                // Each stretch runs in glide pieces, designed with the type in place, which during
                // a fade-out is still the old one until takeNew.
                const auto highPass = [&] (int start, int count) {
                    inGlidePieces (hpfGlide, floatParam (FloatParam::FilterHPF), rateF, count, [&] (int first, int length, double f) {
                        pieceStart = start + first;
                        pieceLength = length;
                        ChannelFilter::designHighPass (lastFilterTypes[0], (float) f, rateF, hpfOnePole, hpfBiquad1, hpfBiquad2);
                        filter (lastFilterTypes[0], hpfOnePole, hpfBiquad1, hpfBiquad2);
                    });
                };
                const auto lowPass = [&] (int start, int count) {
                    inGlidePieces (lpfGlide, floatParam (FloatParam::FilterLPF), rateF, count, [&] (int first, int length, double f) {
                        pieceStart = start + first;
                        pieceLength = length;
                        ChannelFilter::designLowPass (lastFilterTypes[1], (float) f, rateF, lpfOnePole, lpfBiquad1, lpfBiquad2);
                        filter (lastFilterTypes[1], lpfOnePole, lpfBiquad1, lpfBiquad2);
                    });
                };
                // The high-pass runs with its own fade over all stage samples before the low-pass
                // does the same, in place.
                withFade (
                    fades[0], [&] { return hp != lastFilterTypes[0]; }, highPass,
                    [&] {
                        restBroughtIn (lastFilterTypes[0], hp, hpfOnePole, hpfBiquad1, hpfBiquad2);
                        lastFilterTypes[0] = hp;
                    });
                withFade (
                    fades[1], [&] { return lp != lastFilterTypes[1]; }, lowPass,
                    [&] {
                        restBroughtIn (lastFilterTypes[1], lp, lpfOnePole, lpfBiquad1, lpfBiquad2);
                        lastFilterTypes[1] = lp;
                    });
            });

        // A switch of the dynamic EQ's type or listen rests its detectors and bells; the band
        // switched on again rests as a whole.
        const int type = choice (ChoiceParam::DynEqType);
        const bool listen = boolParam (BoolParam::DynEqListen);
        const bool eqOn = toolsRun && boolParam (BoolParam::DynEqOn);
        const bool eqRuns = step (stageRuns[1], eqOn);
        // A dynamic EQ restarting from rest clears its detectors' states, its bells and its
        // envelopes, and resets the gain smoothers. It then takes the type and listen in place
        // without a fade.
        if (fromRest)
        {
            for (int k = 0; k < 2; ++k)
            {
                detectors[k].states[0] = {};
                bells[k].rest();
                envelopes[k].value = 0.0;
                gainSmoothers[k].value = 1.0;
            }
            lastFilterTypes[2] = type;
            listenInPlace = listen;
            fades[2] = {};
            eqGlide = {};
        }
        if (eqRuns)
        {
            // As with the filters, the first audio through the band sets its type and listen
            // without a fade.
            if (lastFilterTypes[2] == Processor::noTypeRunYet && stageSamples > 0)
            {
                lastFilterTypes[2] = type;
                listenInPlace = listen;
            }
            mix (stageRuns[1], eqOn, [&] {
                withFade (
                    fades[2], [&] { return type != lastFilterTypes[2] || listen != listenInPlace; },
                    [&] (int start, int count) {
                        inGlidePieces (eqGlide, floatParam (FloatParam::DynEqFreq), (float) rate, count, [&] (int first, int length, double f) {
                            dynamicEqBlock (p, lastFilterTypes[2], listenInPlace, f, data, numChannels, start + first, length);
                        });
                    },
                    [&] {
                        // At the swap only detectors and bells rest; envelopes and gain smoothers
                        // carry on through the fade-in.
                        for (int k = 0; k < 2; ++k)
                        {
                            detectors[k].states[0] = {};
                            bells[k].rest();
                        }
                        lastFilterTypes[2] = type;
                        listenInPlace = listen;
                    });
            });
        }

        // It needs both channels: on a mono bus it stops at once.
        const bool monoMakerOn = toolsRun && boolParam (BoolParam::MonoMakerOn) && ! forceMono;
        // Only a non-empty block stops it, in line with step leaving everything unchanged on an
        // empty block.
        if (isMono && numSamples > 0)
            stageRuns[2].running = false;
        const bool monoMakerRuns = step (stageRuns[2], monoMakerOn && ! isMono);
        // Restarted from rest, the mono maker clears both channels' crossover states and resets
        // its glide.
        if (fromRest)
        {
            monoMaker.crossover.states[0] = monoMaker.crossover.states[1] = {};
            monoGlide = {};
        }
        if (monoMakerRuns)
            mix (stageRuns[2], monoMakerOn, [&] {
                // It runs over stageSamples only, so while it fades out, the samples past its fade
                // stay dry.
                inGlidePieces (monoGlide, floatParam (FloatParam::MonoMakerFreq), rate, stageSamples, [&] (int first, int count, double f) {
                    monoMaker.setup (f, rate, floatParam (FloatParam::MonoMakerAmountPct), 1.0);
                    for (int i = first; i < first + count; ++i)
                    {
                        const double l = data[0][i], r = data[1][i];
                        // The crossover's output is the high band, and l - hL is the low band.
                        // Only the low bands are pulled toward their mid, by amount, so the highs
                        // keep their stereo.
                        const double hL = monoMaker.crossover.processSample (l, 0), hR = monoMaker.crossover.processSample (r, 1);
                        const double lL = l - hL, lR = r - hR, mo = (lL + lR) * 0.5;
                        data[0][i] = (Sample) (hL + lL + (mo - lL) * monoMaker.amount);
                        data[1][i] = (Sample) (hR + lR + (mo - lR) * monoMaker.amount);
                    }
                });
            });

        const int monitor = choice (ChoiceParam::Monitor);
        double m0 = 0.0, m1 = 0.0;
        for (int i = 0; i < numSamples; ++i)
        {
            double xL = data[0][i];
            double xR = isMono ? xL : (double) data[1][i];
            if (! trimsStarted) // a fresh instance starts with the trims as set
            {
                smoothL = gainL;
                smoothR = gainR;
                trimsStarted = true;
            }
            // Trims glide toward their target on every sample, even while unused, so a trim
            // switched on starts from the smoothed value.
            smoothL = gainL + (smoothL - gainL) * smoothCoefficient;
            smoothR = gainR + (smoothR - gainR) * smoothCoefficient;
            if (! (disableHidden && metersOnly))
            {
                if (dbL != 0.0f)
                    xL *= smoothL;
                // In single-meter mode the right takes the left's trim and switch. Only dual
                // meters without link use the right's own smoothed gain.
                if (dual ? dbR != 0.0f : dbL != 0.0f)
                    xR *= (dual && ! link) ? smoothR : smoothL;
                if (muteL)
                    xL = 0.0;
                if (muteR)
                    xR = 0.0;
                if (polarityL)
                    xL = -xL;
                // On a mono bus or forced mono, the left polarity governs both sides.
                if ((isMono || forceMono) ? polarityL : polarityR)
                    xR = -xR;
            }
            const Sample L = (Sample) xL, R = (Sample) xR;
            // M and S are the half-sum and half-difference after trims, mute and polarity.
            const Sample M = (Sample) (xL + xR) * Sample (0.5), S = (Sample) (xL - xR) * Sample (0.5);
            if (isMono)
            {
                data[0][i] = L;
                m0 = m1 = L;
            }
            else
            {
                Sample o0 = L, o1 = R;
                if (forceMono)
                    o0 = o1 = M;
                else if (! (disableHidden && toolsHidden))
                {
                    // Monitor choices index this table: stereo, swapped, left only, right only,
                    // left on both, right on both, mid, each side minus the mid, and side.
                    const Sample table[9][2] = { { L, R }, { R, L }, { L, 0 }, { 0, R }, { L, L }, { R, R }, { M, M }, { L - M, R - M }, { S, S } };
                    o0 = table[monitor][0];
                    o1 = table[monitor][1];
                }
                data[0][i] = o0;
                data[1][i] = o1;
                // Dual meters read left/right, or mid/side with duo 1. A single meter reads mid
                // for solo 0 or forced mono, left/right for solo 1 and mid/side otherwise.
                if (dual)
                {
                    m0 = p.displayDuo.load() == 1 ? M : L;
                    m1 = p.displayDuo.load() == 1 ? S : R;
                }
                else if (forceMono || p.displaySolo.load() == 0)
                    m0 = m1 = M;
                else
                {
                    m0 = p.displaySolo.load() == 1 ? L : M;
                    m1 = p.displaySolo.load() == 1 ? R : S;
                }
            }

            const double metered[2] = { m0, m1 };
            double v[2] = { m0, m1 };
            // Each channel is weighted, squared and pushed into the history. The sum adds the new
            // square and drops the one windowLength samples back, so it holds exactly the last
            // windowLength squares. max with 0 keeps rounding drift from making the root negative.
            if (rms)
                for (int k = 0; k < 2; ++k)
                {
                    const double y = weighting[k].processSample (metered[k]);
                    history[k].push_back (y * y);
                    history[k].pop_front();
                    const size_t length = history[k].size();
                    sums[k] = sums[k] + y * y - history[k][length - windowLength - 1];
                    v[k] = rmsFollowers[k].process (std::sqrt (std::max (sums[k] / (double) windowLength, 0.0)));
                    // The RMS peak follows the unweighted magnitude of what is metered.
                    rmsPeakLevel[k] = rmsPeakFollowers[k].process (std::abs (metered[k]));
                }
            // Needles see the calibrated level. On mono the second needle copies the first and
            // models[1] does not run.
            needlePosition[0] = needleSample (models[0], calGain * v[0]);
            needlePosition[1] = isMono ? needlePosition[0] : needleSample (models[1], calGain * v[1]);

            const double a[2] = { std::abs (m0), std::abs (m1) };
            const double pk[2] = { kGain * a[0], kGain * a[1] };
            const double aMax = std::max (a[0], a[1]);
            const double level[2] = { models[0].level, isMono ? models[0].level : models[1].level };

            // With infinite hold, a request restarts the peak hold at the current magnitude and
            // the hold needle at 0. Otherwise both only grow.
            if (holdInf)
            {
                for (int k = 0; k < 2; ++k)
                    if (holdRequest)
                    {
                        peakHold[k] = a[k];
                        holdNeedleRaw[k] = 0.0;
                    }
                    else
                    {
                        holdNeedleRaw[k] = std::max (holdNeedleRaw[k], needlePosition[k]);
                        peakHold[k] = std::max (peakHold[k], a[k]);
                    }
                holdRequest = false;
            }
            else
            {
                // Timed holds restart when their counter reaches holdSamples, or on request. The
                // restart sample is not counted, so a hold of 8820 samples spans 8821.
                const bool r = holdRequest;
                if (holdNeedleCounter >= holdSamples || r)
                {
                    holdNeedleRaw[0] = holdNeedleRaw[1] = 0.0;
                    holdNeedleCounter = 0;
                }
                else
                {
                    for (int k = 0; k < 2; ++k)
                        holdNeedleRaw[k] = std::max (holdNeedleRaw[k], needlePosition[k]);
                    ++holdNeedleCounter;
                }
                if (peakHoldCounter >= holdSamples || r)
                {
                    peakHold[0] = a[0];
                    peakHold[1] = a[1];
                    peakHoldCounter = 0;
                }
                else
                {
                    for (int k = 0; k < 2; ++k)
                        peakHold[k] = std::max (peakHold[k], a[k]);
                    ++peakHoldCounter;
                }
                holdRequest = false;
            }

            // Both meters restart together and the counters count samples.
            const int meters = dual ? 2 : 1;
            // A single meter takes the larger of both magnitudes for its peak and readout, and on
            // stereo with solo on the larger needle level. Dual meters read each channel.
            const double peakInput[2] = { dual ? a[0] : aMax, a[1] };
            const double readPeak[2] = { dual ? pk[0] : (isMono ? pk[0] : std::max (pk[0], pk[1])), pk[1] };
            const double readLevel[2] = { (! dual && p.displaySolo.load() != 0 && ! isMono) ? std::max (level[0], level[1]) : level[0], level[1] };
            // Dual meters run one hold and one LED follower per channel. A single meter runs only
            // index 0, on the larger hold and peak.
            if (dual)
                for (int k = 0; k < 2; ++k)
                {
                    peakLedLevel[k] = peakFollowers[k].process (a[k]);
                    holdNeedlePosition[k] = holdFollowers[k].process (std::abs (holdNeedleRaw[k]));
                }
            else
            {
                holdNeedlePosition[0] = holdFollowers[0].process (std::max (holdNeedleRaw[0], holdNeedleRaw[1]));
                peakLedLevel[0] = peakFollowers[0].process (aMax);
            }

            // An infinite clip hold restarts only on request and stops its counter. A timed one
            // also restarts when the counter reaches clipSamples.
            const bool clipRestart = clipInf ? peakRequest : (clipHoldCounter >= clipSamples || peakRequest);
            for (int k = 0; k < meters; ++k)
                clipPeakHold[k] = clipRestart ? peakInput[k] : std::max (clipPeakHold[k], peakInput[k]);
            if (! clipInf)
                clipHoldCounter = clipRestart ? 0 : clipHoldCounter + 1;
            peakRequest = false;
            // The LED lights while the held peak is above the threshold, so it stays lit for the
            // hold after a clip.
            for (int k = 0; k < meters; ++k)
                clipLed[k] = clipPeakHold[k] > clipThreshold;

            const bool readoutRestart = readoutInf ? readoutRequest : (readoutHoldCounter >= readoutSamples || readoutRequest);
            if (readoutRestart)
            {
                // A timed restart clears the maxima of both meters but leaves the shown readouts.
                // An infinite one clears only the active meters, shown values included.
                for (int k = 0; k < (readoutInf ? meters : 2); ++k)
                {
                    readoutLevelMax[k] = readoutPeakMax[k] = 0.0;
                    if (readoutInf)
                        readoutLevel[k] = readoutPeak[k] = 0.0;
                }
            }
            else
                for (int k = 0; k < meters; ++k)
                {
                    // Between restarts, the shown readouts are the running maxima.
                    readoutPeakMax[k] = readoutPeak[k] = std::max (readoutPeakMax[k], readPeak[k]);
                    readoutLevelMax[k] = readoutLevel[k] = std::max (readoutLevelMax[k], readLevel[k]);
                }
            if (! readoutInf)
                readoutHoldCounter = readoutRestart ? 0 : readoutHoldCounter + 1;
            readoutRequest = false;
        }

        lastMeterType = p.meterType.load();
        // Whole output channels are zeroed after monitoring, so a muted left stays silent even
        // when the monitor choice routes the right into it.
        if (muteL)
            buffer.applyGain (0, 0, numSamples, Sample (0));
        if (muteR && ! isMono)
            buffer.applyGain (1, 0, numSamples, Sample (0));
        // eq.gain only changes when the band runs, so otherwise this keeps the last value.
        dynEqGain = eq.gain;
    }

    template <typename Sample>
    // The samples [first, first + numSamples) with the band at frequencyHz. The detectors and
    // bells carry their states over to a new design.
    void dynamicEqBlock (const Processor& p, int type, bool listen, double frequencyHz, Sample* const* data, int numChannels, int first, int numSamples)
    {
        // The processor's DynamicEq design supplies the coefficients and settings for each piece.
        // The states live in this model's detectors, bells and followers.
        eq.setup (frequencyHz, (float) rate, p.floatParams[FloatParam::DynEqDepth]->get(), listen, type);
        for (int k = 0; k < 2; ++k)
        {
            const auto before = detectors[k].coefficients();
            detectors[k].b0 = eq.detectors[k].b0;
            detectors[k].b1 = eq.detectors[k].b1;
            detectors[k].b2 = eq.detectors[k].b2;
            detectors[k].a1 = eq.detectors[k].a1;
            detectors[k].a2 = eq.detectors[k].a2;
            // The detector's state is carried from the previous coefficients to the new ones, so a
            // piece boundary during a glide continues the signal.
            detectors[k].carryStatesFrom (before);
            if (type != 0 || listen) // the bell runs for the narrow band alone, and rests otherwise
                bells[k].rest();
            bells[k].reshape (eq.bells[k].cosOmega, eq.bells[k].alpha, eq.bells[k].firstOrder);
            envelopes[k].rise = eq.envelopes[k].rise;
            envelopes[k].fall = eq.envelopes[k].fall;
            gainSmoothers[k].rise = eq.gainSmoothers[k].rise;
            gainSmoothers[k].fall = eq.gainSmoothers[k].fall;
        }
        const bool stereo = numChannels == 2;
        for (int i = first; i < first + numSamples; ++i)
            for (int k = 0; k < numChannels; ++k)
            {
                const double x = data[k][i];
                const double y = detectors[k].processSample (x);
                const double env = envelopes[k].process (std::abs (y));
                // 8.685889 is 20 / ln(10), so e is the envelope in dB. Stereo computes it in float
                // and mono in double.
                const double e = stereo ? (double) (std::log ((float) std::abs (env)) * 8.685889f)
                                        : std::log (std::abs (env)) * 8.685889638065037;
                // Above the threshold, the gain in dB is the excess times slope. With slope s, 6
                // dB over gives 6s dB.
                const double gainDb = e > eq.thresholdDb ? (e - eq.thresholdDb) * eq.slope : 0.0;
                const double g = stereo ? (double) std::exp ((float) gainDb * 0.115129255f) : std::exp (gainDb * 0.1151292546497);
                const double smoothed = gainSmoothers[k].process (std::abs (g));
                // The detected band y is scaled by the smoothed gain, and the rest of the signal,
                // x - y, passes unchanged.
                double out = smoothed * y + (x - y);
                if (eq.listen)
                    out = y;
                else if (eq.eqType == 0)
                    out = bells[k].process (x, std::max (smoothed, 0.0625), eq.bells[k].cosOmega, eq.bells[k].alpha, eq.bells[k].firstOrder);
                data[k][i] = (Sample) out;
            }
        // The shown gain is the smaller of the two channels' gains, the deeper reduction.
        eq.gain = stereo ? std::min (gainSmoothers[0].value, gainSmoothers[1].value) : gainSmoothers[0].value;
    }
};

//==============================================================================
class BlockReference : public ProcessorTest
{
protected:
    // A fixed seed keeps runs repeatable; runScenario reseeds it for each scenario anyway.
    std::mt19937 rng { 20240611 };

    double uniform (double a, double b) { return std::uniform_real_distribution<double> (a, b) (rng); }
    int integer (int a, int b) { return std::uniform_int_distribution<int> (a, b) (rng); }
    bool chance (double probability) { return uniform (0.0, 1.0) < probability; }

    // Moves some settings, parameters and display choices to random values; the hold
    // times stay short, so that timed restarts happen within a run.
    void randomise (Processor& p, double share)
    {
        // share is the chance that each item moves: 0.5 when a scenario starts and 0.1 between
        // blocks.
        for (auto* parameter : p.getParameters())
            if (chance (share))
                parameter->setValueNotifyingHost ((float) uniform (0.0, 1.0));
        for (int id = 0; id < Setting::count; ++id)
            if (chance (share))
                p.settings[(size_t) id]->setValue ((float) uniform (0.0, 1.0));
        for (const auto id : { Setting::VUholdTime, Setting::ReadoutHoldTime, Setting::LEDclipHoldTime })
            if (chance (share))
                p.settings[(size_t) id]->setRealValue ((float) uniform (0.1, 0.3));
        // Types 0 to 5 cover the five needle types and the RMS type.
        if (chance (share))
            p.meterType = integer (0, 5);
        if (chance (share))
            p.weighting = integer (0, 5);
        if (chance (share))
            p.displaySolo = integer (0, 2);
        if (chance (share))
            p.displayDuo = integer (0, 1);
        if (chance (share))
            p.globalSettings->disableParamsIfHiddenOnGUI = chance (0.3);
    }

    template <typename Sample>
    void fill (juce::AudioBuffer<Sample>& buffer, long& position, double rate)
    {
        // Kinds: 0 noise, 1 sines with a different phase per channel, 2 impulses every 97 samples,
        // 3 a sine with light noise, 4 silence.
        const int kind = integer (0, 4);
        const double amplitude = std::pow (10.0, uniform (-4.0, 1.5)); // hosts pass levels far above full scale too
        // Log-uniform from 20 Hz to 0.45 of the rate, so every octave is drawn about equally
        // often.
        const double frequency = std::exp (uniform (std::log (20.0), std::log (0.45 * rate)));
        std::normal_distribution<double> noise (0.0, amplitude * 0.3);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                // position keeps time continuous across blocks, so sines run on without jumps.
                const double t = (double) (position + i) / rate;
                double x = 0.0;
                switch (kind)
                {
                    case 0: x = noise (rng); break;
                    case 1: x = amplitude * std::sin (2.0 * dsptest::pi * frequency * t + ch); break;
                    case 2: x = (i % 97 == 0) ? amplitude : 0.0; break;
                    case 3: x = amplitude * std::sin (2.0 * dsptest::pi * frequency * t) + noise (rng) * 0.1; break;
                    default: break; // silence
                }
                buffer.setSample (ch, i, (Sample) x);
            }
        position += buffer.getNumSamples();
    }

    // Runs one seeded scenario of 40 blocks through the processor and the reference. Returns a
    // description of the first difference found in output samples, per-channel meters or shared
    // counters and requests, or an empty string.
    template <typename Sample>
    std::string runScenario (int scenario)
    {
        // Reseeding by scenario number lets a failing scenario be rerun on its own.
        rng.seed ((unsigned) scenario);
        const double rates[] = { 44100.0, 48000.0, 96000.0, 24000.0, 32000.0 };
        const double rate = rates[integer (0, 4)];
        bool mono = chance (0.2);
        Processor p;
        const auto layOut = [&p] (bool oneChannel) {
            const auto set = oneChannel ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (set);
            layout.outputBuses.add (set);
            p.setBusesLayout (layout);
        };
        layOut (mono);
        p.globalSettings->disableParamsIfHiddenOnGUI = false;
        randomise (p, 0.5);
        p.setRateAndBufferSizeDetails (rate, 512);
        // The reference is built after prepareToPlay, so it copies the prepared state.
        p.prepareToPlay (rate, 512);
        Reference ref (p, rate);
        ref.updateBallistics (p);

        // The sizes include 0 and lengths one either side of 128, 256 and 512.
        const int sizes[] = { 0, 1, 2, 3, 5, 7, 64, 127, 128, 129, 255, 256, 257, 512, 1000, 2048 };
        long position = 0;
        juce::MidiBuffer midi;
        for (int block = 0; block < 40; ++block)
        {
            if (chance (0.2))
                randomise (p, 0.1);
            if (chance (0.02)) // the host changes the layout and prepares again
            {
                mono = ! mono;
                layOut (mono);
                p.prepareToPlay (rate, 512);
            }
            if (chance (0.1))
            {
                // as the editor does: it only ever sets a request
                for (auto* request : { &p.resetHoldNeedleRequest, &p.resetPeakRequest, &p.resetReadoutRequest })
                    if (chance (0.7))
                        *request = true;
            }
            // Requests are or-ed in before the block, since the reference clears them itself on
            // its next sample.
            ref.holdRequest = ref.holdRequest || p.resetHoldNeedleRequest.load();
            ref.peakRequest = ref.peakRequest || p.resetPeakRequest.load();
            ref.readoutRequest = ref.readoutRequest || p.resetReadoutRequest.load();

            const int n = chance (0.3) ? integer (1, 3000) : sizes[integer (0, 15)];
            juce::AudioBuffer<Sample> buffer (mono ? 1 : 2, n);
            fill (buffer, position, rate);
            // The reference runs first on a copy of the input, reading the processor's settings
            // before processBlock changes the processor's state.
            juce::AudioBuffer<Sample> expected (buffer);
            ref.process (p, expected);
            p.processBlock (buffer, midi);

            std::ostringstream where;
            where << "scenario " << scenario << " block " << block << " n " << n << " rate " << rate << " mono " << mono
                  << " type " << p.meterType.load() << " weighting " << p.weighting.load() << " dual " << p.settings[Setting::ShowDualMeters]->getRealValue()
                  << " solo " << p.displaySolo.load() << " duo " << p.displayDuo.load() << " vumode " << p.settings[Setting::VUmode]->getRealValue();
            const auto differs = [] (double a, double b, double tolerance) {
                // Above magnitude 1 the tolerance is relative, below it absolute. The negated form
                // counts a NaN on either side as a difference.
                return ! (std::abs (a - b) <= tolerance * std::max (1.0, std::max (std::abs (a), std::abs (b))));
            };
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < n; ++i)
                    if (differs (buffer.getSample (ch, i), expected.getSample (ch, i), 1e-5))
                    {
                        where << " output ch " << ch << " sample " << i << ": " << buffer.getSample (ch, i) << " vs " << expected.getSample (ch, i);
                        return where.str();
                    }
            struct Field
            {
                const char* name;
                double actual, expected, tolerance;
            };
            for (int k = 0; k < 2; ++k)
            {
                const Field fields[] = {
                    { "needlePosition", p.readMeters().needlePosition[k], ref.needlePosition[k], 1e-6 },
                    { "holdNeedleRaw", p.meters.holdNeedleRaw[k], ref.holdNeedleRaw[k], 1e-6 },
                    { "holdNeedlePosition", p.readMeters().holdNeedlePosition[k], ref.holdNeedlePosition[k], 1e-6 },
                    { "peakHold", p.readMeters().peakHold[k], ref.peakHold[k], 1e-6 },
                    { "peakLedLevel", p.readMeters().peakLedLevel[k], ref.peakLedLevel[k], 1e-6 },
                    { "rmsPeakLevel", p.readMeters().rmsPeakLevel[k], ref.rmsPeakLevel[k], 1e-6 },
                    { "readoutLevel", p.readMeters().readoutLevel[k], ref.readoutLevel[k], 1e-6 },
                    { "readoutLevelMax", p.meters.readoutLevelMax[k], ref.readoutLevelMax[k], 1e-6 },
                    { "readoutPeak", p.readMeters().readoutPeak[k], ref.readoutPeak[k], 1e-6 },
                    { "readoutPeakMax", p.meters.readoutPeakMax[k], ref.readoutPeakMax[k], 1e-6 },
                    { "clipPeakHold", p.meters.clipPeakHold[k], ref.clipPeakHold[k], 1e-6 },
                    { "clipLed", (double) p.readMeters().clipLed[k], (double) ref.clipLed[k], 0.0 },
                    { "level", p.meters.needleModels[k].level, ref.models[k].level, 1e-6 },
                };
                for (const auto& f : fields)
                    if (differs (f.actual, f.expected, f.tolerance))
                    {
                        where << " " << f.name << "[" << k << "]: " << f.actual << " vs " << f.expected;
                        return where.str();
                    }
            }
            const Field shared[] = {
                { "holdNeedleCounter", (double) p.meters.holdNeedleCounter, (double) ref.holdNeedleCounter, 0.0 },
                { "peakHoldCounter", (double) p.meters.peakHoldCounter, (double) ref.peakHoldCounter, 0.0 },
                { "clipHoldCounter", (double) p.meters.clipHoldCounter, (double) ref.clipHoldCounter, 0.0 },
                { "readoutHoldCounter", (double) p.meters.readoutHoldCounter, (double) ref.readoutHoldCounter, 0.0 },
                { "holdRequest", (double) p.resetHoldNeedleRequest, (double) ref.holdRequest, 0.0 },
                { "peakRequest", (double) p.resetPeakRequest, (double) ref.peakRequest, 0.0 },
                { "readoutRequest", (double) p.resetReadoutRequest, (double) ref.readoutRequest, 0.0 },
                { "kScaleId", (double) p.readMeters().kScaleId, (double) ref.kScaleId, 0.0 },
                { "dynEqGain", p.readMeters().dynEqGain, ref.dynEqGain, 1e-6 },
            };
            for (const auto& f : shared)
                if (differs (f.actual, f.expected, f.tolerance))
                {
                    where << " " << f.name << ": " << f.actual << " vs " << f.expected;
                    return where.str();
                }
        }
        return {};
    }
};
} // namespace

TEST_F (BlockReference, MatchesThePlainPerSampleModel)
{
    int failures = 0;
    // Runs 200 scenarios and stops after 10 failures. Even scenarios use float buffers and odd
    // ones double.
    for (int scenario = 0; scenario < 200 && failures < 10; ++scenario)
    {
        const auto result = (scenario % 2 == 0) ? runScenario<float> (scenario) : runScenario<double> (scenario);
        if (! result.empty())
        {
            ADD_FAILURE() << result;
            ++failures;
        }
    }
}
