#pragma once

#include "aax/AAX_CString.h"
#include <vector>

/** A plug-in chunk as the host passes it: a header, then the data area.
    On a chunk request the host sets fSize to the capacity of the data area
    it allocated; on return it holds the number of bytes written. */
struct AAX_SPlugInChunk
{
    int32_t fSize;           // 0: data size in bytes
    int32_t fVersion;        // 4
    int32_t fHostFields[3];  // 8: the host's own, left alone
    AAX_CTypeID fChunkID;    // 20
    char fName[32];          // 24: NUL-padded
    uint8_t fData[4];        // 56: the data area (of fSize bytes)
};

constexpr int32_t AAX_CChunkHeaderSize = 56;

/** Serialises named values into a chunk's data area and back. Layout: the
    marker 01 01 01 01, then per entry a two-byte type tag ("f_", "l_", "d_",
    "s_", "r_") directly followed by the NUL-terminated name, zero padding to
    a multiple of 4 and the big-endian value (texts NUL-terminated and padded
    to a multiple of 4). */
class AAX_CChunkDataParser
{
public:
    enum EntryType : int32_t
    {
        kUnknown = 0,
        kFloat = 1,
        kInt32 = 2,
        kDouble = 3,
        kInt16 = 4,
        kText = 5
    };

    /** Result of GetChunkData when the data cannot be written. */
    static constexpr AAX_Result kChunkWriteFailed = -333;

    AAX_CChunkDataParser() { Clear(); }
    virtual ~AAX_CChunkDataParser() = default;

    void Clear();
    void AddDouble (const char* name, double value);
    void AddInt32 (const char* name, int32_t value);
    void AddString (const char* name, const AAX_IString& text);

    /** Index of the entry with this name, or -1. Consecutive look-ups in the
        order of writing each cost one comparison. */
    int32_t FindName (const char* name);
    bool FindDouble (const char* name, double* value);
    bool FindInt32 (const char* name, int32_t* value);
    bool FindString (const char* name, AAX_IString* text);

    /** Size of the data area the current entries need. */
    int32_t GetChunkDataSize() const;
    /** Writes the data area and its size; -333 (traced) when the entries do
        not fit the capacity the chunk's size field announces. */
    AAX_Result GetChunkData (AAX_SPlugInChunk* chunk) const;
    /** Replaces the entries with a chunk's content. A malformed entry (a name
        or value running past the data size) ends the reading; the entries
        before it are kept. */
    void LoadChunk (const AAX_SPlugInChunk* chunk);

    int32_t GetChunkVersion() const noexcept { return chunkVersion; }
    int32_t NumEntries() const noexcept { return static_cast<int32_t> (entries.size()); }
    int32_t EntryType (int32_t index) const { return entries.at (static_cast<size_t> (index)).type; }
    const char* EntryName (int32_t index) const { return entries.at (static_cast<size_t> (index)).name.Get(); }

private:
    struct Entry
    {
        int32_t type = kUnknown;
        AAX_CString name;
        uint64_t value = 0;
        AAX_CString text;
    };

    void writeData (uint8_t* data, int32_t size) const;

    int32_t lastFoundIndex = -1;
    int32_t chunkVersion = -1;
    std::vector<Entry> entries;
};
