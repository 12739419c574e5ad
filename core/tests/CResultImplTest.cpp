/*
 * Adds rows to a CResultImpl, reads them back by index and watches the change counter. Rows map
 * field numbers to typed values, and a reader gets either a pointer to a row or a copy.
 */
#include "core/query/CResultImpl.h"

#include <gtest/gtest.h>

using namespace RKGenSearch;

TEST(CResultImpl, NameRowsAndChangeCount)
{
    CResultImpl result(L"DUMMY_SCHEMA");
    EXPECT_EQ(result.GetName(), L"DUMMY_SCHEMA");
    EXPECT_EQ(result.GetRowCount(), 0u);
    EXPECT_EQ(result.GetChangeCount(), 0u);
    // AddRow returns the index of the new row, counted from 0.
    EXPECT_EQ(result.AddRow({{kFieldItemID, std::int64_t{10}}}), 0u);
    EXPECT_EQ(result.AddRow({{kFieldItemID, std::int64_t{11}}}), 1u);
    const Row* row = nullptr;
    ASSERT_TRUE(result.GetRow(1, row));
    EXPECT_EQ(std::get<std::int64_t>(row->at(kFieldItemID)), 11);
    EXPECT_FALSE(result.GetRow(2, row));
    result.Clear();
    EXPECT_EQ(result.GetRowCount(), 0u);
    // Two additions and one Clear make 3; reading, even at a bad index, does not count.
    EXPECT_EQ(result.GetChangeCount(), 3u);
}

TEST(CResultImpl, GetRowCopyReplacesTheGivenRowsFields)
{
    CResultImpl result(L"r");
    const Row stored = {{1, std::int64_t{5}}, {2, STime{1000}}, {3, std::wstring(L"text")}};
    result.AddRow(stored);
    Row given = {{1, std::int64_t{9}}, {5, true}};
    ASSERT_TRUE(result.GetRowCopy(0, given));
    // Field 5 is gone: the copy replaces the given row instead of merging into it.
    EXPECT_EQ(given, stored);
    given[1] = std::int64_t{77};
    const Row* row = nullptr;
    ASSERT_TRUE(result.GetRow(0, row));
    // The change to the copy above did not reach the stored row.
    EXPECT_EQ(*row, stored);
    EXPECT_EQ(result.GetChangeCount(), 1u);
    EXPECT_FALSE(result.GetRowCopy(1, given));
    // A bad index leaves the caller's row as it was.
    EXPECT_EQ(given[1], Value(std::int64_t{77}));
}
