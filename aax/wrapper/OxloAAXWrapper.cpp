/*
 * Bridges a JUCE AudioProcessor into the AAX plug-in model. GetEffectDescriptions builds a
 * temporary processor to describe the effect, registers the factories for the data-model and GUI
 * objects, and adds one component for each supported layout, mono or stereo. EffectParameters owns
 * the live processor and mirrors each non-meter processor parameter as a normalized AAX parameter,
 * adding a master bypass. Values travel in both directions, and a thread-local marker stops host
 * changes from echoing back to the host. The audio callback reaches the EffectParameters through
 * the private-data field that ResetFieldData fills, PlayHead turns host transport queries into
 * JUCE position info, and EffectGUI puts the processor's editor into the host's native window.
 */
#include "aax/wrapper/OxloAAXWrapper.h"
#include "aax/wrapper/ParameterIDs.h"
#include "aax/AAX_Exports.h"
#include "aax/AAX_VCollection.h"
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

// Defined by the plug-in itself; makeProcessor is its only caller here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace oxlo::aax
{
namespace
{
// These codes go into the property map of every component that describeComponent builds.
constexpr AAX_CTypeID kManufacturerID = AAX_FourCC ('B', 'r', 'V', 'd');
constexpr AAX_CTypeID kProductID = AAX_FourCC ('O', 'X', 'L', 'X');
constexpr uint32_t kCategory = 512;
constexpr uint32_t kPackageVersion = 0x00020502;
constexpr const char* kEffectID = "com.brimvolde.oxlomaster";
constexpr const char* kManufacturer = "Brimvolde";
// Set as the orientation of any parameter whose processor parameter reports inverted orientation;
// all others get 0.
constexpr int32_t kOrientationInverted = 0x13;
// Ensures the IDs that uniqueParameterID limits to kMaxParameterIDLength also fit the AAX
// identifier limit.
static_assert (kMaxParameterIDLength == AAX_CParameterValue<float>::kMaxIdentifierLength);

/** The instance that is passing a host value on to its processor on this
    thread: the processor's change notification must not go back to the host. */
thread_local const EffectParameters* applyingHostValue = nullptr;

std::unique_ptr<juce::AudioProcessor> makeProcessor()
{
    // Tags the processor created next as AAX-hosted; the tag is reset afterwards, so later
    // creations elsewhere are not tagged.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return p;
}

int32_t stemFormatOf (const juce::AudioChannelSet& set)
{
    // Any set other than mono is reported as stereo.
    return set == juce::AudioChannelSet::mono() ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo;
}

juce::AudioChannelSet channelSetOf (int32_t stemFormat)
{
    // Every format other than mono, AAX_eStemFormat_None included, maps to stereo, so
    // prepareProcessor only calls this once the output format is known.
    return stemFormat == AAX_eStemFormat_Mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

bool isMeter (const juce::AudioProcessorParameter& p)
{
    const auto category = static_cast<int> (p.getCategory());
    // Parameters in this category range are treated as meters, and addParameters gives them no AAX
    // counterpart.
    return category >= 0x20000 && category <= 0x2FFFF;
}

/** The audio callback of the component with numChannels inputs and outputs: the
    processor's layout comes from the controller's stem formats, which may be missing
    or refused, so only the component knows the size of the host's channel arrays. */
template <int numChannels>
void processCallback (void* const instancesBegin[], const void* instancesEnd)
{
    // Each instance entry points to a table of field pointers, indexed by the field numbers that
    // describeComponent registered.
    const auto* end = static_cast<void* const*> (instancesEnd);
    for (auto* const* walk = instancesBegin; walk < end; ++walk)
    {
        auto* const* fields = static_cast<void* const*> (*walk);
        const auto* data = fields != nullptr ? static_cast<const PrivateData*> (fields[kFieldPrivate]) : nullptr;
        const auto* length = fields != nullptr ? static_cast<const int32_t*> (fields[kFieldBufferLength]) : nullptr;
        // The instance is skipped when its private data has not been filled yet, for example
        // before ResetFieldData has run, or when the host gives no buffer length.
        if (data == nullptr || data->effect == nullptr || length == nullptr)
            continue;
        // A missing bypass port means not bypassed, and any nonzero value means bypassed.
        const auto* bypass = static_cast<const float*> (fields[kFieldBypass]);
        data->effect->process (static_cast<const float* const*> (fields[kFieldInput]), static_cast<float* const*> (fields[kFieldOutput]),
                               numChannels, *length, bypass != nullptr && *bypass != 0.0f);
    }
}

// Goes through the interface type so that the returned unknown is that interface's base subobject.
IACFUnknown* createEffectParameters() { return static_cast<AAX_IEffectParameters*> (new EffectParameters()); }
IACFUnknown* createEffectGUI() { return static_cast<AAX_IEffectGUI*> (new EffectGUI()); }

AAX_Result describeComponent (AAX_IEffectDescriptor& effect, juce::AudioProcessor& plugin, const juce::AudioChannelSet& layout)
{
    auto* component = effect.NewComponentDescriptor();
    if (component == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    // The field numbers registered here are the ones processCallback and ResetFieldData use to
    // find their data.
    component->AddAudioIn (kFieldInput);
    component->AddAudioOut (kFieldOutput);
    component->AddAudioBufferLength (kFieldBufferLength);
    component->AddDataInPort (kFieldBypass, sizeof (float));
    component->AddPrivateData (kFieldPrivate, sizeof (PrivateData));

    auto* properties = component->NewPropertyMap();
    if (properties == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    properties->AddProperty (AAX_eProperty_ManufacturerID, static_cast<int32_t> (kManufacturerID));
    properties->AddProperty (AAX_eProperty_ProductID, static_cast<int32_t> (kProductID));
    // The native and AudioSuite plug-in IDs differ only by the last flag and are derived from the
    // layout, so mono and stereo components get different IDs.
    properties->AddProperty (AAX_eProperty_PlugInID_Native, plugin.getAAXPluginIDForMainBusConfig (layout, layout, false));
    properties->AddProperty (AAX_eProperty_PlugInID_AudioSuite, plugin.getAAXPluginIDForMainBusConfig (layout, layout, true));
    properties->AddProperty (AAX_eProperty_InputStemFormat, stemFormatOf (layout));
    properties->AddProperty (AAX_eProperty_OutputStemFormat, stemFormatOf (layout));
    // The callback is chosen by the layout's channel count, and the same pointer is both stored as
    // a property and registered as the process procedure.
    const auto callback = layout == juce::AudioChannelSet::mono() ? &processCallback<1> : &processCallback<2>;
    properties->AddPointerProperty (AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*> (callback));

    int32_t procID = 0;
    // On failure the component is not added, and the error goes back to GetEffectDescriptions.
    if (const auto result = component->AddProcessProc_Native (callback, properties, nullptr, nullptr, &procID); result != AAX_SUCCESS)
        return result;
    return effect.AddComponent (component);
}
} // namespace

// ---- Data-model object -------------------------------------------------------------

EffectParameters::EffectParameters() = default;

EffectParameters::~EffectParameters()
{
    // Parameters first: they talk to the automation wrapper while they go.
    ReleaseHostState();
    if (processor != nullptr)
    {
        // Removing the listener and the play head stops the processor from calling into this
        // object while it is destroyed.
        processor->removeListener (this);
        processor->setPlayHead (nullptr);
        processor->releaseResources();
    }
}

AAX_Result EffectParameters::EffectInit()
{
    // The processor is created only once; later calls reuse it but prepare it again and rebuild
    // the parameter maps.
    if (processor == nullptr)
    {
        processor = makeProcessor();
        if (processor == nullptr)
            return AAX_ERROR_NULL_OBJECT;
        processor->addListener (this);
        processor->setPlayHead (&playHead);
    }

    prepareProcessor();
    addParameters();
    return AAX_SUCCESS;
}

AAX_Result EffectParameters::Uninitialize()
{
    // After this, parameterForIndex and frameworkParameter find nothing, so processor callbacks no
    // longer reach AAX parameters; the processor itself stays alive until destruction.
    idsByIndex.clear();
    frameworkParameters.clear();
    return AAX_CEffectParameters::Uninitialize();
}

void EffectParameters::prepareProcessor()
{
    // AAX_eStemFormat_None marks a format the controller did not supply.
    int32_t in = AAX_eStemFormat_None, out = AAX_eStemFormat_None;
    float sampleRate = 44100.0f;
    if (auto* c = Controller())
    {
        c->GetInputStemFormat (&in);
        c->GetOutputStemFormat (&out);
        // The negated comparison also rejects NaN, and any failure or non-positive rate falls back
        // to 44100.
        if (c->GetSampleRate (&sampleRate) != AAX_SUCCESS || ! (sampleRate > 0.0f))
            sampleRate = 44100.0f;
    }

    // The layout changes only when the output format is known, and a missing input copies it:
    // input None with mono output gives mono in and out.
    if (out != AAX_eStemFormat_None)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channelSetOf (in != AAX_eStemFormat_None ? in : out));
        layout.outputBuses.add (channelSetOf (out));
        processor->setBusesLayout (layout);
    }

    // kMaxBlockSize is the largest block the processor sees, because process splits host buffers
    // into chunks of at most this size.
    processor->setRateAndBufferSizeDetails (sampleRate, kMaxBlockSize);
    processor->prepareToPlay (sampleRate, kMaxBlockSize);
    // Reserves MIDI space up front; process only clears the buffer for each block.
    midi.ensureSize (256);
    if (auto* c = Controller())
        c->SetSignalLatency (processor->getLatencySamples());
}

void EffectParameters::addParameters()
{
    // One slot per processor parameter, where an empty string marks a parameter with no AAX
    // counterpart, such as a meter or a parameter the manager refused.
    idsByIndex.assign (static_cast<size_t> (processor->getParameters().size()), std::string());
    frameworkParameters.clear();

    // Every AAX parameter is a linear 0 to 1 normalized value, and names and text conversion are
    // answered by the overrides below from the processor's parameters.
    const AAX_CLinearTaperDelegate<float, 0> taper (0.0f, 1.0f);
    const AAX_CNumberDisplayDelegate<float, 3, 0> display;

    std::set<std::string> takenIDs;
    for (auto* p : processor->getParameters())
    {
        if (isMeter (*p))
            continue;

        const int index = p->getParameterIndex();
        auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (p);
        // The base ID is the parameter's paramID, or its index as text when it has none; the IDs
        // taken so far and the bypass ID are passed along so the result can differ from them.
        const auto id = uniqueParameterID ((withID != nullptr ? withID->paramID : juce::String (index)).toStdString(), index, takenIDs, kMasterBypassID);

        auto parameter = std::make_unique<AAX_CParameter<float>> (id.c_str(), AAX_CString (p->getName (31).toStdString()),
                                                                  p->getDefaultValue(), taper, display, p->isAutomatable());
        parameter->AddShortenedName (AAX_CString (p->getName (4).toStdString()));
        // The step count is clamped to the range 1 to 2048.
        parameter->SetNumberOfSteps (static_cast<uint32_t> (juce::jlimit (1, 2048, p->getNumSteps())));
        parameter->SetType (p->isDiscrete() ? AAX_eParameterType_Discrete : AAX_eParameterType_Continuous);
        parameter->SetOrientation (p->isOrientationInverted() ? kOrientationInverted : 0);
        // Starts from the processor's current value rather than from the default.
        parameter->UpdateNormalizedValue (p->getValue());

        // The maps are filled only when the manager accepts the parameter, so a refused parameter
        // stays unmapped and its index returns no AAX parameter.
        if (parameterManager.AddParameter (std::move (parameter)))
        {
            frameworkParameters[id] = p;
            idsByIndex[static_cast<size_t> (index)] = id;
            takenIDs.insert (id);
        }
    }

    // The bypass parameter has no processor counterpart; its value reaches the audio callback as a
    // packet on the kFieldBypass port.
    auto bypass = std::make_unique<AAX_CParameter<float>> (kMasterBypassID, AAX_CString ("Master Bypass"), 0.0f, taper, display, true);
    bypass->SetNumberOfSteps (2);
    bypass->SetType (AAX_eParameterType_Discrete);
    if (parameterManager.AddParameter (std::move (bypass)))
        packetDispatcher.RegisterPacket (kMasterBypassID, kFieldBypass,
                                         AAX_CPacketHandler<AAX_CPacketDispatcher> (&packetDispatcher, &AAX_CPacketDispatcher::GenerateSingleValuePacket));
}

AAX_IParameter* EffectParameters::parameterForIndex (int index) const
{
    // Indices that are negative, out of range or unmapped give null.
    if (index < 0 || static_cast<size_t> (index) >= idsByIndex.size() || idsByIndex[static_cast<size_t> (index)].empty())
        return nullptr;
    return parameterManager.GetParameterByID (idsByIndex[static_cast<size_t> (index)].c_str());
}

juce::AudioProcessorParameter* EffectParameters::frameworkParameter (AAX_CParamID id) const
{
    // A null id is treated as not found.
    const auto it = id != nullptr ? frameworkParameters.find (id) : frameworkParameters.end();
    return it != frameworkParameters.end() ? it->second : nullptr;
}

AAX_Result EffectParameters::GetParameterName (AAX_CParamID id, AAX_IString* name) const
{
    auto* p = frameworkParameter (id);
    // Unknown ids and null outputs are handed to the base class.
    if (p == nullptr || name == nullptr)
        return AAX_CEffectParameters::GetParameterName (id, name);
    name->Set (p->getName (31).toRawUTF8());
    return AAX_SUCCESS;
}

AAX_Result EffectParameters::GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const
{
    auto* p = frameworkParameter (id);
    if (p == nullptr || name == nullptr)
        return AAX_CEffectParameters::GetParameterNameOfLength (id, name, length);
    // A negative length is clamped to 0.
    name->Set (p->getName (juce::jmax (0, length)).toRawUTF8());
    return AAX_SUCCESS;
}

AAX_Result EffectParameters::GetParameterDefaultNormalizedValue (AAX_CParamID id, double* value) const
{
    auto* p = frameworkParameter (id);
    if (p == nullptr || value == nullptr)
        return AAX_CEffectParameters::GetParameterDefaultNormalizedValue (id, value);
    *value = p->getDefaultValue();
    return AAX_SUCCESS;
}

AAX_Result EffectParameters::GetParameterValueFromString (AAX_CParamID id, double* value, const AAX_IString& text) const
{
    auto* p = frameworkParameter (id);
    if (p == nullptr || value == nullptr)
        return AAX_CEffectParameters::GetParameterValueFromString (id, value, text);
    // The processor parses the text; a NaN result is reported as a failed conversion, and any
    // other result is clamped to the range 0 to 1.
    const auto parsed = p->getValueForText (juce::String::fromUTF8 (text.Get()));
    if (std::isnan (parsed))
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    *value = juce::jlimit (0.0f, 1.0f, parsed);
    return AAX_SUCCESS;
}

AAX_Result EffectParameters::GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text, int32_t maxLength) const
{
    auto* p = frameworkParameter (id);
    if (p == nullptr || text == nullptr)
        return AAX_CEffectParameters::GetParameterStringFromValue (id, value, text, maxLength);
    // NaN is rejected; any other value is clamped to the range 0 to 1 before formatting.
    if (std::isnan (value))
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    text->Set (p->getText (static_cast<float> (juce::jlimit (0.0, 1.0, value)), juce::jmax (0, maxLength)).toRawUTF8());
    return AAX_SUCCESS;
}

void EffectParameters::setFrameworkValue (AAX_CParamID id, double value)
{
    // A value that is not a number would stay in the processor's audio for good.
    auto* p = std::isnan (value) ? nullptr : frameworkParameter (id);
    // Clamped, so a host value of 1.2 becomes 1.0; when it equals the current value nothing is
    // sent.
    const auto v = static_cast<float> (juce::jlimit (0.0, 1.0, value));
    if (p != nullptr && p->getValue() != v)
    {
        // Marks this instance on this thread while the processor's listeners run, including this
        // object's audioProcessorParameterChanged. The previous marker is restored so nested calls
        // keep working.
        const auto* previous = std::exchange (applyingHostValue, this);
        p->setValue (v);
        p->sendValueChangedMessageToListeners (v);
        applyingHostValue = previous;
    }
}

AAX_Result EffectParameters::UpdateParameterNormalizedValue (AAX_CParamID id, double value, int32_t source)
{
    // After the base class accepts the value, the parameter's stored normalized value is forwarded
    // rather than the raw argument.
    const auto result = AAX_CEffectParameters::UpdateParameterNormalizedValue (id, value, source);
    if (result == AAX_SUCCESS)
        if (auto* parameter = parameterManager.GetParameterByID (id))
            setFrameworkValue (id, parameter->GetNormalizedValue());
    return result;
}

AAX_Result EffectParameters::SetParameterNormalizedValue (AAX_CParamID id, double value)
{
    const auto result = AAX_CEffectParameters::SetParameterNormalizedValue (id, value);
    if (result == AAX_SUCCESS)
        setFrameworkValue (id, value);
    return result;
}

void EffectParameters::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    // Skips changes this object is applying itself, so a host value is not written back to the
    // host.
    if (applyingHostValue == this)
        return;
    if (auto* parameter = parameterForIndex (index))
        if (parameter->GetNormalizedValue() != static_cast<double> (value))
            parameter->SetNormalizedValue (value);
}

