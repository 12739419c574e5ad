/*
 * Checks the reader that turns a filter's text pieces of differing lengths into reads of the
 * caller's size. A scripted source hands out its pieces and then a final code, and counts the
 * requests, which shows when the reader fetches and when it still serves text it holds.
 */
#include "fulltext/readers/CFieldValueReaderIFilterImpl.h"

#include <gtest/gtest.h>

#include <deque>

using VQISFTIndex::CFieldValueReaderIFilterImpl;

namespace {

// Pieces handed out in order, then the end (or a failure), counting the requests.
class CPieces : public CTextChunkSourceI {
public:
    CPieces(std::deque<std::wstring> pieces, HRESULT end = STRSAFE_E_END_OF_FILE) : m_pieces(std::move(pieces)), m_end(end) {}
    HRESULT NextChunk(std::wstring& text) override
    {
        // Counts the requests answered with the end or a failure too.
        ++fetches;
        if (m_pieces.empty())
            return m_end;
        text = m_pieces.front();
        m_pieces.pop_front();
        return S_OK;
    }
    int fetches = 0;

private:
    std::deque<std::wstring> m_pieces;
    HRESULT m_end;
};

} // namespace

TEST(CFieldValueReaderIFilter, LongPieceIsDeliveredOverSeveralReads)
{
    auto source = std::make_shared<CPieces>(std::deque<std::wstring>{L"abcdefghij", L"kl"});
    CFieldValueReaderIFilterImpl reader(source);
    wchar_t buffer[4];
    std::uint64_t got = 0;
    ASSERT_EQ(reader.Read(buffer, 4, got), S_OK);
    EXPECT_EQ(std::wstring(buffer, got), L"abcd");
    ASSERT_EQ(reader.Read(buffer, 4, got), S_OK);
    EXPECT_EQ(std::wstring(buffer, got), L"efgh");
    EXPECT_EQ(source->fetches, 1); // still the first piece
    ASSERT_EQ(reader.Read(buffer, 4, got), S_OK);
    // One read spans two pieces: the rest "ij", the blank and "k" fill the four places, leaving
    // "l" for the next.
    EXPECT_EQ(std::wstring(buffer, got), L"ij k"); // a blank between two pieces
    ASSERT_EQ(reader.Read(buffer, 4, got), S_OK);
    EXPECT_EQ(std::wstring(buffer, got), L"l");
    EXPECT_EQ(reader.Read(buffer, 4, got), STRSAFE_E_END_OF_FILE);
    EXPECT_EQ(got, 0u);
}

TEST(CFieldValueReaderIFilter, EmptyDocumentAndFailures)
{
    CFieldValueReaderIFilterImpl empty(std::make_shared<CPieces>(std::deque<std::wstring>{L"", L""}));
    wchar_t buffer[8];
    // Starts at 9 to show that a read without text sets the count to zero.
    std::uint64_t got = 9;
    EXPECT_EQ(empty.Read(buffer, 8, got), STRSAFE_E_END_OF_FILE);
    EXPECT_EQ(got, 0u);

    CFieldValueReaderIFilterImpl failing(std::make_shared<CPieces>(std::deque<std::wstring>{L"ab"}, E_ACCESSDENIED));
    ASSERT_EQ(failing.Read(buffer, 8, got), S_OK); // what came before the failure
    EXPECT_EQ(got, 2u);
    // The failure is told only once no text is left to deliver.
    EXPECT_EQ(failing.Read(buffer, 8, got), E_ACCESSDENIED);
    EXPECT_EQ(got, 0u);
}
