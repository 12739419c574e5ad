/*
 * Runs commands on in-memory SQLite databases through the connection interface and reads the
 * stored values back; the rewrite that adds a rowid column to selects is called directly. A
 * command takes its text first. Binding a parameter needs a successful Prepare, while Execute
 * prepares by itself where none was made. After a Reset the same command runs again with new
 * values. Values are read back through a second command, so the one under test keeps its state.
 */
#include "database/sqlite/internal/CCommandSQLiteImpl.h"
#include "database/interfaces/CMemBLOBPtr.h"
#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace RKDB;
using dbtest::Exec;

namespace {

// Gives the first column of the first row, so the query must yield a row. The added rowid column
// comes last and leaves index 0 to the value asked for.
VARIANT Scalar(CConnectionI& c, const std::wstring& sql)
{
    auto cmd = c.CreateCommand();
    cmd->SetText(sql);
    std::shared_ptr<CRecordSetI> rs;
    EXPECT_EQ(cmd->Execute(rs), S_OK);
    EXPECT_EQ(rs->MoveFirst(), S_OK);
    std::shared_ptr<CRecordI> rec;
    EXPECT_EQ(rs->GetRecord(rec), S_OK);
    VARIANT v;
    EXPECT_EQ(rec->GetValue(0, v), S_OK);
    return v;
}

} // namespace

TEST(CCommandSQLiteImpl, SelectTextsGetTheRowIdColumn)
{
    // In a text that starts with "select" and a space, in whatever letter case, ", rowid " goes in
    // front of the space before the first from, hence the two spaces in the results. A subquery's
    // from is left alone, and so is a text with another start, even a leading space, or without a
    // from.
    const struct {
        std::string text, prepared;
    } cases[] = {
        {"select * from tblX where 0", "select *, rowid  from tblX where 0"},
        {"SELECT * FROM tblX", "SELECT *, rowid  FROM tblX"},
        {"Select a from t where b in (select c from u)", "Select a, rowid  from t where b in (select c from u)"},
        {"select count() from tblX", "select count(), rowid  from tblX"},
        {"insert into t select * from u", "insert into t select * from u"},
        {"select 1", "select 1"},
        {" select a from t", " select a from t"},
        {"selectfrom t", "selectfrom t"},
    };
    for (const auto& c : cases) {
        std::string sql = c.text;
        CCommandSQLiteImpl::AddRowIdColumn(sql);
        EXPECT_EQ(sql, c.prepared) << c.text;
    }
}

