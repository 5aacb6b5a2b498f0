/*
 * Serialises a list of typed, named values into a chunk's data area and reads them back.
 * AddDouble, AddInt32 and AddString append entries; GetChunkDataSize sums their padded sizes;
 * GetChunkData checks the chunk's capacity and has writeData lay out the marker, tags, names and
 * big-endian values. LoadChunk clears the list and parses a chunk back into entries, stopping at
 * the first entry that runs past fSize. The Find calls look entries up through FindName, whose
 * remembered position makes lookups in write order cheap. Doubles are kept as their raw 64-bit
 * pattern in Entry::value, and integers are zero-extended into it.
 */
#include "aax/AAX_CChunkDataParser.h"
#include "aax/AAX_Exception.h"
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace
{
// The four bytes every data area starts with; writeData copies them first and LoadChunk reads
// nothing from data that does not begin with them.
constexpr uint8_t marker[4] = { 1, 1, 1, 1 };

// Adds 3 and clears the two low bits: 5 becomes 8, 8 stays 8, 0 stays 0.
constexpr int64_t roundUp4 (int64_t n) noexcept { return (n + 3) & ~int64_t (3); }

// LoadChunk reads back only the first character of the tag. Types without a tag, such as kUnknown,
// get nullptr, and writeData leaves their two tag bytes zero.
const char* tagFor (int32_t type) noexcept
{
    switch (type)
    {
        case AAX_CChunkDataParser::kFloat: return "f_";
        case AAX_CChunkDataParser::kInt32: return "l_";
        case AAX_CChunkDataParser::kDouble: return "d_";
        case AAX_CChunkDataParser::kInt16: return "s_";
        case AAX_CChunkDataParser::kText: return "r_";
        default: return nullptr;
    }
}

// Writes the low `bytes` bytes of value, most significant first: 0x0102 written with 2 bytes gives
// 01 02.
void putBigEndian (uint8_t* at, uint64_t value, int bytes) noexcept
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t> (value >> (8 * (bytes - 1 - i)));
}

uint64_t getBigEndian (const uint8_t* at, int bytes) noexcept
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | at[i];
    return value;
}

/** Length of a NUL-terminated text within [at, at + limit), or -1 when no NUL lies there. */
int64_t boundedLength (const uint8_t* at, int64_t limit) noexcept
{
    // memchr runs only for a positive limit, so a zero or negative remaining length gives -1
    // without touching the data.
    const void* nul = limit > 0 ? std::memchr (at, 0, static_cast<size_t> (limit)) : nullptr;
    return nul != nullptr ? static_cast<const uint8_t*> (nul) - at : -1;
}
} // namespace

void AAX_CChunkDataParser::Clear()
{
    lastFoundIndex = -1;
    // BuildChunkData starts with Clear, so a freshly built list always reports version -1.
    chunkVersion = -1;
    entries.clear();
}

void AAX_CChunkDataParser::AddDouble (const char* name, double value)
{
    Entry e;
    e.type = kDouble;
    e.name = name;
    // The double's bit pattern goes into the 64-bit value unchanged, so FindDouble and writeData
    // give back exactly the stored bits.
    std::memcpy (&e.value, &value, sizeof (value));
    entries.push_back (std::move (e));
}

void AAX_CChunkDataParser::AddInt32 (const char* name, int32_t value)
{
    Entry e;
    e.type = kInt32;
    e.name = name;
    // Going through uint32_t zero-extends negatives: -1 becomes 0x00000000FFFFFFFF, which
    // FindInt32 and the 4-byte write both turn back into -1.
    e.value = static_cast<uint32_t> (value);
    entries.push_back (std::move (e));
}

void AAX_CChunkDataParser::AddString (const char* name, const AAX_IString& text)
{
    Entry e;
    e.type = kText;
    e.name = name;
    e.text = text;
    entries.push_back (std::move (e));
}

