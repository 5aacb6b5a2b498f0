#pragma once

// Joins the plug-in's juce::AudioProcessor to the AAX layer: the effect's
// description, one processor per instance behind the data-model object, the
// audio callback, the two state chunks and the editor in the GUI object.

#include "aax/AAX_CEffectGUI.h"
#include "aax/AAX_CEffectParameters.h"
#include "aax/AAX_CParameter.h"
#include "processor/SerialisedJuceInitialiser.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <map>

namespace oxlo::aax
{
/** Fields of the algorithm context every component describes. */
enum ContextField : AAX_CFieldIndex
{
    kFieldInput = 0,
    kFieldOutput = 1,
    kFieldBufferLength = 2,
    kFieldBypass = 3, // the master-bypass packet (a float, non-zero = bypassed)
    kFieldPrivate = 4 // PrivateData, filled by ResetFieldData
};

class EffectParameters;

/** The processor's play head: the host's transport, read on the audio thread. */
class PlayHead final : public juce::AudioPlayHead
{
public:
    explicit PlayHead (const EffectParameters& e) : effect (e) {}
    juce::Optional<PositionInfo> getPosition() const override;

private:
    const EffectParameters& effect;
};

struct PrivateData
{
    EffectParameters* effect;
};

/** The processor's state chunk, beside the layer's controls chunk. */
constexpr AAX_CTypeID kStateChunkID = AAX_FourCC ('j', 'u', 'c', 'e');

class EffectParameters final : public AAX_CEffectParameters, private juce::AudioProcessorListener
{
public:
    EffectParameters();
    ~EffectParameters() override;

    AAX_Result EffectInit() override;
    AAX_Result Uninitialize() override;
    AAX_Result UpdateParameterNormalizedValue (AAX_CParamID id, double value, int32_t source) override;
    AAX_Result SetParameterNormalizedValue (AAX_CParamID id, double value) override;
    AAX_Result GetParameterName (AAX_CParamID id, AAX_IString* name) const override;
    AAX_Result GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const override;
    AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID id, double* value) const override;
    AAX_Result GetParameterValueFromString (AAX_CParamID id, double* value, const AAX_IString& text) const override;
    AAX_Result GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text, int32_t maxLength) const override;
    AAX_Result ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const override;
    AAX_Result GetNumberOfChunks (int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* id) const override;
    AAX_Result GetChunkSize (AAX_CTypeID id, uint32_t* size) const override;
    AAX_Result GetChunk (AAX_CTypeID id, AAX_SPlugInChunk* chunk) const override;
    AAX_Result SetChunk (AAX_CTypeID id, const AAX_SPlugInChunk* chunk) override;

    /** One block from the audio callback, under the processor's callback lock.
        numChannels is the calling component's own channel count, the size of the
        host's arrays, whatever layout the processor was given. */
    void process (const float* const* inputs, float* const* outputs, int numChannels, int32_t numSamples, bool bypassed) noexcept;

    juce::AudioProcessor* getProcessor() const noexcept { return processor.get(); }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    void prepareProcessor();
    void addParameters();
    void setFrameworkValue (AAX_CParamID id, double value);
    /** The AAX parameter of a framework parameter index, or null. */
    AAX_IParameter* parameterForIndex (int index) const;
    /** The framework parameter behind an AAX id, or null (the bypass has none). */
    juce::AudioProcessorParameter* frameworkParameter (AAX_CParamID id) const;

    static constexpr int kMaxBlockSize = 1024;

    SerialisedJuceInitialiser juceInitialiser;   // instances come and go on any thread
    std::unique_ptr<juce::AudioProcessor> processor;
    std::map<std::string, juce::AudioProcessorParameter*> frameworkParameters; // by AAX id
    std::vector<std::string> idsByIndex;                                        // by framework index
    juce::MidiBuffer midi;
    PlayHead playHead { *this };

    JUCE_DECLARE_NON_COPYABLE (EffectParameters)
};

class EffectGUI final : public AAX_CEffectGUI
{
public:
    EffectGUI() = default;
    ~EffectGUI() override;

    AAX_Result Uninitialize() override;
    AAX_Result GetViewSize (AAX_Point* size) const override;
    void CreateViewContents() override {}
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

private:
    EffectParameters* effect() const;

    SerialisedJuceInitialiser juceInitialiser;   // instances come and go on any thread
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (EffectGUI)
};
} // namespace oxlo::aax
