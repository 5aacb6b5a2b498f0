#pragma once

#include "processor/Decibels.h"
#include "processor/GlobalSettings.h"
#include "processor/HostParameters.h"
#include "processor/LinkedTrim.h"
#include "processor/MeterPublisher.h"
#include "processor/MeterState.h"
#include "processor/SettingParam.h"
#include "processor/SampleLoop.h"
#include "processor/SettingTable.h"
#include "processor/SkinIndex.h"
#include "processor/dsp/Ballistics.h"
#include "processor/dsp/DesignInputs.h"
#include "processor/dsp/DynamicEq.h"
#include "processor/dsp/Filters.h"
#include "processor/dsp/FrequencyGlide.h"
#include "processor/dsp/MonoMaker.h"
#include "processor/dsp/Weighting.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

/** The plug-in's audio processor: one per plug-in instance, created by
    createPluginFilter and owned by the format wrapper.

    It owns the 23 host parameters (registered with the host, read through
    JUCE's atomic values), the 40 internal settings (cParam, not registered),
    the state element, the preset lists, the display choices the editor
    edits, and the audio path.

    Threads: the editor (message thread), host threads and the audio thread
    share the public display fields and meter results as relaxed atomics: each
    is read whole, and nothing orders one against another. The two texts
    (preset name and instance label) sit behind a small lock and are never
    touched by the audio thread. Host parameters are changed only through
    their host-notifying setters.

    Display integers (skin, guiSize, displaySolo, displayDuo, weighting,
    meterType, lastPresetNumber) are stored as a preset or host state carried
    them, which may be out of range or negative. Never index a table with the
    raw field: use the ...Index() accessors below, which limit each to its
    table. */
class Processor : public juce::AudioProcessor
{
public:
    Processor();
    ~Processor() override;

