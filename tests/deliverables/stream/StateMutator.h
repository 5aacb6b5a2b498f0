#pragma once

#include "StateLayout.h"

#include <map>
#include <random>
#include <string>

/** Damages saved states as a damaged project file would, seeded and
    repeatable. Every mutation is of one kind, so that the kinds can be
    counted; the length-field kind goes round every field of the layout. */
class StateMutator
{
public:
    enum class Kind
    {
        bitFlips,    // a few bits, half of the time inside the binary framing
        truncation,  // cut anywhere, half of the time inside the framing
        extension,   // bytes appended or inserted
        lengthField  // one length field set to a hostile or off-by-one value
    };

    static constexpr int numKinds = 4;
    static const char* nameOf (Kind);

    explicit StateMutator (unsigned seed) : rng (seed) {}

    /** A damaged copy of the state, by a mutation of the given kind. */
    juce::MemoryBlock mutate (const StateLayout& state, Kind kind);

    /** Mutations made so far by kind, and the length-field ones by field. */
    const std::map<std::string, int>& kindCounts() const noexcept { return kinds; }
    const std::map<std::string, int>& fieldCounts() const noexcept { return fields; }

private:
    std::mt19937 rng;
    std::map<std::string, int> kinds, fields;
    size_t nextField = 0;

    size_t pick (size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t> (0, n - 1) (rng); }

    /** An offset in the binary framing: the headers before the element, or the private data at the end. */
    size_t framingOffset (const StateLayout& state);

    void flipBits (const StateLayout& state, std::string& data);
    void truncate (const StateLayout& state, std::string& data);
    void extend (std::string& data);
    void setLengthField (const StateLayout& state, std::string& data);
};
