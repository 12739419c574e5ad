/*
 * Exercises the helpers around the database interfaces: generating ids, running single statements,
 * moving BLOB columns to and from files, and converting variants. Most database tests open their
 * own in-memory database, fill it with plain SQL and then call the helper. Functions whose names
 * end in OrThrow report a wrong type with CVQError, while others answer with a result code, false
 * or zero.
 */
#include "database/interfaces/BlobColumns.h"
#include "database/interfaces/CTableRecIDGen.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/errors/VQError.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace RKDB;
using dbtest::Exec;
using dbtest::I8;

TEST(DbHelpers, NextIdContinuesTheLargestId)
{
    auto c = dbtest::OpenMemory();
    Exec(*c, L"CREATE TABLE t ( ID_Item BIGINT )");
    // An empty table has no largest id, and counting starts at 1.
    EXPECT_EQ(CTableRecIDGen::GetNextID(*c, L"t", L"ID_Item")->NextID(), 1u);
    // The largest id is inserted first, so taking the last row instead would give 8 and not 42.
    Exec(*c, L"INSERT INTO t VALUES (41)");
    Exec(*c, L"INSERT INTO t VALUES (7)");
    auto gen = CTableRecIDGen::GetNextID(*c, L"t", L"ID_Item");
    EXPECT_EQ(gen->NextID(), 42u);
    // The generator counts on by itself. No row with 42 was inserted in between, so ids handed out
    // are not read back from the table.
    EXPECT_EQ(gen->NextID(), 43u);
    EXPECT_THROW(CTableRecIDGen::GetNextID(*c, L"nosuch", L"ID_Item"), CVQError);
}

TEST(DbHelpers, StatementFunctions)
{
    auto c = dbtest::OpenMemory();
    EXPECT_EQ(ExecuteSQL(*c, L"CREATE TABLE t ( v BIGINT )"), S_OK);
    EXPECT_EQ(ExecuteSQL(*c, L"INSERT INTO t VALUES (3)"), S_OK);
    VARIANT v;
    ASSERT_EQ(ExecuteScalar(*c, L"select v from t", v), S_OK);
    EXPECT_EQ(v.llVal, 3);
    EXPECT_EQ(DeleteAllRows(*c, L"t"), S_OK);
    // A query without rows is an error for ExecuteScalar, distinct from the E_FAIL of a statement
    // that does not parse.
    EXPECT_EQ(ExecuteScalar(*c, L"select v from t", v), E_UNEXPECTED);
    // The table name becomes part of the statement text, so anything but a plain identifier is
    // refused before it runs.
    EXPECT_EQ(DeleteAllRows(*c, L"t; DROP TABLE t"), E_INVALIDARG);
    EXPECT_EQ(ExecuteSQL(*c, L"bogus"), E_FAIL);
}

TEST(DbHelpers, BlobColumnsThroughFiles)
{
    auto c = dbtest::OpenMemory();
    Exec(*c, L"CREATE TABLE t ( BIN_Data BINARY , NUM_N BIGINT )");
    std::shared_ptr<CRecordAddI> add;
    ASSERT_EQ(c->CreateRecordAdd(L"t", add), S_OK);
    CVQFileMemImpl source(16);
    const std::string content(3000, 'x');
    ASSERT_EQ(source.Write(content.data(), static_cast<DWORD>(content.size()), nullptr), S_OK);
    // The source still stands at its end after the write above. The helper has to take the content
    // from the start, or the 3000 bytes expected below would be missing.
    WriteBlobColumnFromFile(*add, L"BIN_Data", source);
    ASSERT_EQ(add->SetValue(L"NUM_N", I8(5)), S_OK);
    // The values are only collected until Update writes them as one row.
    ASSERT_EQ(add->Update(), S_OK);

    auto cmd = c->CreateCommand();
    cmd->SetText(L"select * from t");
    std::shared_ptr<CRecordSetI> rs;
    ASSERT_EQ(cmd->Execute(rs), S_OK);
    ASSERT_EQ(rs->MoveFirst(), S_OK);
    std::shared_ptr<CRecordI> rec;
    ASSERT_EQ(rs->GetRecord(rec), S_OK);
    std::shared_ptr<CVQFileI> file;
    ReadBlobColumnToFile(*rec, L"BIN_Data", file);
    LONGLONG size = 0, pos = 0;
    ASSERT_EQ(file->GetSize(size), S_OK);
    ASSERT_EQ(file->GetPosition(pos), S_OK);
    EXPECT_EQ(size, 3000);
    // The file comes back positioned at its end, so a caller has to seek to the start before
    // reading.
    EXPECT_EQ(pos, 3000);

    // A non-BLOB value leaves array and size as they were.
    std::vector<BYTE> data = {1};
    ULONGLONG n = 77;
    ReadBlobColumn(*rec, L"NUM_N", data, n);
    EXPECT_EQ(data.size(), 1u);
    EXPECT_EQ(n, 77u);
    // A column that does not exist throws, unlike a column of another type, which is passed over
    // silently.
    EXPECT_THROW(ReadBlobColumn(*rec, L"Nope", data, n), CVQError);
}