void EffectParameters::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // Reports only latency changes, with the same call prepareProcessor makes.
    if (details.latencyChanged)
        if (auto* c = Controller())
            c->SetSignalLatency (processor->getLatencySamples());
}

void EffectParameters::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    // Processor gestures become Touch and Release, so the host can record automation passes.
    if (auto* parameter = parameterForIndex (index))
        parameter->Touch();
}

void EffectParameters::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (auto* parameter = parameterForIndex (index))
        parameter->Release();
}

AAX_Result EffectParameters::ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const
{
    // The private block is zeroed and then given this object, which is how processCallback finds
    // it; too small or missing blocks go to the base class.
    if (field == kFieldPrivate && data != nullptr && size >= sizeof (PrivateData))
    {
        std::memset (data, 0, size);
        static_cast<PrivateData*> (data)->effect = const_cast<EffectParameters*> (this);
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::ResetFieldData (field, data, size);
}

void EffectParameters::process (const float* const* inputs, float* const* outputs, int numChannels, int32_t numSamples, bool bypassed) noexcept
{
    // Nothing is written when there is no processor, no output array, no samples or no channels.
    if (processor == nullptr || outputs == nullptr || numSamples <= 0 || numChannels < 1)
        return;

    // The buffer has the host's channels: a processor laid out otherwise meters
    // and treats the channels it has (a mono bus reads only the first, a stereo
    // bus given one channel works as mono), and never reaches past the host's arrays.
    const juce::ScopedLock lock (processor->getCallbackLock());
    const int channelCount = juce::jmin (numChannels, 2);

    // Host buffers longer than kMaxBlockSize are cut into chunks: 2.5 times kMaxBlockSize samples
    // gives two full blocks and one half block.
    for (int start = 0; start < numSamples; start += kMaxBlockSize)
    {
        const int n = juce::jmin (kMaxBlockSize, numSamples - start);
        float* channels[2] = {};
        for (int c = 0; c < channelCount; ++c)
        {
            // A null output channel ends the whole call, so the remaining blocks stay untouched.
            if (outputs[c] == nullptr)
                return;
            channels[c] = outputs[c] + start;
            // A missing input becomes silence. In-place buffers skip the copy, and memmove is used
            // because input and output ranges may overlap.
            if (inputs == nullptr || inputs[c] == nullptr)
                std::memset (channels[c], 0, sizeof (float) * static_cast<size_t> (n));
            else if (inputs[c] + start != channels[c])
                std::memmove (channels[c], inputs[c] + start, sizeof (float) * static_cast<size_t> (n));
        }

        // The buffer refers to the host's output memory, so the processor works in place on it.
        juce::AudioBuffer<float> buffer (channels, channelCount, n);
        midi.clear();
        // A suspended processor outputs silence.
        if (processor->isSuspended())
            buffer.clear();
        else if (bypassed)
            processor->processBlockBypassed (buffer, midi);
        else
            processor->processBlock (buffer, midi);
    }
}

AAX_Result EffectParameters::GetNumberOfChunks (int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *count = 2;
    return AAX_SUCCESS;
}

AAX_Result EffectParameters::GetChunkIDFromIndex (int32_t index, AAX_CTypeID* id) const
{
    if (index != 1)
        return AAX_CEffectParameters::GetChunkIDFromIndex (index, id);
    if (id == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *id = kStateChunkID;
    return AAX_SUCCESS;
}

AAX_Result EffectParameters::GetChunkSize (AAX_CTypeID id, uint32_t* size) const
{
    if (id != kStateChunkID)
        return AAX_CEffectParameters::GetChunkSize (id, size);
    if (size == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    juce::MemoryBlock state;
    // The size is found by serializing the full state; GetChunk serializes it again to fill the
    // chunk.
    processor->getStateInformation (state);
    *size = static_cast<uint32_t> (state.getSize());
    return AAX_SUCCESS;
}

AAX_Result EffectParameters::GetChunk (AAX_CTypeID id, AAX_SPlugInChunk* chunk) const
{
    if (id != kStateChunkID)
        return AAX_CEffectParameters::GetChunk (id, chunk);
    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    // A negative or too small host buffer is refused before any copy.
    if (chunk->fSize < 0 || state.getSize() > static_cast<size_t> (chunk->fSize))
        return AAX_ERROR_INCORRECT_CHUNK_SIZE; // never past the buffer the host gave
    if (state.getSize() > 0)
        std::memcpy (chunk->fData, state.getData(), state.getSize());
    // The host gets back the number of bytes actually written.
    chunk->fSize = static_cast<int32_t> (state.getSize());
    chunk->fVersion = 0;
    return AAX_SUCCESS;
}

AAX_Result EffectParameters::SetChunk (AAX_CTypeID id, const AAX_SPlugInChunk* chunk)
{
    if (id != kStateChunkID)
        return AAX_CEffectParameters::SetChunk (id, chunk);
    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (chunk->fSize < 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    // The processor restores its state first; the loop then pushes every mapped parameter's
    // restored value into its AAX parameter.
    processor->setStateInformation (chunk->fData, chunk->fSize);
    // The host learns the restored values through the parameters.
    for (const auto& [aaxID, p] : frameworkParameters)
        if (auto* parameter = parameterManager.GetParameterByID (aaxID.c_str()))
            parameter->UpdateNormalizedValue (p->getValue());
    return AAX_SUCCESS;
}

// ---- Play head ---------------------------------------------------------------------------

juce::Optional<juce::AudioPlayHead::PositionInfo> PlayHead::getPosition() const
{
    auto* transport = effect.Transport();
    // Without a transport the processor gets no position at all.
    if (transport == nullptr)
        return {};

    // Host ticks per quarter note: 1920000 ticks give a PPQ position of 2.0.
    constexpr double ticksPerQuarterNote = 960000.0;
    PositionInfo info;
    double bpm = 120.0;
    if (transport->GetTempo (&bpm) == AAX_SUCCESS)
        info.setBpm (bpm);

    int32_t numerator = 4, denominator = 4;
    // The meter is set even when the call fails, so the 4/4 starting values stay unless the host
    // writes others.
    transport->GetMeter (&numerator, &denominator);
    info.setTimeSignature (TimeSignature { numerator, denominator });

    bool playing = false;
    transport->IsPlaying (&playing);
    info.setIsPlaying (playing);

    int64_t samples = 0;
    if (transport->GetRealtimeSamplePosition (&samples) == AAX_SUCCESS)
        info.setTimeInSamples (samples);
    int64_t timeline = 0;
    // When both calls succeed, the timeline position replaces the realtime one.
    if (transport->GetTimelineSamplePosition (&timeline) == AAX_SUCCESS)
        info.setTimeInSamples (timeline);

    int64_t ticks = 0;
    // While playing, the playing tick position is used; when stopped, the plain tick position is
    // used.
    if ((playing ? transport->GetPlayingTickPosition (&ticks) : transport->GetTickPosition (&ticks)) == AAX_SUCCESS)
        info.setPpqPosition (double (ticks) / ticksPerQuarterNote);

    bool looping = false;
    int64_t loopStart = 0, loopEnd = 0;
    if (transport->GetLoop (&looping, &loopStart, &loopEnd) == AAX_SUCCESS)
    {
        info.setIsLooping (looping);
        info.setLoopPoints (LoopPoints { double (loopStart) / ticksPerQuarterNote, double (loopEnd) / ticksPerQuarterNote });
    }

    int32_t frameRate = 0;
    int64_t offset = 0;
    if (transport->GetTimeCode (&frameRate, &offset) == AAX_SUCCESS)
    {
        static constexpr FrameRateType rates[] = { FrameRateType::fps24, FrameRateType::fps25, FrameRateType::fps2997drop,
                                                   FrameRateType::fps30, FrameRateType::fps2997, FrameRateType::fps30drop };
        // Host codes 0 to 5 index the table, and any other code leaves the frame rate unset.
        if (frameRate >= 0 && frameRate < int32_t (std::size (rates)))
            info.setFrameRate (rates[frameRate]);
    }
    return info;
}

// ---- GUI object ------------------------------------------------------------------------

EffectGUI::~EffectGUI() { DeleteViewContainer(); }

// Null when the host's data model is not an EffectParameters.
EffectParameters* EffectGUI::effect() const { return dynamic_cast<EffectParameters*> (GetEffectParameters()); }

AAX_Result EffectGUI::Uninitialize()
{
    // The editor points into the processor, which may go with the reference.
    DeleteViewContainer();
    return AAX_CEffectGUI::Uninitialize();
}

void EffectGUI::CreateViewContainer()
{
    auto* e = effect();
    if (e == nullptr || e->getProcessor() == nullptr)
        return;

    // The editor is created once and reused; the processor may decline to make one.
    if (editor == nullptr)
        editor.reset (e->getProcessor()->createEditorIfNeeded());
    if (editor == nullptr)
        return;

    auto* view = GetViewContainer();
    // The editor is attached only when the host offers a native window with a non-null pointer.
    if (view != nullptr && view->GetType() == AAX_eViewContainer_Type_NativeWindow && view->GetPtr() != nullptr)
    {
        editor->setOpaque (true);
        editor->addToDesktop (0, view->GetPtr());
        editor->setVisible (true);
    }
}

void EffectGUI::DeleteViewContainer()
{
    if (editor == nullptr)
        return;
    // The processor is told before the editor is destroyed.
    if (auto* e = effect(); e != nullptr && e->getProcessor() != nullptr)
        e->getProcessor()->editorBeingDeleted (editor.get());
    editor.reset();
}

AAX_Result EffectGUI::GetViewSize (AAX_Point* size) const
{
    if (size == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    // Without an editor the size is left untouched, but the call still reports success.
    if (editor != nullptr)
    {
        size->horz = static_cast<float> (editor->getWidth());
        size->vert = static_cast<float> (editor->getHeight());
    }
    return AAX_SUCCESS;
}
} // namespace oxlo::aax

AAX_Result GetEffectDescriptions (AAX_ICollection* collection)
{
    using namespace oxlo::aax;
    if (collection == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // JUCE stays initialised for the whole description, and the temporary processor is destroyed
    // before it.
    const SerialisedJuceInitialiser juceInitialiser;
    const auto plugin = makeProcessor();
    if (plugin == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    // Mono and stereo are classic stem formats every host knows; reading the
    // host's answer only tells it that this plug-in asked.
    if (auto* descriptionHost = collection->DescriptionHost())
        if (auto feature = descriptionHost->AcquireFeatureProperties (AAXATTR_ClientFeature_StemFormats))
        {
            int32_t level = 0;
            feature->SupportLevel (&level);
            feature->AcquireProperties();
        }

    auto* effect = collection->NewDescriptor();
    if (effect == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    const auto name = plugin->getName();
    juce::StringArray names;
    // Each name is cut to 31, 12, 8 and 4 characters, and duplicates are dropped: a 10-character
    // name yields the full name, its first 8 and its first 4 characters.
    for (int length : { 31, 12, 8, 4 })
        names.addIfNotAlreadyThere (name.substring (0, length));
    for (const auto& n : names)
        effect->AddName (n.toRawUTF8());
    effect->AddCategory (kCategory);
    effect->AddProcPtr (reinterpret_cast<void*> (&createEffectParameters), AAX_eProcPtrID_Create_EffectParameters);
    effect->AddProcPtr (reinterpret_cast<void*> (&createEffectGUI), AAX_eProcPtrID_Create_EffectGUI);

    // Each layout the processor supports gets its own component. Unsupported layouts are skipped,
    // and the first component that fails ends the description before AddEffect.
    for (const auto& layout : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (layout);
        buses.outputBuses.add (layout);
        if (plugin->checkBusesLayoutSupported (buses))
            if (const auto result = describeComponent (*effect, *plugin, layout); result != AAX_SUCCESS)
                return result;
    }

    // The effect is registered under kEffectID; only on success are the manufacturer, package
    // names and version set.
    if (const auto result = collection->AddEffect (kEffectID, effect); result != AAX_SUCCESS)
        return result;
    collection->SetManufacturerName (kManufacturer);
    // Both package names are the full name.
    collection->AddPackageName (name.toRawUTF8());
    collection->AddPackageName (name.toRawUTF8());
    collection->SetPackageVersion (kPackageVersion);
    return AAX_SUCCESS;
}
