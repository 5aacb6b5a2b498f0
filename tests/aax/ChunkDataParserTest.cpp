/*
 * Checks the chunk byte format that AAX_CChunkDataParser writes and reads: a four-byte marker,
 * then for each entry a tag letter, an underscore, the name and a terminator padded to four bytes,
 * then the value. Tests serialise through write, which sizes a ChunkBuffer by GetChunkDataSize,
 * and load by copying bytes into a ChunkBuffer and calling LoadChunk. Malformed input must yield
 * only the entries before the fault, and writing must refuse a chunk whose fSize is too small.
 */
#include "LayerFixture.h"
#include "aax/AAX_CChunkDataParser.h"
#include <cstring>

namespace
{
/** A chunk record with room for a data area of the given size. */
struct ChunkBuffer
{
    // The data area gets eight spare bytes past capacity, and every byte starts as 0xEE so
    // untouched or overrun bytes show; fSize starts as the full capacity.
    explicit ChunkBuffer (int32_t capacity) : bytes (static_cast<size_t> (AAX_CChunkHeaderSize + capacity + 8), 0xEE)
    {
        chunk()->fSize = capacity;
    }
    AAX_SPlugInChunk* chunk() { return reinterpret_cast<AAX_SPlugInChunk*> (bytes.data()); }
    std::vector<uint8_t> data (int32_t n) const
    {
        return { bytes.begin() + AAX_CChunkHeaderSize, bytes.begin() + AAX_CChunkHeaderSize + n };
    }
    void setData (const std::vector<uint8_t>& d)
    {
        std::memcpy (bytes.data() + AAX_CChunkHeaderSize, d.data(), d.size());
        // fSize is set to the copied length, not the capacity, so a loaded chunk ends where the
        // test data ends.
        chunk()->fSize = static_cast<int32_t> (d.size());
    }
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> write (const AAX_CChunkDataParser& parser)
{
    // Capacity is exactly the reported size, so a size that undercounts makes GetChunkData fail;
    // the returned bytes are the length GetChunkData left in fSize.
    ChunkBuffer buffer (parser.GetChunkDataSize());
    EXPECT_EQ (parser.GetChunkData (buffer.chunk()), 0);
    return buffer.data (buffer.chunk()->fSize);
}

using Chunks = LayerFixture;

TEST_F (Chunks, TheChunkDataFormatByteForByte)
{
    AAX_CChunkDataParser parser;
    // An empty parser still writes the four marker bytes.
    EXPECT_EQ (parser.GetChunkDataSize(), 4);
    EXPECT_EQ (write (parser), (std::vector<uint8_t> { 1, 1, 1, 1 }));

    parser.AddDouble ("abc", 1.0);
    // 4 marker bytes, then "d_abc" with its terminator, 6 bytes padded to 8, then 8 value bytes:
    // 20 in all.
    EXPECT_EQ (parser.GetChunkDataSize(), 20);
    EXPECT_EQ (write (parser), (std::vector<uint8_t> { 1, 1, 1, 1, 0x64, 0x5F, 0x61, 0x62, 0x63, 0, 0, 0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0 }));

    parser.Clear();
    parser.AddInt32 ("x", -2);
    parser.AddString ("t", AAX_CString ("hi"));
    // Clear drops the double; an int32 entry is tagged l and holds -2 as FF FF FF FE, most
    // significant byte first, and a string entry is tagged r with its text and terminator padded
    // like a name.
    EXPECT_EQ (write (parser), (std::vector<uint8_t> { 1, 1, 1, 1, 'l', '_', 'x', 0, 0xFF, 0xFF, 0xFF, 0xFE, 'r', '_', 't', 0, 'h', 'i', 0, 0 }));
}

TEST_F (Chunks, NameFieldsAreRoundedToFourBytes)
{
    // Each field counts tag, underscore, name and terminator, rounded up to a multiple of four:
    // "ab" takes 5 bytes and so 8, "abcdef" takes 9 and so 12.
    const std::pair<const char*, int32_t> cases[] = { { "a", 4 }, { "ab", 8 }, { "abc", 8 }, { "abcd", 8 }, { "abcdef", 12 } };
    for (const auto& [name, field] : cases)
    {
        AAX_CChunkDataParser parser;
        parser.AddInt32 (name, 1);
        EXPECT_EQ (parser.GetChunkDataSize(), 4 + field + 4) << name;
    }
}

TEST_F (Chunks, LoadingWhatWasWrittenGivesTheSameEntries)
{
    AAX_CChunkDataParser parser;
    parser.AddDouble ("TrimL", -3.25);
    parser.AddInt32 ("Count", 123456);
    parser.AddString ("Label", AAX_CString ("naughty"));
    // An empty name is a valid entry and must round-trip like any other.
    parser.AddDouble ("", 0.5);
    const auto bytes = write (parser);

    ChunkBuffer buffer (static_cast<int32_t> (bytes.size()));
    buffer.setData (bytes);
    // The header version is read back by GetChunkVersion apart from the data area.
    buffer.chunk()->fVersion = 7;
    AAX_CChunkDataParser loaded;
    loaded.LoadChunk (buffer.chunk());
    EXPECT_EQ (loaded.GetChunkVersion(), 7);
    ASSERT_EQ (loaded.NumEntries(), 4);

    double d = 0;
    int32_t i = 0;
    AAX_CString text;
    EXPECT_TRUE (loaded.FindDouble ("TrimL", &d));
    EXPECT_EQ (d, -3.25);
    EXPECT_TRUE (loaded.FindInt32 ("Count", &i));
    EXPECT_EQ (i, 123456);
    EXPECT_TRUE (loaded.FindString ("Label", &text));
    EXPECT_STREQ (text.Get(), "naughty");
    EXPECT_TRUE (loaded.FindDouble ("", &d));
    EXPECT_EQ (d, 0.5);
    // A name is found only under its own type.
    EXPECT_FALSE (loaded.FindDouble ("Count", &d)) << "a name of another type";
    EXPECT_EQ (loaded.EntryType (1), AAX_CChunkDataParser::kInt32);
    // Rewriting the loaded entries must reproduce the original bytes exactly.
    EXPECT_EQ (write (loaded), bytes);
}

TEST_F (Chunks, TheRotatingSearchFindsNamesInAnyOrder)
{
    AAX_CChunkDataParser parser;
    for (const char* name : { "a", "b", "c", "d" })
        parser.AddInt32 (name, 0);
    // Whatever name was found before, each lookup, repeated or in reverse order, must give the
    // insertion index; unknown and null names give -1.
    EXPECT_EQ (parser.FindName ("b"), 1);
    EXPECT_EQ (parser.FindName ("b"), 1);
    for (const auto& [name, index] : std::vector<std::pair<const char*, int>> { { "d", 3 }, { "c", 2 }, { "b", 1 }, { "a", 0 } })
        EXPECT_EQ (parser.FindName (name), index);
    EXPECT_EQ (parser.FindName ("zz"), -1);
    EXPECT_EQ (parser.FindName (nullptr), -1);
}

TEST_F (Chunks, MalformedChunksLoadOnlyTheirWellFormedEntries)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> data;
        int entries;
    };
    // "double past the end" keeps the int entry before the truncated value; "unknown tag" keeps
    // the q entry as an entry of its own with no value bytes and still reads the l entry after it,
    // giving 2.
    const std::vector<Case> cases = {
        { "marker only", { 1, 1, 1, 1 }, 0 },
        { "wrong marker", { 1, 1, 1, 2, 'l', '_', 'x', 0, 0, 0, 0, 1 }, 0 },
        { "name without terminator", { 1, 1, 1, 1, 'l', '_', 'x', 'y' }, 0 },
        { "double past the end", { 1, 1, 1, 1, 'l', '_', 'x', 0, 0, 0, 0, 1, 'd', '_', 'y', 0, 0x3F, 0xF0 }, 1 },
        { "text without terminator", { 1, 1, 1, 1, 'r', '_', 'x', 0, 'a', 'b', 'c', 'd' }, 0 },
        { "short entry after the marker", { 1, 1, 1, 1, 'd' }, 0 },
        { "unknown tag", { 1, 1, 1, 1, 'q', '_', 'x', 0, 'l', '_', 'y', 0, 0, 0, 0, 5 }, 2 },
    };