TEST(CCommandSQLiteImpl, CountOnEmptyTableIsBigIntZero)
{
    auto c = dbtest::OpenMemory();
    Exec(*c, L"CREATE TABLE tblX ( v BIGINT , s VARCHAR , d TIMESTAMP , b BINARY , o REAL )");
    auto cmd = c->CreateCommand();
    cmd->SetText(L"select count() from tblX");
    std::shared_ptr<CTableSchemaI> schema;
    ASSERT_EQ(cmd->GetSchema(schema), S_OK);
    ASSERT_EQ(schema->GetColumnCount(), 2);
    EXPECT_EQ(schema->GetColumnType(0), adBigInt);
    EXPECT_EQ(schema->GetColumnName(1), L"rowid");
    VARIANT v = Scalar(*c, L"select count() from tblX");
    EXPECT_EQ(v.vt, VT_I8);
    EXPECT_EQ(v.llVal, 0);

    cmd->SetText(L"select * from tblX where 0");
    ASSERT_EQ(cmd->Prepare(), S_OK);
    ASSERT_EQ(cmd->GetSchema(schema), S_OK);
    // The query yields no row, so the types must come from the column declarations and not from
    // values.
    const std::vector<std::pair<std::wstring, int>> expected = {
        // A type name outside the type table maps by SQLite's affinity rules: REAL reads as double.
        {L"v", adBigInt}, {L"s", adWChar}, {L"d", adDBTimeStamp}, {L"b", adBinary}, {L"o", adDouble}, {L"rowid", adInteger}};
    ASSERT_EQ(schema->GetColumnCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < schema->GetColumnCount(); ++i) {
        EXPECT_EQ(schema->GetColumnName(i), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(schema->GetColumnType(i), expected[static_cast<std::size_t>(i)].second);
    }
}

TEST(CCommandSQLiteImpl, PrepareFailureKeepsThePreviousStatement)
{
    auto c = dbtest::OpenMemory();
    Exec(*c, L"CREATE TABLE t ( v BIGINT )");
    auto cmd = c->CreateCommand();
    cmd->SetText(L"INSERT INTO t ( v ) VALUES ( ?)");
    ASSERT_EQ(cmd->Prepare(), S_OK);
    cmd->SetText(L"INSERT INTO nosuch VALUES (1)");
    EXPECT_EQ(cmd->Prepare(), E_FAIL);
    // The text now names a missing table, yet the bind and the Execute still go to the insert into
    // t, as the 9 read back shows.
    ASSERT_EQ(cmd->SetParam(0, dbtest::I8(9)), S_OK);
    ASSERT_EQ(cmd->Execute(), S_OK);
    EXPECT_EQ(Scalar(*c, L"select max(v) from t").llVal, 9);
    auto fresh = c->CreateCommand();
    fresh->SetText(L"select nonsense from");
    EXPECT_EQ(fresh->Execute(), E_FAIL);
    EXPECT_EQ(fresh->SetParam(0, dbtest::I8(1)), E_FAIL); // not prepared
}

TEST(CCommandSQLiteImpl, SetParamBindsByType)
{
    auto c = dbtest::OpenMemory();
    // The stored text names the type and value that SQLite received.
    Exec(*c, L"CREATE TABLE p ( s VARCHAR )");
    auto ins = c->CreateCommand();
    // Both uses of ?1 are one parameter, so a single bind at index 0 fills them. quote() writes an
    // SQL literal and doubles inner quotes: it's becomes 'it''s'.
    ins->SetText(L"INSERT INTO p ( s ) VALUES ( typeof(?1) || ':' || quote(?1) )");
    ASSERT_EQ(ins->Prepare(), S_OK);
    auto roundTrip = [&](const VARIANT& v) -> std::wstring {
        // SQLite takes no bind on a statement that has run and was not reset. A refused value
        // returns before Execute, which would otherwise store a row for a value that was never
        // bound.
        EXPECT_EQ(ins->Reset(), S_OK);
        if (FAILED(ins->SetParam(0, v)))
            return L"refused";
        EXPECT_EQ(ins->Execute(), S_OK);
        // last_insert_rowid() is kept per connection, so this query has to run on the connection
        // that made the insert.
        VARIANT out = Scalar(*c, L"select s from p where rowid = last_insert_rowid()");
        return out.bstrVal;
    };
    // SQLite integers are signed 64-bit, so all ones, 18446744073709551615, comes back as -1. The
    // narrower unsigned values fit and must widen without a sign: 65535 stays 65535.
    VARIANT ui8 = qbwin::MakeVariantUI8(~0ull);
    VARIANT i2;
    i2.vt = VT_I2;
    i2.iVal = -2;
    VARIANT ui2;
    ui2.vt = VT_UI2;
    ui2.uiVal = 65535;
    // A date is stored as a real, yet a plain VT_R8 is refused; VT_NULL binds NULL, but a
    // default-constructed VARIANT is refused.
    const struct {
        VARIANT value;
        std::wstring expected;
    } cases[] = {
        {qbwin::MakeVariantNull(), L"null:NULL"},
        {i2, L"integer:-2"},
        {ui2, L"integer:65535"},
        {qbwin::MakeVariantI4(-7), L"integer:-7"},
        {qbwin::MakeVariantUI4(std::numeric_limits<std::uint32_t>::max()), L"integer:4294967295"},
        {qbwin::MakeVariantI8(-5000000000LL), L"integer:-5000000000"},
        {ui8, L"integer:-1"},
        {qbwin::MakeVariantDate(2.5), L"real:2.5"},
        {qbwin::MakeVariantBstr(L"it's"), L"text:'it''s'"},
        {MakeBlobVariant(MakeBlobBuffer({0xAB, 0x01}), 2), L"blob:X'AB01'"},
        {MakeBlobVariant(MakeBlobBuffer({}), 0), L"blob:X''"},
        {qbwin::MakeVariantR8(1.5), L"refused"},
        {qbwin::MakeVariantBool(true), L"refused"},
        {VARIANT(), L"refused"},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(roundTrip(tc.value), tc.expected) << tc.value.vt;

    // A VT_UNKNOWN that is no BLOB, and a BLOB object without data, are refused.
    VARIANT empty;
    empty.vt = VT_UNKNOWN;
    empty.punkVal = CMemBLOBPtr::Create();
    EXPECT_EQ(roundTrip(empty), L"refused");
    empty.punkVal.reset();
    EXPECT_EQ(roundTrip(empty), L"refused");

    // The direct binds store what the VARIANTs of the same values store.
    const auto roundTripDirect = [&](const std::function<HRESULT()>& bind) -> std::wstring {
        EXPECT_EQ(ins->Reset(), S_OK);
        if (FAILED(bind()))
            return L"refused";
        EXPECT_EQ(ins->Execute(), S_OK);
        return Scalar(*c, L"select s from p where rowid = last_insert_rowid()").bstrVal;
    };
    const BYTE bytes[] = {0xAB, 0x01};
    // A null pointer with size 0 must store an empty blob, although sqlite3_bind_blob given a null
    // pointer binds NULL. With size 2 there are no bytes to read, so the bind is refused.
    const struct {
        std::function<HRESULT()> bind;
        std::wstring expected;
    } direct[] = {
        {[&] { return ins->SetParamText(0, L"it's \u00C4"); }, L"text:'it''s \u00C4'"},
        {[&] { return ins->SetParamText(0, L""); }, L"text:''"},
        {[&] { return ins->SetParamBlobRef(0, bytes, 2); }, L"blob:X'AB01'"},
        {[&] { return ins->SetParamBlobRef(0, nullptr, 0); }, L"blob:X''"},
        {[&] { return ins->SetParamBlobRef(0, nullptr, 2); }, L"refused"},
        {[&] { return ins->SetParamBlobRef(-1, bytes, 2); }, L"refused"},
    };
    for (const auto& tc : direct)
        EXPECT_EQ(roundTripDirect(tc.bind), tc.expected) << tc.expected;
    auto unprepared = c->CreateCommand();
    unprepared->SetText(L"select ?");
    EXPECT_EQ(unprepared->SetParamText(0, L"a"), E_FAIL);
    EXPECT_EQ(unprepared->SetParamBlobRef(0, bytes, 2), E_FAIL);
}

TEST(CCommandSQLiteImpl, ConstraintViolationMapsToItsCodeAndTheCommandStaysUsable)
{
    auto c = dbtest::OpenMemory();
    Exec(*c, L"CREATE TABLE t ( k VARCHAR UNIQUE )");
    auto cmd = c->CreateCommand();
    cmd->SetText(L"INSERT INTO t ( k ) VALUES ( ?)");
    ASSERT_EQ(cmd->Prepare(), S_OK);
    ASSERT_EQ(cmd->SetParam(0, dbtest::Bstr(L"a")), S_OK);
    ASSERT_EQ(cmd->Execute(), S_OK);
    ASSERT_EQ(cmd->Reset(), S_OK);
    // Reset keeps the bound value, so this inserts "a" a second time. The low word 0x77 is 119:
    // 100 plus 19, SQLITE_CONSTRAINT.
    EXPECT_EQ(cmd->Execute(), static_cast<HRESULT>(0x808A0077u));
    // sqlite3_reset repeats the error of the failed run; the command's Reset must answer S_OK all
    // the same.
    EXPECT_EQ(cmd->Reset(), S_OK);
    ASSERT_EQ(cmd->SetParam(0, dbtest::Bstr(L"b")), S_OK);
    EXPECT_EQ(cmd->Execute(), S_OK);
    EXPECT_EQ(Scalar(*c, L"select count(*) from t").llVal, 2);
}

TEST(CCommandSQLiteImpl, NamedParametersAreRefused)
{
    auto c = dbtest::OpenMemory();
    auto cmd = c->CreateCommand();
    cmd->SetText(L"select :a");
    // The name is one that the text does hold, and the refusal leaves the text as it was set.
    EXPECT_EQ(cmd->SetNamedParam(L"a", dbtest::I8(1)), E_FAIL);
    EXPECT_EQ(cmd->GetText(), L"select :a");
}
