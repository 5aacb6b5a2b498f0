/*
 * Wraps a plug-in loaded through JUCE's VST3 or VST2 hosting and moves its state to and from
 * files. load picks the format by file extension, then takes the first type the format finds in
 * the file. currentState unwraps the XML that JUCE's VST3 hosting puts around a state;
 * restoreState builds that XML again, or for VST2 a bank around the plug-in's own chunk.
 * setStateAttribute takes the current state and finds the plug-in's XML chunk inside it. It
 * changes one attribute and restores the chunk through restoreState.
 */
#include "HostedPlugin.h"

namespace
{
    // VST2 bank records are big-endian.
    void appendBigEndian (juce::MemoryBlock& block, juce::uint32 value)
    {
        // Swapping on little-endian machines puts the most significant byte first in memory,
        // whatever the host's byte order.
        const auto be = juce::ByteOrder::swapIfLittleEndian (value);
        block.append (&be, sizeof (be));
    }

    juce::uint32 readBigEndian (const juce::MemoryBlock& block, size_t offset)
    {
        // Reads past the end give 0, which matches none of the four-character magics. A short or
        // empty block therefore fails every startsWith check.
        return offset + 4 <= block.getSize() ? juce::ByteOrder::bigEndianInt (static_cast<const char*> (block.getData()) + offset)
                                             : 0;
    }

    bool startsWith (const juce::MemoryBlock& block, size_t offset, const char* magic)
    {
        return readBigEndian (block, offset) == juce::ByteOrder::bigEndianInt (magic);
    }

    /** The plug-in's own chunk inside a format state: past a 'VstW' header
        (JUCE's VST3 wrapper) and a 'CcnK'/'FBCh' bank header, if present. */
    juce::MemoryBlock pluginChunkOf (const juce::MemoryBlock& state)
    {
        size_t offset = 0;

        // The field at byte 4 of a 'VstW' header counts the bytes after its first 8. A value of 8
        // gives an offset of 16.
        if (startsWith (state, 0, "VstW"))
            offset = 8 + readBigEndian (state, 4);

        if (startsWith (state, offset, "CcnK") && startsWith (state, offset + 8, "FBCh"))
        {
            // The header is seven 4-byte fields (28 bytes), then 128 zero bytes, then the chunk
            // size at byte 156. That makes 160 bytes before the chunk.
            constexpr size_t bankHeaderBytes = 160;   // the chunk size is its last field
            const auto size = readBigEndian (state, offset + bankHeaderBytes - 4);
            const auto start = offset + bankHeaderBytes;

            // A state cut short inside the bank header yields an empty chunk rather than a read
            // past the end.
            if (start > state.getSize())
                return {};

            // The copy is clamped to the bytes present: a size field of 5000 with 3000 bytes after
            // the header copies 3000.
            return { static_cast<const char*> (state.getData()) + start, juce::jmin ((size_t) size, state.getSize() - start) };
        }

        // Anything without a bank header is taken to be the plug-in's chunk already.
        return state;
    }

    /** A VST2 bank holding an opaque chunk, as JUCE's VST2 hosting reads it. */
    juce::MemoryBlock bankAround (const juce::MemoryBlock& chunk, int uniqueId, int numPrograms)
    {
        juce::MemoryBlock bank;
        appendBigEndian (bank, juce::ByteOrder::bigEndianInt ("CcnK"));
        // The byte count covers everything after the magic and this field. A 1000-byte chunk gives
        // 1152, and the whole bank is 1160 bytes.
        appendBigEndian (bank, (juce::uint32) (160 - 8 + chunk.getSize()));
        appendBigEndian (bank, juce::ByteOrder::bigEndianInt ("FBCh"));
        appendBigEndian (bank, 1);
        appendBigEndian (bank, (juce::uint32) uniqueId);
        appendBigEndian (bank, 0);   // the plug-in's version: not checked on reading
        appendBigEndian (bank, (juce::uint32) numPrograms);
        // Passing true zero-fills the 128 new bytes, so the chunk size lands at byte 156, as
        // pluginChunkOf expects.
        bank.setSize (bank.getSize() + 128, true);
        appendBigEndian (bank, (juce::uint32) chunk.getSize());
        bank.append (chunk.getData(), chunk.getSize());
        return bank;
    }
}

