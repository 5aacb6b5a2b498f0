#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A deliverable loaded by path through JUCE's plug-in hosting, as a DAW
    loads it: a ".vst3" bundle through the VST3 format, anything else (a
    shared library) through the VST2 format. Message thread only. */
class HostedPlugin
{
public:
    /** Loads the plug-in; nullptr with a reason in error when that fails. */
    static std::unique_ptr<HostedPlugin> load (const juce::File& path, double sampleRate, int blockSize,
                                               juce::String& error);

    ~HostedPlugin();

    juce::AudioPluginInstance& instance() noexcept { return *plugin; }
    const juce::PluginDescription& description() const noexcept { return desc; }
    bool isVST3() const noexcept { return desc.pluginFormatName == "VST3"; }

    /** The parameter of that name; nullptr when there is none. */
    juce::AudioProcessorParameter* findParameter (const juce::String& name) const;

    /** Writes the state the host would store in its project, as the format
        hands it over: for VST3 the component state (which JUCE's VST3 wrapper
        frames as a VST2 bank), for VST2 the bank ('CcnK'/'FBCh'). */
    bool saveState (const juce::File& file, juce::String& error);

    /** Restores a state file written by saveState from either format. A VST3
        plug-in gets the file's bytes as its component state, unchanged; a
        VST2 plug-in gets the plug-in chunk inside them as a bank. */
    bool loadState (const juce::File& file, juce::String& error);

    /** Sets one attribute of the processor's state element (such as "MeterType") through
        the plug-in's own state: the current state is read, the attribute changed, and the
        state restored, as a host restores a project. */
    bool setStateAttribute (const juce::String& name, const juce::String& value, juce::String& error);

    /** The state saveState writes. */
    bool currentState (juce::MemoryBlock& state, juce::String& error);

    /** Hands the plug-in a state in the form saveState writes, or its own chunk:
        for VST3 these bytes are the stream the component's setState reads. */
    void restoreState (const juce::MemoryBlock& state);

private:
    HostedPlugin() = default;

    juce::AudioPluginFormatManager formats;          // outlives the instance
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::PluginDescription desc;
};
