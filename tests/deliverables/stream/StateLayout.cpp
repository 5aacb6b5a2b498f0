/*
 * Locates the length and offset fields of a saved VST3 state, and of the same state wrapped in a
 * preset file, so tests can damage them by name. StateLayout::of checks the fixed headers and the
 * closing magic, then reads the private data size from the trailer. It walks the private tree with
 * addTreeCounts, and the element bounds follow from where the private data starts. inPresetFile
 * wraps the bytes in a preset container and shifts every offset.
 */
#include "StateLayout.h"

namespace
{
    constexpr size_t vstwHeaderBytes = 16;   // 'VstW', header length, version, bypass
    constexpr size_t bankHeaderBytes = 160;  // up to and with the chunk size
    constexpr size_t presetHeaderBytes = 48; // 'VST3', version, class id, chunk list offset
    const char privateDataMagic[] = "JUCEPrivateData";
    constexpr size_t magicBytes = sizeof (privateDataMagic) - 1;

    // Callers keep offset plus four inside the block.
    juce::uint32 bigEndianAt (const juce::MemoryBlock& b, size_t offset)
    {
        return juce::ByteOrder::bigEndianInt (static_cast<const char*> (b.getData()) + offset);
    }

    /** Offsets of the compressed counts of the wrapper's private tree: its
        property count, each value's size, its child count. */
    bool addTreeCounts (const juce::MemoryBlock& b, size_t start, size_t end, std::vector<LengthField>& fields)
    {
        const auto* data = static_cast<const char*> (b.getData());
        auto pos = start;

        // True only when a nul lies before end; pos ends one past it.
        const auto skipString = [&]
        {
            while (pos < end && data[pos] != 0)
                ++pos;

            return pos++ < end;
        };

        const auto compressed = [&] (const char* name) -> std::optional<int>
        {
            if (pos >= end)
                return {};

            // Recorded before validation; a failed read makes StateLayout::of return nothing
            // anyway, so partial field lists never escape.
            fields.push_back ({ name, pos, LengthField::Encoding::compressed });
            const auto count = (size_t) (juce::uint8) data[pos];

            if (count > 4 || pos + 1 + count > end)
                return {};

            int value = 0;

            // Little-endian: count 2 then 0x34 0x12 gives 0x1234, and pos moves three bytes on.
            for (size_t i = 0; i < count; ++i)
                value |= (int) (juce::uint8) data[pos + 1 + i] << (8 * i);

            pos += 1 + count;
            return value;
        };

        // Tree layout walked here: type name, property count, then per property a name and a value
        // size whose bytes are skipped, then the child count.
        if (! skipString())
            return false;

        const auto properties = compressed ("private property count");

        if (! properties)
            return false;

        for (int i = 0; i < *properties; ++i)
        {
            const auto valueBytes = (skipString() ? compressed ("private value size") : std::nullopt);

            if (! valueBytes)
                return false;

            // A size that carries pos to or past end makes the next compressed read fail.
            pos += (size_t) *valueBytes;
        }

        return compressed ("private child count").has_value();
    }
}

std::optional<StateLayout> StateLayout::of (const juce::MemoryBlock& state)
{
    using E = LengthField::Encoding;
    const auto size = state.getSize();
    const auto chunk = vstwHeaderBytes + bankHeaderBytes;
    const auto trailer = magicBytes + 8;

    // The size test runs first so every fixed offset and the trailing memcmp stay inside the
    // block.
    if (size < chunk + 8 + 8 + trailer || bigEndianAt (state, 0) != juce::ByteOrder::bigEndianInt ("VstW")
        || bigEndianAt (state, vstwHeaderBytes) != juce::ByteOrder::bigEndianInt ("CcnK")
        || std::memcmp (static_cast<const char*> (state.getData()) + size - magicBytes, privateDataMagic, magicBytes) != 0)
        return {};

    // With chunk at 176, the element length is at 180 and its text starts at 184.
    StateLayout layout { state,
                         { { "VstW header length", 4, E::bigEndian32 },
                           { "bank record size", vstwHeaderBytes + 4, E::bigEndian32 },
                           { "bank program count", vstwHeaderBytes + 24, E::bigEndian32 },
                           { "bank chunk size", chunk - 4, E::bigEndian32 },
                           { "element length", chunk + 4, E::littleEndian32 },
                           { "private data size", size - trailer, E::littleEndian64 } },
                         chunk + 8,
                         0 };

    const auto privateBytes = (size_t) juce::ByteOrder::littleEndianInt64 (static_cast<const char*> (state.getData()) + size - trailer);

    // Keeps the private data out of the headers, so the subtraction below cannot wrap; size 1000
    // with 100 private bytes puts the tree in [877, 977).
    if (privateBytes > size - trailer - chunk
        || ! addTreeCounts (state, size - trailer - privateBytes, size - trailer, layout.fields))
        return {};

    // In that example the element text ends at 869.
    layout.elementEnd = size - trailer - privateBytes - 8;

    return layout;
}

StateLayout StateLayout::inPresetFile() const
{
    using E = LengthField::Encoding;
    juce::MemoryOutputStream out;
    const auto listOffset = presetHeaderBytes + bytes.getSize();

    out.write ("VST3", 4);
    out.writeInt (1);
    out.writeRepeatedByte ('0', 32);   // the class id, not read back
    out.writeInt64 ((juce::int64) listOffset);
    out << bytes;
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 ((juce::int64) presetHeaderBytes);
    out.writeInt64 ((juce::int64) bytes.getSize());

    // The 64-bit list offset at 40 is recorded as 32-bit, so only its low four bytes get mutated.
    StateLayout preset { out.getMemoryBlock(),
                         { { "preset chunk list offset", 40, E::littleEndian32 },
                           { "preset entry count", listOffset + 4, E::littleEndian32 },
                           { "preset chunk offset", listOffset + 12, E::littleEndian64 },
                           { "preset chunk size", listOffset + 20, E::littleEndian64 } },
                         elementStart + presetHeaderBytes,
                         elementEnd + presetHeaderBytes };

    // Copies are shifted by the 48-byte header, where the state now begins.
    for (auto f : fields)
    {
        f.offset += presetHeaderBytes;
        preset.fields.push_back (f);
    }

    return preset;
}