int32_t AAX_CChunkDataParser::FindName (const char* name)
{
    if (name == nullptr)
        return -1;

    // The search is circular: first from lastFoundIndex + 1 to the end, then from 0 through
    // lastFoundIndex. With entries a, b, c and a previous hit on a, a lookup of b compares only
    // index 1.
    const auto n = static_cast<int32_t> (entries.size());
    int32_t k = lastFoundIndex;
    // When the last hit was the final entry, or the list is empty and n - 1 is -1, the search
    // restarts from index 0 in a single pass.
    if (k >= n - 1)
        k = lastFoundIndex = -1;
    if (k < -1)
        return -1;

    for (int32_t i = k + 1; i < n; ++i)
        if (std::strcmp (entries[static_cast<size_t> (i)].name.Get(), name) == 0)
            return lastFoundIndex = i;

    if (k < 0)
        return -1;

    // Add calls accept duplicate names, so which duplicate is returned depends on where the
    // previous hit left the cursor.
    for (int32_t j = 0; j <= k; ++j)
        if (std::strcmp (entries[static_cast<size_t> (j)].name.Get(), name) == 0)
            return lastFoundIndex = j;

    return -1;
}

bool AAX_CChunkDataParser::FindDouble (const char* name, double* value)
{
    const auto i = FindName (name);
    // A type mismatch or a null output gives false, although the cursor has already moved to the
    // matching name.
    if (i < 0 || entries[static_cast<size_t> (i)].type != kDouble || value == nullptr)
        return false;
    std::memcpy (value, &entries[static_cast<size_t> (i)].value, sizeof (double));
    return true;
}

bool AAX_CChunkDataParser::FindInt32 (const char* name, int32_t* value)
{
    const auto i = FindName (name);
    if (i < 0 || entries[static_cast<size_t> (i)].type != kInt32 || value == nullptr)
        return false;
    *value = static_cast<int32_t> (static_cast<uint32_t> (entries[static_cast<size_t> (i)].value));
    return true;
}

bool AAX_CChunkDataParser::FindString (const char* name, AAX_IString* text)
{
    const auto i = FindName (name);
    if (i < 0 || entries[static_cast<size_t> (i)].type != kText || text == nullptr)
        return false;
    text->Set (entries[static_cast<size_t> (i)].text.Get());
    return true;
}

int32_t AAX_CChunkDataParser::GetChunkDataSize() const
{
    // Counts the marker, then per entry the tag, name and NUL padded to 4, plus the value. A
    // kInt32 named gain costs roundUp4 (7) = 8 plus 4, which is 12, so that single entry makes 16.
    int64_t size = 4;
    for (const auto& e : entries)
    {
        size += roundUp4 (2 + int64_t (e.name.Length()) + 1);
        switch (e.type)
        {
            case kDouble: size += 8; break;
            case kText: size += roundUp4 (int64_t (e.text.Length()) + 1); break;
            // kFloat, kInt32, kInt16 and kUnknown each take 4 bytes, matching writeData, which
            // pads the 2-byte kInt16 to 4.
            default: size += 4; break;
        }
    }
    // GetChunkData treats -1, or any size below 4, as a failure.
    return size > INT32_MAX ? -1 : static_cast<int32_t> (size);
}

void AAX_CChunkDataParser::writeData (uint8_t* data, int32_t s) const
{
    // Zeroing first makes every padding byte and any missing tag zero.
    std::memset (data, 0, static_cast<size_t> (s));
    std::memcpy (data, marker, 4);
    int64_t p = 4;

    for (const auto& e : entries)
    {
        const int64_t nameLength = e.name.Length();
        const int64_t valueSize = e.type == kDouble ? 8 : e.type == kInt16 ? 2 : e.type == kText ? int64_t (e.text.Length()) + 1 : 4;
        // Rounded sizes, so that no byte of an entry can land past the end.
        if (p + roundUp4 (2 + nameLength + 1) + roundUp4 (valueSize) > s)
            throw std::out_of_range ("aborting: chunk data will overflow buffer");

        if (const char* tag = tagFor (e.type))
            std::memcpy (data + p, tag, 2);
        p += 2;
        std::memcpy (data + p, e.name.Get(), static_cast<size_t> (nameLength + 1));
        // The name and its NUL are padded counting from the tag. At p = 4 with name gain, 4 + 2 +
        // 5 = 11, which rounds to 12, where the value starts.
        p = roundUp4 (p + nameLength + 1);

        switch (e.type)
        {
            case kDouble: putBigEndian (data + p, e.value, 8); p += 8; break;
            // Only two value bytes are written, but the slot is 4 wide, matching GetChunkDataSize
            // and LoadChunk's take (2, 4).
            case kInt16: putBigEndian (data + p, e.value, 2); p += 4; break;
            case kText:
                std::memcpy (data + p, e.text.Get(), static_cast<size_t> (valueSize));
                p += roundUp4 (valueSize);
                break;
            default: putBigEndian (data + p, e.value, 4); p += 4; break;
        }
    }
}

