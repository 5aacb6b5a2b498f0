/*
 * Tests the names and messages of AAX result codes, the exceptions built from them, and
 * AAX_CheckedResult, which throws and traces on a failing assignment. It also tests AAX_Trace's
 * length cut and its silence without global services, and how AAX_CString copies and handles null
 * text. The Results tests run in LayerFixture, whose installed services route traces to the test
 * host so that they can be counted and read.
 */
#include "LayerFixture.h"
#include "aax/AAX_CString.h"
#include "aax/AAX_Exception.h"

namespace
{
using Results = LayerFixture;

TEST_F (Results, NamesAndMessagesOfResultCodes)
{
    EXPECT_STREQ (AAX_ResultName (0), "AAX_SUCCESS");
    // Codes with no name, including -1 and -20029, which lies between named codes, all share one
    // placeholder.
    EXPECT_STREQ (AAX_ResultName (-1), "<unknown error code>");
    EXPECT_STREQ (AAX_ResultName (-20029), "<unknown error code>");
    EXPECT_STREQ (AAX_ResultName (-20046), "AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW");
    EXPECT_EQ (AAX::Exception::ResultError (-1).What(), "<unknown error code> (-1)");
    EXPECT_EQ (AAX::Exception::ResultError (-20004).What(), "AAX_ERROR_NULL_OBJECT (-20004)");
    // The number is printed in full even for the most negative int32.
    EXPECT_EQ (AAX::Exception::ResultError (INT32_MIN).What(), "<unknown error code> (-2147483648)");
    // Any joins the description, the function and the line into one text.
    EXPECT_EQ (AAX::Exception::Any ("d", "f", "7").What(), "d func:f line:7");
}

TEST_F (Results, ACheckedResultTracesAndThrowsOnFailure)
{
    AAX_CheckedResult result;
    EXPECT_NO_THROW (result = AAX_SUCCESS);
    try
    {
        result = AAX_ERROR_INVALID_CHUNK_ID;
        FAIL() << "no exception";
    }
    catch (const AAX::Exception::ResultError& e)
    {
        EXPECT_EQ (e.Result(), AAX_ERROR_INVALID_CHUNK_ID);
    }
    // After the throw, Current still holds the earlier success and LastError holds the failing
    // code.
    EXPECT_EQ (result.Current(), 0);
    EXPECT_EQ (result.LastError(), AAX_ERROR_INVALID_CHUNK_ID);
    ASSERT_EQ (host->traces.size(), 1u);
    // One throw gives exactly one trace, whose text names the code and its number.
    EXPECT_EQ (host->traces[0], (std::pair<int32_t, std::string> { 0x04000000, "AAX_CheckedResult - throwing AAX_ERROR_INVALID_CHUNK_ID (-20007)" }));
}

TEST_F (Results, TraceTextIsCutToItsBufferAndSilentWithoutServices)
{
    const std::string longText (2000, 'x');
    EXPECT_EQ (AAX_Trace (1, "%s", longText.c_str()), 0);
    ASSERT_EQ (host->traces.size(), 1u);
    // A 2000-character message is cut to 511 characters.
    EXPECT_EQ (host->traces[0].second, std::string (511, 'x'));

    AAX_VHostServices::SetGlobal (nullptr);
    // With no global services the call still returns 0, and nothing is recorded.
    EXPECT_EQ (AAX_Trace (1, "%s", "lost"), 0);
    AAX_VHostServices::SetGlobal (services);
    EXPECT_EQ (host->traces.size(), 1u);
}

TEST (Strings, CopyAssignAndNullText)
{
    AAX_CString a ("abc"), b (nullptr);
    EXPECT_EQ (b.Length(), 0u);
    b = a;
    EXPECT_STREQ (b.Get(), "abc");
    AAX_IString& i = b;
    i = static_cast<const char*> (nullptr);
    // Assigning a null pointer through the interface leaves an empty string, not a null one.
    EXPECT_STREQ (b.Get(), "");
    i = static_cast<const AAX_IString&> (i);
    EXPECT_EQ (a.MaxLength(), 0xFFFFFFFEu);
}

TEST (Strings, AHostStringWithoutTextCopiesAsEmpty)
{
    // A host string whose Get returns null must copy and assign as empty text.
    struct NoText : AAX_IString
    {
        uint32_t Length() const override { return 0; }
        uint32_t MaxLength() const override { return 0; }
        const char* Get() const override { return nullptr; }
        void Set (const char*) override {}
        AAX_IString& operator= (const char*) override { return *this; }
        AAX_IString& operator= (const AAX_IString&) override { return *this; }
    } host;

    const AAX_CString copied (static_cast<const AAX_IString&> (host));
    EXPECT_STREQ (copied.Get(), "");
    AAX_CString assigned ("abc");
    static_cast<AAX_IString&> (assigned) = host;
    EXPECT_STREQ (assigned.Get(), "");
}
} // namespace
