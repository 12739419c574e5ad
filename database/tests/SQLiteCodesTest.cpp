/*
 * Checks how SQLite result codes become HRESULTs, and which names may be placed in statement
 * texts.
 */
#include "database/interfaces/SQLiteCodes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace RKDB;

TEST(SQLiteCodes, ResultsTranslateThroughTheTable)
{
    EXPECT_EQ(SQLiteResultToHResult(SQLITE_OK), S_OK);
    EXPECT_EQ(SQLiteResultToHResult(SQLITE_ERROR), E_FAIL);
    // 2..26 run on from 0x808A0066 without a gap, then ROW and DONE.
    for (int rc = SQLITE_INTERNAL; rc <= SQLITE_NOTADB; ++rc)
        EXPECT_EQ(SQLiteResultToHResult(rc), static_cast<HRESULT>(0x808A0066u + static_cast<unsigned>(rc - 2))) << rc;
    // The run ends with code 26 at 0x808A007E, so ROW (100) and DONE (101) take the next two
    // values despite the gap in SQLite's numbers.
    EXPECT_EQ(SQLiteResultToHResult(SQLITE_ROW), static_cast<HRESULT>(0x808A007Fu));
    EXPECT_EQ(SQLiteResultToHResult(SQLITE_DONE), static_cast<HRESULT>(0x808A0080u));
    // Extended codes are reduced to their low byte first: 2067 gives 19, the plain constraint
    // error, and 0x66 + 17 = 0x77.
    EXPECT_EQ(SQLiteResultToHResult(SQLITE_CONSTRAINT_UNIQUE), static_cast<HRESULT>(0x808A0077u));
    for (int other : {27, 28, 99, 102, -1, -5})
        EXPECT_EQ(SQLiteResultToHResult(other), E_FAIL) << other;
}

TEST(SQLiteCodes, OnlyPlainIdentifiersGoIntoStatementTexts)
{
    for (const wchar_t* good : {L"tblCMStorage", L"_x", L"ID_Parent2", L"CNTX_ScanIS"})
        EXPECT_TRUE(IsSqlIdentifier(good)) << good;
    // Names are limited to ASCII letters, digits and underscores and may not start with a digit.
    for (const wchar_t* bad : {L"", L"2x", L"a b", L"a;b", L"a\"b", L"[id]", L"tëst", L"a-b"})
        EXPECT_FALSE(IsSqlIdentifier(bad));
    // A quote inside the name is doubled, so it cannot end the quoted name early.
    EXPECT_EQ(QuoteSqlIdentifier("a\"b"), "\"a\"\"b\"");
}
