/*
 * Produces damaged copies of a laid-out state, one mutation kind per call. Every random choice
 * comes from the single seeded rng through pick, so the same seed and call sequence repeat the
 * same damage. mutate copies the bytes into a string, hands it to one helper and counts the kind
 * by name. setLengthField also walks the layout's fields round-robin through nextField and counts
 * each field it hits.
 */
#include "StateMutator.h"

const char* StateMutator::nameOf (Kind kind)
{
    switch (kind)
    {
        case Kind::bitFlips:    return "bit flips";
        case Kind::truncation:  return "truncation";
        case Kind::extension:   return "extension";
        case Kind::lengthField: return "length field";
    }

    // Reached only for a value outside the enum.
    return "";
}

juce::MemoryBlock StateMutator::mutate (const StateLayout& state, Kind kind)
{
    std::string data (static_cast<const char*> (state.bytes.getData()), state.bytes.getSize());

    switch (kind)
    {
        case Kind::bitFlips:    flipBits (state, data); break;
        case Kind::truncation:  truncate (state, data); break;
        case Kind::extension:   extend (data); break;
        case Kind::lengthField: setLengthField (state, data); break;
    }

    ++kinds[nameOf (kind)];
    return { data.data(), data.size() };
}

size_t StateMutator::framingOffset (const StateLayout& state)
{
    // Draws uniformly over the non-element bytes: with elementStart 184, elementEnd 869 and size
    // 1000, a pick of 200 maps to 885.
    const auto head = state.elementStart, tail = state.bytes.getSize() - state.elementEnd;
    const auto at = pick (head + tail);
    return at < head ? at : state.elementEnd + (at - head);
}

void StateMutator::flipBits (const StateLayout& state, std::string& data)
{
    // One coin decides for all flips whether they stay in the framing.
    const auto framing = pick (2) == 0;

    for (size_t i = 0, n = 1 + pick (4); i < n; ++i)
    {
        const auto at = framing ? framingOffset (state) : pick (data.size());
        data[at] = (char) (data[at] ^ (1 << pick (8)));
    }
}

void StateMutator::truncate (const StateLayout& state, std::string& data)
{
    // Either choice is below the current size, so a non-empty state loses at least one byte.
    data.resize (pick (2) == 0 ? framingOffset (state) : pick (data.size()));
}

void StateMutator::extend (std::string& data)
{
    std::string more;

    for (size_t i = 0, n = 1 + pick (64); i < n; ++i)
        more += (char) pick (256);

    switch (pick (4))
    {
        case 0: data += more; break;
        case 1: data += std::string (more.size(), '\0'); break;
        case 2: data += data.substr (pick (data.size())); break;   // a tail again, trailer and all
        // The position may equal the size, which appends.
        default: data.insert (pick (data.size() + 1), more); break;
    }
}

void StateMutator::setLengthField (const StateLayout& state, std::string& data)
{
    // nextField is shared across states, so the index wraps by the current layout's field count.
    const auto& field = state.fields[nextField++ % state.fields.size()];
    ++fields[field.name];

    using E = LengthField::Encoding;
    auto* at = data.data() + field.offset;

    if (field.encoding == E::compressed)
    {
        // The byte count (also negative, or more bytes than an int has) and the first value byte.
        static const juce::uint8 counts[] = { 0, 1, 2, 3, 4, 5, 0x81, 0x84, 0xff };
        static const juce::uint8 values[] = { 0, 1, 2, 0x7f, 0x80, 0xff };
        at[0] = (char) counts[pick (std::size (counts))];

        if (field.offset + 1 < data.size())
            at[1] = (char) values[pick (std::size (values))];

        return;
    }

    // Fixed-width fields get a candidate chosen from values relative to their current value, the
    // block size and the bytes left after the field; the last candidate draws from rng on every
    // call.
    const auto width = field.encoding == E::littleEndian64 ? 8u : 4u;
    juce::uint64 current = 0;

    if (field.encoding == E::bigEndian32)
        current = juce::ByteOrder::bigEndianInt (at);
    else if (field.encoding == E::littleEndian32)
        current = juce::ByteOrder::littleEndianInt (at);
    else
        current = juce::ByteOrder::littleEndianInt64 (at);

    const juce::uint64 size = data.size(), rest = size - field.offset;
    const juce::uint64 hostile[] = { 0, 1, 7, 8, 9, 160, current - 1, current + 1, current * 2, size, rest - 1, rest,
                                     rest + 1, 0x7fffffff, 0x80000000, 0xfffffff0, 0xffffffff, 0x100000000 + current,
                                     0x7fffffffffffffff, 0x8000000000000000, 0xfffffffffffffff0, 0xffffffffffffffff,
                                     std::uniform_int_distribution<juce::uint64>() (rng) };
    const auto value = hostile[pick (std::size (hostile))];

    // Only the low width bytes are written, in the field's byte order: 0xffffffffffffffff becomes
    // 0xffffffff in a 32-bit field.
    for (unsigned i = 0; i < width; ++i)
    {
        const auto shift = field.encoding == E::bigEndian32 ? 8 * (width - 1 - i) : 8 * i;
        at[i] = (char) (value >> shift);
    }
}
