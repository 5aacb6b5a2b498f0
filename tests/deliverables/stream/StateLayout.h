#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** A number inside a state that says how long or where something else is. */
struct LengthField
{
    enum class Encoding
    {
        bigEndian32,
        littleEndian32,
        littleEndian64,
        compressed   // JUCE's stream form: a byte count (sign in the top bit), then the bytes
    };

    const char* name;
    size_t offset;
    Encoding encoding;
};

/** A saved VST3 component state and the length fields of its three layers, as
    JUCE's wrapper writes it:
      - a 'VstW' header (its length at 4),
      - a VST2 bank 'CcnK'/'FBCh' (record size, program count, chunk size),
      - the chunk: the plug-in's element ('VC2!' and its length), then the
        wrapper's private data (a tree with its counts) and the trailer giving
        its size before the closing "JUCEPrivateData". */
struct StateLayout
{
    juce::MemoryBlock bytes;
    std::vector<LengthField> fields;

    /** The plug-in's element text lies in [elementStart, elementEnd); the
        binary framing is all around it. */
    size_t elementStart = 0, elementEnd = 0;

    /** The layout of a state as the VST3 deliverable saves it; nothing when
        the bytes are not laid out that way. */
    static std::optional<StateLayout> of (const juce::MemoryBlock& state);

    /** The state inside a VST3 preset file ('VST3' header, the state as its
        "Comp" chunk, a chunk list), as some hosts hand a whole preset over. The
        state's own fields move along; the container's offsets are added. */
    StateLayout inPresetFile() const;
};