AAX_Result AAX_CChunkDataParser::GetChunkData (AAX_SPlugInChunk* chunk) const
{
    const auto s = GetChunkDataSize();
    if (s < 4 || chunk == nullptr)
        return kChunkWriteFailed;

    try
    {
        // On entry fSize holds the host's capacity. A capacity that is too small takes the same
        // trace path as a write error, and on success fSize is replaced by the bytes written.
        if (chunk->fSize < s)
            throw std::out_of_range ("aborting: chunk data will overflow buffer");

        writeData (chunk->fData, s);
        chunk->fSize = s;
        return AAX_SUCCESS;
    }
    catch (const std::exception& e)
    {
        const char* what = e.what();
        AAX_Trace (AAX_eTracePriorityHost_High, "AAX_CChunkDataParser::GetChunkData ERROR: %s",
                   what != nullptr && *what != 0 ? what : "Unknown exception");
    }
    catch (...)
    {
    }
    return kChunkWriteFailed;
}

void AAX_CChunkDataParser::LoadChunk (const AAX_SPlugInChunk* chunk)
{
    // Entries and cursor are cleared even for a null chunk, so old and new entries never mix.
    Clear();
    if (chunk == nullptr)
        return;

    // The version is taken before the marker check, so GetChunkVersion reports it even when no
    // entry is read.
    chunkVersion = chunk->fVersion;
    const int64_t n = chunk->fSize;
    const uint8_t* data = chunk->fData;
    if (n <= 4 || std::memcmp (data, marker, 4) != 0)
        return;

    int64_t p = 4;
    while (p < n)
    {
        // The NUL after tag and name is searched within at most 255 bytes and never past fSize;
        // textLength includes the two tag bytes.
        const auto textLength = boundedLength (data + p, std::min<int64_t> (255, n - p));
        if (textLength < 0)
            return; // tag and name without a terminator inside the data

        Entry e;
        if (textLength > 2)
            e.name = reinterpret_cast<const char*> (data + p + 2);
        const char tag = static_cast<char> (data[p]);
        // At p = 4 with l_gain, 4 + 6 + 1 = 11, which rounds to 12.
        p = roundUp4 (p + textLength + 1);

        // Reads only when all `bytes` bytes lie inside the data, then steps by advance, which can
        // be larger than bytes to keep the slot 4 wide.
        const auto take = [&] (int bytes, int64_t advance) {
            if (p + bytes > n)
                return false;
            e.value = getBigEndian (data + p, bytes);
            p += advance;
            return true;
        };

        bool ok = true;
        switch (tag)
        {
            case 'd': e.type = kDouble; ok = take (8, 8); break;
            case 'f': e.type = kFloat; ok = take (4, 4); break;
            case 'l': e.type = kInt32; ok = take (4, 4); break;
            case 's': e.type = kInt16; ok = take (2, 4); break;
            case 'r':
            {
                e.type = kText;
                // A text value needs its own NUL before fSize; when p equals n after the name,
                // there is none.
                const auto length = p < n ? boundedLength (data + p, n - p) : -1;
                ok = length >= 0;
                if (ok)
                {
                    e.text = reinterpret_cast<const char*> (data + p);
                    p = roundUp4 (p + length + 1);
                }
                break;
            }
            // An unknown tag keeps the entry with value 0 and consumes no value bytes, so the next
            // entry is read right after the padded name.
            default: e.type = kUnknown; break;
        }

        if (! ok)
            return; // a value that would lie past the data
        entries.push_back (std::move (e));
    }
}