    //==============================================================================
    // juce::AudioProcessor

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }
    void reset() override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    // Presets are not offered to the host as programs.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    /** The host state: JUCE's binary XML framing around an element holding the
        host parameters and settings normalised to 0..1 and the display values
        raw. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Restores a host state; a chunk that is not ours changes nothing. Also
        reads states of the family's three-meter-type product. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** 'jcaa' (native) or 'jyaa' (AudioSuite), plus 1 when the main output is
        not stereo. */
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    /** Main input and output equal, mono or stereo. */
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    //==============================================================================
    // Audio path (ProcessorAudio.cpp)

    /** Zeroes the trim smoothers and meter results and replaces every DSP
        record by a freshly constructed one. */
    void resetAudioPath();

    /** Pushes the current ballistics settings into the needle models and
        followers; called by the constructor, prepareToPlay and every block. */
    void updateBallistics();

    //==============================================================================
    // State element and host state (ProcessorState.cpp)

    /** "BrimvoldeOxlomaster": the root tag of the state element, the host
        state and preset files. */
    static juce::String getStateTagName();

    /** The tag of the family's three-meter-type product, accepted when
        applying presets and host states. */
    static juce::String getFamilyTagName();

    /** The meter type of a family element: its product knew 0 VU, 1 PPM and
        2 RMS, so 2 becomes 5; other values pass unchanged. */
    static int meterTypeFromFamily (int familyMeterType);

    /** Copies the state element into knobResetValues (limited and snapped as
        the host defaults are), the setting rows (when
        in range) and the display members present in it. Touches neither the
        host parameters, nor the cParam settings, nor presetName. */
    void applyStateElement();

    //==============================================================================
    // Presets and the data folder (Presets.cpp); message thread only

    /** The data folder, with a trailing "/". */
    juce::String getDataFolder() const;

    /** Rebuilds presetList (17 factory presets, then the user presets),
        factoryPresets, factoryPresetTexts, userPresetTexts, userPresetNames
        and numPresets. */
    void rebuildPresetList();
    void loadFactoryPresets();
    void scanUserPresets();

    /** Copies every attribute of default.xml into the state element. */
    void overlayDefaultPreset();

    /** Writes the current values into the element, in real units. */
    void writePreset (juce::XmlElement& xml) const;

    /** Applies a preset element; an element of another tag changes nothing. */
    void applyPreset (const juce::XmlElement& xml);

    /** Parses the text and applies it; unparsable text changes nothing. */
    void applyPresetText (const juce::String& text);

    /** Writes the current values as a preset file into its existing folder
        (see FileReplace); a failure says why, and an existing file is then
        left as it was. */
    juce::Result savePresetFile (const juce::File& file);

    /** Parses the file and applies it; a file that is not a preset read as
        SafeXml reads every file from outside changes nothing, and the result
        says why, in words that can follow "(" after the file's name. */
    juce::Result loadPresetFile (const juce::File& file);

    /** True for an element of either tag a preset may carry. */
    static bool isPresetElement (const juce::XmlElement& xml);

    /** The preset name (XML "presetname"); message and host threads only. */
    juce::String getPresetName() const;
    void setPresetName (const juce::String& newName);

    /** The instance label (XML "InstanceLabel"); message and host threads only.
        A longer label is cut to maxInstanceLabelLength characters, so that
        every state and preset the plug-in writes stays well inside what its
        XML readers accept. */
    juce::String getInstanceLabel() const;
    void setInstanceLabel (const juce::String& newLabel);

    /** The most characters of an instance label: far more than the editor's
        label field shows. */
    static constexpr int maxInstanceLabelLength = 256;

    /** Reads settings.xml from the data folder into the shared GlobalSettings. */
    void loadGlobalSettings();

    //==============================================================================
    // Display tables, and the raw display members limited to them

    static constexpr int numSkins = SkinIndex::count;
    static constexpr int numGuiSizes = 6;
    static constexpr int numDisplaySoloModes = 3;
    static constexpr int numDisplayDuoModes = 2;
    static constexpr int numWeightings = 6;
    static constexpr int numMeterTypes = 6;   // 0 VU, 1 PPM DIN, 2 PPM BBC, 3 PPM EBU, 4 PPM Nordic, 5 RMS

    int skinIndex() const noexcept          { return SkinIndex::limited (skin.load (std::memory_order_relaxed)); }
    int guiSizeIndex() const noexcept       { return juce::jlimit (0, numGuiSizes - 1, guiSize.load (std::memory_order_relaxed)); }
    int displaySoloIndex() const noexcept   { return juce::jlimit (0, numDisplaySoloModes - 1, displaySolo.load (std::memory_order_relaxed)); }
    int displayDuoIndex() const noexcept    { return juce::jlimit (0, numDisplayDuoModes - 1, displayDuo.load (std::memory_order_relaxed)); }
    int weightingIndex() const noexcept     { return juce::jlimit (0, numWeightings - 1, weighting.load (std::memory_order_relaxed)); }
    int meterTypeIndex() const noexcept     { return juce::jlimit (0, numMeterTypes - 1, meterType.load (std::memory_order_relaxed)); }

    /** True when lastPresetNumber names an entry of presetList (message thread). */
    bool hasValidLastPreset() const noexcept
    {
        return juce::isPositiveAndBelow (lastPresetNumber.load (std::memory_order_relaxed), presetList.size());
    }

    /** Every meter result of the last block in one value, for the editor's tick
        and for tools; any thread. Defined inline so that a tool compiled from
        this header can read a processor it does not link. */
    MeterSnapshot readMeters() const noexcept;

    /** Publishes chosen results as if a block had ended with them: for tests and
        tools that show meter values without running audio. Never while blocks run. */
    void publishMeterResults (const MeterSnapshot& results) noexcept
    {
        meters.results = results;
        publishedMeters.publish (results);
    }

    //==============================================================================
    static constexpr int numFactoryPresets = 17;

    int numPresets = 0;                                   // entries in presetList
    std::array<std::unique_ptr<juce::XmlElement>, numFactoryPresets> factoryPresets;
    juce::StringArray factoryPresetTexts;
    juce::StringArray userPresetTexts;
    juce::StringArray userPresetNames;                    // same order as userPresetTexts
    juce::StringArray presetList;                         // factory texts, then user texts; index = preset number
    juce::SharedResourcePointer<GlobalSettings> globalSettings;
    std::atomic<int> lastPresetNumber { -1 };             // last preset chosen in the browser; -1 none

    std::array<juce::AudioParameterFloat*, FloatParam::count> floatParams {};     // owned by the base class
    std::unique_ptr<LinkedTrim> linkedTrim;                                      // TrimR following TrimL under Link
    std::array<float, FloatParam::count> knobResetValues {};                     // real units, per floatParams slot
    std::array<juce::AudioParameterChoice*, ChoiceParam::count> choiceParams {};
    std::array<juce::AudioParameterBool*, BoolParam::count> boolParams {};
    std::array<std::unique_ptr<cParam>, Setting::count> settings;                // index = Setting::Id

    juce::XmlElement stateElement { getStateTagName() };  // built-in defaults overlaid by default.xml
    std::atomic<int> skin { 0 };                          // 0..7, XML "Skin"
    std::atomic<int> guiSize { 3 };                       // 0..5, XML "GUIsize"
    std::atomic<int> displaySolo { 0 };                   // 0..2, XML "DisplaySolo"
    std::atomic<int> displayDuo { 0 };                    // 0..1, XML "DisplayDuo"
    std::atomic<int> weighting { 0 };                     // 0..5, XML "Weighting"
    std::atomic<bool> inPlaceButtonState { true };        // XML "InPlaceButtonState"
    std::atomic<int> meterType { 0 };                     // 0..5, XML "MeterType"
    std::array<SettingRecord, Setting::count> settingRecords;

    //==============================================================================
    // Meters and reset requests (ProcessBlock.cpp). The audio thread keeps the meters
    // in meters and publishes meters.results after every block, with the values of the
    // block's last sample; everyone else reads them through readMeters(). The editor
    // may write true into a request at any time; the audio thread clears it when it
    // acts on it.

    MeterState meters;                                  // audio thread only
    std::atomic<bool> resetHoldNeedleRequest { false }; // restart hold needle and peak hold
    std::atomic<bool> resetPeakRequest { false };       // restart the clip hold
    std::atomic<bool> resetReadoutRequest { false };    // clear the read-outs
    std::atomic<bool> isMono { false };                 // the host configured one input channel
    int lastDisplaySolo = 0;                            // display choices of the previous block
    int lastDisplayDuo = 0;
    int lastMeterType = 0;                              // meter type of the previous block
    float sampleRateF = 44100.0f;                       // the sample rate in single precision

    //==============================================================================
    // Audio-path records (audio thread only)

    /** 50 ms smoothing of a trim gain. */
    struct TrimSmoother
    {
        double coefficient = 0.0;
        double value = 0.0;
        bool started = false; // the first block with samples starts at the gain set
    };

    /** lastFilterTypes before any audio ran through the stage: its first block runs as set. */
    static constexpr int noTypeRunYet = -1;

    // High-pass slope, low-pass slope and dynamic-EQ type that last ran audio through their stage.
    int lastFilterTypes[3] { noTypeRunYet, noTypeRunYet, noTypeRunYet };

    /** The fade of a change of a stage's type (a slope, or the dynamic EQ's type or listen)
        while audio runs, which may last several blocks: what is in place fades out, the
        sections the new type brings in start from rest, and that fades in, each over half the
        block that brought the change and at least shortestSwitchFadeSeconds. */
    struct SwitchFade
    {
        int fadeLength = 0; // samples of each half of the fade under way
        int fadeOut = 0;    // samples of the fade-out still to come
        int fadeIn = 0;     // samples of the fade-in still to come

        bool underWay() const noexcept { return fadeOut > 0 || fadeIn > 0; }
    };

    /** The dynamic EQ's listen switch in place beside its type (lastFilterTypes[2]), and the
        fade of a change to either. */
    struct DynEqSwitch : SwitchFade
    {
        bool listen = false;
    };
    static constexpr double shortestSwitchFadeSeconds = 0.005;
    DynEqSwitch dynEqSwitch;
    SwitchFade hpfSwitch, lpfSwitch; // the slope fades of the high-pass and the low-pass

    /** Whether a stage (the filters, the dynamic EQ, the mono maker) runs, and its crossfade
        with the dry signal. A stage that ran before and was at rest starts from rest when it
        is switched on (or no longer skipped), with its type and listen as set, and its output
        takes over from the dry signal over stageCrossfadeSeconds: what it held when it went
        off, a fade cut short included, is not the signal's now. Switched off (or skipped), it
        goes on running while its output fades to the dry signal over as long, and then rests;
        switched on again meanwhile, it takes back over from the mix reached. The first audio
        through a stage that never ran runs as set, with no crossfade, as it always did. */
    struct StageRun
    {
        bool ran = false;     // audio ran through it since the channel tools were last reset
        bool running = false; // it runs: on, or fading to the dry signal after it went off
        int crossfadeLength = 0; // samples of a whole crossfade
        int wet = 0;             // the stage's share of the output, in samples of the crossfade
    };
    static constexpr double stageCrossfadeSeconds = 0.005;
    StageRun filtersRun, dynEqRun, monoMakerRun;
    /** The dry signal of both channels over a crossfade, made for the longest one (at the
        highest rate supported) when the processor is made. */
    std::vector<double> crossfadeDry;
    TrimSmoother leftTrimSmoother, rightTrimSmoother;
    OnePoleFilter hpfOnePole;
    Biquad hpfBiquad1, hpfBiquad2;
    OnePoleFilter lpfOnePole;
    Biquad lpfBiquad1, lpfBiquad2;
    DesignInputs<int, float, double> hpfDesignedFor, lpfDesignedFor; // slope, corner and rate of the filters' coefficients
    DynamicEq dynamicEq;
    MonoMaker monoMaker;
    FrequencyGlide hpfGlide, lpfGlide, dynEqGlide, monoMakerGlide; // where each is designed while its frequency moves
    WeightingFilter weightingFilters[2];
    RmsWindows rmsWindows;

    /** What the block derives from settings and parameters through exp, log and pow,
        made again only when the setting, parameter or rate it comes from changes. */
    struct BlockDesigns
    {
        DesignedValue<float, float> gainL, gainR, gainM, gainS; // trim gains from dB
        DesignedValue<float, float> calibrationGain;            // from the calibration dB
        DesignedValue<float, float> clipThreshold;              // from the clip level in dBFS
        DesignedValue<double, float> holdNeedleFall, peakFall;  // follower coefficients for the rate
    } blockDesigns;