std::unique_ptr<HostedPlugin> HostedPlugin::load (const juce::File& path, double sampleRate, int blockSize,
                                                  juce::String& error)
{
    // The VST3 format is added first, so it is index 0 and VST2 is index 1. The getFormat call
    // below relies on this order.
    std::unique_ptr<HostedPlugin> hosted (new HostedPlugin());
    auto& formats = hosted->formats;
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (new juce::VSTPluginFormat());

    if (! path.exists())
    {
        error = "no such file: " + path.getFullPathName();
        return nullptr;
    }

    // Any path that does not end in ".vst3" goes to the VST2 format, including shared libraries
    // and folders.
    auto* format = formats.getFormat (path.hasFileExtension (".vst3") ? 0 : 1);
    auto file = path;

   #if JUCE_WINDOWS
    // JUCE's Windows VST3 hosting loads the module inside a bundle, not the bundle folder.
    const auto module = path.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (path.getFileName());

    if (path.isDirectory() && module.existsAsFile())
        file = module;
   #endif

    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile (found, file.getFullPathName());

    if (found.isEmpty())
    {
        error = "no " + format->getName() + " plug-in found in " + path.getFullPathName();
        return nullptr;
    }

    // When a file holds several types, only the first is loaded.
    hosted->desc = *found.getFirst();
    // On failure createPluginInstance fills error, and the wrapper is destroyed when nullptr is
    // returned.
    hosted->plugin = formats.createPluginInstance (hosted->desc, sampleRate, blockSize, error);

    if (hosted->plugin == nullptr)
        return nullptr;

    return hosted;
}

HostedPlugin::~HostedPlugin()
{
    // The instance is released first, while the format manager that created it still exists.
    plugin.reset();
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& name) const
{
    // The first parameter whose name matches wins, so duplicate names hide all but one.
    for (auto* p : plugin->getParameters())
        if (p->getName (1024) == name)
            return p;

    return nullptr;
}

bool HostedPlugin::saveState (const juce::File& file, juce::String& error)
{
    juce::MemoryBlock state;

    if (! currentState (state, error))
        return false;

    if (! file.replaceWithData (state.getData(), state.getSize()))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    return true;
}

bool HostedPlugin::currentState (juce::MemoryBlock& state, juce::String& error)
{
    plugin->getStateInformation (state);

    if (isVST3())
    {
        // JUCE's VST3 hosting wraps the component and controller states in
        // its own XML; the file gets the component state alone.
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
        // The block is emptied before decoding, so a failed decode leaves no stale XML behind in
        // state.
        state.reset();

        if (component == nullptr || ! state.fromBase64Encoding (component->getAllSubText()))
        {
            error = "the plug-in gave no component state";
            return false;
        }
    }

    return true;
}

bool HostedPlugin::loadState (const juce::File& file, juce::String& error)
{
    juce::MemoryBlock state;

    if (! file.loadFileAsData (state))
    {
        error = "cannot read " + file.getFullPathName();
        return false;
    }

    restoreState (state);
    return true;
}

void HostedPlugin::restoreState (const juce::MemoryBlock& state)
{
    if (isVST3())
    {
        // This rebuilds the XML shape that currentState takes apart, with only the component
        // state. No controller state is handed over.
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());
        juce::MemoryBlock framed;
        juce::AudioProcessor::copyXmlToBinary (xml, framed);
        plugin->setStateInformation (framed.getData(), (int) framed.getSize());
        return;
    }

    // A plug-in that reports no programs still gets a bank claiming one.
    const auto bank = bankAround (pluginChunkOf (state), desc.uniqueId, juce::jmax (1, plugin->getNumPrograms()));
    plugin->setStateInformation (bank.getData(), (int) bank.getSize());
}

bool HostedPlugin::setStateAttribute (const juce::String& name, const juce::String& value, juce::String& error)
{
    juce::MemoryBlock state;

    if (! currentState (state, error))
        return false;

    const auto chunk = pluginChunkOf (state);
    // The chunk must be XML stored by copyXmlToBinary. Any other chunk, or an empty one, fails
    // here.
    auto element = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());

    if (element == nullptr)
    {
        error = "the plug-in's state holds no element";
        return false;
    }

    element->setAttribute (name, value);
    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary (*element, changed);
    // The changed chunk goes back without a bank or XML frame, which restoreState accepts as the
    // plug-in's own chunk.
    restoreState (changed);
    return true;
}