    for (const auto& c : cases)
    {
        ChunkBuffer buffer (static_cast<int32_t> (c.data.size()));
        buffer.setData (c.data);
        AAX_CChunkDataParser parser;
        // The stale entry shows that LoadChunk discards earlier entries even when the chunk holds
        // none.
        parser.AddInt32 ("stale", 1);
        parser.LoadChunk (buffer.chunk());
        EXPECT_EQ (parser.NumEntries(), c.entries) << c.what;
    }

    // A size field that claims more than the header allows for is not read at all.
    ChunkBuffer negative (4);
    negative.chunk()->fSize = -8;
    AAX_CChunkDataParser parser;
    parser.LoadChunk (negative.chunk());
    // A null chunk is accepted as well and leaves the parser empty.
    parser.LoadChunk (nullptr);
    EXPECT_EQ (parser.NumEntries(), 0);
}

TEST_F (Chunks, WritingNeverExceedsTheCapacityTheHostGave)
{
    AAX_CChunkDataParser parser;
    parser.AddDouble ("abc", 1.0);
    ChunkBuffer small (16);
    // The entry needs 20 bytes but the host gave 16, so GetChunkData returns -333 without touching
    // fSize or the data area and traces one error; a null chunk gives the same code.
    EXPECT_EQ (parser.GetChunkData (small.chunk()), -333);
    EXPECT_EQ (small.chunk()->fSize, 16) << "the size field is left alone";
    EXPECT_EQ (small.bytes[AAX_CChunkHeaderSize], 0xEE) << "nothing was written";
    ASSERT_EQ (host->traces.size(), 1u);
    EXPECT_EQ (host->traces[0], (std::pair<int32_t, std::string> { 0x08000000, "AAX_CChunkDataParser::GetChunkData ERROR: aborting: chunk data will overflow buffer" }));
    EXPECT_EQ (parser.GetChunkData (nullptr), -333);
}
} // namespace