private:
    double preparedSampleRate = 44100.0;          // the rate of the last preparation, as taken (ProcessorAudio.cpp)

    mutable std::mutex textLock;                  // guards the two texts below
    juce::String presetName { "DEFAULT" };        // XML "presetname"
    juce::String instanceLabel;                   // XML "InstanceLabel"

    /** The host's sample rate, or the nearest supported one, 44100 until the first preparation. */
    double currentSampleRate() const noexcept { return preparedSampleRate; }

    MeterPublisher publishedMeters;               // meters.results of the last block, for readMeters()

    /** The block processing of both precisions (ProcessBlock.cpp): the road of one
        block, through the steps below in their order. */
    template <typename Sample>
    void processAudio (juce::AudioBuffer<Sample>& buffer);

    struct Block;
    struct ChannelToolsRun;
    struct Reach;
    void restartMetersOnDisplayChange (int solo, int duo);
    Block readBlock (int numSamples, int bufferChannels, bool monoBus, int solo, int duo);
    void setUpMeters (Block&);
    template <typename Sample>
    ChannelToolsRun runChannelTools (juce::AudioBuffer<Sample>&, Sample* const* channels, const Block&);
    template <typename Sample>
    bool runMeteringLoop (Sample* const* channels, const Block&);
    template <typename Sample>
    void applyMutes (juce::AudioBuffer<Sample>&, const Block&);

    // A bad block (BadBlock.cpp): the input check before the block, the recovery after it.
    /** Bit c set: channel c holds a NaN, an infinity or a sample beyond any meter's reach. */
    template <typename Sample>
    static int implausibleChannels (const Sample* const* channels, int numChannels, int numSamples) noexcept;
    template <typename Sample>
    void recoverIfBad (Sample* const* channels, const Block&, const ChannelToolsRun&, bool passedThrough);
    template <typename Sample>
    bool audioPathFinite (Sample* const* channels, const Block&, Reach& notFinite) const noexcept;
    template <typename Sample>
    void recoverFromBadBlock (Sample* const* channels, const Block&, const Reach&, bool audioChanged);

    /** What a state that outlives a block belongs to. */
    enum class OutlivingState
    {
        channel, // audio channel k
        meter    // meter k
    };

    /** Calls visit (owner, isFinite (processor, k), restart (processor, k, block)) for each
        state that outlives a block. */
    template <typename Visit>
    static void forEachOutlivingState (Visit&& visit);

    /** Fresh filters, dynamic EQ and mono maker (their designs are made again, and their
        next block runs as set, with no fade). */
    void resetChannelTools() noexcept;

    /** The needle models, followers, weighting and RMS windows of the meters given (bit k:
        meter k) start again from rest; the holds keep what they show until their usual
        restart. */
    void restartMeterDynamics (int meterBits, const Block&) noexcept;

    /** How a document holds the host parameters and settings. */
    enum class ValueUnits
    {
        real,        // presets: dB, Hz, %, indices
        normalised   // the host state: 0..1
    };

    /** Applies the host-parameter and setting attributes the element holds (the
        reader that presets and the host state share); host parameters change
        through their host-notifying setters. */
    void applyValueAttributes (const juce::XmlElement& xml, ValueUnits units);

    // Construction steps (Processor.cpp)
    void fillSettingRows();
    void addDisplayAndParameterDefaults();
    void createHostParameters();
    void createSettings();

    /** A float parameter's default as the state element gives it, limited
        and snapped to the parameter's range: the host default and the knob's
        reset value. */
    float floatDefaultFromStateElement (const HostParam::Description&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
};

inline MeterSnapshot Processor::readMeters() const noexcept
{
    return publishedMeters.read();
}