TEST(DbHelpers, VariantConversions)
{
    std::int64_t i64 = 0;
    std::int32_t i32 = 0;
    std::int16_t i16 = 0;
    VariantToInt64OrThrow(I8(-5), i64);
    EXPECT_EQ(i64, -5);
    // Narrowing keeps the low bits without a range check: 0x100000007 becomes 7, and 0x18001
    // becomes 0x8001, which is -32767 as a signed 16-bit number.
    VariantToInt32OrThrow(I8(0x1'0000'0007LL), i32);
    EXPECT_EQ(i32, 7);
    VariantToInt16OrThrow(I8(0x1'8001LL), i16);
    EXPECT_EQ(i16, static_cast<std::int16_t>(0x8001));
    // The value 1 would fit, but the source has to be a 64-bit integer variant; the type decides,
    // not the number.
    EXPECT_THROW(VariantToInt16OrThrow(qbwin::MakeVariantI4(1), i16), CVQError);
    std::wstring s;
    EXPECT_THROW(VariantToStringOrThrow(I8(1), s), CVQError);

    VARIANT ui2;
    ui2.vt = VT_UI2;
    ui2.uiVal = 65535;
    EXPECT_EQ(PropVariantToUInt64(ui2), 65535u);
    // A signed 32-bit variant is not among the accepted types and gives 0, which callers cannot
    // tell from a real zero.
    EXPECT_EQ(PropVariantToUInt64(qbwin::MakeVariantI4(5)), 0u);
    EXPECT_EQ(PropVariantToUInt64(qbwin::MakeVariantUI8(~0ull)), ~0ull);

    // Two nulls count as equal here, unlike in SQL.
    EXPECT_TRUE(VariantEqual(qbwin::MakeVariantNull(), qbwin::MakeVariantNull()));
    EXPECT_TRUE(VariantEqual(qbwin::MakeVariantBstr(L"a"), qbwin::MakeVariantBstr(L"a")));
    EXPECT_FALSE(VariantEqual(qbwin::MakeVariantBstr(L"a"), qbwin::MakeVariantBstr(L"A")));
    // Equal numbers in different variant types are not equal.
    EXPECT_FALSE(VariantEqual(qbwin::MakeVariantI4(1), I8(1)));
}

TEST(DbHelpers, DatesBecomeLocalSecondsSinceTheEpoch)
{
    // The conversion reads the date as local time, so the zone is fixed to make the expected
    // seconds hold on any machine.
    ScopedEnv tz("TZ", "UTC");
    std::int64_t t = -1;
    // 2000-01-01 12:00 is OLE date 36526.5.
    VariantDateToTimeOrThrow(qbwin::MakeVariantDate(36526.5), t);
    // 36526 is 10957 days after 1970-01-01 (day 25569): 10957 * 86400 + 43200 for noon =
    // 946728000.
    EXPECT_EQ(t, 946728000);
    VariantDateToTimeOrThrow(qbwin::MakeVariantDate(0.0), t); // 1899: before 1900
    EXPECT_EQ(t, 0);
    EXPECT_THROW(VariantDateToTimeOrThrow(I8(1), t), CVQError);
    VARIANT ft;
    ft.vt = VT_FILETIME;
    // File times count ticks from 1601, so the Unix epoch is added as an offset after scaling the
    // seconds.
    ft.ullVal = static_cast<std::uint64_t>(qbwin::kFileTimeUnixEpoch + 946728000LL * qbwin::kTicksPerSecond);
    ASSERT_TRUE(VariantToTime(ft, t));
    EXPECT_EQ(t, 946728000);
    EXPECT_FALSE(VariantToTime(I8(1), t));

    tz.Set("EST5");
    VariantDateToTimeOrThrow(qbwin::MakeVariantDate(36526.5), t);
    // EST5 is five hours behind UTC, so noon there is 17:00 UTC and the result grows by 18000
    // seconds.
    EXPECT_EQ(t, 946728000 + 5 * 3600);
}
